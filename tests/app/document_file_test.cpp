// A document window a file: opened again or written again, its window shows it read afresh; the
// window follows its file on the disk, and says when it is gone.

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/child_frame.h"
#include "app/info_line.h"
#include "app_fixture.h"
#include "context/file_names_dlg.h"
#include "program/command_table.h"
#include "rhythm/rhythm_forms.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

const std::string kBeat = BEATLOOM_EXAMPLES_DIR "/beat.wav";

// Writes `frames` frames of a mono sound at 8000 Hz to `path` as a writer that replaces a file
// does: a new file renamed over the old one.
void WriteSound(const QString& path, std::size_t frames) {
  const Bytes sound = Wav(1, 8000, std::vector<std::int16_t>(frames, 1000));
  QFile file(path + ".new");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(sound.data()), static_cast<qint64>(sound.size()));
  file.close();
  ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
}

std::vector<CChildFrame*> Documents(CMainFrame& frame) {
  std::vector<CChildFrame*> documents;
  for (QMdiSubWindow* window : frame.Documents().subWindowList())
    documents.push_back(qobject_cast<CChildFrame*>(window));
  return documents;
}

QString MakeOther(const QTemporaryDir& folder) {
  const QString other = folder.filePath("other.wav");
  WriteSound(other, 200);
  return other;
}

QPushButton* PlayOf(CChildFrame& window) {
  for (auto* button : window.findChildren<QPushButton*>())
    if (button->accessibleName() == "Play") return button;
  return nullptr;
}

QString InfoOf(CChildFrame& window) {
  auto* info = window.findChild<InfoLine*>();
  return info ? info->text() : QString();
}

TEST(DocumentFile, OpeningAnOpenFileAgainShowsItsWindowReadAgain) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  QTemporaryDir folder;
  const QString a = folder.filePath("a.wav");
  WriteSound(a, 800);
  ASSERT_TRUE(QFile::link(a, folder.filePath("link.wav")));
  ASSERT_TRUE(test.app.OpenDocumentFile(a));
  ASSERT_TRUE(test.app.OpenDocument(MakeOther(folder)));
  // By the same name, through a link and with a detour: the one window, in front, read again.
  std::size_t frames = 800;
  for (const QString& name : {a, folder.filePath("link.wav"), folder.path() + "/./a.wav"}) {
    SCOPED_TRACE(name.toStdString());
    frames += 400;
    WriteSound(a, frames);
    ASSERT_TRUE(test.app.OpenDocumentFile(name));
    const auto documents = Documents(test.Frame());
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(test.Frame().Documents().activeSubWindow(), documents[0]);
    EXPECT_EQ(documents[0]->Document().Sound().frames, frames);
  }
  EXPECT_TRUE(test.host->Notices().empty());
}

// A command that writes a file again shows it in the window it has.
TEST(DocumentFile, AFileWrittenAgainKeepsItsOneWindow) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  QTemporaryDir folder;
  const std::string out = folder.filePath("out.wav").toStdString();
  std::vector<std::uint64_t> frames;
  for (const char* minTempo : {"30", "60"}) {
    test.host->Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, kBeat),
                                      FormAction::Type(CFileNamesDlg::kOutputEdit, out)});
    test.host->Script<CTimeParametersDlg>({FormAction::Check(CTimeParametersDlg::kShapeButtons[1]),
                                           FormAction::Type(CTimeParametersDlg::kMinTempoEdit, minTempo),
                                           FormAction::Type(CTimeParametersDlg::kMaxTempoEdit, "400")});
    test.Frame().OnCommand(kCmdGenerateRhythm);
    const auto documents = Documents(test.Frame());
    ASSERT_EQ(documents.size(), 1u);
    frames.push_back(documents[0]->Document().Sound().frames);
  }
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_TRUE(test.host->Notices().empty());
  // What a command writes is a recent file, once.
  EXPECT_EQ(test.app.RecentFiles(), QStringList{QString::fromStdString(out)});
}

TEST(DocumentFile, TheWindowFollowsItsFileAndSaysWhenItIsGone) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  QTemporaryDir folder;
  const QString a = folder.filePath("a.wav");
  WriteSound(a, 800);
  ASSERT_TRUE(test.app.OpenDocument(a));
  CChildFrame& window = *Documents(test.Frame()).front();

  WriteSound(a, 1600);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Document().Sound().frames == 1600; }, 5000));
  EXPECT_TRUE(PlayOf(window)->isEnabled());

  ASSERT_TRUE(QFile::remove(a));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.FileIsThere(); }, 5000));
  EXPECT_TRUE(InfoOf(window).endsWith("the file is gone")) << InfoOf(window).toStdString();
  EXPECT_FALSE(PlayOf(window)->isEnabled());
  window.OnPlay();
  EXPECT_TRUE(test.host->Played().empty());

  // Back again, it is read again.
  WriteSound(a, 400);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.FileIsThere(); }, 5000));
  EXPECT_EQ(window.Document().Sound().frames, 400u);
  EXPECT_TRUE(PlayOf(window)->isEnabled());
  EXPECT_TRUE(test.host->Notices().empty());
}

}  // namespace
}  // namespace beatloom::test
