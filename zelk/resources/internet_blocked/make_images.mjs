#!/usr/bin/env node
// Draws the blocked page's two PNG images into page/: the welcome background and the page icon.
// The PNGs are committed; run this only to change them (`node make_images.mjs`). Needs nothing
// but Node itself (zlib for the image data).
import {deflateSync} from 'node:zlib';
import {writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const outDir = join(dirname(fileURLToPath(import.meta.url)), 'page');

// --- PNG writing -------------------------------------------------------------------------------

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// `pixels` holds width*height RGBA bytes. Every row uses the "up" filter: smooth gradients
// compress far better as differences from the row above.
function encodePng(width, height, pixels, {alpha}) {
  const channels = alpha ? 4 : 3;
  const stride = width * channels;
  const raw = Buffer.alloc((stride + 1) * height);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(stride);
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < channels; c++) row[x * channels + c] = pixels[(y * width + x) * 4 + c];
    }
    const out = (stride + 1) * y;
    raw[out] = 2;  // filter type "up"
    for (let i = 0; i < stride; i++) raw[out + 1 + i] = (row[i] - previous[i]) & 0xff;
    previous = row;
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;                 // bit depth
  header[9] = alpha ? 6 : 2;     // colour type: RGBA or RGB
  header[10] = header[11] = header[12] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const mix = (a, b, t) => a + (b - a) * t;
const clamp01 = (v) => Math.min(1, Math.max(0, v));

// --- Welcome background: a calm diagonal gradient with two soft glows --------------------

function drawBackground() {
  const width = 160, height = 100;
  const pixels = new Uint8Array(width * height * 4);
  const top = [22, 38, 84], bottom = [38, 99, 140], glow = [110, 160, 226];
  const spots = [
    {x: 0.2, y: 0.15, r: 0.6, strength: 0.35},
    {x: 0.85, y: 0.9, r: 0.5, strength: 0.3},
  ];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const u = x / (width - 1), v = y / (height - 1);
      const t = clamp01(0.65 * v + 0.35 * u);
      let light = 0;
      for (const s of spots) {
        const d = Math.hypot((u - s.x) * 1.6, v - s.y) / s.r;
        light += s.strength * Math.max(0, 1 - d * d);
      }
      const i = (y * width + x) * 4;
      for (let c = 0; c < 3; c++) {
        const base = mix(top[c], bottom[c], t);
        pixels[i + c] = Math.round(mix(base, glow[c], light));
      }
      pixels[i + 3] = 255;
    }
  }
  return encodePng(width, height, pixels, {alpha: false});
}

// --- Page icon: a shield with a closed padlock, drawn with 4x4 supersampling ------------------

// Signed tests in a 0..1 square; each returns true when the point is inside the shape.
function insideShield(x, y) {
  // Flat top with rounded shoulders, sides curving down to a point.
  if (y < 0.1 || y > 0.94) return false;
  const half = y < 0.5 ? 0.38 : 0.38 * Math.sqrt(Math.max(0, 1 - ((y - 0.5) / 0.44) ** 2));
  if (Math.abs(x - 0.5) > half) return false;
  // Round the two top corners.
  const r = 0.1;
  const cx = x < 0.5 ? 0.12 + r : 0.88 - r;
  if (y < 0.1 + r && Math.abs(x - 0.5) > 0.38 - r) return Math.hypot(x - cx, y - (0.1 + r)) <= r;
  return true;
}

function insideRoundedRect(x, y, left, top, right, bottom, r) {
  if (x < left || x > right || y < top || y > bottom) return false;
  const cx = Math.min(Math.max(x, left + r), right - r);
  const cy = Math.min(Math.max(y, top + r), bottom - r);
  return Math.hypot(x - cx, y - cy) <= r;
}

function insideLock(x, y) {
  const body = insideRoundedRect(x, y, 0.34, 0.44, 0.66, 0.7, 0.04);
  const d = Math.hypot(x - 0.5, y - 0.44);
  const shackle = y <= 0.44 && d >= 0.09 && d <= 0.135 ||
      y > 0.44 && y < 0.47 && Math.abs(Math.abs(x - 0.5) - 0.1125) <= 0.0225;
  return body || shackle;
}

function insideKeyhole(x, y) {
  return Math.hypot(x - 0.5, y - 0.545) <= 0.035 ||
      (Math.abs(x - 0.5) <= 0.015 && y >= 0.545 && y <= 0.64);
}

function drawIcon() {
  const size = 128, samples = 4;
  const pixels = new Uint8Array(size * size * 4);
  const shieldTop = [74, 108, 247], shieldBottom = [44, 62, 190];
  const white = [255, 255, 255];
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples) / size;
          const y = (py + (sy + 0.5) / samples) / size;
          if (!insideShield(x, y)) continue;
          let colour;
          if (insideLock(x, y) && !insideKeyhole(x, y)) {
            colour = white;
          } else {
            const t = clamp01((y - 0.1) / 0.84);
            colour = shieldTop.map((c, k) => mix(c, shieldBottom[k], t));
          }
          // Premultiplied sums, so edge pixels blend with transparency correctly.
          r += colour[0]; g += colour[1]; b += colour[2]; a += 1;
        }
      }
      const i = (py * size + px) * 4;
      if (a > 0) {
        pixels[i] = Math.round(r / a);
        pixels[i + 1] = Math.round(g / a);
        pixels[i + 2] = Math.round(b / a);
      }
      pixels[i + 3] = Math.round((255 * a) / (samples * samples));
    }
  }
  return encodePng(size, size, pixels, {alpha: true});
}

writeFileSync(join(outDir, 'welcome_background.png'), drawBackground());
writeFileSync(join(outDir, 'page_icon.png'), drawIcon());
