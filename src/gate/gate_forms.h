#pragma once

#include <cstdint>
#include <string>

#include "context/file_names_dlg.h"
#include "io/file_system.h"
#include "host/form.h"
#include "resources/ids.h"

namespace beatloom {

// "Gate Parameters": one instance lives for the whole process, so that its names and check
// boxes keep their values from one run to the next.
class CGateParamsDlg : public Form, public GateParamsIds {
 public:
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

// "Stereo Output": what goes into the two channels.
class CStereoOutputDlg : public Form, public StereoOutputIds {
 public:
  CStereoOutputDlg() : Form(kForm) { BindRadio(kLayoutFirst, m_stereoLayout); }
  int m_stereoLayout = -1;
};

// "Input Error": an input is not mono.
class CInputErrorDlg : public NoticeForm, public InputErrorIds {
 public:
  CInputErrorDlg() : NoticeForm(kForm) {}
};

// "Incomplete File Read": no transition was recorded. Its two choices have the same effect.
class CIncompleteReadDlg : public NoticeForm, public IncompleteReadIds {
 public:
  CIncompleteReadDlg() : NoticeForm(kForm) {}
};

}  // namespace beatloom
