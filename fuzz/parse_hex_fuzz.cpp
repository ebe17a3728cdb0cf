// ParseHexText on arbitrary bytes: never fails, every channel in 0..255,
// and the same answer as a plain reading of the rule: drop every '#', pad
// with "000000", cut the first six bytes into three pairs and read each pair
// on its own as a signed base-16 number, kept as its low byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "color/hex_notation.h"

namespace {

// strtol in the C locale reads a pair exactly as the rule does: leading
// white space, one sign, hex digits up to the first non-digit, 0 when there
// is none. Bytes of 0x80 and above are neither space nor digit there.
int ReadPair(char first, char second) {
  const char pair[3] = {first, second, '\0'};
  return static_cast<int>(std::strtol(pair, nullptr, 16) & 0xFF);
}

void Reference(const std::string& text, int out[3]) {
  std::string kept;
  for (char c : text) {
    if (c == '\0') break;  // the box's text is a C string
    if (c != '#') kept += c;
  }
  kept += "000000";
  for (int k = 0; k < 3; ++k) out[k] = ReadPair(kept[2 * k], kept[2 * k + 1]);
}

[[noreturn]] void Fail(const std::string& text, const char* what, const int got[3], const int want[3]) {
  std::fprintf(stderr, "ParseHexText: %s for %zu bytes:", what, text.size());
  for (unsigned char c : text) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n  got %d, %d, %d; reference %d, %d, %d\n", got[0], got[1], got[2], want[0], want[1], want[2]);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int got[3];
  ParseHexText(text.c_str(), &got[0], &got[1], &got[2]);
  int want[3];
  Reference(text, want);
  for (int k = 0; k < 3; ++k) {
    if (got[k] < 0 || got[k] > 255) Fail(text, "channel outside 0..255", got, want);
    if (got[k] != want[k]) Fail(text, "differs from the reference", got, want);
  }
  return 0;
}
