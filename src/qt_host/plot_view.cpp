#include "qt_host/plot_view.h"

#include <array>

#include <QPainter>
#include <QPainterPath>

#include "qt_host/qt_text.h"

namespace beatloom {
namespace {

QString Number(double value) { return QString::number(value, 'g', 4); }

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("plot"));
  setAccessibleName(tr("Picture of the choices"));
  setFocusPolicy(Qt::NoFocus);
}

void PlotView::Show(Plot plot) {
  plot_ = std::move(plot);
  setAccessibleDescription(Describe(plot_));
  update();
}

QString PlotView::Describe(const Plot& plot) {
  QStringList parts{ToQString(plot.caption)};
  for (const auto& line : plot.lines) {
    if (line.points.empty()) continue;
    parts << QStringLiteral("%1 from %2 to %3 %4")
                 .arg(ToQString(line.name), Number(line.points.front().y), Number(line.points.back().y),
                      ToQString(plot.unit));
  }
  if (!plot.marks.empty()) {
    QStringList starts;
    for (const double mark : plot.marks) starts << QString::number(mark, 'f', 3);
    parts << QStringLiteral("beats start at %1 s").arg(starts.join(QStringLiteral(", ")));
  }
  return parts.join(QStringLiteral("; "));
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  painter.fillRect(rect(), palette().base());
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));

  // The caption at the foot, the axis labels around the area the lines are drawn in.
  painter.setPen(palette().color(QPalette::Text));
  const QRect captionBox(4, height() - line - 3, width() - 8, line);
  painter.drawText(captionBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, ToQString(plot_.caption));
  if (plot_.lines.empty()) return;
  const QString high = Number(plot_.yHigh);
  const QString low = Number(plot_.yLow);
  const int labels = std::max(metrics.horizontalAdvance(high), metrics.horizontalAdvance(low)) + 8;
  const QRect area(labels, line + 4, width() - labels - 8, height() - 3 * line - 12);
  if (area.width() < 10 || area.height() < 10) return;
  painter.drawText(QRect(0, area.top() - line / 2, labels - 4, line), Qt::AlignRight | Qt::AlignVCenter, high);
  painter.drawText(QRect(0, area.bottom() - line / 2, labels - 4, line), Qt::AlignRight | Qt::AlignVCenter, low);
  painter.drawText(QRect(area.left(), 2, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, ToQString(plot_.unit));
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("0"));
  painter.drawText(QRect(area.left(), area.bottom() + 2, area.width(), line), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("%1 s").arg(Number(plot_.xEnd)));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);

  const double xEnd = plot_.xEnd > 0 ? plot_.xEnd : 1.0;
  const double ySpan = plot_.yHigh - plot_.yLow;
  const auto at = [&](double x, double y) {
    return QPointF(area.left() + x / xEnd * area.width(), area.bottom() - (y - plot_.yLow) / ySpan * area.height());
  };

  // The beats as dashed lines across the area, each with a mark at its top.
  QPen beatPen(palette().color(QPalette::PlaceholderText), 1, Qt::DashLine);
  for (const double mark : plot_.marks) {
    const double x = at(mark, plot_.yLow).x();
    painter.setPen(beatPen);
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    QPainterPath tip;
    tip.moveTo(x - 4, area.top() - 1);
    tip.lineTo(x + 4, area.top() - 1);
    tip.lineTo(x, area.top() + 6);
    tip.closeSubpath();
    painter.fillPath(tip, palette().color(QPalette::Text));
  }

  const std::array<QColor, 2> colours{palette().color(QPalette::Highlight), QColor(200, 60, 40)};
  // More than one line is named in the head row, after the unit, in its colour.
  int legend = area.left() + metrics.horizontalAdvance(ToQString(plot_.unit)) + 16;
  for (std::size_t i = 0; i < plot_.lines.size(); ++i) {
    const auto& points = plot_.lines[i].points;
    if (points.empty()) continue;
    QPainterPath path(at(points.front().x, points.front().y));
    for (const auto& point : points) path.lineTo(at(point.x, point.y));
    painter.setPen(QPen(colours[i % colours.size()], 2));
    painter.drawPath(path);
    if (plot_.lines.size() > 1) {
      const QString name = ToQString(plot_.lines[i].name);
      painter.drawText(QRect(legend, 2, metrics.horizontalAdvance(name) + 4, line), Qt::AlignLeft | Qt::AlignVCenter, name);
      legend += metrics.horizontalAdvance(name) + 12;
    }
  }
}

}  // namespace beatloom
