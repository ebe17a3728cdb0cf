#include "platform/data/private/codepage.h"

#include <iconv.h>

#include <QList>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// One converter per direction, opened on first use. The UI thread is the
// only caller.
iconv_t Converter(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  return cd;
}

std::string Convert(iconv_t cd, std::string_view in, std::string_view replacement, size_t badUnit) {
  std::string out;
  if (cd == iconv_t(-1)) return std::string(in);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::vector<char> buf(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf.data(), size_t(dst - buf.data()));
    if (r != size_t(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace the offending unit and go on.
    out.append(replacement);
    size_t skip = badUnit;
    if (badUnit == 0) {
      // A UTF-8 sequence: skip the lead byte and its continuation bytes.
      skip = 1;
      while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    }
    if (skip > srcLeft) skip = srcLeft;
    src += skip;
    srcLeft -= skip;
  }
  return out;
}

std::string ToCp932(const QString& text) {
  static iconv_t cd = Converter("CP932", "UTF-8");
  QByteArray utf8 = text.toUtf8();
  return Convert(cd, std::string_view(utf8.constData(), size_t(utf8.size())), "?", 0);
}

QString FromCp932(std::string_view bytes) {
  static iconv_t cd = Converter("UTF-8", "CP932");
  std::string utf8 = Convert(cd, bytes, "\xEF\xBF\xBD", 1);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A character of a path that code page 932 cannot carry travels as the
// byte FD, which the code page never uses (not as a lead byte, nor as a
// second byte), and its code point in six hex digits.
constexpr unsigned char kCarried = 0xFD;
constexpr std::size_t kCarriedDigits = 6;

bool CarriedAt(std::string_view bytes, std::size_t at, char32_t* c) {
  if (static_cast<unsigned char>(bytes[at]) != kCarried || bytes.size() - at <= kCarriedDigits) return false;
  char32_t value = 0;
  for (std::size_t k = 1; k <= kCarriedDigits; ++k) {
    const char d = bytes[at + k];
    const int digit = d >= '0' && d <= '9' ? d - '0' : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + char32_t(digit);
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *c = value;
  return true;
}

}  // namespace

QString Cp932ToQString(std::string_view bytes) {
  QString out;
  std::size_t from = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    char32_t c;
    if (!CarriedAt(bytes, at, &c)) continue;
    out += FromCp932(bytes.substr(from, at - from));
    out += QString::fromUcs4(&c, 1);
    at += kCarriedDigits;
    from = at + 1;
  }
  return from == 0 ? FromCp932(bytes) : out + FromCp932(bytes.substr(from));
}

std::string QStringToCp932(const QString& text) { return ToCp932(text); }

std::string KeptWholeToCp932(const QString& path) {
  std::string out;
  for (const char32_t c : path.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    const std::string bytes = ToCp932(one);
    // A character with no form, or one it shares with another (U+00A5 and
    // the backslash are both 5C), is carried.
    if (FromCp932(bytes) == one) {
      out += bytes;
    } else {
      char carried[kCarriedDigits + 2];
      std::snprintf(carried, sizeof carried, "%c%06X", char(kCarried), unsigned(c));
      out += carried;
    }
  }
  return out;
}
