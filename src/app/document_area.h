#pragma once

#include <QMdiArea>

class QLabel;

namespace beatloom {

// The area of document windows: below the band of the result texts, so that no window comes
// between a text and the eye, with scroll bars where windows reach past its edges.
class DocumentArea : public QMdiArea {
  Q_OBJECT

 public:
  explicit DocumentArea(QWidget* frame);

  // The band's height, from the area's top; the windows live below it.
  void SetBand(int height);
  // The one line that tells what to do, until a document opens or a command runs; then it is
  // gone for good.
  void DropHint();
  // Null once dropped.
  QLabel* Hint() const { return hint_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceHint();

  QLabel* hint_;
};

}  // namespace beatloom
