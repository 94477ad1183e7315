#include <cmath>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/child_frame.h"
#include "app_fixture.h"

namespace beatloom::test {
namespace {

TEST(Start, PlainStartShowsTheMaximizedFrameWithoutDocumentsAndTheConstantsSet) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();

  EXPECT_EQ(frame.windowTitle(), "Beatloom");
  EXPECT_TRUE(frame.isMaximized());
  EXPECT_EQ(frame.maximumSize(), QSize(3000, 2000));
  EXPECT_TRUE(frame.Documents().subWindowList().isEmpty());
  EXPECT_EQ(frame.State().shared.pi, std::acos(-1.0));
  EXPECT_EQ(frame.State().shared.powersOf256, (std::array<std::int32_t, 4>{1, 256, 65536, 16777216}));
}

TEST(DocumentWindow, CtrlNTwiceGivesTwoEmptyWindowsWithoutCaptions) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();

  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);

  const auto windows = frame.Documents().subWindowList();
  ASSERT_EQ(windows.size(), 2);
  for (QMdiSubWindow* window : windows) {
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_EQ(window->widget()->backgroundRole(), QPalette::Base);
    EXPECT_TRUE(window->widget()->children().isEmpty());
    EXPECT_TRUE(qobject_cast<CChildFrame*>(window)->Document().PathName().isEmpty());
  }
  // subWindowList is in creation order by default, so the last one is the window opened by the
  // second key press.
  EXPECT_EQ(frame.Documents().activeSubWindow(), windows.last());
  EXPECT_EQ(frame.windowTitle(), "Beatloom");
}

// "Conversion" of the example beat into `output`, answered as a user would.
void ScriptConversion(ScriptedHost& host, const QString& output) {
  // Pressing the input button asks the host for a file, which the browse answer below supplies;
  // only the output name is typed.
  host.Script<CFileNamesDlg>({FormAction::Press(CFileNamesDlg::kInputFileButton),
                              FormAction::Type(CFileNamesDlg::kOutputEdit, output.toStdString())});
  host.AnswerBrowse(BEATLOOM_EXAMPLES_DIR "/beat.wav");
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentWindow, CommandsReachTheSameHandlerWithADocumentWindowActive) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  QTemporaryDir files;

  ScriptConversion(*test.host, files.filePath("without.wav"));
  frame.OnCommand(kCmdConversion);
  frame.OnCommand(kCmdAbout);

  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  ASSERT_NE(frame.Documents().activeSubWindow(), nullptr);
  ScriptConversion(*test.host, files.filePath("with.wav"));
  frame.OnCommand(kCmdConversion);
  frame.OnCommand(kCmdAbout);

  // Each round shows the file names form, then 125, then About; the same three ids twice mean that
  // the document window changed nothing.
  EXPECT_EQ(test.host->ShownIds(), (std::vector<int>{103, 125, 100, 103, 125, 100}));
  EXPECT_TRUE(test.host->Notices().empty());
  // More than a bare header, so that two missing or empty outputs cannot pass the comparison
  // below.
  EXPECT_GT(Contents(files.filePath("without.wav")).size(), 44);
  EXPECT_EQ(Contents(files.filePath("with.wav")), Contents(files.filePath("without.wav")));
}

TEST(DocumentWindow, TheShortcutsWithoutEffectDoNothingWithOrWithoutADocumentWindow) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> idle = {
      {Qt::Key_S, Qt::ControlModifier},
      {Qt::Key_P, Qt::ControlModifier},     {Qt::Key_Z, Qt::ControlModifier},
      {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_X, Qt::ControlModifier},
      {Qt::Key_Delete, Qt::ShiftModifier},  {Qt::Key_C, Qt::ControlModifier},
      {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
      {Qt::Key_Insert, Qt::ShiftModifier},  {Qt::Key_F6, Qt::NoModifier},
      {Qt::Key_F6, Qt::ShiftModifier},
  };

  for (int documents : {0, 1}) {
    for (const auto& [key, modifiers] : idle) QTest::keyClick(&frame, key, modifiers);
    EXPECT_EQ(frame.Documents().subWindowList().size(), documents);
    EXPECT_TRUE(test.host->Shown().empty());
    EXPECT_TRUE(test.host->Notices().empty());
    EXPECT_TRUE(frame.isVisible());
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  }
}

}  // namespace
}  // namespace beatloom::test
