#pragma once

// The Qt tests run inside one QApplication made by their own main (qt_main.cpp), and act inside
// a modal window's loop through WhenModal.

#include <functional>
#include <map>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace beatloom::test {

// Runs `act` on the next modal window that opens (a form, a message box, a file dialog) from
// inside that window's own loop. If none opens within a few seconds the test fails and the
// window that is open, if any, is closed so that nothing hangs.
inline void WhenModal(std::function<void(QWidget*)> act) {
  // Held weakly: a window closed since may leave its address to the next one.
  QPointer<QWidget> before = QApplication::activeModalWidget();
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

using Answers = std::map<QString, std::function<void(QWidget*)>>;

// Answers each form of a run once, by its template id, as it opens; the dialogs of one run are
// made in the same place, so they are told apart by name. A form left unanswered for a few
// seconds fails the test and is closed so that nothing hangs.
inline void AnswerForms(std::shared_ptr<Answers> answers) {
  auto* timer = new QTimer(qApp);
  auto idle = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    auto answer = modal && modal->isVisible() ? answers->find(modal->objectName()) : answers->end();
    if (answer != answers->end()) {
      auto act = answer->second;
      answers->erase(answer);
      *idle = 0;
      QCoreApplication::processEvents();
      act(modal);
    } else if (++*idle > 500) {
      ADD_FAILURE() << "no answer for " << (modal ? modal->objectName().toStdString() : "an open form");
      if (modal) modal->close();
    }
    if (answers->empty() || *idle > 500) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// The widget the window host made for control `id` of a form's dialog.
template <typename T>
T* Control(QWidget* dialog, int id) {
  auto* widget = dialog->findChild<T*>(QStringLiteral("control%1").arg(id));
  EXPECT_NE(widget, nullptr) << "control " << id;
  return widget;
}

// Replaces the text of an edit control by typing, as a user would.
inline void TypeInto(QWidget* dialog, int edit, const QString& text) {
  auto* line = Control<QLineEdit>(dialog, edit);
  line->selectAll();
  QTest::keyClicks(line, text);
}

// The path of a file in the build folder, beside the test program.
inline QString BuildPath(const QString& name) { return QCoreApplication::applicationDirPath() + "/" + name; }

}  // namespace beatloom::test
