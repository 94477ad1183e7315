// The Window and Recent Files menus, the document area's scroll bars, and files dropped on the
// window.

#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include "app/child_frame.h"
#include "app/document_area.h"
#include "context/file_names_dlg.h"
#include "program/command_table.h"
#include "app_fixture.h"
#include "qt/qt_test_app.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// The text is compared as stored, so callers must include the '&' of the mnemonic.
QMenu* Popup(CMainFrame& frame, const QString& text) {
  for (QAction* action : frame.menuBar()->actions())
    if (action->text() == text) return action->menu();
  return nullptr;
}

// The popup's entries as it shows them when it opens.
QStringList Opened(QMenu& popup) {
  // The menus fill themselves on this signal, so sending it by hand brings the entries up to date
  // without a popup on the screen. Each entry becomes one string: " *" marks a checked one and "
  // grayed" a disabled one, as in "(none) grayed".
  emit popup.aboutToShow();
  QStringList texts;
  for (QAction* action : popup.actions())
    texts << (action->isSeparator() ? QString("-") : action->text()) + (action->isChecked() ? " *" : "") +
                 (action->isEnabled() ? "" : " grayed");
  return texts;
}

// The name has to be the raw label, with doubled '&' signs but without the " *" or " grayed" that
// Opened adds.
QAction* Entry(QMenu& popup, const QString& text) {
  for (QAction* action : popup.actions())
    if (action->text() == text) return action;
  return nullptr;
}

QString MakeFile(const QTemporaryDir& folder, const QString& name) {
  QFile file(folder.filePath(name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // 800 frames at 8000 Hz, a tenth of a second. The file is flushed and closed when `file` goes
  // out of scope, before the caller can use the path.
  const Bytes sound = Wav(1, 8000, std::vector<std::int16_t>(800, 1000));
  file.write(reinterpret_cast<const char*>(sound.data()), static_cast<qint64>(sound.size()));
  return QFileInfo(file).absoluteFilePath();
}

// These are the names the documents were opened with, including the folder, and not the short
// titles in the Window menu.
QStringList DocumentNames(CMainFrame& frame) {
  QStringList names;
  for (QMdiSubWindow* window : frame.Documents().subWindowList())
    names << QString::fromStdString(qobject_cast<CChildFrame*>(window)->Document().Name());
  return names;
}

TEST(WindowMenu, ListsTheDocumentsAndCascadesTilesAndClosesThem) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  QMenu* window = Popup(frame, "&Window");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Opened(*window), (QStringList{"&Open Sound...", "-", "&Cascade", "&Tile", "Close &All", "-", "(none) grayed"}));

  QTemporaryDir folder;
  // An '&' of a name is shown as itself, not as a mnemonic.
  for (const char* name : {"a.wav", "b&c.wav"}) ASSERT_TRUE(test.app.OpenDocument(MakeFile(folder, name)));
  EXPECT_EQ(Opened(*window), (QStringList{"&Open Sound...", "-", "&Cascade", "&Tile", "Close &All", "-", "&1 a.wav", "&2 b&&c.wav *"}));
  Entry(*window, "&1 a.wav")->trigger();
  EXPECT_EQ(frame.Documents().activeSubWindow(), frame.Documents().subWindowList().front());

  Entry(*window, "&Tile")->trigger();
  const auto windows = frame.Documents().subWindowList();
  EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
  Entry(*window, "&Cascade")->trigger();
  EXPECT_NE(windows[0]->pos(), windows[1]->pos());
  EXPECT_TRUE(windows[0]->geometry().intersects(windows[1]->geometry()));

  // A document beyond the area's edges brings its scroll bars.
  windows[1]->move(frame.Documents().viewport()->width() + 200, frame.Documents().viewport()->height() + 200);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.Documents().horizontalScrollBar()->isVisible());
  EXPECT_TRUE(frame.Documents().verticalScrollBar()->isVisible());

  Entry(*window, "Close &All")->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.Documents().subWindowList().isEmpty());
}

// "Open Sound..." and Ctrl+O choose one or more existing files among every sound file the reader
// opens; each opens in a document window, in the order chosen, and becomes a recent file.
TEST(WindowMenu, OpenSoundOpensEveryFileChosen) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  QTemporaryDir folder;
  const QString a = MakeFile(folder, "a.wav"), b = MakeFile(folder, "b.wav"), c = MakeFile(folder, "c.wav");
  for (bool keys : {false, true}) {
    WhenModal([&](QWidget* window) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Open Sound");
      EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
      EXPECT_TRUE(dialog->nameFilters().front().startsWith("Sound files ("));
      EXPECT_TRUE(dialog->nameFilters().front().contains("*.flac"));
      dialog->setDirectory(folder.path());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(keys ? "c.wav" : "\"b.wav\" \"a.wav\"");
      QTest::keyClick(name, Qt::Key_Return);
    });
    if (keys) {
      // The keys go to the frame once the dialog before has given it back the focus.
      frame.activateWindow();
      QCoreApplication::processEvents();
      QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    }
    if (!keys) Entry(*Popup(frame, "&Window"), "&Open Sound...")->trigger();
  }
  EXPECT_EQ(DocumentNames(frame), (QStringList{b, a, c}));
  EXPECT_EQ(test.app.RecentFiles().mid(0, 3), (QStringList{c, a, b}));
}

