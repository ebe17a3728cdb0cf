// The sample text of the preview boxes, "text テキスト" in code page 932.
#pragma once

#include <string>

extern const std::string g_sampleText;
