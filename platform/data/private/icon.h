// Icons from the application's resources.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/base/wintypes.h"

HICON AfxFindIcon(int id);
// The icon's image nearest to `size`, scaled to size x size.
QImage IconImageAt(HICON icon, int size);
QPixmap IconPixmap(HICON icon, int size);
QIcon IconAsQIcon(HICON icon);
