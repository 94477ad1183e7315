#include "gate/gate_forms.h"

namespace beatloom {

CGateParamsDlg::CGateParamsDlg(bool& cancelled, FileSystem& files)
    : Form(kForm), cancelled_(cancelled), files_(files) {
  BindInteger(kThresholdEdit, m_threshold);
  BindText(kOutputEdit, m_outputFile);
  BindCheck(kReverseGateCheck, m_reverseGate);
  BindRadio(kEnvelopeFirst, m_envelope);
  BindRadio(kOutputModeFirst, m_outputMode);
  BindText(kDependentEdit, m_dependentFile);
  BindText(kIndependentEdit, m_independentFile);
  BindCheck(kPlayBackCheck, m_playBack);
}

void CGateParamsDlg::OnButton(int control) {
  if (control != kIndependentButton && control != kDependentButton) return;
  auto path = host().BrowseWav(control == kIndependentButton ? "Independent Wav File" : "Dependent Wav File");
  if (!path) return;
  if (control == kIndependentButton) {
    m_independentFile = *path;
    SetText(kIndependentEdit, *path);
  } else {
    // The output starts as the dependent file's own name, which OK refuses until it is changed.
    m_dependentFile = *path;
    m_outputFile = *path;
    SetText(kDependentEdit, *path);
    SetText(kOutputEdit, *path);
  }
  SaveFields(Refusal::Quiet);
}

bool CGateParamsDlg::OutputIsAnInput() const {
  if (OneName(files_, m_outputFile, m_dependentFile) || OneName(files_, m_outputFile, m_independentFile))
    return true;
  return files_.SameFile(m_outputFile, m_dependentFile) || files_.SameFile(m_outputFile, m_independentFile);
}

// A refused field is told for itself; the names are compared only once every field is read.
void CGateParamsDlg::OnOk() {
  if (!SaveFields()) return;
  if (OutputIsAnInput()) {
    CFilenameErrorDlg notice;
    host().ShowModal(notice);
    Select(kOutputEdit);
    return;
  }
  Close(ModalResult::Ok);
}

void CGateParamsDlg::OnCancel() {
  cancelled_ = true;
  Close(ModalResult::Cancel);
}

}  // namespace beatloom
