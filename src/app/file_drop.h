#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QWidget;

namespace beatloom {

// Files dropped onto a window: each local file dropped is handed to `open`, in the order
// dropped, once the drop has been accepted and returned. Anything else is refused while it is
// dragged. Owned by the window it serves.
class FileDrop : public QObject {
 public:
  FileDrop(QWidget& window, std::function<void(const QString& path)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> open_;
};

}  // namespace beatloom