TEST(WindowMenu, RecentFilesListsTheStoredFilesAndOpensOne) {
  AppUnderTest test;
  QTemporaryDir folder;
  const QString a = MakeFile(folder, "a.wav"), b = MakeFile(folder, "b&c.wav");
  const QString shownB = QFileInfo(folder.path()).absoluteFilePath() + "/b&&c.wav";
  {
    auto settings = ProgramSettings();
    settings->setValue("Recent File List/File1", a);
    settings->setValue("Recent File List/File2", b);
  }
  ASSERT_TRUE(test.Start());
  QMenu* recent = Popup(test.Frame(), "&Recent Files");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(Opened(*recent), (QStringList{"&1 " + a, "&2 " + shownB, "-", "&Clear"}));
  Entry(*recent, "&2 " + shownB)->trigger();
  EXPECT_EQ(DocumentNames(test.Frame()), QStringList{b});
  // The file opened last comes first.
  EXPECT_EQ(Opened(*recent), (QStringList{"&1 " + shownB, "&2 " + a, "-", "&Clear"}));
}

// An entry that no longer opens is named with the reason and leaves the list; "Clear" empties it.
TEST(WindowMenu, RecentFilesDropsWhatNoLongerOpensAndClears) {
  AppUnderTest test;
  QTemporaryDir folder;
  const QString a = MakeFile(folder, "a.wav"), gone = MakeFile(folder, "gone.wav");
  {
    auto settings = ProgramSettings();
    settings->setValue("Recent File List/File1", gone);
    settings->setValue("Recent File List/File2", a);
  }
  ASSERT_TRUE(QFile::remove(gone));
  ASSERT_TRUE(test.Start());
  QMenu* recent = Popup(test.Frame(), "&Recent Files");
  EXPECT_EQ(Opened(*recent), (QStringList{"&1 " + gone, "&2 " + a, "-", "&Clear"}));
  Entry(*recent, "&1 " + gone)->trigger();
  ASSERT_EQ(test.host->Notices().size(), 1u);
  EXPECT_NE(test.host->Notices()[0].find(gone.toStdString()), std::string::npos);
  EXPECT_TRUE(DocumentNames(test.Frame()).isEmpty());
  EXPECT_EQ(Opened(*recent), (QStringList{"&1 " + a, "-", "&Clear"}));
  Entry(*recent, "&Clear")->trigger();
  EXPECT_EQ(Opened(*recent), QStringList{"(none) grayed"});
  EXPECT_TRUE(test.app.RecentFiles().isEmpty());
}

// The first window says in one line what to do, until a document opens or a command runs.
TEST(DocumentArea, TheEmptyAreaSaysWhatToDoUntilADocumentOpensOrACommandRuns) {
  for (bool command : {false, true}) {
    SCOPED_TRACE(command);
    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    auto* area = static_cast<DocumentArea*>(&test.Frame().Documents());
    ASSERT_NE(area->Hint(), nullptr);
    EXPECT_TRUE(area->Hint()->isVisible());
    EXPECT_EQ(area->Hint()->text(), "Choose a command above, or drop a sound file here to see and hear it");
    // One line across the middle of the area, below the band.
    EXPECT_EQ(area->Hint()->width(), area->viewport()->width());
    EXPECT_NEAR(area->Hint()->geometry().center().y(), area->viewport()->height() / 2, area->Hint()->height());
    QTemporaryDir folder;
    if (command) {
      test.host->Script<CFileNamesDlg>({FormAction::Escape()});
      test.Frame().OnCommand(kCmdConversion);
    } else {
      ASSERT_TRUE(test.app.OpenDocument(MakeFile(folder, "a.wav")));
    }
    EXPECT_EQ(area->Hint(), nullptr);
    test.Frame().Documents().closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(area->Hint(), nullptr);
  }
}

TEST(WindowMenu, NoRecentFilesIsSaid) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  EXPECT_EQ(Opened(*Popup(test.Frame(), "&Recent Files")), QStringList{"(none) grayed"});
}

// Files dropped on the window open as documents; a drag of anything else is refused.
TEST(FileDrop, DroppedFilesOpenAsDocuments) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  QTemporaryDir folder;
  const QString a = MakeFile(folder, "a.wav"), b = MakeFile(folder, "b.wav");

  // An event keeps only a pointer to its data, so each QMimeData has to live as long as the events
  // made from it.
  QMimeData text;
  text.setText("not a file");
  QDragEnterEvent refused(QPoint(300, 400), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  QDragEnterEvent enter(QPoint(300, 400), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(300, 400), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&frame, &drop);
  EXPECT_TRUE(drop.isAccepted());
  // They open after the drop has returned to the program that dragged them.
  EXPECT_TRUE(DocumentNames(frame).isEmpty());
  // Running the pending events opens the files, in the order in which they were dropped.
  QCoreApplication::processEvents();
  EXPECT_EQ(DocumentNames(frame), (QStringList{a, b}));
  EXPECT_TRUE(test.host->Notices().empty());
}

}  // namespace
}  // namespace beatloom::test
