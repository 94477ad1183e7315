#include "app/child_frame.h"

#include <QApplication>

namespace beatloom {

CChildFrame::CChildFrame(std::unique_ptr<CBeatloom2Doc> document) : document_(std::move(document)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setWindowIcon(QApplication::windowIcon());
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Base);
  client->setAutoFillBackground(true);
  setWidget(client);
  resize(600, 400);
}

CChildFrame::~CChildFrame() = default;

}  // namespace beatloom
