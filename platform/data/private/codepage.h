// Conversion between the API's code page 932 bytes and Unicode. Used only
// at the toolkit boundary.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Undecodable bytes become U+FFFD; nothing is dropped silently.
QString Cp932ToQString(std::string_view bytes);
// Characters without a code page 932 form become '?'.
std::string QStringToCp932(const QString& text);
