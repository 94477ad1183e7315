// "Generate Rhythm" through the window host's dialogs gives the same file as the command line.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "io/file_system.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "program/process.h"
#include "qt/qt_test_app.h"
#include "rhythm/rhythm_forms.h"
#include "rhythm/rhythm_run.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using test::AnswerForms;
using test::Answers;
using test::Control;
using test::TypeInto;

// A click by the button's own means: a radio button takes mouse clicks only on its mark and label.
void Click(QWidget* dialog, int control) { Control<QAbstractButton>(dialog, control)->click(); }

// The command line writes cli.wav first, then the same settings are entered through the dialogs to
// write window.wav, and the two files are compared byte for byte. Each option given here therefore
// needs its match in the form answers below, and a change to one side has to be made on the other.
TEST(RhythmWindow, FormsGiveTheSameBytesAsTheCommandLine) {
  test::TempFolder folder;
  const std::string beat = std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav";
  ASSERT_EQ(test::RunCli({"rhythm", beat, "cli.wav", "--tempo-shape", "sine", "--min-tempo", "60", "--max-tempo", "120",
                          "--output", "stereo", "--pan", "ping-pong-left", "--amp-shape", "triangular"},
                         folder.path.string())
                .status,
            0);

  QWidget frame;
  frame.resize(900, 600);
  frame.show();
  auto* overlay = new StatusOverlay(&frame);
  QtHost host(&frame, *overlay);
  DiskFileSystem files;
  Process process(files);
  process.shared.SetConstants();

  // Shared with the timer that AnswerForms starts, which erases each entry as it uses it. The
  // first answer holds references to `beat` and `folder`, so the run has to finish inside this
  // test.
  auto answers = std::make_shared<Answers>(Answers{
      {"form103",
       [&](QWidget* d) {
         TypeInto(d, CFileNamesDlg::kInputEdit, QString::fromStdString(beat));
         TypeInto(d, CFileNamesDlg::kOutputEdit, QString::fromStdString(folder / "window.wav"));
         Click(d, kIdOk);
       }},
      {"form107",
       [](QWidget* d) {
         Click(d, CStereoOrMonoDlg::kKindButtons[1]);
         Click(d, kIdOk);
       }},
      {"form106",
       [](QWidget* d) {
         // This index has to pick the shape that the command line calls sine, or the bytes differ;
         // the tempos typed next replace the form's presets.
         Click(d, CTimeParametersDlg::kShapeButtons[5]);
         TypeInto(d, CTimeParametersDlg::kMaxTempoEdit, "120");
         TypeInto(d, CTimeParametersDlg::kMinTempoEdit, "60");
         Click(d, kIdOk);
       }},
      {"form111", [](QWidget* d) { Click(d, kIdOk); }},
      {"form112",
       [](QWidget* d) {
         // Stands for ping-pong-left; form111 before it and form105 after it are accepted with
         // their presets, as no option above sets them.
         Click(d, CMonoToStereoDlg::kModeButtons[2]);
         Click(d, kIdOk);
       }},
      {"form105", [](QWidget* d) { Click(d, kIdOk); }},
      {"form120",
       [](QWidget* d) {
         Click(d, CFinalConsiderationsDlg::kShapeButtons[7]);
         Click(d, kIdOk);
       }},
  });
  // Has to come before the command: OnGenerateRhythm stays inside the modal dialogs' loops, where
  // the timer finds and answers them.
  AnswerForms(answers);
  auto context = process.Context(host);
  ASSERT_EQ(OnGenerateRhythm(context, process.rhythm), Outcome::Written);
  // An entry left over means that a form expected in this run never opened.
  EXPECT_TRUE(answers->empty());

  EXPECT_EQ(folder.Get("window.wav"), folder.Get("cli.wav"));
  ASSERT_EQ(overlay->Texts().size(), 2u);
  EXPECT_EQ(overlay->Texts()[1].text, "File created.");
}

}  // namespace
}  // namespace beatloom
