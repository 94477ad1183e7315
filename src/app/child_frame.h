#pragma once

#include <memory>

#include <QMdiSubWindow>

#include "app/beatloom_doc.h"

namespace beatloom {

// A document window: an empty client area in the window colour, without a caption. It owns its
// document and goes away with it when closed.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit CChildFrame(std::unique_ptr<CBeatloom2Doc> document);
  ~CChildFrame() override;

  CBeatloom2Doc& Document() { return *document_; }

 private:
  std::unique_ptr<CBeatloom2Doc> document_;
};

}  // namespace beatloom
