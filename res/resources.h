// The application's resource set: templates, strings, icon, version.
#pragma once

#include "platform/data/resources.h"
#include "res/dialogs.h"
#include "res/icon.h"

const ResourceSet& VelorinResources();

extern const VersionInfo g_versionInfo;
