// Where the host asks again (the window program), a refused file shows its notice and then the
// form that named it again, with what was typed and the field at fault selected; "Replace?"
// answered No does the same without a notice. Nothing is written meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "convert/mono_or_stereo_dlg.h"
#include "gate/gate_forms.h"
#include "io/asking_file_system.h"
#include "io/file_system.h"
#include "rhythm/rhythm_forms.h"
#include "support/command_session.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using Gate = CGateParamsDlg;
using Names = CFileNamesDlg;
using test::CommandSession;

// One process over a memory disk that asks its host before replacing a file.
struct AskingSession {
  explicit AskingSession(bool askAgain = true) {
    disk.Put("beat.wav", test::Wav(1, 8000, Loud(800)));
    disk.Put("stereo.wav", test::Wav(2, 8000, Loud(800)));
    disk.Put("six.wav", test::Wav(6, 8000, Loud(60)));
    disk.Put("out.wav", kEarlier);
    if (askAgain) session.host.AskAgain();
  }
  static std::vector<std::int16_t> Loud(std::size_t count) {
    std::vector<std::int16_t> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(i % 2 ? 12000 : -12000);
    return values;
  }
  static inline const test::Bytes kEarlier = test::Wav(1, 8000, {5, 5});

  MemoryFileSystem disk;
  AskingFileSystem files{disk, [this](const std::string& name) { return session.host.MayReplace(name); }};
  CommandSession session{files};
};

struct Case {
  const char* name;
  int command;
  // The answers of the first showings; the refused form is then left with Esc.
  std::function<void(ScriptedHost&)> answer;
  int form;
  int selected;
  std::string keptText;
  std::vector<std::string> notices;
};

std::vector<FormAction> GateAnswers(const std::string& independent, const std::string& dependent,
                                    const std::string& threshold = "2000") {
  return {A::Type(Gate::kIndependentEdit, independent), A::Type(Gate::kDependentEdit, dependent),
          A::Type(Gate::kOutputEdit, "out.wav"), A::Type(Gate::kThresholdEdit, threshold),
          A::Check(Gate::kEnvelopeButtons[0])};
}

const Case kCases[] = {
    {"rhythm, Replace? No", kCmdGenerateRhythm,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "beat.wav"), A::Type(Names::kOutputEdit, "out.wav")});
       host.AnswerReplace(false);
     },
     Names::kForm, Names::kOutputEdit, "out.wav", {}},
    {"rhythm, a beat of six channels", kCmdGenerateRhythm,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "six.wav"), A::Type(Names::kOutputEdit, "new.wav")});
     },
     Names::kForm, Names::kInputEdit, "six.wav",
     {"Beatloom: Cannot read 'six.wav': it has 6 channels; Beatloom reads mono and stereo files"}},
    {"rhythm, a missing beat", kCmdGenerateRhythm,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "gone.wav"), A::Type(Names::kOutputEdit, "new.wav")});
     },
     Names::kForm, Names::kInputEdit, "gone.wav", {"Beatloom: Cannot open 'gone.wav': No such file or directory"}},
    {"rhythm, the output is the beat by another name", kCmdGenerateRhythm,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "beat.wav"), A::Type(Names::kOutputEdit, "./beat.wav")});
     },
     Names::kForm, Names::kOutputEdit, "./beat.wav",
     {"Beatloom: Cannot write './beat.wav': it is the input file; choose another output name."}},
    {"rhythm, Replace? No for the second mono file", kCmdGenerateRhythm,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "beat.wav"), A::Type(Names::kOutputEdit, "new.wav")});
       host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[2])});
       host.Script<CSecondMonoNameDlg>({A::Type(CSecondMonoNameDlg::kNameEdit, "out.wav")});
       host.AnswerReplace(false);
     },
     CSecondMonoNameDlg::kForm, CSecondMonoNameDlg::kNameEdit, "out.wav", {}},
    {"gate, Replace? No", kCmdGate,
     [](ScriptedHost& host) {
       host.Script<Gate>(GateAnswers("beat.wav", "beat.wav"));
       host.AnswerReplace(false);
     },
     Gate::kForm, Gate::kOutputEdit, "out.wav", {}},
    {"gate, a stereo dependent file", kCmdGate,
     [](ScriptedHost& host) { host.Script<Gate>(GateAnswers("beat.wav", "stereo.wav")); }, Gate::kForm,
     Gate::kDependentEdit, "stereo.wav",
     // Told again as the form is left: the gate checks its names after Cancel too.
     std::vector<std::string>(2, "Input Error: One or more files is not monophonic. Please specify mono files.")},
    {"gate, a missing independent file", kCmdGate,
     [](ScriptedHost& host) { host.Script<Gate>(GateAnswers("gone.wav", "beat.wav")); }, Gate::kForm,
     Gate::kIndependentEdit, "gone.wav", {"Beatloom: Cannot open 'gone.wav': No such file or directory"}},
    {"gate, a threshold that cancels", kCmdGate,
     [](ScriptedHost& host) { host.Script<Gate>(GateAnswers("beat.wav", "beat.wav", "32760")); }, Gate::kForm,
     Gate::kThresholdEdit, "32760", {"Beatloom: 32760 or more cancels the gate; enter a lower threshold."}},
    {"conversion, a missing input", kCmdConversion,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "gone.wav"), A::Type(Names::kOutputEdit, "new.wav")});
     },
     Names::kForm, Names::kInputEdit, "gone.wav", {"Beatloom: Cannot open 'gone.wav': No such file or directory"}},
    {"conversion, Replace? No", kCmdConversion,
     [](ScriptedHost& host) {
       host.Script<Names>({A::Type(Names::kInputEdit, "beat.wav"), A::Type(Names::kOutputEdit, "out.wav")});
       host.AnswerReplace(false);
     },
     Names::kForm, Names::kOutputEdit, "out.wav", {}},
};

