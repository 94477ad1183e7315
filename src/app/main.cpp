#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QApplication>

#include "app/beatloom_app.h"
#include "app/command_line.h"
#include "io/signal_cleanup.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"

namespace {

std::unique_ptr<beatloom::Host> MakeWindowHost(QWidget& frame, beatloom::StatusOverlay& surface) {
  return std::make_unique<beatloom::QtHost>(&frame, surface);
}

}  // namespace

int main(int argc, char** argv) {
  const beatloom::StartRequest start = beatloom::ReadCommandLine(beatloom::ProcessArguments(argc, argv));
  if (start.exitStatus) return *start.exitStatus;
#ifndef _WIN32
  // Without a display the toolkit would abort with a core dump: one line instead, and status 1.
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  };
  if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM")) {
    std::fputs("beatloom: no display to open a window on (DISPLAY is not set); beatloom-cli runs without one\n",
               stderr);
    return 1;
  }
#endif
  beatloom::HandleFileSignals();
  // The threads that the toolkit and the application start here inherit the cleanup signals
  // blocked, so only this thread takes them: the one that holds them back while it makes a
  // temporary file.
  std::optional<beatloom::SignalsHeld> held;
  held.emplace();
  QApplication application(argc, argv);
  beatloom::CBeatloomApp app(MakeWindowHost);
  held.reset();
  return app.Main(start.files);
}
