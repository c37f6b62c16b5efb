#pragma once

// The kitchen card's in-place item editor: the order's lines with their
// quantities (down to zero, which removes the line), lines added from the
// catalogue, and a footer that saves the change, or, when the change would
// remove every line, goes to cancelling the order instead (nothing is sent).
// The edit lives in the editor's own draft and is dropped with it: Discard,
// or the spotlight closing, leaves the order as it was.

#include "features/orders_management/domain/entities/order_items_edit.h"
#include "features/orders_management/view/order_action_controls.h"
#include "features/orders_management/view/widgets/overlays/order_change_right.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class KitLabel;
class OrderItemsDraft;
class QuantityStepper;

class KitchenCardEditor final : public QWidget {
    Q_OBJECT
public:
    KitchenCardEditor(OrdersViewContext view, OrderRef order, bool locked, std::function<void()> onClose,
                      QWidget* parent = nullptr);
    ~KitchenCardEditor() override;

    // Some order operation runs in the working set.
    void setLocked(bool locked);

    [[nodiscard]] OrderItemsDraft* draft() const { return m_draft; }
    // One per saved line, then one per added line, in order (tests); none
    // for a removed line, which shows Undo in its place.
    [[nodiscard]] QList<QuantityStepper*> steppers() const { return m_steppers; }
    [[nodiscard]] AppActionButton* saveButton() const { return m_save; }
    [[nodiscard]] AppActionButton* discardButton() const { return m_discard; }
    [[nodiscard]] AppActionButton* addItemButton() const { return m_addItem; }
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] bool showsReloadWarning() const { return m_reloadWarning != nullptr; }
    [[nodiscard]] bool submitted() const { return m_submitted; }

private:
    void rebuild();
    void save();
    void addItem();
    void onFlow();
    [[nodiscard]] OrderChangeRight changeRight() const;

    OrdersViewContext m_view;
    OrderRef m_order;
    bool m_locked;
    std::function<void()> m_onClose;
    OrderItemsDraft* m_draft;
    bool m_submitted = false;
    QString m_error;
    OperationFlow m_lastFlow;
    QVBoxLayout* m_column;
    QList<QuantityStepper*> m_steppers;
    AppActionButton* m_save = nullptr;
    AppActionButton* m_discard = nullptr;
    AppActionButton* m_addItem = nullptr;
    KitLabel* m_summary = nullptr;
    QWidget* m_reloadWarning = nullptr;
};

} // namespace zarvo
