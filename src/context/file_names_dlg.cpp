#include "context/file_names_dlg.h"

namespace beatloom {

CFileNamesDlg::CFileNamesDlg(SharedState& shared) : Form(kForm), shared_(shared) {
  BindText(kInputEdit, m_inputName);
  BindText(kOutputEdit, m_outputName);
}

void CFileNamesDlg::OnButton(int control) {
  if (control != kInputFileButton) return;
  if (auto path = host().BrowseWav("Input File")) {
    SetText(kInputEdit, *path);
    SetText(kOutputEdit, *path);
    shared_.currentInputName = *path;
  }
}

void CFileNamesDlg::OnOk() {
  SaveFields();
  shared_.currentOutputName = m_outputName;
  if (m_inputName == m_outputName) {
    CFilenameErrorDlg notice;
    host().ShowModal(notice);
    return;
  }
  Close(ModalResult::Ok);
}

}  // namespace beatloom
