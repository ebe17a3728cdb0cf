// Whole files read and written for the application. Paths are code page
// 932 bytes; a path a file dialog gave is used as that dialog had it.
// Failures answer a reason the user can read (code page 932), as the
// system words it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

enum class FileFailure { None, TooLarge, NotAFile, System };

// Reads a regular file of at most maxBytes. A larger one is refused from
// its size, before anything is read.
FileFailure AfxReadWholeFile(const char* path, std::size_t maxBytes, std::string* bytes, std::string* reason);

// Replaces the file with `bytes` all at once: written to a temporary file
// in the same folder, flushed to disk, then renamed over it, so the file is
// either as before or complete. On failure the file and folder are as
// before.
FileFailure AfxWriteFileAtomically(const char* path, std::string_view bytes, std::string* reason);
