#pragma once

#include <QProxyStyle>

namespace beatloom {

// The application's style, with a frame in the highlight colour round a push button that has the
// keyboard focus, plain enough to see at a glance. Owned by the dialog given.
class FocusFrameStyle : public QProxyStyle {
 public:
  explicit FocusFrameStyle(QObject* dialog);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

}  // namespace beatloom
