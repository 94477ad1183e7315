/*
 * Lets the base style draw each control, then paints a frame over a push button that has the
 * focus.
 */
#include "qt_host/focus_frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyleOption>

namespace beatloom {

// Passes the style's name, because QProxyStyle would take ownership of a style object given to it.
FocusFrameStyle::FocusFrameStyle() : QProxyStyle(QApplication::style()->name()) { setParent(qApp); }

QStyle* FocusFrameStyle::Shared() {
  // Becomes null when the application deletes the style, so no dangling pointer is returned.
  static QPointer<FocusFrameStyle> style;
  if (!style) style = new FocusFrameStyle;
  return style;
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
  painter->save();
  painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
  painter->setBrush(Qt::NoBrush);
  // Moved in by half the pen's width, so the whole stroke stays inside the button.
  painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

}  // namespace beatloom
