#include "app/right_end_menu_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace beatloom {

// A new style is created because a proxy style takes ownership of its base, and the application's
// own must stay the application's.
RightEndMenuStyle::RightEndMenuStyle(QObject* bar) : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
  setParent(bar);
}

int RightEndMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returned) const {
  if (hint == SH_DrawMenuBarSeparator) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returned);
}

void RightEndMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuBarItem && item && (item->state & State_Selected) && (item->state & State_Enabled)) {
    QStyleOptionMenuItem selected(*item);
    selected.state |= State_Sunken;
    QProxyStyle::drawControl(element, &selected, painter, widget);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace beatloom
