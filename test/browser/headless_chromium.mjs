// Debian's headless chromium driven by playwright-core, for the pages' tests: one persistent context
// on a profile folder of its own, with a script that runs in every page before the page's own.
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

function findChromium() {
  if (process.env.ZELK_CHROMIUM) return process.env.ZELK_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH and ZELK_CHROMIUM is not set: run scripts/install-deps');
}

async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch (error) {
    throw new Error(`playwright-core is not installed in ${here}: run scripts/install-deps ` +
                    `(${error.message})`);
  }
}

// Resolves with {context, close}; close() ends the browser and removes its profile folder.
export async function launchHeadlessContext(profilePrefix, initScript) {
  const {chromium} = await loadPlaywright();
  const profileDir = mkdtempSync(join(tmpdir(), profilePrefix));
  let context;
  try {
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: findChromium(),
      headless: true,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
      viewport: {width: 960, height: 680},
      deviceScaleFactor: 1,
      timeout: 60_000,
    });
    context.setDefaultTimeout(30_000);
    await context.addInitScript(initScript);
  } catch (error) {
    await context?.close();
    rmSync(profileDir, {recursive: true, force: true});
    throw error;
  }
  return {
    context,
    async close() {
      await context.close();
      rmSync(profileDir, {recursive: true, force: true});
    },
  };
}
