// Plays one sound file in a document window of the window program and prints the memory the
// program holds idle with the document open, the most it holds while the sound plays, and the
// time from Play to the output's first played sound, from the start and from near the end:
// bench_playback FILE [SECONDS].

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/beatloom_app.h"
#include "app/child_frame.h"
#include "app/waveform_view.h"
#include "qt_host/qt_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// The resident memory of this process in MiB, as the kernel counts it.
double ResidentMib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

// Milliseconds from Play from `first` to the output telling it has played some of the sound.
double FirstSoundMs(beatloom::Host& host, const std::string& name, std::uint64_t first, double firstSeconds) {
  const auto start = Clock::now();
  host.PlayFrom(name, first);
  while (host.PlayedSeconds(name).value_or(0) <= firstSeconds && Clock::now() - start < std::chrono::seconds(5))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_playback FILE [SECONDS]\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  const int seconds = argc > 2 ? std::stoi(argv[2]) : 10;
  QApplication qt(argc, argv);
  beatloom::CBeatloomApp app([](QWidget& frame, beatloom::StatusOverlay& surface) -> std::unique_ptr<beatloom::Host> {
    return std::make_unique<beatloom::QtHost>(&frame, surface);
  });
  if (!app.InitInstance({})) return 1;
  if (!app.OpenDocument(file)) return 1;
  auto* window = qobject_cast<beatloom::CChildFrame*>(app.MainFrame().Documents().subWindowList().last());
  beatloom::WaveformView& view = *window->Waveform();
  QEventLoop drawn;
  QObject::connect(&view, &beatloom::WaveformView::WholeFinished, &drawn, &QEventLoop::quit);
  if (!view.WholeJob().Finished()) drawn.exec();
  Wait(500);
  const double idle = ResidentMib();

  beatloom::Host& host = app.MainFrame().WindowHost();
  const std::string name = window->Document().Name();
  const double fromStart = FirstSoundMs(host, name, 0, 0);
  double most = idle;
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    Wait(50);
    most = std::max(most, ResidentMib());
  }
  const double played = host.PlayedSeconds(name).value_or(-1);
  const std::uint64_t rate = window->Document().Sound().sampleRate;
  const std::uint64_t nearEnd = view.Frames() - std::min<std::uint64_t>(view.Frames(), 5 * rate);
  const double fromNearEnd = FirstSoundMs(host, name, nearEnd, static_cast<double>(nearEnd) / rate);
  host.Stop();
  if (played <= 0) {
    std::fprintf(stderr, "bench_playback: nothing played\n");
    return 1;
  }
  std::printf("idle with the document open: %.1f MiB\n", idle);
  std::printf("most while %d s played (%.1f s by the output): %.1f MiB, %.1f MiB over idle\n", seconds, played, most,
              most - idle);
  std::printf("first sound after Play: %.1f ms from the start, %.1f ms from 5 s before the end\n", fromStart,
              fromNearEnd);
  return 0;
}
