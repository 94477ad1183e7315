// Opens one sound file in document windows of the window program, one after another, and prints
// for each the seconds from the opening to its whole overview drawn, then the program's peak
// memory: bench_view FILE [DOCUMENTS].

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/beatloom_app.h"
#include "app/child_frame.h"
#include "app/waveform_view.h"
#include "qt_host/qt_host.h"

namespace {

// The peak resident memory of this process in MiB, as the kernel counts it.
double PeakMib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_view FILE [DOCUMENTS]\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  const int documents = argc > 2 ? std::stoi(argv[2]) : 5;
  QApplication qt(argc, argv);
  beatloom::CBeatloomApp app([](QWidget& frame, beatloom::StatusOverlay& surface) -> std::unique_ptr<beatloom::Host> {
    return std::make_unique<beatloom::QtHost>(&frame, surface);
  });
  if (!app.InitInstance({})) return 1;
  QCoreApplication::processEvents();

  for (int document = 1; document <= documents; ++document) {
    const auto start = std::chrono::steady_clock::now();
    if (!app.OpenDocument(file)) return 1;
    auto* window = qobject_cast<beatloom::CChildFrame*>(app.MainFrame().Documents().subWindowList().last());
    beatloom::WaveformView& view = *window->Waveform();
    // The view says so on the tick that draws its last columns.
    QEventLoop drawn;
    QObject::connect(&view, &beatloom::WaveformView::WholeFinished, &drawn, &QEventLoop::quit);
    if (!view.WholeJob().Finished() || !view.Complete()) drawn.exec();
    view.repaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!view.WholeJob().Failure().empty()) {
      std::fprintf(stderr, "%s\n", view.WholeJob().Failure().c_str());
      return 1;
    }
    std::printf("document %d: whole overview drawn %.3f s after it opened\n", document, took.count());
  }
  std::printf("peak memory with %d documents: %.1f MiB\n", documents, PeakMib());
  return 0;
}
