#include "res/sample_text.h"

// Compiled with the code page 932 execution character set: 13 bytes.
const std::string g_sampleText = "text テキスト";
