// The running program as a screen reader reads it: over AT-SPI on a session bus of its own, on
// a virtual display, through the accessibility library of the desktop (read_atspi_tree.py).

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app_fixture.h"

namespace beatloom::test {
namespace {

const QString kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

bool HaveTools() {
  for (const char* tool : {"xvfb-run", "dbus-run-session", "xdotool"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
  QProcess python;
  python.start("/usr/bin/python3", {"-c", "import pyatspi"});
  return QFileInfo::exists(kBusLauncher) && python.waitForFinished(20000) && python.exitCode() == 0;
}

// The tree after Alt+G opened "Gate Parameters", and after Esc left it.
TEST(AtSpi, AScreenReaderFindsTheMenuAFormsNamedFieldsAndAResultLine) {
  if (!HaveTools())
    GTEST_SKIP() << "xvfb-run, dbus-run-session, xdotool, at-spi2-core or python3-pyatspi is missing "
                    "(Debian packages xvfb, dbus, xdotool, at-spi2-core, python3-pyatspi)";
  QTemporaryDir folder;
  const QString reader = QFileInfo(__FILE__).dir().filePath("read_atspi_tree.py");
  const QString script = QStringLiteral(
      "\"$3\" --launch-immediately & bus=$!\n"
      "sleep 1\n"
      "XDG_CONFIG_HOME=\"$0/config\" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \"$1\" & app=$!\n"
      "for i in $(seq 100); do xdotool search --name '^Beatloom$' >/dev/null 2>&1 && break; sleep 0.1; done\n"
      "sleep 1\n"
      "xdotool key alt+g && sleep 1 && /usr/bin/python3 \"$2\" beatloom > \"$0/form.txt\" &&\n"
      "xdotool key Escape && sleep 1 && /usr/bin/python3 \"$2\" beatloom > \"$0/result.txt\"\n"
      "status=$?; kill $app $bus; wait $app; exit $status\n");
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  run.setProcessEnvironment(environment);
  run.start("dbus-run-session", {"--", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "sh", "-c", script,
                                 folder.path(), BEATLOOM_APP, reader, kBusLauncher});
  ASSERT_TRUE(run.waitForFinished(90000));
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

  auto lines = [&](const char* name) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList read;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) read << line.trimmed();
    return read;
  };
  const QStringList form = lines("form.txt");
  for (const char* expected : {"menu bar |  |", "menu item | Generate Rhythm |", "menu item | Help Topics |",
                               "menu item | Quit |", "dialog | Gate Parameters |", "text | Independent Wav File |",
                               "text | Dependent Wav File |", "text | Output Wav file |",
                               "text | 16-bit Threshold |", "radio button | Square |", "check box | Reverse Gate |",
                               "push button | Cancel |"})
    EXPECT_TRUE(form.contains(expected)) << expected << "\n" << form.join('\n').toStdString();
  const QStringList result = lines("result.txt");
  EXPECT_TRUE(result.contains("label | Results | Process Cancelled.")) << result.join('\n').toStdString();
  EXPECT_FALSE(result.filter("dialog | Gate Parameters").size());
}

}  // namespace
}  // namespace beatloom::test
