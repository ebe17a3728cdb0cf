// Build-time tool: writes the application icon's design as hicolor theme PNGs,
// <outdir>/<N>x<N>/apps/velorin.png for each size N given.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "res/icon_design.h"

// Sizes are handled in argument order and the first failure ends the run with status 1, leaving
// PNGs already written in place.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    // Text that is not a number gives 0, for which there is no design, so the check below rejects
    // it before an image is made.
    const int size = std::atoi(argv[i]);
    const auto pixels = IconDesignPixels(size);
    if (pixels.empty()) {
      std::fprintf(stderr, "%s: no icon design at size %s\n", argv[0], argv[i]);
      return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      // Pixels are stored row by row: at size 16, x 3 and y 2 read index 35.
      for (int x = 0; x < size; ++x) row[x] = pixels[std::size_t(y) * size + x];
    }
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
    const QString file = dir + QStringLiteral("/velorin.png");
    if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
      return 1;
    }
  }
  return 0;
}
