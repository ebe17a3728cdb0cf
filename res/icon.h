// The application icon, at each of its sizes.
#pragma once

#include "platform/data/resources.h"

extern const IconGroup g_mainIcon;
