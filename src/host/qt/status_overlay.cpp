#include "host/qt/status_overlay.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>

namespace beatloom {

StatusOverlay::StatusOverlay(QWidget* covered) : QWidget(covered) {
  setObjectName(QStringLiteral("statusOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  setGeometry(covered->rect());
  covered->installEventFilter(this);
  raise();
  show();
}

void StatusOverlay::Draw(QPoint screen, const QString& text) {
  texts_.push_back({screen, text});
  raise();
  // Commands compute without returning to the event loop: show the text now.
  repaint();
}

bool StatusOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent()) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Widgets added to the frame later (its central area, its menu bar) stay below the texts.
    if (event->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(watched, event);
}

void StatusOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  painter.setPen(Qt::black);
  for (const auto& [screen, text] : texts_) {
    const QPoint topLeft = mapFromGlobal(screen);
    painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), text);
  }
}

}  // namespace beatloom
