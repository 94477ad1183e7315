// The help mode explains instead of acting, on the menu bar and in every form.

#include <QAbstractButton>
#include <QMenuBar>
#include <QWhatsThis>

#include "app_fixture.h"
#include "context/file_names_dlg.h"
#include "qt/qt_test_app.h"

namespace beatloom::test {
namespace {

// The help popup on view, if any.
bool ExplanationShown() {
  // Qt's popup class is private to the library, so it can be recognised only by its class name.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && QByteArray(window->metaObject()->className()) == "QWhatsThat") return true;
  return false;
}

void CloseExplanation() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (QByteArray(window->metaObject()->className()) == "QWhatsThat") window->close();
}

// The command's number is kept in the action's data, so the lookup does not depend on the menu's
// wording.
QAction* BarAction(CMainFrame& frame, int command) {
  for (QAction* action : frame.menuBar()->actions())
    if (action->data().toInt() == command) return action;
  return nullptr;
}

TEST(WhatsThis, AMenuCommandInTheHelpModeIsExplainedNotRun) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  QMenuBar* bar = test.Frame().menuBar();
  for (int command : {kCmdConversion, kCmdGenerateRhythm, kCmdQuit}) {
    // The mode is entered anew for each command, because the explained click ends it. Quit is
    // among them: were it run, the program would close.
    QWhatsThis::enterWhatsThisMode();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(BarAction(test.Frame(), command)).center());
    EXPECT_TRUE(test.host->ShownIds().empty()) << command;
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode()) << command;
    EXPECT_TRUE(ExplanationShown()) << command;
    CloseExplanation();
  }
  // Out of the help mode the command runs again.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(BarAction(test.Frame(), kCmdConversion)).center());
  EXPECT_FALSE(test.host->ShownIds().empty());
}

TEST(WhatsThis, F1AndShiftF1WorkInsideAForm) {
  WindowHostApp program;
  ASSERT_TRUE(program.app.InitInstance({}));
  bool explained = false, stillOpen = false;
  // The callback is set up before the command, because OnCommand does not return while the form is
  // open. Were it never called, both flags would stay false and the checks at the end would fail.
  WhenModal([&](QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_F1);
    explained = ExplanationShown();
    CloseExplanation();
    QTest::keyClick(dialog, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // A click on Cancel explains it; the form stays open.
    auto* cancel = Control<QAbstractButton>(dialog, kIdCancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    stillOpen = dialog->isVisible();
    // The mode has to end before the form is closed, or the help mode would outlive this test's
    // form.
    QWhatsThis::leaveWhatsThisMode();
    CloseExplanation();
    // Closes the form for real, which lets OnCommand return.
    cancel->click();
  });
  program.Frame().OnCommand(kCmdConversion);
  EXPECT_TRUE(explained);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
}

}  // namespace
}  // namespace beatloom::test
