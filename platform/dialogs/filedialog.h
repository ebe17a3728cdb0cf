// The desktop's file dialog for opening or saving one file: the portal's
// where the session's platform theme offers it, the toolkit's own
// otherwise. Texts are code page 932 bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

class CWnd;

class CFileDialog {
 public:
  // filter: "Name (*.ext)|*.ext|Other (*.x)|*.x||" as the dialog API writes
  // it. A save dialog asks before replacing a file, and gives a name typed
  // without an extension the first extension of the chosen file type.
  CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
              DWORD flags = 0, const char* filter = nullptr, CWnd* parent = nullptr);
  // IDOK when the user chose a file.
  INT_PTR DoModal();
  // The chosen file's full path, every character of it kept (those code
  // page 932 lacks carried as the platform carries them), for the file
  // functions and for any message that names the file.
  std::string GetPathName() const { return m_path; }
  // Its name without the folder.
  std::string GetFileName() const;
  // The file type chosen, 1 for the first.
  int GetFilterIndex() const { return m_filterIndex; }

 private:
  BOOL m_open;
  std::string m_defaultExt;
  std::string m_fileName;
  std::vector<std::pair<std::string, std::string>> m_filters;  // name, patterns
  CWnd* m_parent;
  std::string m_path;
  int m_filterIndex = 1;
};
