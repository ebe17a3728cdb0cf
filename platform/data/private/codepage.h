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
// A file's path or the system's own words, every character kept: one
// without a form of its own in code page 932 is carried in bytes the code
// page never uses, which Cp932ToQString turns back into it. The API's
// functions that take paths, and every text a path or a system message is
// copied into, give the system's own text back.
std::string KeptWholeToCp932(const QString& text);
