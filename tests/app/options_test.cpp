#include <QProcess>
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace beatloom::test {
namespace {

struct Finished {
  // Stays at -1 when the run did not end normally; no case expects that value, so a crash or a
  // timeout fails the status check.
  int status = -1;
  QString out, err;
};

// The real program with no display and no platform chosen: what it prints must come before
// anything of the window exists.
Finished RunWithoutDisplay(const QStringList& arguments) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The rest of the environment is kept, so that the child still finds what it needs to run.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  program.setProcessEnvironment(environment);
  program.start(BEATLOOM_APP, arguments);
  // Also false when the program could not be started. After the kill, the second wait lets the
  // process end before its QProcess is destroyed.
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished();
    return {};
  }
  // The exit code has a meaning only after a normal exit.
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          QString::fromLocal8Bit(program.readAllStandardOutput()), QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(Options, HelpAndVersionPrintAndEndWithoutADisplayUnknownOptionsEndWithStatus2) {
  struct Case {
    QStringList arguments;
    int status;
    QString out;  // the start of standard output
    QString err;  // a part of standard error
  };
  const QString usage = "Usage: beatloom [options] [FILE...]\n";
  const QString version = "beatloom " BEATLOOM_VERSION "\n";
  const std::vector<Case> cases = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"a.wav", "--help"}, 0, usage, ""},
      {{"--version"}, 0, version, ""},
      {{"-v"}, 0, version, ""},
      {{"--tempo"}, 2, "", "beatloom: Unknown option 'tempo'.\nTry 'beatloom --help'.\n"},
      {{"-x", "a.wav"}, 2, "", "Unknown option 'x'."},
      {{"-platform"}, 2, "", "Missing value after '-platform'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Finished run = RunWithoutDisplay(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(c.out.isEmpty() ? run.out.isEmpty() : run.out.startsWith(c.out)) << run.out.toStdString();
    EXPECT_TRUE(c.err.isEmpty() ? run.err.isEmpty() : run.err.contains(c.err)) << run.err.toStdString();
  }
  // With nothing to show a window on: one line, status 1, no core dump.
  const Finished noDisplay = RunWithoutDisplay({});
  EXPECT_EQ(noDisplay.status, 1);
  EXPECT_EQ(noDisplay.err.toStdString(),
            "beatloom: no display to open a window on (DISPLAY is not set); beatloom-cli runs without one\n");
  // The help names both options and the file.
  const QString help = RunWithoutDisplay({"--help"}).out;
  for (const char* entry : {"-h, --help", "-v, --version", "FILE"}) EXPECT_TRUE(help.contains(entry)) << entry;
}

TEST(Options, FilesAreWhatRemainsOnceTheToolkitsOptionsAreTakenOut) {
  struct Case {
    QStringList arguments;
    QStringList files;
  };
  // "-platform" takes the next argument as its value, so "offscreen" is no file, while
  // "-style=fusion" carries its value itself. After "--" even a name with a leading dash is a
  // file.
  const std::vector<Case> cases = {
      {{}, {}},
      {{"beat.wav"}, {"beat.wav"}},
      {{"-platform", "offscreen", "beat.wav"}, {"beat.wav"}},
      {{"-style=fusion", "-reverse", "beat.wav"}, {"beat.wav"}},
      {{"--", "-beat.wav"}, {"-beat.wav"}},
      {{"a.wav", "b.wav"}, {"a.wav", "b.wav"}},  // more than one is the application's to refuse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    // The program's own path goes first, as in argv, and must not come back among the files.
    const StartRequest start = ReadCommandLine(QStringList{"/usr/bin/beatloom"} + c.arguments);
    // No exit status means that the program goes on to open its window.
    EXPECT_FALSE(start.exitStatus.has_value());
    EXPECT_EQ(start.files, c.files);
  }
}

}  // namespace
}  // namespace beatloom::test
