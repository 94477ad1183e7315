/*
 * Runs the same gate job twice, once through the command line and once through the window
 * program's menu and forms, and compares the output files byte for byte. The command line run
 * comes first and must succeed, since its file is the reference. Each form is answered by a
 * callback that is registered before the click that opens it.
 */
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_fixture.h"
#include "gate/gate_forms.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "qt/qt_test_app.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using Dlg = CGateParamsDlg;
using test::Control;
using test::TempFolder;
using test::TypeInto;
using test::WhenModal;

// "&Gate" on the window program's menu bar, answered in its own forms, writes the bytes that the
// command line writes for the same answers.
TEST(GateWindow, WritesTheBytesOfTheCommandLine) {
  TempFolder folder;
  std::vector<std::int16_t> independent(30000), dependent(30000);
  for (std::size_t i = 0; i < independent.size(); ++i) {
    // Blocks of 2500 values alternate between loud, 9000 to 11800, and 30: value 7 is 9000 + 2 *
    // 700 = 10400, and value 2500 is 30.
    independent[i] = static_cast<std::int16_t>((i / 2500) % 2 ? 30 : 9000 + static_cast<int>(i % 5) * 700);
    // Spreads over -1500 to 1500: value 1 is 419 - 1500 = -1081.
    dependent[i] = static_cast<std::int16_t>(static_cast<int>((i * 419) % 3001) - 1500);
  }
  folder.Put("IND.wav", test::Wav(1, 44100, independent));
  folder.Put("DEP.wav", test::Wav(1, 44100, dependent));
  const auto cli = test::RunCli({"gate", folder / "IND.wav", folder / "DEP.wav", folder / "cli.wav", "--envelope",
                                 "triangular", "--stereo", "processed-integrator"});
  ASSERT_EQ(cli.status, 0) << cli.err;

  test::WindowHostApp program;
  ASSERT_TRUE(program.app.InitInstance({}));
  CMainFrame& frame = program.Frame();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QAction* gate = nullptr;
  for (QAction* action : frame.menuBar()->actions())
    if (action->text() == "&Gate") gate = action;
  ASSERT_NE(gate, nullptr);

  WhenModal([&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "form122");
    TypeInto(dialog, Dlg::kIndependentEdit, QString::fromStdString(folder / "IND.wav"));
    TypeInto(dialog, Dlg::kDependentEdit, QString::fromStdString(folder / "DEP.wav"));
    TypeInto(dialog, Dlg::kOutputEdit, QString::fromStdString(folder / "window.wav"));
    // Button 1 stands for the command line's "triangular", and layout button 2 below for
    // "processed-integrator".
    QTest::mouseClick(Control<QRadioButton>(dialog, Dlg::kEnvelopeButtons[1]), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(dialog, Dlg::kCombineForStereo), Qt::LeftButton);
    // Registered before OK is clicked, because that click opens the second form.
    WhenModal([&](QWidget* layouts) {
      ASSERT_EQ(layouts->objectName(), "form123");
      QTest::mouseClick(Control<QRadioButton>(layouts, CStereoOutputDlg::kLayoutButtons[2]), Qt::LeftButton);
      QTest::mouseClick(Control<QPushButton>(layouts, kIdOk), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(dialog, kIdOk), Qt::LeftButton);
  });
  QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(gate).center());

  const test::Bytes written = folder.Get("window.wav");
  // Two channels of 2 bytes each for 30000 frames after the header: 120044 bytes.
  EXPECT_EQ(written.size(), 44u + 4 * 30000u);
  EXPECT_TRUE(written == folder.Get("cli.wav"));
}

}  // namespace
}  // namespace beatloom
