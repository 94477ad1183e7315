#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/child_frame.h"
#include "app_fixture.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// An entry that is not stored reads as an empty string, so the result has eight elements in every
// case.
QStringList StoredRecentFiles() {
  auto settings = ProgramSettings();
  settings->beginGroup("Recent File List");
  QStringList entries;
  for (int number = 1; number <= 8; ++number) entries << settings->value(QString("File%1").arg(number)).toString();
  return entries;
}

// The store is written out when `settings` goes out of scope, before the application reads it.
void StoreRecentFiles(const QStringList& entries) {
  auto settings = ProgramSettings();
  settings->beginGroup("Recent File List");
  for (int i = 0; i < entries.size(); ++i) settings->setValue(QString("File%1").arg(i + 1), entries[i]);
}

// A document is a sound file: the smallest one, a header and no sound.
QString MakeFile(const QTemporaryDir& folder, const QString& name) {
  QFile file(folder.filePath(name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  const Bytes empty = Wav(1, 8000, {});
  file.write(reinterpret_cast<const char*>(empty.data()), static_cast<qint64>(empty.size()));
  return QFileInfo(file).absoluteFilePath();
}

// Closes the frame by its close box once the message loop runs; gives the exit status.
int CloseNormally(AppUnderTest& test) {
  QTimer::singleShot(0, &test.Frame(), [&] { test.Frame().close(); });
  return test.app.Run();
}

TEST(CommandLine, AFileOpensADocumentWindowCaptionedWithItsNameAndIsRememberedAtTheNormalEnd) {
  AppUnderTest test;
  QTemporaryDir files;
  const QString beat = MakeFile(files, "beat.wav");
  // An unrelated setting, read again at the end to show that writing the recent list leaves it
  // alone.
  ProgramSettings()->setValue("Settings/PreviewPages", 2);
  // Started from the file's folder with a relative name: the list keeps the full path.
  const QString before = QDir::currentPath();
  QDir::setCurrent(files.path());
  const bool started = test.Start({"beat.wav"});
  // Restored before the assertion, which on failure would otherwise leave the process in a folder
  // that is about to be deleted.
  QDir::setCurrent(before);
  ASSERT_TRUE(started);

  const auto windows = test.Frame().Documents().subWindowList();
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows[0]->windowTitle(), "beat.wav");
  // The document keeps the name as it was given, while the recent list below holds the absolute
  // path.
  EXPECT_EQ(qobject_cast<CChildFrame*>(windows[0])->Document().PathName(), "beat.wav");
  EXPECT_EQ(test.Frame().windowTitle(), "Beatloom");
  EXPECT_TRUE(test.host->Notices().empty());
  // Nothing is written before the end.
  EXPECT_EQ(StoredRecentFiles()[0], "");

  EXPECT_EQ(CloseNormally(test), 0);
  EXPECT_EQ(StoredRecentFiles(), (QStringList{beat, "", "", "", "", "", "", ""}));
  EXPECT_EQ(ProgramSettings()->value("Settings/PreviewPages").toInt(), 2);
}

TEST(CommandLine, TheRecentListKeepsEightNewestFirstWithoutRepeats) {
  struct Case {
    const char* what;
    QStringList stored;
    QString opened;
    QStringList expected;
  };
  const QStringList eight = {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"};
  const std::vector<Case> cases = {
      {"a new file pushes the oldest out", eight, "/x", {"/x", "/a", "/b", "/c", "/d", "/e", "/f", "/g"}},
      {"a listed file moves to the top", eight, "/e", {"/e", "/a", "/b", "/c", "/d", "/f", "/g", "/h"}},
      {"the first file of an empty list", {}, "/x", {"/x", "", "", "", "", "", "", ""}},
      {"a gap in the stored entries closes", {"/a", "", "/c"}, "/x", {"/x", "/a", "/c", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppUnderTest test;
    QTemporaryDir files;
    QStringList stored = c.stored, expected = c.expected;
    // The entries name real files in a folder of this case.
    auto real = [&](QString& path) {
      // "/a" becomes the file "a" in this case's folder; an empty entry stays empty, so the gap
      // survives.
      if (!path.isEmpty()) path = MakeFile(files, path.mid(1));
    };
    for (QString& path : stored) real(path);
    for (QString& path : expected) real(path);
    QString opened = c.opened;
    real(opened);
    StoreRecentFiles(stored);

    ASSERT_TRUE(test.Start({opened}));
    EXPECT_EQ(CloseNormally(test), 0);
    EXPECT_EQ(StoredRecentFiles(), expected);
  }
}

TEST(CommandLine, AFileThatCannotBeOpenedIsNamedWithTheReasonAndTheProgramStartsWithoutIt) {
  QTemporaryDir files;
  struct Case {
    QString argument;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {files.filePath("missing.wav"),
       "Beatloom: Cannot open '" + files.filePath("missing.wav").toStdString() + "': No such file or directory"},
      {files.path(), "Beatloom: Cannot open '" + files.path().toStdString() + "': Is a directory"},
  };
  for (const Case& c : cases) {
    AppUnderTest test;
    // Must still lead the list afterwards: a file that failed to open is not to be remembered.
    StoreRecentFiles({"/kept"});
    ASSERT_TRUE(test.Start({c.argument}));
    EXPECT_EQ(test.host->Notices(), std::vector<std::string>{c.notice});
    EXPECT_TRUE(test.Frame().isVisible());
    EXPECT_TRUE(test.Frame().Documents().subWindowList().isEmpty());
    EXPECT_EQ(CloseNormally(test), 0);
    EXPECT_EQ(StoredRecentFiles()[0], "/kept");
  }
}

TEST(CommandLine, SettingsThatCannotBeWrittenAreReportedAtTheNormalEnd) {
  AppUnderTest test;
  QTemporaryDir files;
  const QString beat = MakeFile(files, "beat.wav");
  // A file where the settings' folder should be.
  UseSettingsFolder(MakeFile(files, "not-a-folder"));
  // The folder was redirected after the fixture set its own. The start still has to succeed, since
  // the failure is expected only when the settings are written.
  ASSERT_TRUE(test.Start({beat}));
  EXPECT_EQ(CloseNormally(test), 0);
  ASSERT_EQ(test.host->Notices().size(), 1u);
  // The text sought has no closing quote, so it also matches a longer path that begins with this
  // name.
  EXPECT_NE(test.host->Notices()[0].find("Cannot write the settings to '" + files.filePath("not-a-folder").toStdString()),
            std::string::npos);
}

// Every file named opens, in the order named; one that cannot be read is named with its reason
// and the others open all the same.
TEST(CommandLine, EveryFileNamedOpensInItsOrder) {
  AppUnderTest test;
  QTemporaryDir files;
  const QString a = MakeFile(files, "a.wav");
  const QString b = MakeFile(files, "b.wav");
  ASSERT_TRUE(test.Start({a, files.filePath("missing.wav"), b}));
  QStringList titles;
  for (QMdiSubWindow* window : test.Frame().Documents().subWindowList()) titles << window->windowTitle();
  EXPECT_EQ(titles, (QStringList{"a.wav", "b.wav"}));
  ASSERT_EQ(test.host->Notices().size(), 1u);
  EXPECT_NE(test.host->Notices()[0].find("missing.wav"), std::string::npos);
  EXPECT_EQ(CloseNormally(test), 0);
  EXPECT_EQ(StoredRecentFiles().mid(0, 2), (QStringList{b, a}));
}

}  // namespace
}  // namespace beatloom::test
