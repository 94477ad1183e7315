#pragma once

#include <string>

#include "host/form.h"
#include "host/shared_state.h"
#include "io/file_system.h"
#include "resources/ids.h"

namespace beatloom {

// Whether two names typed in a form are one file by their spelling: equal, unless the file system
// holds them apart (as '-' standing for standard input and for standard output).
bool OneName(FileSystem& files, const std::string& a, const std::string& b);

// "Enter File Names": the names to read and write. One instance lives for the whole process,
// so its names are shown again at the next use.
class CFileNamesDlg : public Form, public FileNamesIds {
 public:
  CFileNamesDlg(SharedState& shared, FileSystem& files);

  std::string m_inputName;
  std::string m_outputName;

 protected:
  void OnOk() override;
  void OnButton(int control) override;

 private:
  SharedState& shared_;
  FileSystem& files_;
};

// "Filename Error": the output must be renamed first.
class CFilenameErrorDlg : public NoticeForm, public FilenameErrorIds {
 public:
  CFilenameErrorDlg() : NoticeForm(kForm) {}
};

}  // namespace beatloom
