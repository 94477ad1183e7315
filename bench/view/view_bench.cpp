// The window program's document windows, two ways.
//
// bench_view FILE [DOCUMENTS]: opens one sound file in document windows, one after another, and
// prints for each the seconds from the opening to its whole overview drawn, then the program's
// peak memory.
//
// bench_view --answer FILE: opens FILE in a document window and prints the milliseconds from the
// opening to the first key press answered, then, while its overview is still being read, those
// from Quit to the program's end, its reading threads stopped.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/beatloom_app.h"
#include "app/child_frame.h"
#include "app/waveform_view.h"
#include "qt_host/qt_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// The peak resident memory of this process in MiB, as the kernel counts it.
double PeakMib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

std::unique_ptr<beatloom::CBeatloomApp> StartApp() {
  auto app = std::make_unique<beatloom::CBeatloomApp>(
      [](QWidget& frame, beatloom::StatusOverlay& surface) -> std::unique_ptr<beatloom::Host> {
        return std::make_unique<beatloom::QtHost>(&frame, surface);
      });
  if (!app->InitInstance({})) return nullptr;
  QCoreApplication::processEvents();
  return app;
}

beatloom::CChildFrame* NewestDocument(beatloom::CBeatloomApp& app) {
  return qobject_cast<beatloom::CChildFrame*>(app.MainFrame().Documents().subWindowList().last());
}

// When the first key press reached a widget.
class KeyWatch : public QObject {
 public:
  std::optional<Clock::time_point> answered;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && !answered) answered = Clock::now();
    return QObject::eventFilter(watched, event);
  }
};

int Drawn(const QString& file, int documents) {
  auto app = StartApp();
  if (!app) return 1;
  for (int document = 1; document <= documents; ++document) {
    const auto start = Clock::now();
    if (!app->OpenDocument(file)) return 1;
    beatloom::CChildFrame* window = NewestDocument(*app);
    // The waveform comes once the frames are counted.
    while (!window->Waveform()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    beatloom::WaveformView& view = *window->Waveform();
    // The view says so on the tick that draws its last columns.
    QEventLoop drawn;
    QObject::connect(&view, &beatloom::WaveformView::WholeFinished, &drawn, &QEventLoop::quit);
    if (!view.WholeJob().Finished() || !view.Complete()) drawn.exec();
    view.repaint();
    const std::chrono::duration<double> took = Clock::now() - start;
    if (!view.WholeJob().Failure().empty()) {
      std::fprintf(stderr, "%s\n", view.WholeJob().Failure().c_str());
      return 1;
    }
    std::printf("document %d: whole overview drawn %.3f s after it opened\n", document, took.count());
  }
  std::printf("peak memory with %d documents: %.1f MiB\n", documents, PeakMib());
  return 0;
}

int Answer(const QString& file) {
  auto app = StartApp();
  if (!app) return 1;
  KeyWatch keys;
  qApp->installEventFilter(&keys);
  const auto start = Clock::now();
  if (!app->OpenDocument(file)) return 1;
  beatloom::CChildFrame* window = NewestDocument(*app);
  QCoreApplication::postEvent(window->widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+"));
  while (!keys.answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::printf("first key press answered %.1f ms after the document began to open\n",
              std::chrono::duration<double, std::milli>(*keys.answered - start).count());

  // Half a second on, the overview of a long compressed file is still being read.
  while (MsSince(start) < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const bool reading = !window->Waveform() || !window->Waveform()->Complete();
  const auto quit = Clock::now();
  QTimer::singleShot(0, &app->MainFrame(), [&] { app->OnQuit(); });
  app->Run();
  app.reset();
  std::printf("Quit %s its overview was read ended the program's work in %.1f ms\n", reading ? "while" : "after",
              MsSince(quit));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool answer = argc > 1 && std::strcmp(argv[1], "--answer") == 0;
  if (argc < 2 + answer) {
    std::fprintf(stderr, "usage: bench_view FILE [DOCUMENTS] | bench_view --answer FILE\n");
    return 2;
  }
  QApplication qt(argc, argv);
  if (answer) return Answer(QString::fromLocal8Bit(argv[2]));
  return Drawn(QString::fromLocal8Bit(argv[1]), argc > 2 ? std::stoi(argv[2]) : 5);
}
