#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include "app/main_frame.h"
#include "app_fixture.h"
#include "context/file_names_dlg.h"

namespace beatloom::test {
namespace {

using A = FormAction;

constexpr int kAlt = Qt::Key_Alt;  // pressed and released alone
constexpr int kLeft = Qt::Key_Left;
constexpr int kRight = Qt::Key_Right;
constexpr int kReturn = Qt::Key_Return;
constexpr int kEscape = Qt::Key_Escape;

struct KeyCase {
  const char* name;
  std::vector<int> keys;
  std::vector<int> commands;  // the commands run, in order
  bool maximizedDocument = false;
};

void Press(int key) {
  // The keys go where a person's would: to the bar while it has the focus.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  if (key == kAlt) {
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt);
  } else {
    QTest::keyClick(target, static_cast<Qt::Key>(key));
  }
}

// Quit asks the application to leave its loop, which makes every later loop (a form's) end at
// once; a loop of the application's own, ended at once, forgets that.
void ForgetQuit() {
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

TEST(MenuKeys, OnlyTheHighlightedEntryRunsAndEveryEntryIsReachable) {
  const std::vector<KeyCase> cases = {
      {"Alt, Return", {kAlt, kReturn}, {kCmdGenerateRhythm}},
      {"Return with nothing highlighted", {kReturn}, {}},
      {"Alt, Escape, Return", {kAlt, kEscape, kReturn}, {}},
      {"Alt, Alt, Return", {kAlt, kAlt, kReturn}, {}},
      // The first form is escaped each time; the next Alt, Return runs the command again.
      {"Alt, Return twice", {kAlt, kReturn, kAlt, kReturn}, {kCmdGenerateRhythm, kCmdGenerateRhythm}},
      {"Alt, Right x3, Return", {kAlt, kRight, kRight, kRight, kReturn}, {kCmdConversion}},
      // Right from Help passes the grayed Options and reaches Quit; Left from the first entry goes
      // round past it (to Help), so that Right then reaches it.
      {"Alt, Right x7, Return", {kAlt, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kReturn}, {kCmdQuit}},
      {"Alt, Left, Return", {kAlt, kLeft, kReturn}, {}},
      {"Alt, Left, Right, Return", {kAlt, kLeft, kRight, kReturn}, {kCmdQuit}},
      {"Alt, Left, Right, Return with a maximized document", {kAlt, kLeft, kRight, kReturn}, {kCmdQuit}, true},
  };
  for (const KeyCase& c : cases) {
    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    for (std::size_t i = 0; i < c.keys.size(); ++i) test.host->Script<CFileNamesDlg>({A::Escape()});
    if (c.maximizedDocument) {
      test.Frame().OnCommand(kCmdNewDocument);
      test.Frame().Documents().activeSubWindow()->showMaximized();
      QApplication::setActiveWindow(&test.Frame());
    }
    std::vector<int> run;
    QObject::connect(test.Frame().menuBar(), &QMenuBar::triggered,
                     [&run](QAction* action) { run.push_back(action->data().toInt()); });
    for (int key : c.keys) Press(key);
    QApplication::processEvents();
    EXPECT_EQ(run, c.commands) << c.name;
    if (std::find(run.begin(), run.end(), kCmdQuit) != run.end()) ForgetQuit();
    if (c.maximizedDocument && run.empty()) {
      EXPECT_TRUE(test.Frame().Documents().activeSubWindow()->isMaximized());
    }
  }
}

// Left from the first entry selects the last one before the right end, with or without a
// maximized document's buttons on the bar.
TEST(MenuKeys, LeftFromTheFirstEntryGoesRoundToHelpNotQuit) {
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "a maximized document" : "no document");
    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    if (maximized) {
      test.Frame().OnCommand(kCmdNewDocument);
      test.Frame().Documents().activeSubWindow()->showMaximized();
      QApplication::setActiveWindow(&test.Frame());
    }
    Press(kAlt);
    Press(kLeft);
    QAction* active = test.Frame().menuBar()->activeAction();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text(), "&Help");
    Press(kEscape);
  }
}

// Ctrl+Q quits as the close box does: the frame closes, its document windows with it.
TEST(MenuKeys, CtrlQQuits) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  test.Frame().OnCommand(kCmdNewDocument);
  bool closed = false;
  QObject::connect(&test.Frame(), &CMainFrame::Closed, [&closed] { closed = true; });
  QTest::keyClick(&test.Frame(), Qt::Key_Q, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(test.Frame().isVisible());
  EXPECT_TRUE(test.Frame().Documents().subWindowList().isEmpty());
  ForgetQuit();
}

}  // namespace
}  // namespace beatloom::test
