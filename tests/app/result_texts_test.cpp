#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_fixture.h"
#include "commands/command_table.h"
#include "gate/gate_forms.h"
#include "host/qt/qt_host.h"
#include "host/qt/status_overlay.h"
#include "qt/qt_test_app.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using test::AnswerForms;
using test::Answers;
using test::TypeInto;

QStringList SurfaceTexts(CMainFrame& frame) {
  QStringList texts;
  for (const auto& text : frame.Surface().Texts()) texts << text.text;
  return texts;
}

void PressOk(QWidget* dialog) { test::Control<QAbstractButton>(dialog, kIdOk)->click(); }

// "Generate Rhythm", then "&Gate", in the program with its window host: the gate's texts replace
// the rhythm's, which would otherwise show through the gate's shorter lines.
TEST(ResultTexts, TheSecondCommandsTextsReplaceTheFirstOnes) {
  test::TempFolder folder;
  const QString beat = BEATLOOM_EXAMPLES_DIR "/beat.wav";
  test::WindowHostApp program;
  ASSERT_TRUE(program.app.InitInstance({}));
  CMainFrame& frame = program.Frame();

  auto rhythm = std::make_shared<Answers>(Answers{
      {"form103",
       [&](QWidget* d) {
         TypeInto(d, CFileNamesDlg::kInputEdit, beat);
         TypeInto(d, CFileNamesDlg::kOutputEdit, QString::fromStdString(folder / "rhythm.wav"));
         PressOk(d);
       }},
      {"form107", PressOk}, {"form106", PressOk}, {"form111", PressOk}, {"form120", PressOk},
  });
  AnswerForms(rhythm);
  frame.OnCommand(kCmdGenerateRhythm);
  ASSERT_TRUE(rhythm->empty());
  ASSERT_TRUE(SurfaceTexts(frame).contains("File created."));

  using Gate = CGateParamsDlg;
  auto gate = std::make_shared<Answers>(Answers{
      {"form122",
       [&](QWidget* d) {
         TypeInto(d, Gate::kIndependentEdit, beat);
         TypeInto(d, Gate::kDependentEdit, QString::fromStdString(folder / "rhythm.wav"));
         TypeInto(d, Gate::kOutputEdit, QString::fromStdString(folder / "gated.wav"));
         PressOk(d);
       }},
  });
  AnswerForms(gate);
  frame.OnCommand(kCmdGate);
  ASSERT_TRUE(gate->empty());
  ASSERT_TRUE(folder.Has("gated.wav"));

  const QStringList texts = SurfaceTexts(frame);
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_TRUE(texts.contains("Process finished.               "));
  for (const auto& text : frame.Surface().Texts())
    EXPECT_EQ(text.client.x(), 50) << "not the gate's: " << text.text.toStdString();
}

}  // namespace
}  // namespace beatloom
