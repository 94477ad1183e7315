#include <QApplication>

#include "app/beatloom_app.h"
#include "app/command_line.h"
#include "audio/signal_cleanup.h"
#include "host/qt/qt_host.h"
#include "host/qt/status_overlay.h"

namespace {

std::unique_ptr<beatloom::Host> MakeWindowHost(QWidget& frame, beatloom::StatusOverlay& surface) {
  return std::make_unique<beatloom::QtHost>(&frame, surface);
}

}  // namespace

int main(int argc, char** argv) {
  const beatloom::StartRequest start = beatloom::ReadCommandLine(beatloom::ProcessArguments(argc, argv));
  if (start.exitStatus) return *start.exitStatus;
  beatloom::HandleFileSignals();
  QApplication application(argc, argv);
  beatloom::CBeatloomApp app(MakeWindowHost);
  return app.Main(start.files);
}
