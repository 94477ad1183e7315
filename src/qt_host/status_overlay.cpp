/*
 * Keeps a list of positioned texts and paints them over the frame, under a band that grows and
 * shrinks with them. BeginCommand and EndList remove texts by their listed mark, Draw adds one
 * with the mark of the current command, and each of them refits the band before painting. An event
 * filter on the frame keeps the overlay at the frame's size and on top.
 */
#include "qt_host/status_overlay.h"

#include <algorithm>

#include <QEvent>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPainter>

namespace beatloom {

StatusOverlay::StatusOverlay(QWidget* frame) : QWidget(frame) {
  setObjectName(QStringLiteral("statusOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  setGeometry(frame->rect());
  frame->installEventFilter(this);
  raise();
  show();
}

void StatusOverlay::BeginCommand(Start start) {
  // Only unlisted texts go, whatever the start kind; listed ones wait for EndList even when this
  // command adds nothing to them.
  std::erase_if(texts_, [](const Text& text) { return !text.listed; });
  listing_ = start == Start::AddsToList;
  FitBand();
  update();
}

void StatusOverlay::EndList() {
  std::erase_if(texts_, [](const Text& text) { return text.listed; });
  FitBand();
  update();
}

void StatusOverlay::Draw(QPoint client, const QString& text) {
  texts_.push_back({client, text, listing_});
  FitBand();
  raise();
  // Commands compute without returning to the event loop: show the text now.
  repaint();
}

QRect StatusOverlay::ClientArea() const {
  const auto* window = qobject_cast<const QMainWindow*>(parentWidget());
  if (!window || !window->centralWidget()) return rect();
  const QWidget* central = window->centralWidget();
  return QRect(central->mapTo(window, QPoint(0, 0)), central->size());
}

// Measured afresh from all texts, so the band shrinks again once a low text is gone. With a line
// height of 16, a text at y 220 needs 220 + 16 + 4 = 240, more than kBand; one at y 100 leaves it
// at 224. The signal goes out only on a real change.
void StatusOverlay::FitBand() {
  const int lineHeight = QFontMetrics(font()).height();
  int band = kBand;
  for (const Text& text : texts_) band = std::max(band, text.client.y() + lineHeight + 4);
  if (band == band_) return;
  band_ = band;
  emit BandChanged(band_);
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
  const QRect client = ClientArea();
  // The overlay spans the whole frame, so the clip keeps long texts off the menu bar and other
  // parts outside the client area.
  painter.setClipRect(client);
  painter.fillRect(QRect(client.topLeft(), QSize(client.width(), band_)), palette().color(QPalette::Window));
  const QFontMetrics metrics(font());
  painter.setPen(Qt::black);
  for (const auto& [position, text, listed] : texts_) {
    const QPoint topLeft = client.topLeft() + position;
    painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())), Qt::white);
    // drawText takes the baseline, not the top: with an ascent of 12, a text placed at y 30 is
    // drawn at 42, inside its white box.
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), text);
  }
}

}  // namespace beatloom
