// The exported theme icons are the window icon's design: the same pixels at
// the sizes both have, and the PNGs written by the build hold them exactly.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "res/icon_design.h"
#include "res/resources.h"

namespace {

// Each size listed here needs a PNG under VELORIN_ICON_DIR before the tests run.
const int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

TEST(IconExport, MatchesWindowIconAtItsSizes) {
  ASSERT_FALSE(g_mainIcon.images.empty());
  for (const IconImage& image : g_mainIcon.images) {
    // The design is looked up by one side length, so only a square image can be compared with it.
    ASSERT_EQ(image.width, image.height);
    const std::vector<std::uint32_t> window(image.pixels, image.pixels + image.width * image.height);
    EXPECT_EQ(IconDesignPixels(image.width), window) << "size " << image.width;
  }
}

TEST(IconExport, UnknownSizeIsEmpty) {
  EXPECT_TRUE(IconDesignPixels(17).empty());
  EXPECT_TRUE(IconDesignPixels(0).empty());
}

TEST(IconExport, ThemePngsHoldTheDesign) {
  for (int size : kThemeSizes) {
    SCOPED_TRACE(size);
    const auto want = IconDesignPixels(size);
    // Stops the test before the pixel loop, which indexes up to size * size - 1, for example 65535
    // at size 256.
    ASSERT_EQ(want.size(), std::size_t(size) * size);
    const QString file = QStringLiteral(VELORIN_ICON_DIR "/%1x%1/apps/velorin.png").arg(size);
    QImage png(file);
    ASSERT_FALSE(png.isNull()) << file.toStdString();
    ASSERT_EQ(png.width(), size);
    ASSERT_EQ(png.height(), size);
    // The PNG reader chooses its own pixel format, so both sides are brought to ARGB32 before they
    // are compared.
    png = png.convertToFormat(QImage::Format_ARGB32);
    // Mismatches are counted so that a bad icon reports one number, not a failure for every pixel.
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (png.pixel(x, y) != want[std::size_t(y) * size + x]) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
