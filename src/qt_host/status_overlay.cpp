#include "qt_host/status_overlay.h"

#include <algorithm>
#include <map>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPainter>

namespace beatloom {

namespace {

// The band to assistive technology: a text named "Results" whose description is its lines, told
// each time they change.
class BandAccessible : public QAccessibleWidget {
 public:
  explicit BandAccessible(StatusOverlay* band) : QAccessibleWidget(band, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    const auto* band = static_cast<const StatusOverlay*>(widget());
    if (kind == QAccessible::Name) return QStringLiteral("Results");
    if (kind == QAccessible::Description) return band->Lines().join('\n');
    return QAccessibleWidget::text(kind);
  }
};

// `text` in at most `room` pixels: shortened in the middle with an ellipsis, a file name at its
// end (after the last '/') kept whole where it fits.
QString Shorten(const QFontMetrics& metrics, const QString& text, int room) {
  const qsizetype slash = text.lastIndexOf('/');
  const QString name = slash < 0 ? QString() : text.mid(slash);
  const int nameWidth = metrics.horizontalAdvance(name);
  if (slash < 0 || nameWidth >= room) return metrics.elidedText(text, Qt::ElideMiddle, room);
  return metrics.elidedText(text.left(slash), Qt::ElideMiddle, room - nameWidth) + name;
}

QAccessibleInterface* BandFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("beatloom::StatusOverlay") && object && object->isWidgetType())
    return new BandAccessible(static_cast<StatusOverlay*>(object));
  return nullptr;
}

}  // namespace

StatusOverlay::StatusOverlay(QWidget* frame) : QWidget(frame) {
  static const bool factory = (QAccessible::installFactory(BandFactory), true);
  (void)factory;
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
  std::erase_if(texts_, [](const Text& text) { return !text.listed; });
  listing_ = start == Start::AddsToList;
  belowList_ = 0;
  if (start == Start::Own)
    for (const Text& text : texts_) belowList_ = std::max(belowList_, text.client.y() + QFontMetrics(font()).height());
  FitBand();
  update();
  Told();
}

void StatusOverlay::EndList() {
  std::erase_if(texts_, [](const Text& text) { return text.listed; });
  FitBand();
  update();
  Told();
}

void StatusOverlay::Draw(QPoint client, const QString& text) {
  texts_.push_back({client + QPoint(0, listing_ ? 0 : belowList_), text, listing_});
  FitBand();
  raise();
  // Commands compute without returning to the event loop: show the text now.
  repaint();
  Told();
}

QStringList StatusOverlay::Lines() const {
  std::map<std::pair<int, int>, QString> shown;
  for (const Text& text : texts_) {
    QString line = text.text;
    while (line.endsWith(' ')) line.chop(1);
    shown[{text.client.y(), text.client.x()}] = line;
  }
  QStringList lines;
  for (const auto& [place, line] : shown)
    if (!line.isEmpty()) lines.push_back(line);
  return lines;
}

void StatusOverlay::Told() {
  QAccessibleEvent description(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&description);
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
    // Tooltips that nothing below the band shows come to the frame, which lies under the overlay.
    if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      for (const Shortened& text : shortened_)
        if (text.place.contains(help->pos())) {
          QToolTip::showText(help->globalPos(), text.whole, this, text.place);
          return true;
        }
    }
    // Widgets added to the frame later (its central area, its menu bar) stay below the texts.
    if (event->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(watched, event);
}

void StatusOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = ClientArea();
  painter.setClipRect(client);
  painter.fillRect(QRect(client.topLeft(), QSize(client.width(), band_)), palette().color(QPalette::Window));
  const QFontMetrics metrics(font());
  painter.setPen(Qt::black);
  shortened_.clear();
  for (const auto& [position, text, listed] : texts_) {
    const QPoint topLeft = client.topLeft() + position;
    QString ink = text;
    while (ink.endsWith(' ')) ink.chop(1);
    // The blanks after the ink cover what lies there in the band's own colour.
    painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())),
                     palette().color(QPalette::Window));
    const int room = client.right() - topLeft.x();
    if (metrics.horizontalAdvance(ink) > room) {
      const QString whole = ink;
      ink = Shorten(metrics, ink, room);
      shortened_.push_back({QRect(topLeft, QSize(metrics.horizontalAdvance(ink), metrics.height())), whole});
    }
    painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(ink), metrics.height())), Qt::white);
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), ink);
  }
}

}  // namespace beatloom
