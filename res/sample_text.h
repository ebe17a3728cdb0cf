// The sample text of the preview boxes, "text テキスト" in code page 932:
// data the dialogs read, kept with the other texts.
#pragma once

#include <string>

extern const std::string g_sampleText;
