#pragma once
// Drives a widget's context menu as a right click would: opens it, reads its entries and picks
// one, from inside the menu's own event loop.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace zindral {

// The menu's entries without their shortcuts, a ticked one as "Name ✓"; the entry called
// choose, if any, is triggered before the menu closes.
inline QStringList UseContextMenu(QWidget& widget, const QString& choose = {}) {
  QStringList entries;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    opened = true;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
      entries << (a->isChecked() ? text + QStringLiteral(" ✓") : text);
      if (text == choose) chosen = a;
    }
    if (chosen != nullptr) chosen->trigger();
    menu->close();
  });
  emit widget.customContextMenuRequested(QPoint(10, 10));
  if (!opened) entries << QStringLiteral("<no menu>");
  return entries;
}

}  // namespace zindral
