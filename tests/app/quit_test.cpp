#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>

#include "app_fixture.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

QAction* QuitOnTheBar(CMainFrame& frame) {
  for (QAction* action : frame.menuBar()->actions())
    if (action->data().toInt() == kCmdQuit) return action;
  return nullptr;
}

// The program's main with a file argument, one more document window and then "Quit" from the
// bar: the status of the run, once the application is gone.
int StartOpenAWindowAndQuit(const QDir& folder) {
  int argc = 1;
  char name[] = "beatloom";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  UseSettingsFolder(folder.filePath("settings"));
  CBeatloomApp app([](QWidget&, StatusOverlay&) { return std::make_unique<ScriptedHost>(); });
  if (!app.InitInstance({folder.filePath("beat.wav")})) return 3;
  app.MainFrame().OnCommand(kCmdNewDocument);
  QAction* quit = QuitOnTheBar(app.MainFrame());
  if (quit) QTimer::singleShot(0, quit, &QAction::trigger);
  // Were Quit to come back to the loop, the frame would close normally after it.
  QTimer::singleShot(2000, &app.MainFrame(), &QWidget::close);
  return app.Run();
}

// Quit ends the process, so the program runs in a child process, started as the program's main
// starts it. The child runs this test again from its start: the folder is a fixed one, made
// afresh by both, in the build's folder of tests.
TEST(Quit, EndsTheProcessAtOnceWithStatusZeroAndWritesNoSettings) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QDir folder(QT_TESTCASE_BUILDDIR "/quit-test");
  folder.removeRecursively();
  ASSERT_TRUE(folder.mkpath("settings"));
  QFile beat(folder.filePath("beat.wav"));
  ASSERT_TRUE(beat.open(QIODevice::WriteOnly));
  const Bytes empty = Wav(1, 8000, {});
  beat.write(reinterpret_cast<const char*>(empty.data()), static_cast<qint64>(empty.size()));
  beat.close();

  EXPECT_EXIT(std::exit(StartOpenAWindowAndQuit(folder)), ::testing::ExitedWithCode(0), "");

  // A normal end would have written the recent-file list.
  EXPECT_TRUE(QDir(folder.filePath("settings")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  folder.removeRecursively();
}

}  // namespace
}  // namespace beatloom::test
