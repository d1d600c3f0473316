/*
 * Filters drag events on watched widgets and accepts those that carry only local files. Watch
 * registers a widget with its handler. eventFilter accepts enter and move events so the drop is
 * allowed, and on the drop calls the handler registered for that widget.
 */
#include "app/filedrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zindral {

QStringList DroppedFiles(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  QStringList files;
  for (const QUrl& url : data->urls()) {
    // One remote URL rejects the whole drag, so a mixed drop is never split.
    if (!url.isLocalFile()) return {};
    files << url.toLocalFile();
  }
  return files;
}

void TFileDrop::Watch(QWidget& target, Handler handler) {
  target.setAcceptDrops(true);
  target.installEventFilter(this);
  handlers_.append({&target, std::move(handler)});
}

bool TFileDrop::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* drag = static_cast<QDropEvent*>(event);
  const QStringList files = DroppedFiles(drag->mimeData());
  // Returning false leaves text drags to the widget's own handling.
  if (files.isEmpty()) return false;
  // Copy, never move: the file stays where it is.
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  if (type != QEvent::Drop) return true;
  for (const auto& [target, handler] : handlers_) {
    // Only the first handler registered for the watched object runs.
    if (target == watched) {
      handler(files);
      break;
    }
  }
  return true;
}

}  // namespace zindral
