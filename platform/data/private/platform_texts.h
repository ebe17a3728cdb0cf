// The platform's own texts: words its dialogs need that no template of the
// application supplies, in the desktop's language (Japanese in a Japanese
// session, English otherwise). Private to the platform layer.
#pragma once

#include <QString>

enum class PlatformText {
  // What assistive technology calls the font dialog's lists and sample.
  FontDialogFamilies,
  FontDialogStyles,
  FontDialogSizes,
  FontDialogSample,
};

QString PlatformTextOf(PlatformText id);
