#pragma once

#include <QMdiArea>

namespace beatloom {

// The area of document windows: below the band of the result texts, so that no window comes
// between a text and the eye, with scroll bars where windows reach past its edges.
class DocumentArea : public QMdiArea {
  Q_OBJECT

 public:
  explicit DocumentArea(QWidget* frame);

  // The band's height, from the area's top; the windows live below it.
  void SetBand(int height);
};

}  // namespace beatloom
