#include <functional>

#include <QAccessible>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QWhatsThis>

#include "app/help_window.h"
#include "app/main_frame.h"
#include "app_fixture.h"

namespace beatloom::test {
namespace {

// An entry of the bar as the user meets it.
struct Entry {
  QString text;
  int command;
  bool enabled;
  bool rightEnd;
  std::vector<Entry> popup;

  // Compares the popup as well, and so every nested entry, so a moved, missing or extra item at
  // either level makes two bars unequal.
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  out << '"' << entry.text.toStdString() << "\" " << entry.command << (entry.enabled ? "" : " grayed")
      << (entry.rightEnd ? " right" : "");
  // Each popup item prints through this same operator, in brackets after its parent.
  for (const Entry& item : entry.popup) out << " [" << item << ']';
  return out;
}

Entry Read(QAction* action, bool rightEnd) {
  // A separator carries no text worth comparing, so it is read as "-"; an action without data
  // gives command 0, because an empty QVariant converts to 0.
  Entry entry{action->isSeparator() ? QString("-") : action->text(), action->data().toInt(),
              action->isEnabled(), rightEnd, {}};
  // Popup items pass false, since the right end is a matter of the bar alone.
  if (QMenu* menu = action->menu())
    for (QAction* item : menu->actions()) entry.popup.push_back(Read(item, false));
  return entry;
}

// The entries after the bar's separator are those at its right end.
std::vector<Entry> Bar(CMainFrame& frame) {
  std::vector<Entry> entries;
  bool rightEnd = false;
  for (QAction* action : frame.menuBar()->actions()) {
    // The separator only switches the flag and is not listed itself, so Quit, which follows it, is
    // read with rightEnd true.
    if (action->isSeparator())
      rightEnd = true;
    else
      entries.push_back(Read(action, rightEnd));
  }
  return entries;
}

// The text must match exactly, ampersand and all: "&Gate" finds an entry that "Gate" would miss.
QAction* BarAction(CMainFrame& frame, const QString& text) {
  for (QAction* action : frame.menuBar()->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST(MenuBar, IsMenu128InItsOrderWithQuitAtTheRightEnd) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());

  const std::vector<Entry> expected = {
      {"Ge&nerate Rhythm", 32771, true, false, {}},
      {"&Gate", 32772, true, false, {}},
      {"&Sequence", 65535, true, false, {{"Add File", 124, true, false, {}}, {"Create File", 32779, true, false, {}}}},
      {"&Conversion", 32776, true, false, {}},
      {"&Recent Files", 65535, true, false, {}},
      {"&Window", 65535, true, false,
       {{"&Open Sound...", 57601, true, false, {}}, {"-", 0, true, false, {}}, {"&Cascade", 57650, true, false, {}}, {"&Tile", 57651, true, false, {}},
        {"Close &All", 32780, true, false, {}}, {"-", 0, true, false, {}}}},
      {"&Help", 65535, true, false,
       {{"&Help Topics", 57667, true, false, {}}, {"-", 0, true, false, {}}, {"&About Beatloom...", 57664, true, false, {}}}},
      {"&Options", 65535, false, false, {}},
      {"&Quit", 32775, true, true, {}},
  };
  EXPECT_EQ(Bar(test.Frame()), expected);
}

// Assistive technology reads every entry by its text alone: no '&', no keys after a tab.
TEST(MenuBar, EntriesAreNamedByTheirTextAlone) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  QStringList names;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (!node) return;
    if (node->role() == QAccessible::MenuItem) names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(test.Frame().menuBar()));
  for (QAction* action : test.Frame().menuBar()->actions())
    if (action->menu()) walk(QAccessible::queryAccessibleInterface(action->menu()));
  EXPECT_TRUE(names.contains("Generate Rhythm"));
  EXPECT_TRUE(names.contains("Help Topics"));
  EXPECT_TRUE(names.contains("Quit"));
  for (const QString& name : names) {
    EXPECT_FALSE(name.contains('\t')) << name.toStdString();
    EXPECT_FALSE(name.contains('&')) << name.toStdString();
  }
}

TEST(MenuBar, AnEntryWithoutPopupRunsItsCommandWhenClickedOnTheBar) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  QMenuBar* bar = test.Frame().menuBar();

  // "Conversion" starts with the file-name form.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(BarAction(test.Frame(), "&Conversion")).center());
  const auto shown = test.host->ShownIds();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 103);

  // "Options" cannot be chosen.
  const auto notices = test.host->Notices();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(BarAction(test.Frame(), "&Options")).center());
  EXPECT_EQ(test.host->ShownIds(), shown);
  EXPECT_EQ(test.host->Notices(), notices);
}

TEST(MenuBar, AboutShowsForm100) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  test.Frame().OnCommand(57664);
  EXPECT_EQ(test.host->ShownIds(), std::vector<int>{100});
}

TEST(Help, HelpTopicsAndF1ShowTheHelpDocumentEscAndCtrlWCloseItShiftF1EntersWhatsThisMode) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  HelpWindow& help = test.Frame().Help();

  test.Frame().OnCommand(57667);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.documentTitle(), "Beatloom Help");
  EXPECT_TRUE(help.toPlainText().contains("Generate Rhythm"));
  help.close();

  // Key presses reach the frame's shortcuts only while it is the active window, hence the wait
  // before F1.
  QApplication::setActiveWindow(&test.Frame());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&test.Frame()));
  QTest::keyClick(&test.Frame(), Qt::Key_F1);
  EXPECT_TRUE(help.isVisible());
  help.close();

  // Each round opens the help again, because the key of the round before has closed it.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    test.Frame().OnCommand(57667);
    QApplication::setActiveWindow(&help);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    QTest::keySequence(&help, keys);
    EXPECT_FALSE(help.isVisible()) << keys.toString().toStdString();
  }

  QApplication::setActiveWindow(&test.Frame());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&test.Frame()));
  QTest::keyClick(&test.Frame(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
  // The mode belongs to the whole application, so it is left here rather than carried into later
  // tests.
  QWhatsThis::leaveWhatsThisMode();
  EXPECT_TRUE(test.host->Notices().empty());
}

}  // namespace
}  // namespace beatloom::test
