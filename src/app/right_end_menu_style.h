#pragma once

#include <QProxyStyle>

namespace beatloom {

// The application's style for a menu bar whose entries after its separator sit at its right end,
// and whose selected entry is drawn highlighted also while no popup is open (after Alt, along the
// arrows), where the style itself highlights only the entry whose popup is open. Owned by the bar
// it styles.
class RightEndMenuStyle : public QProxyStyle {
 public:
  explicit RightEndMenuStyle(QObject* bar);

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

}  // namespace beatloom
