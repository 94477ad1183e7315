#include "rhythm/rhythm_forms.h"

#include "context/file_names_dlg.h"
#include "host/exchange.h"
#include "resources/strings.h"
#include "rhythm/amplitude_curve.h"
#include "rhythm/truncate.h"

namespace beatloom {

CStereoOrMonoDlg::CStereoOrMonoDlg() : Form(kForm) { BindRadio(kKindButtons[0], m_outputKind); }

CSecondMonoNameDlg::CSecondMonoNameDlg(FileSystem& files, std::string inputName, std::string outputName)
    : Form(kForm), files_(files), inputName_(std::move(inputName)), outputName_(std::move(outputName)) {
  BindText(kNameEdit, m_name);
}

bool CSecondMonoNameDlg::Acceptable() const {
  if (m_name.empty() || m_name == inputName_ || m_name == outputName_) return false;
  return !(files_.SameFile(m_name, inputName_) || files_.SameFile(m_name, outputName_));
}

void CSecondMonoNameDlg::OnOk() {
  SaveFields();
  if (Acceptable()) {
    Close(ModalResult::Ok);
    return;
  }
  CFilenameErrorDlg notice;
  host().ShowModal(notice);
  Select(kNameEdit);
}

CTimeParametersDlg::CTimeParametersDlg() : Form(kForm) {
  BindInteger(kRepetitionsEdit, m_repetitions);
  BindRadio(kShapeButtons[0], m_tempoShape);
  BindDouble(kMinTempoEdit, m_minTempo);
  BindDouble(kMaxTempoEdit, m_maxTempo);
}

void CTimeParametersDlg::OnOk() {
  if (!SaveFields()) return;
  if (m_minTempo > 0 && m_maxTempo > 0 && m_minTempo <= m_maxTempo) {
    Close(ModalResult::Ok);
    return;
  }
  host().Notice(std::string(kAppTitle), std::string(kTempoRefusal));
}

CProjectedTimeDlg::CProjectedTimeDlg() : Form(kForm) { BindText(kTimeEdit, m_projectedTime); }

void CProjectedTimeDlg::OnButton(int control) {
  if (control != kQuitButton) return;
  m_quit = true;
  Close(ModalResult::Cancel);
}

CMonoToStereoDlg::CMonoToStereoDlg() : Form(kForm) { BindRadio(kModeButtons[0], m_panMode); }

CPanPeriodDlg::CPanPeriodDlg(const SharedState& shared) : Form(kForm), shared_(shared) {
  BindInteger(kSamplesEdit, m_samples);
  CheckIntegerRange(kSamplesEdit, m_samples, 10, 2147483647);
  BindFloat(kSecondsEdit, m_seconds);
  CheckFloatRange(kSecondsEdit, m_seconds, 0.0f, 1000000.0f);
}

// Typing a time fills in the number of samples it lasts at the beat's rate. While either field
// holds what OK would refuse, nothing changes; OK tells what is wrong.
void CPanPeriodDlg::OnEditChanged(int control) {
  if (control != kSecondsEdit || Text(kSamplesEdit).empty()) return;
  if (SaveFields(Refusal::Quiet) && m_seconds > 0.0f)
    SetText(kSamplesEdit, FormatInteger(Trunc64(static_cast<double>(m_seconds) * shared_.sampleRate)));
}

CFinalConsiderationsDlg::CFinalConsiderationsDlg() : Form(kForm) {
  BindCheck(kPlayCheck, m_play);
  BindFloat(kMaxEdit, m_maxAmplitude);
  BindFloat(kMinEdit, m_minAmplitude);
  BindRadio(kShapeButtons[0], m_amplitudeShape);
}

void CFinalConsiderationsDlg::OnOk() {
  if (!SaveFields()) return;
  if (AmplitudesFitShape(CurveShapeFromIndex(m_amplitudeShape), m_minAmplitude, m_maxAmplitude)) {
    Close(ModalResult::Ok);
    return;
  }
  host().Notice(std::string(kAppTitle), std::string(kAmplitudeRefusal));
}

}  // namespace beatloom
