// A user who leaves any form of a command with Esc, its close box or its Cancel (the rhythm's
// projected time: Quit) gets nothing written: no output, no temporary file, and an earlier file
// of the output's name as it was, even one that the run was allowed to replace.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "convert/mono_or_stereo_dlg.h"
#include "convert/stereo_to_mono_dlg.h"
#include "gate/gate_forms.h"
#include "io/file_system.h"
#include "resources/form_templates.h"
#include "rhythm/rhythm_forms.h"
#include "support/command_session.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using A = FormAction;
using test::CommandSession;
using test::TempFolder;

// Every form a run shows, in order, with the answers that lead to the next one.
using Answers = std::vector<std::pair<int, std::vector<FormAction>>>;

struct Path {
  const char* name;
  int command;
  Answers (*answers)(const TempFolder&);
};

std::vector<FormAction> RhythmNames(const TempFolder& f) {
  return {A::Type(CFileNamesDlg::kInputEdit, f / "beat.wav"), A::Type(CFileNamesDlg::kOutputEdit, f / "out.wav")};
}

std::vector<FormAction> GateNames(const TempFolder& f, bool stereo) {
  std::vector<FormAction> actions{A::Type(CGateParamsDlg::kIndependentEdit, f / "beat.wav"),
                                  A::Type(CGateParamsDlg::kDependentEdit, f / "beat.wav"),
                                  A::Type(CGateParamsDlg::kOutputEdit, f / "out.wav"),
                                  A::Check(CGateParamsDlg::kEnvelopeButtons[0])};
  if (stereo) actions.push_back(A::Check(CGateParamsDlg::kCombineForStereo));
  return actions;
}

std::vector<FormAction> ConversionNames(const TempFolder& f, const std::string& input) {
  return {A::Type(CFileNamesDlg::kInputEdit, f / input), A::Type(CFileNamesDlg::kOutputEdit, f / "out.wav")};
}

const Path kPaths[] = {
    {"rhythm, mono", kCmdGenerateRhythm,
     [](const TempFolder& f) -> Answers {
       return {{CFileNamesDlg::kForm, RhythmNames(f)},
               {CStereoOrMonoDlg::kForm, {}},
               {CTimeParametersDlg::kForm, {}},
               {CProjectedTimeDlg::kForm, {}},
               {CFinalConsiderationsDlg::kForm, {}}};
     }},
    {"rhythm, stereo ping-pong", kCmdGenerateRhythm,
     [](const TempFolder& f) -> Answers {
       return {{CFileNamesDlg::kForm, RhythmNames(f)},
               {CStereoOrMonoDlg::kForm, {A::Check(CStereoOrMonoDlg::kKindButtons[1])}},
               {CTimeParametersDlg::kForm, {}},
               {CProjectedTimeDlg::kForm, {}},
               {CMonoToStereoDlg::kForm, {A::Check(CMonoToStereoDlg::kModeButtons[2])}},
               {CPanPeriodDlg::kForm, {}},
               {CFinalConsiderationsDlg::kForm, {}}};
     }},
    {"rhythm, two mono files", kCmdGenerateRhythm,
     [](const TempFolder& f) -> Answers {
       return {{CFileNamesDlg::kForm, RhythmNames(f)},
               {CStereoOrMonoDlg::kForm, {A::Check(CStereoOrMonoDlg::kKindButtons[2])}},
               {CSecondMonoNameDlg::kForm, {}},
               {CTimeParametersDlg::kForm, {}},
               {CProjectedTimeDlg::kForm, {}},
               {CMonoToStereoDlg::kForm, {}},
               {CFinalConsiderationsDlg::kForm, {}}};
     }},
    {"gate, mono", kCmdGate,
     [](const TempFolder& f) -> Answers { return {{CGateParamsDlg::kForm, GateNames(f, false)}}; }},
    {"gate, stereo", kCmdGate,
     [](const TempFolder& f) -> Answers {
       return {{CGateParamsDlg::kForm, GateNames(f, true)}, {CStereoOutputDlg::kForm, {}}};
     }},
    {"conversion, mono to stereo", kCmdConversion,
     [](const TempFolder& f) -> Answers {
       return {{CFileNamesDlg::kForm, ConversionNames(f, "beat.wav")}, {CMonoOrStereoDlg::kForm, {}}};
     }},
    {"conversion, stereo to mono", kCmdConversion,
     [](const TempFolder& f) -> Answers {
       return {{CFileNamesDlg::kForm, ConversionNames(f, "stereo.wav")}, {CStereoToMonoDlg::kForm, {}}};
     }},
};

