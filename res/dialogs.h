// The dialog templates: the main dialog, the about box, the capture window.
#pragma once

#include "platform/data/resources.h"

extern const DialogTemplate g_mainDialogTemplate;
extern const DialogTemplate g_aboutDialogTemplate;
extern const DialogTemplate g_captureDialogTemplate;
