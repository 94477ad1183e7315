#pragma once

// One process of the core played by a scripted user, for tests that run whole commands.

#include <string>
#include <vector>

#include "context/file_names_dlg.h"
#include "gate/gate_forms.h"
#include "host/scripted_host.h"
#include "program/command_table.h"
#include "program/process.h"
#include "rhythm/rhythm_forms.h"

namespace beatloom::test {

struct CommandSession {
  explicit CommandSession(FileSystem& files) : process(files) { process.shared.SetConstants(); }

  Outcome Run(int command) { return FindCoreCommand(command)->run(host, process); }

  // "Conversion": the user browses for `input`, types `output` and takes the default layout.
  Outcome Convert(const std::string& input, const std::string& output) {
    host.AnswerBrowse(input);
    host.Script<CFileNamesDlg>({FormAction::Press(CFileNamesDlg::kInputFileButton),
                                FormAction::Type(CFileNamesDlg::kOutputEdit, output)});
    return Run(kCmdConversion);
  }

  // "Add File" for each input, then "Create File" with `output`.
  Outcome Join(const std::vector<std::string>& inputs, const std::string& output) {
    for (const auto& input : inputs) {
      host.AnswerBrowse(input);
      Run(kCmdAddFile);
    }
    host.AnswerBrowse(output);
    return Run(kCmdCreateFile);
  }

  // "Generate Rhythm" of `beat` into `output`; every later form keeps its presets, so that a mono
  // beat stays mono unless `kindButton` checks another choice of "Stereo or Mono Output?".
  Outcome Rhythm(const std::string& beat, const std::string& output, int kindButton = 0) {
    host.Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, beat),
                                FormAction::Type(CFileNamesDlg::kOutputEdit, output)});
    if (kindButton) host.Script<CStereoOrMonoDlg>({FormAction::Check(kindButton)});
    return Run(kCmdGenerateRhythm);
  }

  // "&Gate" with these names, the preset envelope unless `envelopeButton` checks another.
  Outcome Gate(const std::string& independent, const std::string& dependent, const std::string& output,
               int envelopeButton = 0) {
    std::vector<FormAction> actions{FormAction::Type(CGateParamsDlg::kIndependentEdit, independent),
                                    FormAction::Type(CGateParamsDlg::kDependentEdit, dependent),
                                    FormAction::Type(CGateParamsDlg::kOutputEdit, output)};
    if (envelopeButton) actions.push_back(FormAction::Check(envelopeButton));
    host.Script<CGateParamsDlg>(actions);
    return Run(kCmdGate);
  }

  // Whether any text drawn says that a run finished its work.
  bool ReportedDone() const {
    for (const auto& drawn : host.Texts())
      for (const char* done : {"File created.", "Files created.", "Process finished.", "Process complete."})
        if (drawn.text.starts_with(done)) return true;
    return false;
  }
  std::string AllNotices() const {
    std::string all;
    for (const auto& notice : host.Notices()) all += notice + "\n";
    return all;
  }

  Process process;
  ScriptedHost host;
};

}  // namespace beatloom::test
