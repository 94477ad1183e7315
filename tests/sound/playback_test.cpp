// Playback proven end to end: a sound server of the test's own with a sink that plays into
// nothing, a tone the test makes played through the window host as WAV (16-bit, 24-bit and
// float), FLAC (mono, and 24-bit in six channels) and MP3, and the
// sink's monitor recorded to show that the tone arrived with its frequency and its length, and
// from half way its second half alone; then a long file, played in the memory the program had
// before.
//
// A program of its own: the sound library meets its server once per process, at its first use,
// so nothing may play before the server's address is set.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

constexpr int kRate = 44100;
constexpr double kToneHz = 440;
constexpr double kToneSeconds = 1.0;
// The first and last moments of a stream may be lost between player and sink: the tone sits
// between silences, so that its own length is what is measured.
constexpr double kSilenceSeconds = 0.3;
constexpr int kLoud = 4000;  // the tone's peak is 16000

test::Bytes ToneFile() {
  std::vector<std::int16_t> values(static_cast<std::size_t>((2 * kSilenceSeconds + kToneSeconds) * kRate), 0);
  const auto first = static_cast<std::size_t>(kSilenceSeconds * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kToneSeconds * kRate); ++i)
    values[first + i] =
        static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * kToneHz * i / kRate)));
  return test::Wav(1, kRate, values);
}

// The recording's loud part: where it starts and ends, and its first and last rising zero
// crossings, in frames, with the number of crossings.
struct Heard {
  std::size_t first = 0, last = 0;
  std::size_t firstCrossing = 0, lastCrossing = 0;
  int crossings = 0;
  bool Any() const { return last > first; }
  double Seconds() const { return static_cast<double>(last - first) / kRate; }
  double Hz() const {
    return (crossings - 1) * static_cast<double>(kRate) / static_cast<double>(lastCrossing - firstCrossing);
  }
};

Heard Listen(const QByteArray& raw) {
  const auto* values = reinterpret_cast<const std::int16_t*>(raw.constData());
  const std::size_t count = static_cast<std::size_t>(raw.size()) / 2;
  Heard heard;
  bool found = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::abs(values[i]) < kLoud) continue;
    if (!found) heard.first = i;
    found = true;
    heard.last = i;
  }
  for (std::size_t i = heard.first; i < heard.last; ++i) {
    if (values[i] >= 0 || values[i + 1] < 0) continue;
    if (heard.crossings++ == 0) heard.firstCrossing = i;
    heard.lastCrossing = i;
  }
  return heard;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process's resident memory, from the kernel's account of it.
long ResidentKilobytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return 0;
}

// Waits up to ten seconds for `ready`, with the event loop running.
template <typename Ready>
bool WaitFor(Ready ready) {
  for (int i = 0; i < 200 && !ready(); ++i) QTest::qWait(50);
  return ready();
}

