/*
 * Checks which texts stand on the frame's status surface after one command follows another. The
 * first test runs two commands through the real window host, answering each form by its name, and
 * the second uses DrawingHost, a scripted host that also draws on the surface. Both read the
 * surface back through SurfaceTexts, so they see what is on view now and not all that was ever
 * drawn.
 */
#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_fixture.h"
#include "gate/gate_forms.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "program/command_table.h"
#include "qt/qt_test_app.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using test::AnswerForms;
using test::Answers;
using test::TypeInto;

// Keeps the surface's own order, which the comparisons with whole lists below depend on.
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
  // Answers are used up as their forms appear, so an empty set shows that every expected form came
  // up.
  ASSERT_TRUE(rhythm->empty());
  ASSERT_TRUE(SurfaceTexts(frame).contains("File created."));

  using Gate = CGateParamsDlg;
  auto gate = std::make_shared<Answers>(Answers{
      {"form122",
       [&](QWidget* d) {
         TypeInto(d, Gate::kIndependentEdit, beat);
         // The file made by the first command is an input of the second, so the order of the two
         // cannot be changed.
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
  // Without this check the loop below would pass on an empty surface.
  ASSERT_FALSE(texts.isEmpty());
  // The match is with a whole text, so the trailing spaces count.
  EXPECT_TRUE(texts.contains("Process finished.               "));
  // The gate's lines all start at x 50; a rhythm text left at another x is caught here and named.
  for (const auto& text : frame.Surface().Texts())
    EXPECT_EQ(text.client.x(), 50) << "not the gate's: " << text.text.toStdString();
}

}  // namespace
}  // namespace beatloom

namespace beatloom {
namespace {

// A scripted user whose texts land on the program's status surface.
class DrawingHost : public ScriptedHost {
 public:
  // Only a reference is kept, so the surface must outlive the host.
  explicit DrawingHost(StatusOverlay& surface) : surface_(surface) {}
  void DrawText(int x, int y, const std::string& text) override {
    // The scripted host still gets the text, so drawing adds to its behaviour and does not replace
    // it.
    ScriptedHost::DrawText(x, y, text);
    surface_.Draw(QPoint(x, y), QString::fromStdString(text));
  }

 private:
  StatusOverlay& surface_;
};

// The file list stays on view while "Create File" asks for its name, through a Cancel there,
// and goes once the joined file is written.
TEST(ResultTexts, TheFileListStaysUntilCreateFileHasJoinedIt) {
  test::TempFolder folder;
  test::TestApp();
  // Declared before the application, so the folder is removed only after the application is gone.
  QTemporaryDir settings;
  test::UseSettingsFolder(settings.path());
  DrawingHost* host = nullptr;
  CBeatloomApp app([&host](QWidget&, StatusOverlay& surface) {
    auto drawing = std::make_unique<DrawingHost>(surface);
    // The application takes ownership; this plain pointer is good only while the application
    // lives.
    host = drawing.get();
    return drawing;
  });
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& frame = app.MainFrame();
  const std::string beat = BEATLOOM_EXAMPLES_DIR "/beat.wav";
  for (int i = 0; i < 2; ++i) {
    host->AnswerBrowse(beat);
    frame.OnCommand(kCmdAddFile);
  }
  // The same file added twice is listed twice.
  const QStringList listed{QString::fromStdString(beat), QString::fromStdString(beat)};
  ASSERT_EQ(SurfaceTexts(frame), listed);

  // No name stands for Cancel in the browse dialog, and the list must survive it.
  host->AnswerBrowse(std::nullopt);
  frame.OnCommand(kCmdCreateFile);
  EXPECT_EQ(SurfaceTexts(frame), listed);

  host->AnswerBrowse(folder / "joined.wav");
  frame.OnCommand(kCmdCreateFile);
  // The whole list is compared, so both file names must be gone, not merely joined by the new
  // text.
  EXPECT_EQ(SurfaceTexts(frame), QStringList{"Process complete."});
  EXPECT_TRUE(folder.Has("joined.wav"));
}

}  // namespace
}  // namespace beatloom
