/*
 * Paints the coordinate pattern into a raw PPM beside the target, has ImageMagick turn that into
 * the PNG, and reports the first failing step as text.
 */
#include "tests/e2e/coordinate_background.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace e2e {

std::string PaintCoordinateBackground(const std::string& pngPath, int left, int width, int height) {
  // PPM is quick to write; ImageMagick makes the PNG a desktop reads.
  const std::string ppm = pngPath + ".ppm";
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    std::string row(size_t(width) * 3, '\0');
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // With left 1280, x 20 and y 300 the color is (20, 44, 81): 1300 is 5 * 256 + 20, 300 is
        // 256 + 44, and blue packs 5 and 1.
        const Rgb c = Pattern(left + x, y);
        row[size_t(x) * 3] = char(c.r);
        row[size_t(x) * 3 + 1] = char(c.g);
        row[size_t(x) * 3 + 2] = char(c.b);
      }
      out << row;
    }
    if (!out) return "cannot write " + ppm;
  }
  const char* path = std::getenv("PATH");
  // PNG24 keeps ImageMagick from choosing a palette or gray format.
  const RunResult r = Run({"convert", ppm, "PNG24:" + pngPath},
                          {"PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin")}, Seconds(30));
  std::remove(ppm.c_str());
  if (r.status != 0) return "convert failed: " + r.err;
  // The compositor may read it as another user.
  chmod(pngPath.c_str(), 0644);
  return "";
}

}  // namespace e2e
