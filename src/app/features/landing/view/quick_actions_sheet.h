#pragma once

// The quick actions of the personal home's bottom bar: scan a delivery
// order, add an inventory item, create a ticket, each as the session allows,
// in a bottom sheet ("Quick Actions"). A tap closes the sheet, then runs the
// action over the widget the sheet was opened from.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zarvo {

class AppSessionSnapshot;
class ModalRoute;

struct QuickActions {
    // Each runs over the opener's widget; none: the action does nothing.
    std::function<void(QWidget* context)> scanOrder;
    std::function<void(QWidget* context)> addInventoryItem;
    std::function<void(QWidget* context)> createTicket;
};

// The sheet's list: one tile per action the snapshot allows, or the text
// that nothing needs attention.
class QuickActionsList : public QWidget {
    Q_OBJECT
public:
    QuickActionsList(const AppSessionSnapshot* snapshot, QuickActions actions, QWidget* opener, QWidget* parent = nullptr);

    // The tiles' labels, in order.
    [[nodiscard]] QStringList labels() const { return m_labels; }
    [[nodiscard]] bool showsNothingText() const { return m_labels.isEmpty(); }
    // Taps the tile at `index`: closes the sheet, then runs its action.
    void tap(int index);

private:
    QList<std::function<void(QWidget*)>> m_actions;
    QStringList m_labels;
    QPointer<QWidget> m_opener;
};

struct QuickActionsSheet {
    // Opens the sheet over `context` for the snapshot as it stands.
    static ModalRoute* show(QWidget* context, const AppSessionSnapshot* snapshot, QuickActions actions);
};

} // namespace zarvo
