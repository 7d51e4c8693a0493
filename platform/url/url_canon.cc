#include "url/url_canon.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/strings/string_util.h"

namespace url {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Code points that may not appear in a domain once escapes are decoded: the
// C0 controls, space, DEL, and the characters that delimit other parts of a
// URL or have no meaning in a host.
bool IsForbiddenHostChar(unsigned char c) {
  if (c <= 0x20 || c == 0x7f) {
    return true;
  }
  switch (c) {
    case '#':
    case '%':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// Parses one part of an IPv4 address: "0x" + hex, "0" + octal, or decimal.
// Values beyond 32 bits are clamped above the largest valid one, so the
// range checks below reject them.
bool ParseIPv4Number(std::string_view part, uint64_t* value) {
  if (part.empty()) {
    return false;
  }
  int radix = 10;
  if (part.size() >= 2 && part[0] == '0' &&
      (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  uint64_t result = 0;
  for (char c : part) {
    int digit = HexValue(c);
    if (digit < 0 || digit >= radix) {
      return false;
    }
    result = result * radix + digit;
    if (result > 0xffffffffull) {
      result = 0x100000000ull;
    }
  }
  *value = result;
  return true;
}

bool IsIPv4NumberText(std::string_view part) {
  if (part.empty()) {
    return false;
  }
  bool all_digits = true;
  for (char c : part) {
    all_digits &= base::IsAsciiDigit(c);
  }
  if (all_digits) {
    return true;
  }
  uint64_t ignored;
  return part.size() >= 2 && part[0] == '0' &&
         (part[1] == 'x' || part[1] == 'X') && ParseIPv4Number(part, &ignored);
}

enum class IPv4Result { kNotAnAddress, kAddress, kBroken };

// A host whose last label is a number is an IPv4 address in one of the
// notations the platform accepts ("127.1", "0x7f.0.0.1", "2130706433"); any
// such host that is not a valid address is broken rather than a name.
IPv4Result ParseIPv4(std::string_view host, uint32_t* address) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dot = host.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(host.substr(start));
      break;
    }
    parts.push_back(host.substr(start, dot - start));
    start = dot + 1;
  }
  if (parts.size() > 1 && parts.back().empty()) {
    parts.pop_back();
  }
  if (!IsIPv4NumberText(parts.back())) {
    return IPv4Result::kNotAnAddress;
  }
  if (parts.size() > 4) {
    return IPv4Result::kBroken;
  }
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    uint64_t n;
    if (!ParseIPv4Number(part, &n)) {
      return IPv4Result::kBroken;
    }
    numbers.push_back(n);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) {
      return IPv4Result::kBroken;
    }
  }
  const uint64_t limit = 1ull << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) {
    return IPv4Result::kBroken;
  }
  uint64_t value = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    value += numbers[i] << (8 * (3 - i));
  }
  *address = static_cast<uint32_t>(value);
  return IPv4Result::kAddress;
}

// Writes an IPv6 address in its shortest form: lower-case hex groups without
// leading zeros, the first longest run of two or more zero groups as "::".
void AppendIPv6(const std::array<uint16_t, 8>& groups, std::string* output) {
  int best_begin = -1;
  int best_len = 0;
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0) {
      ++j;
    }
    if (j - i > best_len && j - i >= 2) {
      best_begin = i;
      best_len = j - i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    if (i == best_begin) {
      output->append(i == 0 ? "::" : ":");
      i += best_len - 1;
      continue;
    }
    uint16_t g = groups[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      int nibble = (g >> shift) & 0xf;
      if (nibble || started || shift == 0) {
        output->push_back(kHex[nibble]);
        started = true;
      }
    }
    if (i != 7) {
      output->push_back(':');
    }
  }
}

bool CanonicalizeIPv6(std::string_view inner, std::string* output) {
  // inet_pton needs a terminated string; an address text is short, and a
  // longer one cannot be an address.
  if (inner.empty() || inner.size() > 64) {
    return false;
  }
  std::string text(inner);
  unsigned char bytes[16];
  if (inet_pton(AF_INET6, text.c_str(), bytes) != 1) {
    return false;
  }
  std::array<uint16_t, 8> groups;
  for (int i = 0; i < 8; ++i) {
    groups[i] = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
  }
  output->push_back('[');
  AppendIPv6(groups, output);
  output->push_back(']');
  return true;
}

}  // namespace

bool CanonicalizeHost(std::string_view host,
                      std::string* output,
                      CanonHostInfo* host_info) {
  CanonHostInfo local_info;
  CanonHostInfo* info = host_info ? host_info : &local_info;
  info->family = CanonHostInfo::NEUTRAL;

  if (!host.empty() && host.front() == '[') {
    if (host.size() < 2 || host.back() != ']' ||
        !CanonicalizeIPv6(host.substr(1, host.size() - 2), output)) {
      info->family = CanonHostInfo::BROKEN;
      return false;
    }
    info->family = CanonHostInfo::IPV6;
    return true;
  }

  std::string decoded;
  decoded.reserve(host.size());
  for (size_t i = 0; i < host.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(host[i]);
    if (c == '%') {
      int high = i + 2 < host.size() ? HexValue(host[i + 1]) : -1;
      int low = i + 2 < host.size() ? HexValue(host[i + 2]) : -1;
      if (high < 0 || low < 0) {
        info->family = CanonHostInfo::BROKEN;
        return false;
      }
      c = static_cast<unsigned char>(high * 16 + low);
      i += 2;
    }
    // No IDN here: letters outside ASCII, raw or escaped, do not make a host.
    if (c >= 0x80 || IsForbiddenHostChar(c)) {
      info->family = CanonHostInfo::BROKEN;
      return false;
    }
    decoded.push_back(base::ToLowerASCII(static_cast<char>(c)));
  }

  if (decoded.empty()) {
    return true;
  }

  uint32_t address = 0;
  switch (ParseIPv4(decoded, &address)) {
    case IPv4Result::kNotAnAddress:
      output->append(decoded);
      return true;
    case IPv4Result::kBroken:
      info->family = CanonHostInfo::BROKEN;
      return false;
    case IPv4Result::kAddress:
      for (int shift = 24; shift >= 0; shift -= 8) {
        output->append(std::to_string((address >> shift) & 0xff));
        if (shift) {
          output->push_back('.');
        }
      }
      info->family = CanonHostInfo::IPV4;
      return true;
  }
  return false;
}

}  // namespace url
