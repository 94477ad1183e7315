#pragma once

#include <string>

#include "host/form.h"
#include "host/shared_state.h"
#include "resources/ids.h"

namespace beatloom {

// "Enter File Names": the names to read and write. One instance lives for the whole process,
// so its names are shown again at the next use.
class CFileNamesDlg : public Form, public FileNamesIds {
 public:
  explicit CFileNamesDlg(SharedState& shared);

  std::string m_inputName;
  std::string m_outputName;

 protected:
  void OnOk() override;
  void OnButton(int control) override;

 private:
  SharedState& shared_;
};

// "Filename Error": the output must be renamed first.
class CFilenameErrorDlg : public NoticeForm, public FilenameErrorIds {
 public:
  CFilenameErrorDlg() : NoticeForm(kForm) {}
};

}  // namespace beatloom