TEST(Playback, AToneTheWindowHostPlaysArrivesAtTheSoundServerFromEveryFormInFixedMemory) {
  const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
  if (pulseaudio.isEmpty())
    GTEST_SKIP() << "pulseaudio is not installed (Debian package pulseaudio): no sound server to play to";
  // The writers that make the tone's other forms, each its own Debian package.
  for (const char* writer : {"flac", "lame", "sox"})
    if (QStandardPaths::findExecutable(writer).isEmpty())
      GTEST_SKIP() << writer << " is not installed (Debian package " << writer << "): it makes a form of the tone";
  const QString parec = QStandardPaths::findExecutable("parec");
  ASSERT_FALSE(parec.isEmpty()) << "parec is missing (Debian package pulseaudio-utils)";

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "sound_tests";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  // Everything the server and its clients keep lives in the test's folder.
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkpath("runtime") && QDir(folder.path()).mkpath("home"));
  const QString runtime = folder.filePath("runtime");
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", runtime);
  environment.insert("HOME", folder.filePath("home"));
  environment.remove("PULSE_SERVER");
  const QString socket = runtime + "/pulse/native";

  QProcess server;
  server.setProcessEnvironment(environment);
  server.start(pulseaudio, {"--daemonize=no", "-n", "--load=module-null-sink sink_name=S",
                            "--load=module-native-protocol-unix", "--exit-idle-time=-1", "--log-target=stderr"});
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket) || server.state() == QProcess::NotRunning; }) &&
              server.state() == QProcess::Running)
      << "the sound server did not start: " << server.readAllStandardError().toStdString();

  const QString recording = folder.filePath("monitor.raw");
  QProcess recorder;
  recorder.setProcessEnvironment(environment);
  recorder.setStandardOutputFile(recording);
  recorder.start(parec, {"-d", "S.monitor", "--raw", "--format=s16le", "--channels=1",
                         QString("--rate=%1").arg(kRate), "--latency-msec=20"});
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(recording).size() > 0; }))
      << "nothing recorded from the sink's monitor: " << recorder.readAllStandardError().toStdString();

  // This process plays through the same server; it keeps its own files in the folder too.
  qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  qputenv("HOME", folder.filePath("home").toLocal8Bit());
  QWidget frame;
  frame.show();
  QtHost host(&frame, *new StatusOverlay(&frame));
  QStringList notices;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      notices << box->text();
      box->accept();
    }
  });
  answer.start(10);

  const QString wav = folder.filePath("tone.wav");
  {
    QFile file(wav);
    const test::Bytes bytes = ToneFile();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  // The same tone in each form the reader decodes, made by its own writer.
  struct Form {
    QString name, program;
    QStringList arguments;
  };
  const std::vector<Form> forms = {
      {"tone.wav", "", {}},
      {"tone.flac", "flac", {"-s", "-o", folder.filePath("tone.flac"), wav}},
      {"tone.mp3", "lame", {"--silent", "-b", "192", wav, folder.filePath("tone.mp3")}},
      // At their own resolution, where the server takes it, and in every channel.
      {"tone24.wav", "sox", {wav, "-b", "24", folder.filePath("tone24.wav")}},
      {"tone-float.wav", "sox", {wav, "-e", "floating-point", "-b", "32", folder.filePath("tone-float.wav")}},
      {"tone6.flac", "sox", {wav, "-b", "24", folder.filePath("tone6.flac"), "remix", "1", "1", "1", "1", "1", "1"}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name.toStdString());
    const QString tone = folder.filePath(form.name);
    if (!form.program.isEmpty()) {
      ASSERT_EQ(QProcess::execute(form.program, form.arguments), 0) << form.program.toStdString() << " failed";
    }
    const qint64 before = QFileInfo(recording).size();
    const auto heardNow = [&] { return Listen(Read(recording).mid(before)); };
    host.Play(tone.toStdString());
    // Heard, and followed by as much silence as it had after it; meanwhile the host tells how far
    // playback is, and once the sound has ended, nothing.
    double furthest = 0;
    const bool ended = WaitFor([&] {
      furthest = std::max(furthest, host.PlayedSeconds(tone.toStdString()).value_or(0));
      const QByteArray raw = Read(recording).mid(before);
      const Heard heard = Listen(raw);
      return heard.Any() && static_cast<std::size_t>(raw.size()) / 2 > heard.last + kSilenceSeconds * kRate;
    });
    const bool stopped = WaitFor([&] { return !host.PlayedSeconds(tone.toStdString()); });
    ASSERT_TRUE(ended) << "the tone did not arrive at the sink";
    EXPECT_TRUE(stopped) << "the host still tells a position after the sound ended";
    EXPECT_GT(furthest, kToneSeconds);
    EXPECT_LT(furthest, kToneSeconds + 2 * kSilenceSeconds + 0.5);

    const Heard heard = heardNow();
    ASSERT_GT(heard.crossings, 100);
    EXPECT_NEAR(heard.Seconds(), kToneSeconds, 0.02);
    EXPECT_NEAR(heard.Hz(), kToneHz, kToneHz * 0.005);
  }

  // Played from half way through the tone, the FLAC gives the tone's second half; its position
  // counts from the start of the file.
  {
    const QString flac = folder.filePath("tone.flac");
    const qint64 before = QFileInfo(recording).size();
    const double from = kSilenceSeconds + kToneSeconds / 2;
    host.PlayFrom(flac.toStdString(), static_cast<std::uint64_t>(from * kRate));
    double first = -1;
    const bool ended = WaitFor([&] {
      if (first < 0) first = host.PlayedSeconds(flac.toStdString()).value_or(-1);
      const QByteArray raw = Read(recording).mid(before);
      const Heard heard = Listen(raw);
      return heard.Any() && static_cast<std::size_t>(raw.size()) / 2 > heard.last + kSilenceSeconds * kRate;
    });
    ASSERT_TRUE(ended) << "the second half of the tone did not arrive at the sink";
    EXPECT_GE(first, from);
    EXPECT_NEAR(Listen(Read(recording).mid(before)).Seconds(), kToneSeconds / 2, 0.02);
  }

  // Ten minutes of stereo, a hundred megabytes decoded, plays in the memory the program had.
  const QString longFile = folder.filePath("long.flac");
  ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", longFile, "synth", "600", "sine",
                                      "440", "vol", "0.1"}),
            0);
  const long idle = ResidentKilobytes();
  host.Play(longFile.toStdString());
  ASSERT_TRUE(WaitFor([&] { return host.PlayedSeconds(longFile.toStdString()).value_or(0) > 1.5; }))
      << "the long file did not play";
  const long playing = ResidentKilobytes();
  host.Stop();
  EXPECT_FALSE(host.PlayedSeconds(longFile.toStdString()));
  EXPECT_LT(playing - idle, 20 * 1024) << "idle " << idle << " kB, playing " << playing << " kB";

  recorder.terminate();
  recorder.waitForFinished();
  server.terminate();
  server.waitForFinished();
  EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();
}

}  // namespace
}  // namespace beatloom
