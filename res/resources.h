// The application's resource set: templates, strings, icon, version.
#pragma once

#include "platform/data/resources.h"

const ResourceSet& VelorinResources();

extern const DialogTemplate g_mainDialogTemplate;
extern const DialogTemplate g_aboutDialogTemplate;
extern const DialogTemplate g_captureDialogTemplate;
extern const IconGroup g_mainIcon;
extern const VersionInfo g_versionInfo;
