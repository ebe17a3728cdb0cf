#include "platform/data/private/codepage.h"

#include <iconv.h>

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

}  // namespace

QString Cp932ToQString(std::string_view bytes) {
  static iconv_t cd = Converter("UTF-8", "CP932");
  std::string utf8 = Convert(cd, bytes, "\xEF\xBF\xBD", 1);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string QStringToCp932(const QString& text) {
  static iconv_t cd = Converter("CP932", "UTF-8");
  QByteArray utf8 = text.toUtf8();
  return Convert(cd, std::string_view(utf8.constData(), size_t(utf8.size())), "?", 0);
}
