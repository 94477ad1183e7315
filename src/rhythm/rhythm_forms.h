#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "host/form.h"
#include "host/shared_state.h"
#include "resources/ids.h"
#include "rhythm/beat_plan.h"

namespace beatloom {

inline constexpr std::string_view kTempoRefusal =
    "Please enter tempos above 0, the minimum not above the maximum.";
inline constexpr std::string_view kAmplitudeRefusal =
    "Please enter amplitudes above -0.01 for an exponential shape.";

// "Stereo or Mono Output?": what a mono beat becomes. Opens with no button checked.
class CStereoOrMonoDlg : public Form, public StereoOrMonoIds {
 public:
  CStereoOrMonoDlg();
  int m_outputKind = -1;
};

// "Enter/Accept 2nd mono Filename": the file for the second channel. It may be neither empty nor
// one of the two files of "Enter File Names", which the run gives it before each showing.
class CSecondMonoNameDlg : public Form, public SecondMonoNameIds {
 public:
  // The name must differ from both names of the run; `files` sees through different spellings
  // of one file.
  CSecondMonoNameDlg(FileSystem& files, std::string inputName, std::string outputName);
  std::string m_name;

 protected:
  void OnOk() override;

 private:
  bool Acceptable() const;

  FileSystem& files_;
  std::string inputName_;
  std::string outputName_;
};

// "Enter Time Parameters": tempo shape and range. The repetitions are shown but not used.
class CTimeParametersDlg : public Form, public TimeParametersIds {
 public:
  CTimeParametersDlg();
  std::int32_t m_repetitions = 0;
  int m_tempoShape = -1;
  double m_minTempo = 0.0;
  double m_maxTempo = 0.0;

  // The beat the tempos will place, which the picture needs; a form not given one draws none.
  void PlotFor(std::int32_t sampleRate, std::int64_t beatFrames, double pi);
  std::optional<Plot> CurrentPlot() const override;

 protected:
  void OnOk() override;

 private:
  std::int32_t sampleRate_ = 0;
  std::int64_t beatFrames_ = 0;
  double pi_ = 0.0;
};

// "Projected Time of Output File": the length of the output, and a way out before writing it.
class CProjectedTimeDlg : public Form, public ProjectedTimeIds {
 public:
  CProjectedTimeDlg();
  std::string m_projectedTime;
  bool m_quit = false;

 protected:
  void OnButton(int control) override;
};

// "Mono-to-Stereo Parameters": the panning movement.
class CMonoToStereoDlg : public Form, public MonoToStereoIds {
 public:
  CMonoToStereoDlg();
  int m_panMode = -1;

  // The beats the movement will pan, and the counter's period that "Enter Pan Period" will
  // offer; a form not given them draws no picture.
  void PlotOver(BeatPlan plan, std::int64_t period);
  std::optional<Plot> CurrentPlot() const override;

 private:
  std::optional<BeatPlan> plan_;
  std::int64_t period_ = 0;
};

// "Enter Pan Period": the period in samples, or a time that the form turns into samples.
class CPanPeriodDlg : public Form, public PanPeriodIds {
 public:
  explicit CPanPeriodDlg(const SharedState& shared);
  std::int32_t m_samples = 0;
  float m_seconds = 0.0f;

 protected:
  void OnEditChanged(int control) override;

 private:
  const SharedState& shared_;
};

// "Final Considerations": the amplitude shape and range, and whether to play the result.
class CFinalConsiderationsDlg : public Form, public FinalConsiderationsIds {
 public:
  CFinalConsiderationsDlg();
  int m_play = 0;
  float m_maxAmplitude = 0.0f;
  float m_minAmplitude = 0.0f;
  int m_amplitudeShape = -1;

  // The beats the amplitudes will scale; a form not given them draws no picture.
  void PlotOver(BeatPlan plan, double pi);
  std::optional<Plot> CurrentPlot() const override;

 protected:
  void OnOk() override;

 private:
  std::optional<BeatPlan> plan_;
  double pi_ = 0.0;
};

}  // namespace beatloom
