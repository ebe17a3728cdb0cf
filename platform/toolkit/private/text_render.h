// Text drawn into a control's surface as the desktop draws text: aliased,
// grayscale or subpixel smoothing, chosen from a logical font's quality and
// the desktop's font settings (fontconfig). Private to the platform layer.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include "platform/base/wintypes.h"

enum class TextSmoothing { None, Grayscale, SubpixelRgb, SubpixelBgr, SubpixelVrgb, SubpixelVbgr };

// The smoothing of a font of `quality` (a LOGFONT's lfQuality):
// DEFAULT_QUALITY and any other value as fontconfig configures the font
// (antialiasing, subpixel order); NONANTIALIASED_QUALITY none;
// ANTIALIASED_QUALITY grayscale; CLEARTYPE_QUALITY subpixel in fontconfig's
// order, grayscale where it names none.
TextSmoothing SmoothingFor(const QFont& font, BYTE quality);

// Draws `text` in `color` starting on `baseline` (the left end of its
// baseline), in logical coordinates of the surface, touching only pixels
// inside `clip`, with `smoothing`: subpixel orders blend each channel by
// the coverage of its own subpixel. With `outline` the glyphs' outlines are
// filled, so that a font the desktop keeps aliased is smoothed all the same
// (not for TextSmoothing::None, which draws the aliased glyphs).
void DrawSmoothedText(QImage* surface, const QRect& clip, const QPoint& baseline, const QFont& font,
                      const QString& text, QRgb color, TextSmoothing smoothing, bool outline);
