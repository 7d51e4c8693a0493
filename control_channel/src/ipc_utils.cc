/*
 * Derives a server's loopback endpoint from its name and generates client identities. The port
 * comes from a 64-bit hash of the name, so two sides that know the same name find the same address
 * without exchanging it. The hash picks one of four routines by length. Changing any constant,
 * rotation or load in them moves names to other ports, so both sides must agree on the result.
 */
#include "control_channel/src/ipc_utils.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>

namespace zelk::ipc {

namespace {

constexpr uint64_t kK0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t kK1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t kK2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t kK3 = 0xc949d7c7509e6557ULL;
constexpr uint64_t kMul = 0x9ddfea08eb382d69ULL;

// Unaligned little-endian loads (the host is little-endian, see ipc_frame.h).
uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

uint32_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

uint64_t Rotr(uint64_t x, unsigned r) {
  // Shifting a 64-bit value by 64 is undefined, so a rotation by 0 is handled separately.
  return r == 0 ? x : (x >> r) | (x << (64 - r));
}

uint64_t Mix(uint64_t x) {
  return x ^ (x >> 47);
}

uint64_t H16(uint64_t u, uint64_t v) {
  const uint64_t a = Mix((u ^ v) * kMul);
  const uint64_t b = Mix((v ^ a) * kMul);
  return b * kMul;
}

std::pair<uint64_t, uint64_t> W32(const char* p, uint64_t a, uint64_t b) {
  const uint64_t w = Load64(p);
  const uint64_t x = Load64(p + 8);
  const uint64_t y = Load64(p + 16);
  const uint64_t z = Load64(p + 24);
  a += w;
  b = Rotr(b + a + z, 21);
  const uint64_t c = a;
  a += x + y;
  b += Rotr(a, 44);
  return {a + z, b + c};
}

uint64_t HashUpTo16(const char* s, size_t n) {
  if (n == 0)
    return kK2;
  if (n <= 3) {
    const uint64_t a = static_cast<uint8_t>(s[0]);
    // Short names reuse bytes: one byte serves as a, b and c, and with two bytes b and c are both
    // the second.
    const uint64_t b = static_cast<uint8_t>(s[n / 2]);
    const uint64_t c = static_cast<uint8_t>(s[n - 1]);
    const uint64_t y = a + 256 * b;
    const uint64_t z = n + 4 * c;
    return Mix((y * kK2) ^ (z * kK3)) * kK2;
  }
  if (n <= 8) {
    const uint32_t a = Load32(s);
    // The two loads overlap below 8 bytes: for n = 5 they cover bytes 0 to 3 and 1 to 4. No load
    // passes the end.
    const uint32_t b = Load32(s + n - 4);
    // The shift is done in 32 bits, so the top three bits of a are lost before widening. Widening
    // first would change the hash.
    const uint64_t u = n + static_cast<uint32_t>(a << 3);
    return H16(u, b);
  }
  const uint64_t a = Load64(s);
  const uint64_t b = Load64(s + n - 8);
  return H16(a, Rotr(b + n, static_cast<unsigned>(n))) ^ b;
}

uint64_t Hash17To32(const char* s, size_t n) {
  const uint64_t a = Load64(s) * kK1;
  const uint64_t b = Load64(s + 8);
  // Loads from the end overlap those from the start: for n = 17 they begin at 9 and 1.
  const uint64_t c = Load64(s + n - 8) * kK2;
  const uint64_t d = Load64(s + n - 16) * kK0;
  return H16(Rotr(a - b, 43) + Rotr(c, 30) + d, a + Rotr(b ^ kK3, 20) - c + n);
}

uint64_t Hash33To64(const char* s, size_t n) {
  uint64_t z = Load64(s + 24);
  uint64_t a = Load64(s) + (n + Load64(s + n - 16)) * kK0;
  uint64_t b = Rotr(a + z, 52);
  uint64_t c = Rotr(a, 37);
  a += Load64(s + 8);
  c += Rotr(a, 7);
  a += Load64(s + 16);
  const uint64_t vf = a + z;
  const uint64_t vs = b + Rotr(a, 31) + c;
  a = Load64(s + 16) + Load64(s + n - 32);
  z += Load64(s + n - 8);
  b = Rotr(a + z, 52);
  c = Rotr(a, 37);
  a += Load64(s + n - 24);
  c += Rotr(a, 7);
  a += Load64(s + n - 16);
  const uint64_t wf = a + z;
  const uint64_t ws = b + Rotr(a, 31) + c;
  const uint64_t r = Mix((vf + ws) * kK2 + (wf + vs) * kK0);
  return Mix(r * kK0 + vs) * kK2;
}

uint64_t HashOver64(const char* s, size_t n) {
  uint64_t x = Load64(s + n - 40);
  uint64_t y = Load64(s + n - 16) + Load64(s + n - 56);
  uint64_t z = H16(Load64(s + n - 48) + n, Load64(s + n - 24));
  // The last 64 bytes go into the state before the loop starts, so the loop can leave out a
  // partial block at the end.
  auto [va, vb] = W32(s + n - 64, n, z);
  auto [wa, wb] = W32(s + n - 32, y + kK1, x);
  x = x * kK1 + Load64(s);
  // Rounds down from n - 1: 65 and 128 bytes give one block, 129 give two.
  const size_t blocks = ((n - 1) & ~static_cast<size_t>(63)) / 64;
  const char* o = s;
  for (size_t i = 0; i < blocks; ++i, o += 64) {
    x = Rotr(x + y + va + Load64(o + 8), 37) * kK1;
    y = Rotr(y + vb + Load64(o + 48), 42) * kK1;
    x ^= wb;
    y += va + Load64(o + 40);
    z = Rotr(z + wa, 33) * kK1;
    std::tie(va, vb) = W32(o, vb * kK1, x + wa);
    std::tie(wa, wb) = W32(o + 32, z + wb, y + Load64(o + 16));
    std::swap(x, z);
  }
  return H16(H16(va, wa) + Mix(y) * kK1 + z, H16(vb, wb) + x);
}

}  // namespace

uint64_t server_name_hash(const char* data, size_t length) {
  if (length <= 16)
    return HashUpTo16(data, length);
  if (length <= 32)
    return Hash17To32(data, length);
  if (length <= 64)
    return Hash33To64(data, length);
  return HashOver64(data, length);
}

std::string endpoint_for_server(std::string_view server_name) {
  const uint64_t hash =
      server_name_hash(server_name.data(), server_name.size());
  // Ports run from 20000 to 29999; a hash ending in the decimal digits 1234 gives 21234. Different
  // names can share a port.
  return "tcp://127.0.0.1:" + std::to_string(20000 + hash % 10000);
}

std::string generate_identity() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::random_device source("/dev/urandom");
  // The engine is seeded with a single value and used for one number, the suffix that separates
  // identities made in the same millisecond.
  std::mt19937 engine(source());
  char suffix[16];
  std::snprintf(suffix, sizeof(suffix), "%08x",
                static_cast<unsigned>(static_cast<uint32_t>(engine())));
  // Microseconds divided by 1000 give milliseconds.
  std::string identity = std::to_string(micros / 1000) + "_" + suffix;
  // Straight to standard output, not through the log sink.
  const std::string line = "[IPC_UTILS] Generated identity: " + identity + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return identity;
}

}  // namespace zelk::ipc
