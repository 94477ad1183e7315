#include "app/document_area.h"

#include <QLabel>
#include <QMdiSubWindow>

#include "qt_host/qt_text.h"
#include "resources/strings.h"

namespace beatloom {

DocumentArea::DocumentArea(QWidget* frame) : QMdiArea(frame) {
  setObjectName(QStringLiteral("documentArea"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  hint_ = new QLabel(ToQString(kEmptyAreaHint), viewport());
  hint_->setObjectName(QStringLiteral("emptyAreaHint"));
  hint_->setAlignment(Qt::AlignCenter);
  // Light on the area's dark ground, where a grayed text would be hard to read.
  hint_->setForegroundRole(QPalette::BrightText);
  connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (window) DropHint();
  });
  PlaceHint();
}

void DocumentArea::SetBand(int height) {
  setViewportMargins(0, height, 0, 0);
  PlaceHint();
}

void DocumentArea::DropHint() {
  delete hint_;
  hint_ = nullptr;
}

void DocumentArea::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  PlaceHint();
}

// Across the middle of the area, one line high.
void DocumentArea::PlaceHint() {
  if (!hint_) return;
  const int line = hint_->sizeHint().height();
  hint_->setGeometry(0, (viewport()->height() - line) / 2, viewport()->width(), line);
}

}  // namespace beatloom
