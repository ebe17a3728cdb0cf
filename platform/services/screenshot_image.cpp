#include "platform/services/private/screenshot_image.h"

#include <QBuffer>
#include <QImageReader>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureLength = 8;

quint32 BigEndian32(const QByteArray& bytes, int at) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | quint8(bytes[at + i]);
  return v;
}

// The decoder's limit in MB: the largest screenshot at 8 bytes a pixel (a
// PNG of 16 bits a channel decodes to 64-bit pixels). The toolkit's default
// of 128 MB turns away a desktop of a little over 33 megapixels (8K).
constexpr int kDecodeLimitMb =
    int(qint64(kLargestScreenshotSide) * kLargestScreenshotSide * 8 / (1024 * 1024));

}  // namespace

QSize PngHeaderSize(const QByteArray& bytes) {
  // Signature (8), then the first chunk: length (4, 13 for IHDR), type (4),
  // width (4), height (4), each big-endian.
  if (bytes.size() < kSignatureLength + 16 || !bytes.startsWith(QByteArray(kSignature, kSignatureLength))) {
    return QSize();
  }
  if (BigEndian32(bytes, 8) != 13 || bytes.mid(12, 4) != "IHDR") return QSize();
  const quint32 width = BigEndian32(bytes, 16);
  const quint32 height = BigEndian32(bytes, 20);
  // The format allows up to 2^31 - 1 on each side; beyond, no PNG.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return QSize();
  return QSize(int(width), int(height));
}

bool DecodeScreenshotPng(const QByteArray& bytes, const QSize& size, QImage* image) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAutoTransform(false);
  reader.setAllocationLimit(kDecodeLimitMb);
  return reader.read(image) && !image->isNull() && image->size() == size;
}
