#include "rhythm/rhythm_forms.h"

#include <cmath>

#include "context/file_names_dlg.h"
#include "host/exchange.h"
#include "resources/strings.h"
#include "rhythm/amplitude_curve.h"
#include "rhythm/curve_plot.h"
#include "rhythm/truncate.h"

namespace beatloom {
namespace {

// No picture, but why not.
Plot Refused(std::string_view reason) {
  Plot plot;
  plot.caption = std::string(reason);
  return plot;
}

}  // namespace

CStereoOrMonoDlg::CStereoOrMonoDlg() : Form(kForm) { BindRadio(kKindButtons[0], m_outputKind); }

CSecondMonoNameDlg::CSecondMonoNameDlg(FileSystem& files, std::string inputName, std::string outputName)
    : Form(kForm), files_(files), inputName_(std::move(inputName)), outputName_(std::move(outputName)) {
  BindText(kNameEdit, m_name);
}

// The text comparison settles empty and identical names first; SameFile then catches two different
// spellings of one file, which would make the second output collide with the input or the first
// output.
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
  // Tempos are divisors when beat lengths are computed, so 0 is refused along with negative
  // values. Equal tempos are accepted.
  if (m_minTempo > 0 && m_maxTempo > 0 && m_minTempo <= m_maxTempo) {
    Close(ModalResult::Ok);
    return;
  }
  host().Notice(std::string(kAppTitle), std::string(kTempoRefusal));
}

void CTimeParametersDlg::PlotFor(std::int32_t sampleRate, std::int64_t beatFrames, double pi) {
  sampleRate_ = sampleRate;
  beatFrames_ = beatFrames;
  pi_ = pi;
}

// What OK would take, read from the controls as they stand; what it would refuse is drawn as
// its reason alone.
std::optional<Plot> CTimeParametersDlg::CurrentPlot() const {
  if (beatFrames_ <= 0) return std::nullopt;
  const auto min = ParseReal(Text(kMinTempoEdit));
  const auto max = ParseReal(Text(kMaxTempoEdit));
  if (!min || !max) return Refused(kEnterNumber);
  if (!(*min > 0 && *max > 0 && *min <= *max)) return Refused(kTempoRefusal);
  const TempoCurve curve(CurveShapeFromIndex(CheckedIndex(kShapeButtons[0])), *min, *max, kBeats, pi_);
  return TempoPlot(curve, PlanBeats(curve, sampleRate_, beatFrames_));
}

CProjectedTimeDlg::CProjectedTimeDlg() : Form(kForm) { BindText(kTimeEdit, m_projectedTime); }

void CProjectedTimeDlg::OnButton(int control) {
  if (control != kQuitButton) return;
  // Quit closes with the same result as Cancel, and m_quit is what tells the two apart.
  m_quit = true;
  Close(ModalResult::Cancel);
}

CMonoToStereoDlg::CMonoToStereoDlg() : Form(kForm) { BindRadio(kModeButtons[0], m_panMode); }

void CMonoToStereoDlg::PlotOver(BeatPlan plan, std::int64_t period) {
  plan_ = std::move(plan);
  period_ = period;
}

std::optional<Plot> CMonoToStereoDlg::CurrentPlot() const {
  if (!plan_) return std::nullopt;
  return PanPlot(PanModeFromIndex(CheckedIndex(kModeButtons[0])), period_, *plan_);
}

CPanPeriodDlg::CPanPeriodDlg(const SharedState& shared) : Form(kForm), shared_(shared) {
  BindInteger(kSamplesEdit, m_samples);
  CheckIntegerRange(kSamplesEdit, m_samples, 10, 2147483647);
  BindFloat(kSecondsEdit, m_seconds);
  CheckFloatRange(kSecondsEdit, m_seconds, 0.0f, 1000000.0f);
}

// Typing a time fills in the number of samples it lasts at the beat's rate. While either field
// holds what OK would refuse, nothing changes; OK tells what is wrong.
void CPanPeriodDlg::OnEditChanged(int control) {
  // Changes of the samples field are ignored, so the text set below starts no second conversion.
  if (control != kSecondsEdit || Text(kSamplesEdit).empty()) return;
  // Quiet saving keeps half-typed numbers from raising messages at each keystroke. At 44100 Hz,
  // 0.5 seconds fill in 22050 samples; a time of 0 leaves the samples as they are, since 0 lies
  // below their minimum of 10.
  if (SaveFields(Refusal::Quiet) && m_seconds > 0.0f)
    SetText(kSamplesEdit, FormatInteger(Trunc64(static_cast<double>(m_seconds) * shared_.sampleRate)));
}

CFinalConsiderationsDlg::CFinalConsiderationsDlg() : Form(kForm) {
  BindCheck(kPlayCheck, m_play);
  BindFloat(kMaxEdit, m_maxAmplitude);
  BindFloat(kMinEdit, m_minAmplitude);
  BindRadio(kShapeButtons[0], m_amplitudeShape);
}

void CFinalConsiderationsDlg::PlotOver(BeatPlan plan, double pi) {
  plan_ = std::move(plan);
  pi_ = pi;
}

// The amplitudes as OK would take them, in single precision.
std::optional<Plot> CFinalConsiderationsDlg::CurrentPlot() const {
  if (!plan_) return std::nullopt;
  const auto max = ParseReal(Text(kMaxEdit));
  const auto min = ParseReal(Text(kMinEdit));
  if (!min || !max || !std::isfinite(static_cast<float>(*min)) || !std::isfinite(static_cast<float>(*max)))
    return Refused(kEnterNumber);
  const auto amin = static_cast<float>(*min);
  const auto amax = static_cast<float>(*max);
  const CurveShape shape = CurveShapeFromIndex(CheckedIndex(kShapeButtons[0]));
  if (!AmplitudesFitShape(shape, amin, amax)) return Refused(kAmplitudeRefusal);
  return AmplitudePlot(AmplitudeCurve(shape, amin, amax, plan_->curveLength, pi_), *plan_);
}

void CFinalConsiderationsDlg::OnOk() {
  if (!SaveFields()) return;
  // The shape, minimum and maximum are judged together, as only the exponential shapes limit the
  // amplitudes. The single-precision fields widen to double here, which is why AmplitudesFitShape
  // compares with a single-precision limit.
  if (AmplitudesFitShape(CurveShapeFromIndex(m_amplitudeShape), m_minAmplitude, m_maxAmplitude)) {
    Close(ModalResult::Ok);
    return;
  }
  host().Notice(std::string(kAppTitle), std::string(kAmplitudeRefusal));
}

}  // namespace beatloom
