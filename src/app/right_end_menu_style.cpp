/*
 * Wraps a style of the same kind as the application's and changes a single hint, the one that lets
 * a menu bar honour its separator.
 */
#include "app/right_end_menu_style.h"

#include <QApplication>
#include <QStyleFactory>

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

}  // namespace beatloom
