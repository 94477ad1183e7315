#pragma once

#include <QProxyStyle>

namespace beatloom {

// The application's style, with a frame in the highlight colour round a push button that has the
// keyboard focus, plain enough to see at a glance. One for every form's buttons, kept by the
// application, so that it outlives every button styled with it.
class FocusFrameStyle : public QProxyStyle {
 public:
  static QStyle* Shared();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;

 private:
  FocusFrameStyle();
};

}  // namespace beatloom
