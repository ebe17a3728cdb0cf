// The X server's image data read in each pixel format a server may use:
// 32 and 24 bits per pixel with 8-bit channels (either channel order), 16
// bits in 5-6-5, each in both byte orders, rows padded to 32 bits. The bytes
// are written out by hand, the colors expected with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/session/x_pixels.h"

namespace {

constexpr int kW = 3, kH = 2;
constexpr uint32_t kRgbMasks[] = {0xFF0000, 0x00FF00, 0x0000FF};

struct Format {
  const char* name;
  XPixelLayout layout;
  std::vector<uint8_t> bytes;
  std::vector<COLORREF> colors;  // row by row
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

// The six colors of the 8-bit-channel rows.
const std::vector<COLORREF> kEightBit = {RGB(0x12, 0x34, 0x56), RGB(0xFF, 0x00, 0x80), RGB(0x01, 0x02, 0x03),
                                         RGB(0xAB, 0xCD, 0xEF), RGB(0, 0, 0),          RGB(0xFF, 0xFF, 0xFF)};
// 5-6-5 values (16,32,8) (1,1,1) (30,10,3) / (31,63,31) (0,0,0) (5,50,20),
// each channel v scaled as v * 255 / max, rounded.
const std::vector<COLORREF> kFiveSixFive = {RGB(132, 130, 66),  RGB(8, 4, 8), RGB(247, 40, 25),
                                            RGB(255, 255, 255), RGB(0, 0, 0), RGB(41, 202, 165)};

const Format kFormats[] = {
    {"Bpp32LsbFirst",
     {32, 32, false, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]},
     // B G R and an unused byte, which the masks leave out.
     {0x56, 0x34, 0x12, 0xEE, 0x80, 0x00, 0xFF, 0xEE, 0x03, 0x02, 0x01, 0xEE,  //
      0xEF, 0xCD, 0xAB, 0xEE, 0x00, 0x00, 0x00, 0xEE, 0xFF, 0xFF, 0xFF, 0xEE},
     kEightBit},
    {"Bpp32MsbFirst",
     {32, 32, true, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]},
     {0x00, 0x12, 0x34, 0x56, 0x00, 0xFF, 0x00, 0x80, 0x00, 0x01, 0x02, 0x03,  //
      0x00, 0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF},
     kEightBit},
    {"Bpp32BlueHighLsbFirst",
     {32, 32, false, 0x0000FF, 0x00FF00, 0xFF0000},
     {0x12, 0x34, 0x56, 0x00, 0xFF, 0x00, 0x80, 0x00, 0x01, 0x02, 0x03, 0x00,  //
      0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00},
     kEightBit},
    {"Bpp24LsbFirst",
     {24, 32, false, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]},
     // Nine bytes of pixels, three of padding, a row.
     {0x56, 0x34, 0x12, 0x80, 0x00, 0xFF, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00,  //
      0xEF, 0xCD, 0xAB, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00},
     kEightBit},
    {"Bpp24MsbFirst",
     {24, 32, true, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]},
     {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00,  //
      0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00},
     kEightBit},
    {"Bpp16Rgb565LsbFirst",
     {16, 32, false, 0xF800, 0x07E0, 0x001F},
     // 0x8408 0x0821 0xF143, two bytes of padding / 0xFFFF 0x0000 0x2E54.
     {0x08, 0x84, 0x21, 0x08, 0x43, 0xF1, 0x00, 0x00,  //
      0xFF, 0xFF, 0x00, 0x00, 0x54, 0x2E, 0x00, 0x00},
     kFiveSixFive},
    {"Bpp16Rgb565MsbFirst",
     {16, 32, true, 0xF800, 0x07E0, 0x001F},
     {0x84, 0x08, 0x08, 0x21, 0xF1, 0x43, 0x00, 0x00,  //
      0xFF, 0xFF, 0x00, 0x00, 0x2E, 0x54, 0x00, 0x00},
     kFiveSixFive},
};

class XPixelsTest : public testing::TestWithParam<Format> {};

TEST_P(XPixelsTest, EveryPixelReadsItsColor) {
  const Format& f = GetParam();
  // Into the middle of a wider picture: its stride and start are kept.
  constexpr size_t kOutWidth = 5, kOutAt = 6;
  std::vector<COLORREF> out(kOutAt + kOutWidth * kH, RGB(1, 1, 1));
  ASSERT_TRUE(ConvertXPixels(f.layout, f.bytes.data(), f.bytes.size(), kW, kH, out, kOutAt, kOutWidth));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const COLORREF got = out[kOutAt + size_t(y) * kOutWidth + size_t(x)];
      const COLORREF want = f.colors[size_t(y * kW + x)];
      EXPECT_EQ(got, want) << "pixel (" << x << ", " << y << "): got " << std::hex << got << ", want " << want;
    }
    // Beside the copied row the picture is as it was.
    EXPECT_EQ(out[kOutAt + size_t(y) * kOutWidth + kW], RGB(1, 1, 1));
  }
  // The last row's padding may be missing from the data.
  const size_t rowBytes = f.bytes.size() / kH;
  const size_t unpadded = rowBytes + size_t(kW * f.layout.bitsPerPixel / 8);
  EXPECT_TRUE(ConvertXPixels(f.layout, f.bytes.data(), unpadded, kW, kH, out, kOutAt, kOutWidth) ==
              (unpadded >= f.bytes.size()))
      << "a short last row is refused";
}

INSTANTIATE_TEST_SUITE_P(Formats, XPixelsTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// Data too short for its rows, and pixel sizes no server uses, are refused
// without touching the picture.
TEST(XPixelsRefusal, ShortDataAndUnknownPixelSizesLeaveThePictureAlone) {
  const std::vector<uint8_t> bytes(24, 0x7F);
  struct Row {
    const char* name;
    XPixelLayout layout;
    size_t length;
  };
  const Row rows[] = {
      {"a row short", {32, 32, false, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]}, 12},
      {"a byte short", {32, 32, false, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]}, 23},
      {"12 bits per pixel", {12, 32, false, 0xF00, 0x0F0, 0x00F}, 24},
      {"no bits per pixel", {0, 32, false, kRgbMasks[0], kRgbMasks[1], kRgbMasks[2]}, 24},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<COLORREF> out(kW * kH, RGB(1, 2, 3));
    EXPECT_FALSE(ConvertXPixels(r.layout, bytes.data(), r.length, kW, kH, out, 0, kW));
    EXPECT_EQ(out, std::vector<COLORREF>(kW * kH, RGB(1, 2, 3)));
  }
}

}  // namespace
