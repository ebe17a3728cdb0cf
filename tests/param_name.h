// A parameterised test's name from a row's description: letters and digits
// kept, everything else an underscore.
#pragma once

#include <string>

inline std::string ParamName(const char* description) {
  std::string out;
  for (const char* p = description; *p != '\0'; ++p) {
    const char c = *p;
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += keep ? c : '_';
  }
  return out;
}
