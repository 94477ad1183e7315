#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>

#include "app/app_fixture.h"
#include "gate/gate_forms.h"
#include "host/qt/qt_host.h"
#include "host/qt/status_overlay.h"
#include "qt/qt_test_app.h"
#include "support/run_cli.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using Dlg = CGateParamsDlg;
using test::WhenModal;

void Put(const std::string& path, const test::Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
test::Bytes Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

template <typename T>
T* Control(QWidget* dialog, int id) {
  auto* widget = dialog->findChild<T*>(QStringLiteral("control%1").arg(id));
  EXPECT_NE(widget, nullptr) << "control " << id;
  return widget;
}

void TypeInto(QWidget* dialog, int id, const std::string& text) {
  auto* edit = Control<QLineEdit>(dialog, id);
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// "&Gate" on the window program's menu bar, answered in its own forms, writes the bytes that the
// command line writes for the same answers.
TEST(GateWindow, WritesTheBytesOfTheCommandLine) {
  QTemporaryDir folder;
  const std::string at = folder.path().toStdString() + "/";
  std::vector<std::int16_t> independent(30000), dependent(30000);
  for (std::size_t i = 0; i < independent.size(); ++i) {
    independent[i] = static_cast<std::int16_t>((i / 2500) % 2 ? 30 : 9000 + static_cast<int>(i % 5) * 700);
    dependent[i] = static_cast<std::int16_t>(static_cast<int>((i * 419) % 3001) - 1500);
  }
  Put(at + "IND.wav", test::Wav(1, 44100, independent));
  Put(at + "DEP.wav", test::Wav(1, 44100, dependent));
  const auto cli = test::RunCli({"gate", at + "IND.wav", at + "DEP.wav", at + "cli.wav", "--envelope", "triangular",
                                 "--stereo", "processed-integrator"});
  ASSERT_EQ(cli.status, 0) << cli.err;

  test::TestApp();
  QTemporaryDir settings;
  test::UseSettingsFolder(settings.path());
  CBeatloomApp app([](QWidget& frame) -> std::unique_ptr<Host> {
    auto* overlay = new StatusOverlay(&frame);
    return std::make_unique<QtHost>(&frame, *overlay);
  });
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& frame = app.MainFrame();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QAction* gate = nullptr;
  for (QAction* action : frame.menuBar()->actions())
    if (action->text() == "&Gate") gate = action;
  ASSERT_NE(gate, nullptr);

  WhenModal([&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "form122");
    TypeInto(dialog, Dlg::kIndependentEdit, at + "IND.wav");
    TypeInto(dialog, Dlg::kDependentEdit, at + "DEP.wav");
    TypeInto(dialog, Dlg::kOutputEdit, at + "window.wav");
    QTest::mouseClick(Control<QRadioButton>(dialog, Dlg::kEnvelopeButtons[1]), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(dialog, Dlg::kCombineForStereo), Qt::LeftButton);
    WhenModal([&](QWidget* layouts) {
      ASSERT_EQ(layouts->objectName(), "form123");
      QTest::mouseClick(Control<QRadioButton>(layouts, CStereoOutputDlg::kLayoutButtons[2]), Qt::LeftButton);
      QTest::mouseClick(Control<QPushButton>(layouts, kIdOk), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(dialog, kIdOk), Qt::LeftButton);
  });
  QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(gate).center());

  const test::Bytes written = Get(at + "window.wav");
  EXPECT_EQ(written.size(), 44u + 4 * 30000u);
  EXPECT_TRUE(written == Get(at + "cli.wav"));
}

}  // namespace
}  // namespace beatloom
