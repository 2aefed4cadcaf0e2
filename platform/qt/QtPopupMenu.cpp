// The popup menu of a window, shown at the pointer or where the engine asks.
#include "platform/qt/QtHostClass.h"

#include "platform/qt/QtConvert.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <functional>
#include <vector>

namespace plat {

// Builds a Qt menu from the window's items, blocks until one is picked or the menu is dismissed,
// and runs the chosen handler directly instead of queueing a message.
void QtHost::popupMenu(Window& w, int screenX, int screenY) {
    if (w.menu.onPopup) {
        // Runs before the items are read, so it can still change them; the copy outlives a handler
        // that replaces onPopup.
        const std::function<void()> onPopup = w.menu.onPopup;
        onPopup();
    }
    QWidget* parent = widgetOf(w.id());
    QMenu menu(parent);
    std::vector<QAction*> actions;
    for (const MenuItem& item : w.menu.items) {
        QAction* a = menu.addAction(toQt(item.caption));
        a->setEnabled(item.enabled);
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        actions.push_back(a);
    }
    QPoint at = QCursor::pos();
    // For other windows screenX and screenY are ignored and the menu opens at the pointer.
    if (game_ && parent == game_) {
        int dx = 0, dy = 0;
        clientOffset(dx, dy);
        at = game_->mapToGlobal(game_->widgetOf(QPoint(screenX - dx, screenY - dy)));
    }
    show(true);
    QAction* chosen = menu.exec(at);
    pointerUnknown();
    if (!chosen) return;
    // Actions match items by position; the second bound covers a list that shrank while the menu
    // was open.
    for (size_t i = 0; i < actions.size() && i < w.menu.items.size(); ++i) {
        if (actions[i] != chosen) continue;
        const std::function<void()> onClick = w.menu.items[i].onClick;
        if (onClick) onClick();
        return;
    }
}

}  // namespace plat
