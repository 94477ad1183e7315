#include <QApplication>

#include "app/beatloom_app.h"
#include "audio/signal_cleanup.h"
#include "host/qt/qt_host.h"
#include "host/qt/status_overlay.h"

namespace {

// The window host over the frame, with the status surface covering it.
std::unique_ptr<beatloom::Host> MakeWindowHost(QWidget& frame) {
  auto* overlay = new beatloom::StatusOverlay(&frame);
  return std::make_unique<beatloom::QtHost>(&frame, *overlay);
}

}  // namespace

int main(int argc, char** argv) {
  beatloom::HandleFileSignals();
  QApplication application(argc, argv);
  beatloom::CBeatloomApp app(MakeWindowHost);
  return app.Main(QApplication::arguments().mid(1));
}
