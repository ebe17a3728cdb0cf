// The screenshot the portal answers with, as an image: its size is read
// from the PNG header and judged before anything is decoded, and the
// decoder's memory limit admits the largest screenshot taken. Private to
// the platform layer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// No desktop's screenshot is larger on either side (a 16K monitor, or four
// 4K monitors side by side).
constexpr int kLargestScreenshotSide = 16384;

// The width and height a PNG's header gives; an invalid size when the bytes
// do not begin as a PNG does (signature, then the IHDR chunk).
QSize PngHeaderSize(const QByteArray& bytes);

// Decodes the PNG, whose header said `size` (at most kLargestScreenshotSide
// on each side): false when the image is broken, incomplete or not of that
// size.
bool DecodeScreenshotPng(const QByteArray& bytes, const QSize& size, QImage* image);
