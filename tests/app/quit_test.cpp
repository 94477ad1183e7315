#include <cstdlib>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>

#include "app/waveform_view.h"
#include "app/child_frame.h"
#include "app_fixture.h"
#include "context/file_names_dlg.h"
#include "rhythm/rhythm_forms.h"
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

// The program's main, then `work` on the started program, then "Quit" at once: the status of
// the run, once the application is gone. Reading threads still at work must not outlive what
// they read.
int StartWorkAndQuit(const QDir& folder, const std::function<void(CBeatloomApp&, ScriptedHost&)>& work) {
  int argc = 1;
  char name[] = "beatloom";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  UseSettingsFolder(folder.filePath("settings"));
  ScriptedHost* host = nullptr;
  CBeatloomApp app([&host](QWidget&, StatusOverlay&) {
    auto scripted = std::make_unique<ScriptedHost>();
    host = scripted.get();
    return scripted;
  });
  if (!app.InitInstance({})) return 3;
  // The work and Quit are the loop's first event, so that the application goes while the jobs
  // that the work started are just beginning.
  QTimer::singleShot(0, &app.MainFrame(), [&] {
    work(app, *host);
    QuitOnTheBar(app.MainFrame())->trigger();
  });
  return app.Run();
}

// A fresh folder for a child process of the test, in the build's folder of tests, with a sound
// long enough to be still read when Quit comes.
QDir LongSoundFolder(const char* name) {
  QDir folder(QString(QT_TESTCASE_BUILDDIR "/") + name);
  folder.removeRecursively();
  folder.mkpath("settings");
  QFile sound(folder.filePath("long.wav"));
  sound.open(QIODevice::WriteOnly);
  std::vector<std::int16_t> values(2 * 1'000'000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(i * 37);
  const Bytes bytes = Wav(2, 44100, values);
  sound.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return folder;
}

TEST(Quit, RightAfterAZoomEndsWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QDir folder = LongSoundFolder("quit-zoom-test");
  EXPECT_EXIT(std::exit(StartWorkAndQuit(folder,
                                         [&](CBeatloomApp& app, ScriptedHost&) {
                                           app.OpenDocument(folder.filePath("long.wav"));
                                           auto* document = qobject_cast<CChildFrame*>(
                                               app.MainFrame().Documents().subWindowList().value(0));
                                           if (!document) std::exit(4);
                                           for (int i = 0; i < 12; ++i)
                                             QTest::keyClick(document->Waveform(), Qt::Key_Plus);
                                           QTest::keyClick(document->Waveform(), Qt::Key_Right);
                                         })),
              ::testing::ExitedWithCode(0), "");
  QDir(folder).removeRecursively();
}

TEST(Quit, RightAfterACommandOpenedTwoDocumentsEndsWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QDir folder = LongSoundFolder("quit-command-test");
  EXPECT_EXIT(std::exit(StartWorkAndQuit(folder,
                                         [&](CBeatloomApp& app, ScriptedHost& host) {
                                           host.Script<CFileNamesDlg>(
                                               {FormAction::Type(CFileNamesDlg::kInputEdit, BEATLOOM_EXAMPLES_DIR "/beat.wav"),
                                                FormAction::Type(CFileNamesDlg::kOutputEdit,
                                                                 folder.filePath("out.wav").toStdString())});
                                           host.Script<CStereoOrMonoDlg>({FormAction::Check(CStereoOrMonoDlg::kKindButtons[2])});
                                           app.MainFrame().OnCommand(kCmdGenerateRhythm);
                                           if (app.MainFrame().Documents().subWindowList().size() != 2) std::exit(4);
                                         })),
              ::testing::ExitedWithCode(0), "");
  QDir(folder).removeRecursively();
}

// Quit ends the process, so the program runs in a child process, started as the program's main
// starts it. The child runs this test again from its start: the folder is a fixed one, made
// afresh by both, in the build's folder of tests.
TEST(Quit, EndsWithStatusZeroAndWritesWhatTheCloseBoxWrites) {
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

  // The recent-file list, with the file opened at the start.
  UseSettingsFolder(folder.filePath("settings"));
  const auto settings = ProgramSettings();
  EXPECT_EQ(settings->value("Recent File List/File1").toString(), QFileInfo(folder.filePath("beat.wav")).absoluteFilePath());
  folder.removeRecursively();
}

}  // namespace
}  // namespace beatloom::test
