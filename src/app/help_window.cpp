#include "app/help_window.h"

#include <algorithm>

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include "qt_host/qt_text.h"
#include "resources/menu.h"

namespace beatloom {

HelpWindow::HelpWindow(QWidget& frame) : QTextBrowser(&frame) {
  setWindowFlags(Qt::Window);
  setWindowTitle(QStringLiteral("Beatloom Help"));
  setOpenExternalLinks(true);
  resize(720, 640);
  for (std::string_view keys : HelpWindowCloseKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(ToQString(keys), QKeySequence::PortableText), this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

// Below the frame's menu bar and a little in from its left edge, and all of it on the screen.
void HelpWindow::PlaceBesideTheMenus() {
  const QWidget* frame = parentWidget();
  const auto* window = qobject_cast<const QMainWindow*>(frame);
  const int below = window && window->menuBar() ? window->menuBar()->height() : 0;
  QRect place(frame->mapToGlobal(QPoint(40, below + 40)), frameGeometry().size());
  if (const QScreen* screen = frame->screen()) {
    const QRect room = screen->availableGeometry();
    place.moveRight(std::min(place.right(), room.right()));
    place.moveBottom(std::min(place.bottom(), room.bottom()));
    place.moveTopLeft(QPoint(std::max(place.left(), room.left()), std::max(place.top(), room.top())));
  }
  move(place.topLeft());
}

void HelpWindow::ShowContents() {
  // Built into the program, so it is always there.
  setSource(QUrl(QStringLiteral("qrc:/beatloom/beatloom.html")));
  if (!isVisible()) PlaceBesideTheMenus();
  show();
  raise();
  activateWindow();
}

}  // namespace beatloom
