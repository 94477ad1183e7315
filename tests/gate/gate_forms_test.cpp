#include "gate/gate_forms.h"

#include <gtest/gtest.h>

#include "gate/gate_run.h"
#include "host/scripted_host.h"
#include "program/process.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using Dlg = CGateParamsDlg;
using test::Wav;

// The envelope checked whenever the form opens, whatever was chosen the time before.
constexpr int kSine = Dlg::kEnvelopeButtons[4];
const std::string kFilenameError = "Filename Error: Please Rename the output file before continuing.";
const std::string kEnterInteger = "Beatloom: Please enter an integer.";

struct GateForm : ::testing::Test {
  // Both inputs are mono at one rate, so a run with valid names gets as far as writing. The level
  // of 9000 lies above the preset threshold of 2000, and the dependent samples change sign at
  // every frame, so the gate opens at frame 1 and completes the opening at frame 2.
  GateForm() {
    process.shared.SetConstants();
    files.Put("ind.wav", Wav(1, 8000, std::vector<std::int16_t>(300, 9000)));
    std::vector<std::int16_t> dependent(300, 7);
    for (std::size_t i = 1; i < dependent.size(); i += 2) dependent[i] = -7;
    files.Put("dep.wav", Wav(1, 8000, dependent));
  }
  // A script that ends without OK, Cancel or Esc closes the form with OK, which is why lists
  // ending in a typed text still give a written file.
  Outcome Run(std::vector<FormAction> actions) {
    host.Script<CGateParamsDlg>(std::move(actions));
    auto context = process.Context(host);
    return OnGate(context, process.gate);
  }
  // Searches from the newest showing back, since a form may be shown several times in a test.
  // Throws when there is none, as there is nothing to refer to.
  const ScriptedHost::ShownForm& LastShown(int id) const {
    for (auto it = host.Shown().rbegin(); it != host.Shown().rend(); ++it)
      if (it->id == id) return *it;
    throw std::logic_error("form not shown");
  }

  // Declared before the process, which is built on it and must not outlive it.
  MemoryFileSystem files;
  Process process{files};
  ScriptedHost host;
};

TEST_F(GateForm, FirstUseShowsThePresets) {
  Run({A::Escape()});
  const auto& shown = LastShown(CGateParamsDlg::kForm);
  EXPECT_EQ(shown.texts.at(Dlg::kIndependentEdit), "");
  EXPECT_EQ(shown.texts.at(Dlg::kDependentEdit), "");
  EXPECT_EQ(shown.texts.at(Dlg::kOutputEdit), "");
  EXPECT_EQ(shown.texts.at(Dlg::kThresholdEdit), "2000");
  EXPECT_EQ(shown.checks.at(kSine), 1);
  EXPECT_EQ(shown.checks.at(Dlg::kEnvelopeButtons[0]), 0);
  EXPECT_EQ(shown.checks.at(Dlg::kOutputModeFirst), 1);
  EXPECT_EQ(shown.checks.at(Dlg::kCombineForStereo), 0);
  EXPECT_EQ(shown.checks.at(Dlg::kReverseGateCheck), 0);
  EXPECT_EQ(shown.checks.at(Dlg::kPlayBackCheck), 0);
  // Empty names after Cancel are passed over by the mono check.
  EXPECT_TRUE(host.Notices().empty());
  EXPECT_EQ(host.Texts().back().text, "Process Cancelled.          ");
}

TEST_F(GateForm, DependentPickSetsTheOutputNameThatOkRefuses) {
  // Browse answers are used in the order of the presses: the dependent button comes first here.
  host.AnswerBrowse("dep.wav");
  host.AnswerBrowse("ind.wav");
  EXPECT_EQ(Run({A::Press(Dlg::kDependentButton), A::Press(Dlg::kIndependentButton), A::Press(kIdOk),
                 A::Type(Dlg::kOutputEdit, "out.wav")}),
            Outcome::Written);
  EXPECT_EQ(host.Notices(), (std::vector<std::string>{kFilenameError}));
  // 122 is the gate form and 121 the one shown for the refusal. 122 appears once because a refused
  // OK leaves the form open for the new name.
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{122, 121}));
  EXPECT_EQ(process.gate.params.m_dependentFile, "dep.wav");
  EXPECT_EQ(process.gate.params.m_independentFile, "ind.wav");
  EXPECT_TRUE(files.Exists("out.wav"));
}

TEST_F(GateForm, OutputNamedAsAnInputIsRefused) {
  struct Case {
    const char* output;
    bool refused;
  };
  // Whole strings: letter case counts.
  const Case cases[] = {{"dep.wav", true}, {"ind.wav", true}, {"DEP.wav", false}};
  for (const auto& c : cases) {
    host = ScriptedHost();
    // The last action matters only after a refusal; an accepted OK has already closed the form.
    Run({A::Type(Dlg::kIndependentEdit, "ind.wav"), A::Type(Dlg::kDependentEdit, "dep.wav"),
         A::Type(Dlg::kOutputEdit, c.output), A::Press(kIdOk), A::Type(Dlg::kOutputEdit, "out.wav")});
    EXPECT_EQ(host.Notices(), c.refused ? std::vector<std::string>{kFilenameError} : std::vector<std::string>{})
        << c.output;
    EXPECT_EQ(files.Exists(c.output), true) << c.output;  // the accepted one is written
    // A refused name must leave the input's bytes untouched.
    EXPECT_EQ(files.Get("ind.wav"), Wav(1, 8000, std::vector<std::int16_t>(300, 9000)));
  }
}

