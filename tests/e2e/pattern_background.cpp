/*
 * Paints the background row by row into a temporary PPM beside the target, has ImageMagick's
 * convert turn it into a 24-bit PNG, and removes the PPM whether or not the conversion worked.
 */
#include "tests/e2e/pattern_background.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace e2e {

std::string PaintPatternBackground(const std::string& path, int left, int width, int height) {
  // PPM is written, PNG handed to the compositor.
  const std::string ppm = path + ".ppm";
  {
    // The enclosing block closes the stream, so convert finds the rows flushed to disk.
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    std::string row(size_t(width) * 3, '\0');
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // With left 1920, x 5 and y 300 this gives (0x85, 0x2C, 0x71).
        const Rgb c = Pattern(left + x, y);
        row[size_t(x) * 3] = char(c.r);
        row[size_t(x) * 3 + 1] = char(c.g);
        row[size_t(x) * 3 + 2] = char(c.b);
      }
      out << row;
    }
    if (!out) return "cannot write " + ppm;
  }
  const char* pathVar = std::getenv("PATH");
  const RunResult r = Run({"convert", ppm, "PNG24:" + path},
                          {"PATH=" + std::string(pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin")}, Seconds(30));
  std::remove(ppm.c_str());
  if (r.status != 0) return "convert failed: " + r.err;
  chmod(path.c_str(), 0644);
  return "";
}

}  // namespace e2e
