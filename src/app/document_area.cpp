/*
 * Shows scroll bars when they are needed and keeps the band free by reserving the viewport's top
 * margin.
 */
#include "app/document_area.h"

namespace beatloom {

DocumentArea::DocumentArea(QWidget* frame) : QMdiArea(frame) {
  setObjectName(QStringLiteral("documentArea"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DocumentArea::SetBand(int height) { setViewportMargins(0, height, 0, 0); }

}  // namespace beatloom
