#pragma once

// The Qt tests run inside one QApplication made by their own main (qt_main.cpp), and act inside
// a modal window's loop through WhenModal.

#include <functional>
#include <memory>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace beatloom::test {

// Runs `act` on the next modal window that opens (a form, a message box, a file dialog) from
// inside that window's own loop. If none opens within a few seconds the test fails and the
// window that is open, if any, is closed so that nothing hangs.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QWidget* before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* now = QApplication::activeModalWidget();
    if (now && now != before && now->isVisible()) {
      timer->stop();
      timer->deleteLater();
      // Let the window finish opening (a file dialog sets itself up from posted events).
      QCoreApplication::processEvents();
      act(now);
    } else if (++*ticks > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window opened";
      if (now) now->close();
    }
  });
  timer->start(10);
}

// The path of a file in the build folder, beside the test program.
inline QString BuildPath(const QString& name) { return QCoreApplication::applicationDirPath() + "/" + name; }

}  // namespace beatloom::test
