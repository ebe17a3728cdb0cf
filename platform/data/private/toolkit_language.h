// The toolkit's own texts (the font dialog, edit boxes' context menus,
// message box buttons) in the desktop's language. Private to the platform
// layer.
#pragma once

// Loads the toolkit's translation for the desktop's locale, once, and
// installs it in the running application. Without one the texts stay
// English. Call after the application object exists.
void InstallToolkitTranslation();

// Whether the desktop's language is Japanese.
bool DesktopSpeaksJapanese();
