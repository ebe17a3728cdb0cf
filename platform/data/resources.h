// Resource data as the application supplies it: dialog templates, strings,
// icons and the version record. Texts are code page 932 bytes.
#pragma once

#include <cstdint>
#include <span>

#include "platform/base/wintypes.h"

enum class ControlClass { Button, Edit, Static, ScrollBar };

struct DialogItem {
  ControlClass cls;
  int id;            // -1: addressed by no code
  const char* text;  // for an icon static: ignored (see iconId)
  int x, y, cx, cy;  // dialog units
  DWORD style;       // WS_CHILD | WS_VISIBLE are part of every item's style
  DWORD exStyle;
  int iconId = 0;  // SS_ICON: resource id of the icon shown
};

struct DialogTemplate {
  int id;
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;  // dialog units
  const char* caption;
  int pointSize;
  const char* faceName;
  std::span<const DialogItem> items;  // template order = creation and tab order
};

// An icon image: width x height pixels, 0xAARRGGBB, rows top to bottom.
struct IconImage {
  int width;
  int height;
  const std::uint32_t* pixels;
};

struct IconGroup {
  int id;
  std::span<const IconImage> images;
};

struct StringEntry {
  int id;
  const char* text;
};

struct VersionInfo {
  WORD fileVersion[4];
  WORD productVersion[4];
  WORD language;
  const char* companyName;
  const char* fileDescription;
  const char* productName;
  const char* legalCopyright;
};

struct ResourceSet {
  std::span<const DialogTemplate* const> dialogs;
  std::span<const StringEntry> strings;
  std::span<const IconGroup> icons;
  const VersionInfo* version;
};

// The application hands its resources to the layer once, before any dialog
// or resource lookup.
void AfxSetResourceSet(const ResourceSet* set);
const ResourceSet* AfxGetResourceSet();
const DialogTemplate* AfxFindDialogTemplate(int id);
