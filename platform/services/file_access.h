// Whole files read and written for the application. Paths are code page
// 932 text as file dialogs give them: a character the code page lacks is
// carried in it, so the path names the file the user chose.
// Failures answer a reason the user can read (code page 932), as the
// system words it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

// NotAFile: a folder, a pipe, a device: anything but a regular file, which
// is neither read nor replaced (the reason is left to the caller).
enum class FileFailure { None, TooLarge, NotAFile, System };

// Reads a regular file of at most maxBytes. A larger one is refused from
// its size, before anything is read; a pipe or device is never opened for
// long, whatever it would send.
FileFailure AfxReadWholeFile(const char* path, std::size_t maxBytes, std::string* bytes, std::string* reason);

// Replaces the file with `bytes` all at once: written to a temporary file
// in the same folder (a short name, so it fits wherever the file's own
// does), every write, the flush to disk and the close checked, then renamed
// over it, so the file is either as before, byte for byte, or complete. On
// failure the temporary file is removed. A replaced file keeps its
// permissions; a symbolic link keeps pointing at the file it names.
FileFailure AfxWriteFileAtomically(const char* path, std::string_view bytes, std::string* reason);