// Each form's visible way out: its Cancel, or the projected time's Quit.
FormAction WayOut(int form) {
  if (FormTemplateById(form).Find(kIdCancel)) return A::Press(kIdCancel);
  return A::Press(CProjectedTimeDlg::kQuitButton);
}

const test::Bytes kEarlierOutput = test::Wav(2, 8000, {9, 9, 9, 9});

std::vector<std::int16_t> Ramp(std::size_t count) {
  std::vector<std::int16_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(i % 200 * 97 - 9000);
  return values;
}

TEST(BackingOut, EveryFormOfEveryCommandEndsTheRunWithNothingWritten) {
  for (const Path& path : kPaths) {
    TempFolder probe;
    const Answers answers = path.answers(probe);
    for (std::size_t at = 0; at < answers.size(); ++at) {
      const int form = answers[at].first;
      for (const FormAction& leave : {A::Escape(), WayOut(form)}) {
        SCOPED_TRACE(std::string(path.name) + ", form " + std::to_string(form) +
                     (leave.kind == FormAction::Kind::Escape ? ", Esc" : ", its button"));
        TempFolder folder;
        folder.Put("beat.wav", test::Wav(1, 8000, Ramp(1000)));
        folder.Put("stereo.wav", test::Wav(2, 8000, Ramp(1000)));
        folder.Put("out.wav", kEarlierOutput);
        const auto namesBefore = folder.Names();

        DiskFileSystem files;
        CommandSession session(files);
        const Answers run = path.answers(folder);
        for (std::size_t i = 0; i < run.size(); ++i) {
          std::vector<FormAction> actions = run[i].second;
          if (i == at) actions.push_back(leave);
          session.host.Script(run[i].first, std::move(actions));
        }
        const Outcome outcome = session.Run(path.command);

        EXPECT_NE(outcome, Outcome::Written);
        EXPECT_EQ(folder.Names(), namesBefore);
        EXPECT_EQ(folder.Get("out.wav"), kEarlierOutput);
        EXPECT_FALSE(session.ReportedDone());
        EXPECT_TRUE(session.host.Notices().empty()) << session.AllNotices();
        // The run stopped at the form that was left.
        ASSERT_FALSE(session.host.Shown().empty());
        EXPECT_EQ(session.host.Shown().back().id, form);
      }
    }
  }
}

// The same runs answered with OK throughout do write, so that each path above reaches its forms.
TEST(BackingOut, ThePathsWriteWhenNoFormIsLeft) {
  for (const Path& path : kPaths) {
    SCOPED_TRACE(path.name);
    TempFolder folder;
    folder.Put("beat.wav", test::Wav(1, 8000, Ramp(1000)));
    folder.Put("stereo.wav", test::Wav(2, 8000, Ramp(1000)));
    DiskFileSystem files;
    CommandSession session(files);
    const Answers run = path.answers(folder);
    std::vector<int> expected;
    for (const auto& [form, actions] : run) {
      session.host.Script(form, actions);
      expected.push_back(form);
    }
    EXPECT_EQ(session.Run(path.command), Outcome::Written) << session.AllNotices();
    EXPECT_TRUE(folder.Has("out.wav"));
    std::vector<int> shown = session.host.ShownIds();
    EXPECT_EQ(shown, expected);
  }
}

// "Create File" asks for its name in the save dialog: cancelled there, nothing is written and
// the list stays for another try.
TEST(BackingOut, CreateFileCancelledInItsDialogKeepsTheList) {
  TempFolder folder;
  folder.Put("a.wav", test::Wav(1, 8000, {1, 2}));
  folder.Put("b.wav", test::Wav(1, 8000, {3, 4}));
  const auto namesBefore = folder.Names();
  DiskFileSystem files;
  CommandSession session(files);
  for (const char* name : {"a.wav", "b.wav"}) {
    session.host.AnswerBrowse(folder / name);
    session.Run(kCmdAddFile);
  }
  session.host.AnswerBrowse(std::nullopt);
  EXPECT_EQ(session.Run(kCmdCreateFile), Outcome::NotWritten);
  EXPECT_EQ(folder.Names(), namesBefore);
  EXPECT_EQ(session.process.shared.sequenceCount, 2);
}

}  // namespace
}  // namespace beatloom
