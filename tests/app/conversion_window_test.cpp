/*
 * Drives the conversion through the real forms and checks that accepting the second form with
 * Enter gives two equal channels.
 */
#include <QAbstractButton>

#include "app_fixture.h"
#include "context/file_names_dlg.h"
#include "qt/qt_test_app.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

// "Mono or Stereo?" opens with "Both Channels" checked: Enter gives both, as the command line does.
TEST(ConversionWindow, EnterOnMonoOrStereoWritesBothChannels) {
  TempFolder folder;
  WindowHostApp program;
  ASSERT_TRUE(program.app.InitInstance({}));
  auto answers = std::make_shared<Answers>(Answers{
      {"form103",
       [&](QWidget* d) {
         TypeInto(d, CFileNamesDlg::kInputEdit, BEATLOOM_EXAMPLES_DIR "/beat.wav");
         TypeInto(d, CFileNamesDlg::kOutputEdit, QString::fromStdString(folder / "both.wav"));
         Control<QAbstractButton>(d, kIdOk)->click();
       }},
      {"form125", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }},
  });
  // Set up before the command, which shows its forms while it runs.
  AnswerForms(answers);
  program.Frame().OnCommand(kCmdConversion);
  ASSERT_TRUE(answers->empty());

  const Bytes out = folder.Get("both.wav");
  ASSERT_GT(out.size(), 48u);
  EXPECT_EQ(out[22], 2);  // channels
  std::size_t loud = 0, unequal = 0;
  // Each 4-byte step is one frame, one 16-bit value per channel. `loud` counts frames that are not
  // silent, so that equal channels of zeros cannot pass.
  for (std::size_t at = 44; at + 4 <= out.size(); at += 4) {
    unequal += out[at] != out[at + 2] || out[at + 1] != out[at + 3];
    loud += out[at] != 0 || out[at + 1] != 0;
  }
  EXPECT_EQ(unequal, 0u);
  EXPECT_GT(loud, 100u);
}

}  // namespace
}  // namespace beatloom::test
