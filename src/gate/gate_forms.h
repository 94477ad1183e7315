#pragma once

#include <cstdint>
#include <string>

#include "audio/file_names_dlg.h"
#include "audio/file_system.h"
#include "host/form.h"

namespace beatloom {

// "Gate Parameters": one instance lives for the whole process, so that its names and check
// boxes keep their values from one run to the next.
class CGateParamsDlg : public Form {
 public:
  static constexpr int kIndependentButton = 1022;
  static constexpr int kDependentButton = 1023;
  static constexpr int kThresholdEdit = 1027;
  static constexpr int kOutputEdit = 1026;
  static constexpr int kReverseGateCheck = 1028;
  static constexpr int kEnvelopeFirst = 1025;
  static constexpr int kOutputModeFirst = 1029;
  static constexpr int kCombineForStereo = 1015;
  static constexpr int kDependentEdit = 1037;
  static constexpr int kIndependentEdit = 1036;
  static constexpr int kPlayBackCheck = 1020;
  // The envelope radio buttons, Square to Sine.
  static constexpr int kEnvelopeButtons[5] = {1025, 1010, 1011, 1012, 1013};

  // Cancel sets `cancelled`; `files` tells at OK whether the output would reach an input by
  // another name.
  CGateParamsDlg(bool& cancelled, FileSystem& files);

  std::int32_t m_threshold = 0;
  std::string m_outputFile;
  int m_reverseGate = 0;
  int m_envelope = -1;
  int m_outputMode = -1;
  std::string m_dependentFile;
  std::string m_independentFile;
  int m_playBack = 0;

 protected:
  void OnOk() override;
  void OnCancel() override;
  void OnButton(int control) override;

 private:
  // The output would be written over a file that the run reads.
  bool OutputIsAnInput() const;

  bool& cancelled_;
  FileSystem& files_;
};

// "Stereo Output": what goes into the two channels. No Cancel: Esc keeps the preset.
class CStereoOutputDlg : public Form {
 public:
  static constexpr int kLayoutFirst = 1030;
  static constexpr int kLayoutButtons[3] = {1030, 1010, 1011};
  CStereoOutputDlg() : Form(123) { BindRadio(kLayoutFirst, m_stereoLayout); }
  int m_stereoLayout = -1;
};

// "Input Error": an input is not mono.
class CInputErrorDlg : public NoticeForm {
 public:
  CInputErrorDlg() : NoticeForm(126) {}
};

// "Incomplete File Read": no transition was recorded. Its two choices have the same effect.
class CIncompleteReadDlg : public NoticeForm {
 public:
  CIncompleteReadDlg() : NoticeForm(109) {}
};

}  // namespace beatloom
