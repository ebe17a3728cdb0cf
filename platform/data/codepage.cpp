#include "platform/data/private/codepage.h"

#include <iconv.h>

#include <QList>
#include <cerrno>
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

// Characters code page 932 cannot carry travel as a pair of its
// user-defined characters (F040..F9FC, which come and go as U+E000..U+E757):
// the pair's two indexes are the code point's digits in base 1880. A user-
// defined character of the text itself is paired too, so that every pair
// read back is one character and a lone one is itself.
constexpr char32_t kUserDefinedFirst = 0xE000;
constexpr char32_t kUserDefinedCount = 1880;

bool IsUserDefined(char32_t c) { return c >= kUserDefinedFirst && c < kUserDefinedFirst + kUserDefinedCount; }

void AppendCarried(QString& out, char32_t c) {
  out += QChar(char16_t(kUserDefinedFirst + c / kUserDefinedCount));
  out += QChar(char16_t(kUserDefinedFirst + c % kUserDefinedCount));
}

QString CarriedForm(const QString& text, bool (*needsCarrying)(char32_t)) {
  QString out;
  for (const char32_t c : text.toUcs4()) {
    if (needsCarrying(c)) {
      AppendCarried(out, c);
    } else {
      out += QString::fromUcs4(&c, 1);
    }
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

// A character that does not come back as itself (no form at all, or one
// shared with another character, as U+00A5 shares 5C with the backslash).
bool LacksOwnForm(char32_t c) {
  if (IsUserDefined(c)) return true;
  const QString one = QString::fromUcs4(&c, 1);
  return FromCp932(ToCp932(one)) != one;
}

}  // namespace

QString Cp932ToQString(std::string_view bytes) {
  const QString text = FromCp932(bytes);
  bool paired = false;
  for (const QChar c : text) paired = paired || IsUserDefined(c.unicode());
  if (!paired) return text;
  const QList<uint> units = text.toUcs4();
  QString out;
  for (qsizetype k = 0; k < units.size(); ++k) {
    if (k + 1 < units.size() && IsUserDefined(units[k]) && IsUserDefined(units[k + 1])) {
      const char32_t c =
          (units[k] - kUserDefinedFirst) * kUserDefinedCount + (units[k + 1] - kUserDefinedFirst);
      if (c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
        out += QString::fromUcs4(&c, 1);
        ++k;
        continue;
      }
    }
    const char32_t c = units[k];
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

std::string QStringToCp932(const QString& text) {
  bool userDefined = false;
  for (const QChar c : text) userDefined = userDefined || IsUserDefined(c.unicode());
  return ToCp932(userDefined ? CarriedForm(text, IsUserDefined) : text);
}

std::string PathToCp932(const QString& path) { return ToCp932(CarriedForm(path, LacksOwnForm)); }
