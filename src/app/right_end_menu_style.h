#pragma once

#include <QProxyStyle>

namespace beatloom {

// The application's style for a menu bar whose entries after its separator sit at its right end.
// Owned by the bar it styles.
class RightEndMenuStyle : public QProxyStyle {
 public:
  explicit RightEndMenuStyle(QObject* bar);

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override;
};

}  // namespace beatloom