TEST(AskingAgain, ARefusedFileShowsItsFormAgainWithWhatWasTypedAndTheFieldSelected) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AskingSession s;
    ScriptedHost& host = s.session.host;
    c.answer(host);
    host.Script(c.form, {A::Escape()});
    const auto before = s.disk.Files();

    EXPECT_NE(s.session.Run(c.command), Outcome::Written);

    std::vector<const ScriptedHost::ShownForm*> showings;
    for (const auto& shown : host.Shown())
      if (shown.id == c.form) showings.push_back(&shown);
    ASSERT_EQ(showings.size(), 2u);
    EXPECT_EQ(showings[0]->selected, kNoId);
    EXPECT_EQ(showings[1]->selected, c.selected);
    EXPECT_EQ(showings[1]->texts.at(c.selected), c.keptText);
    std::vector<std::string> notices = host.Notices();
    std::erase_if(notices, [](const std::string& n) { return n.starts_with("Filename Error"); });
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(s.disk.Files(), before);
  }
}

// Corrected on its second showing, the form's run goes on and writes.
TEST(AskingAgain, TheCorrectedNameIsWritten) {
  AskingSession s;
  ScriptedHost& host = s.session.host;
  host.Script<Names>({A::Type(Names::kInputEdit, "beat.wav"), A::Type(Names::kOutputEdit, "out.wav")});
  host.AnswerReplace(false);
  host.Script<Names>({A::Type(Names::kOutputEdit, "new.wav")});
  EXPECT_EQ(s.session.Run(kCmdGenerateRhythm), Outcome::Written);
  EXPECT_TRUE(s.disk.Exists("new.wav"));
  EXPECT_EQ(s.disk.Get("out.wav"), AskingSession::kEarlier);
  EXPECT_EQ(host.LastClosed<Names>()->texts.at(Names::kInputEdit), "beat.wav");
}

// A host that does not ask again (the command line) ends the same runs with the same notices.
TEST(AskingAgain, ElsewhereARefusalEndsTheRun) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AskingSession s(false);
    c.answer(s.session.host);
    EXPECT_EQ(s.session.Run(c.command), Outcome::NotWritten);
    int showings = 0;
    for (const auto& shown : s.session.host.Shown()) showings += shown.id == c.form;
    EXPECT_EQ(showings, 1);
  }
}

// "Generate Rhythm" opens with the beat last chosen and no output name, so that OK on what it
// opens with never names the beat as the output; the name then refused is the output's.
TEST(AskingAgain, TheRhythmsOutputStartsEmpty) {
  AskingSession s;
  ScriptedHost& host = s.session.host;
  s.session.process.shared.currentInputName = "beat.wav";
  s.session.process.fileNames.m_outputName = "beat.wav";
  host.Script<Names>({});
  host.Script<Names>({A::Escape()});
  EXPECT_EQ(s.session.Run(kCmdGenerateRhythm), Outcome::NotWritten);
  ASSERT_EQ(host.ShownIds(), (std::vector<int>{Names::kForm, Names::kForm}));
  EXPECT_EQ(host.Shown()[0].texts.at(Names::kInputEdit), "beat.wav");
  EXPECT_EQ(host.Shown()[0].texts.at(Names::kOutputEdit), "");
  EXPECT_EQ(host.Shown()[1].selected, Names::kOutputEdit);
  EXPECT_EQ(s.disk.Get("beat.wav"), test::Wav(1, 8000, AskingSession::Loud(800)));
}

// "Filename Error" leaves the output field selected, in both forms that name an output.
TEST(AskingAgain, FilenameErrorSelectsTheOutput) {
  AskingSession s;
  ScriptedHost& host = s.session.host;
  CFileNamesDlg& names = s.session.process.fileNames;
  names.Open(host);
  names.UserTyped(Names::kInputEdit, "beat.wav");
  names.UserTyped(Names::kOutputEdit, "beat.wav");
  names.UserPressed(kIdOk);
  EXPECT_TRUE(names.IsOpen());
  EXPECT_EQ(names.FocusControl(), Names::kOutputEdit);
  CGateParamsDlg& gate = s.session.process.gate.params;
  gate.Open(host);
  gate.UserTyped(Gate::kIndependentEdit, "beat.wav");
  gate.UserTyped(Gate::kOutputEdit, "beat.wav");
  gate.UserTyped(Gate::kThresholdEdit, "2000");
  gate.UserPressed(kIdOk);
  EXPECT_TRUE(gate.IsOpen());
  EXPECT_EQ(gate.FocusControl(), Gate::kOutputEdit);
}

}  // namespace
}  // namespace beatloom
