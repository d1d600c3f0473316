#pragma once
// Files dragged from a file manager onto the window: taken as files, not as "file://" text.

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace zindral {

// The local files a drag carries, in its order; empty when it carries anything else (a remote
// URL among them, or text alone), which the areas then handle as they always do.
QStringList DroppedFiles(const QMimeData* data);

// Takes drops of local files on the widgets it watches and hands the files on.
class TFileDrop : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(const QStringList& files)>;
  explicit TFileDrop(QObject* parent) : QObject(parent) {}

  // Drops on target (a widget, or a text area's viewport) go to handler; target is made to
  // accept drops.
  void Watch(QWidget& target, Handler handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QPair<QObject*, Handler>> handlers_;
};

}  // namespace zindral
