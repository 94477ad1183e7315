/*
 * Watches a window's drag and drop events from an event filter, so the window's own class needs no
 * code for them. While a drag is over the window, the filter accepts or refuses it by the same
 * test the drop later uses, whether it holds local files. The paths of a drop are copied and
 * passed to the callback from the event loop.
 */
#include "app/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace beatloom {
namespace {

QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

FileDrop::FileDrop(QWidget& window, std::function<void(const QString&)> open) : QObject(&window), open_(std::move(open)) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // A drag-enter event derives from the drag-move event, so one cast serves both.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (LocalFiles(drag->mimeData()).isEmpty())
        drag->ignore();
      else
        drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList files = LocalFiles(drop->mimeData());
      // A drop without local files goes on to the window's own handling.
      if (files.isEmpty()) return false;
      drop->acceptProposedAction();
      // Opened once the drop has returned, so that a notice does not hold the dragging program.
      QTimer::singleShot(0, this, [this, files] {
        // With this object as the timer's context, nothing is opened if it is destroyed before the
        // timer fires.
        for (const QString& file : files) open_(file);
      });
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace beatloom
