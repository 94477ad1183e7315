/*
 * Draws controls through an instance of the application's style made by name, so that the
 * application keeps its own, then paints the focus frame over the finished button.
 */
#include "host/qt/focus_frame_style.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOption>

namespace beatloom {

FocusFrameStyle::FocusFrameStyle(QObject* dialog) : QProxyStyle(QApplication::style()->name()) { setParent(dialog); }

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
  painter->save();
  painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
  painter->setBrush(Qt::NoBrush);
  // A pen 2 wide covers 1 on each side of its line, so with this inset the frame stays inside the
  // button's rect.
  painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

}  // namespace beatloom