TEST_F(GateForm, ThresholdThatIsNotAnIntegerIsRefusedOnceForItsOwnCause) {
  for (const char* text : {"abc", ""}) {
    host = ScriptedHost();
    // The pick sets the output to the dependent name; the user renames it, then a later pick
    // and OK with the threshold refused must not judge the names by what they were before.
    host.AnswerBrowse("dep.wav");
    host.AnswerBrowse("ind.wav");
    Run({A::Press(Dlg::kDependentButton), A::Type(Dlg::kOutputEdit, "out.wav"), A::Type(Dlg::kThresholdEdit, text),
         A::Press(Dlg::kIndependentButton), A::Press(kIdOk), A::Type(Dlg::kThresholdEdit, "100")});
    // One notice for the whole script: the pick and the OK do not both complain, and the earlier
    // output name dep.wav brings no filename error.
    EXPECT_EQ(host.Notices(), (std::vector<std::string>{kEnterInteger})) << text;
    EXPECT_EQ(process.gate.params.m_threshold, 100) << text;
    EXPECT_TRUE(files.Exists("out.wav")) << text;
  }
}

TEST_F(GateForm, CancelKeepsAPickedName) {
  host.AnswerBrowse("ind.wav");
  Run({A::Press(Dlg::kIndependentButton), A::Type(Dlg::kOutputEdit, "typed.wav"), A::Press(kIdCancel)});
  EXPECT_TRUE(process.gate.gateCancelled);
  // Opens the form again only to see what the cancelled run kept.
  Run({A::Escape()});
  const auto& shown = LastShown(CGateParamsDlg::kForm);
  EXPECT_EQ(shown.texts.at(Dlg::kIndependentEdit), "ind.wav");
  // The output edit was typed after the pick's refresh, and Cancel copies nothing back.
  EXPECT_EQ(shown.texts.at(Dlg::kOutputEdit), "");
}

TEST_F(GateForm, CheckBoxesCarryOverAndTheOtherChoicesAreReset) {
  Run({A::Type(Dlg::kIndependentEdit, "ind.wav"), A::Type(Dlg::kDependentEdit, "dep.wav"),
       A::Type(Dlg::kOutputEdit, "out.wav"), A::Type(Dlg::kThresholdEdit, "100"),
       A::Check(Dlg::kEnvelopeButtons[1]), A::Check(Dlg::kCombineForStereo), A::Check(Dlg::kReverseGateCheck),
       A::Check(Dlg::kPlayBackCheck)});
  Run({A::Escape()});
  const auto& shown = LastShown(CGateParamsDlg::kForm);
  // The first run used 100, envelope button 1 and stereo; all three are back at their presets,
  // while the two check boxes and the output name stay.
  EXPECT_EQ(shown.texts.at(Dlg::kThresholdEdit), "2000");
  EXPECT_EQ(shown.checks.at(kSine), 1);
  EXPECT_EQ(shown.checks.at(Dlg::kOutputModeFirst), 1);
  EXPECT_EQ(shown.checks.at(Dlg::kReverseGateCheck), 1);
  EXPECT_EQ(shown.checks.at(Dlg::kPlayBackCheck), 1);
  EXPECT_EQ(shown.texts.at(Dlg::kOutputEdit), "out.wav");
}

// Left with Esc, even after another layout was checked, "Stereo Output" cancels the run.
TEST_F(GateForm, StereoOutputLeftWithEscCancelsTheRun) {
  host.Script<CStereoOutputDlg>({A::Check(CStereoOutputDlg::kLayoutButtons[2]), A::Escape()});
  EXPECT_EQ(Run({A::Type(Dlg::kIndependentEdit, "ind.wav"), A::Type(Dlg::kDependentEdit, "dep.wav"),
                 A::Type(Dlg::kOutputEdit, "out.wav"), A::Check(Dlg::kEnvelopeButtons[0]),
                 A::Check(Dlg::kCombineForStereo)}),
            Outcome::NotWritten);
  EXPECT_FALSE(files.Exists("out.wav"));
  EXPECT_EQ(host.Texts().back().text, "Process Cancelled.          ");
}

TEST_F(GateForm, StereoOutputOpensWithTheFirstLayout) {
  Run({A::Type(Dlg::kIndependentEdit, "ind.wav"), A::Type(Dlg::kDependentEdit, "dep.wav"),
       A::Type(Dlg::kOutputEdit, "out.wav"), A::Check(Dlg::kEnvelopeButtons[0]), A::Check(Dlg::kCombineForStereo)});
  const auto& shown = LastShown(CStereoOutputDlg::kForm);
  EXPECT_EQ(shown.checks.at(CStereoOutputDlg::kLayoutButtons[0]), 1);
  // "Independent and processed dependent audio": the gated sample, then the independent one.
  const auto values = test::Values(files.Get("out.wav"));
  EXPECT_EQ(std::vector<std::int16_t>(values.begin(), values.begin() + 4), (std::vector<std::int16_t>{0, 9000, -7, 9000}));
}

}  // namespace
}  // namespace beatloom
