// "Add File" in the window host takes several files in one dialog.

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "io/file_system.h"
#include "program/process.h"
#include "qt/qt_test_app.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "sequence/sequence.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using test::WhenModal;

TEST(AddFiles, EveryFileChosenIsListedInTheOrderChosen_AsIfAddedAlone) {
  QWidget frame;
  frame.resize(900, 600);
  frame.show();
  auto* overlay = new StatusOverlay(&frame);
  QtHost host(&frame, *overlay);
  test::TempFolder folder;
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) folder.Put(name, test::Wav(1, 8000, std::vector<std::int16_t>(80, 5)));
  DiskFileSystem files;
  Process process(files);
  process.shared.SetConstants();
  auto context = process.Context(host);

  WhenModal([&](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Add File");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->setDirectory(QString::fromStdString(folder.path.string()));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("\"c.wav\" \"a.wav\"");
    QTest::keyClick(name, Qt::Key_Return);
  });
  OnAddFile(context);
  // One more, alone, goes after them.
  WhenModal([&](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText("b.wav");
    QTest::keyClick(name, Qt::Key_Return);
  });
  OnAddFile(context);

  const std::vector<std::string> expected{folder / "c.wav", folder / "a.wav", folder / "b.wav"};
  ASSERT_EQ(process.shared.sequenceCount, 3);
  std::vector<std::string> listed(process.shared.sequenceNames.begin(), process.shared.sequenceNames.begin() + 3);
  EXPECT_EQ(listed, expected);
  std::vector<std::string> drawn;
  std::vector<int> lines;
  for (const auto& text : overlay->Texts()) {
    drawn.push_back(text.text.toStdString());
    lines.push_back(text.client.y());
  }
  EXPECT_EQ(drawn, expected);
  // A line each, one under the other.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_LT(lines[0], lines[1]);
  EXPECT_LT(lines[1], lines[2]);
  EXPECT_EQ(process.shared.currentInputName, folder / "b.wav");
}

}  // namespace
}  // namespace beatloom
