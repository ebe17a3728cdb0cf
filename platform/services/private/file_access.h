// The paths file dialogs handed out, kept as the toolkit had them: code
// page 932 cannot carry every character a file name may have.
#pragma once

#include <QString>
#include <string>

// Records the dialog's path and answers the code page 932 text the
// application gets for it.
std::string RememberChosenPath(const QString& path);
// The toolkit's path for an application path.
QString NativePath(const char* path);
