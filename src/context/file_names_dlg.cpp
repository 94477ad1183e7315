#include "context/file_names_dlg.h"

namespace beatloom {

bool OneName(FileSystem& files, const std::string& a, const std::string& b) {
  // Two empty names match without asking the file system.
  return a == b && (a.empty() || files.SameFile(a, b));
}

CFileNamesDlg::CFileNamesDlg(SharedState& shared, FileSystem& files) : Form(kForm), shared_(shared), files_(files) {
  BindText(kInputEdit, m_inputName);
  BindText(kOutputEdit, m_outputName);
}

void CFileNamesDlg::OnButton(int control) {
  if (control != kInputFileButton) return;
  if (auto path = host().BrowseWav("Input File")) {
    SetText(kInputEdit, *path);
    // The output starts equal to the input, so it normally has to be edited before OK is accepted.
    SetText(kOutputEdit, *path);
    shared_.currentInputName = *path;
  }
}

void CFileNamesDlg::OnOk() {
  SaveFields();
  shared_.currentOutputName = m_outputName;
  if (OneName(files_, m_inputName, m_outputName)) {
    CFilenameErrorDlg notice;
    host().ShowModal(notice);
    Select(kOutputEdit);
    return;
  }
  Close(ModalResult::Ok);
}

}  // namespace beatloom
