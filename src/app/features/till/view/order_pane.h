#pragma once

// The till's cart: the active tab's lines, its customer, the keypad that
// edits the chosen line's quantity, unit price or discount, its totals and
// the way on to payment. It keeps no sale data: it draws the sale holder's
// state and sends one event per action. The lines are a model and a view,
// so a change to one line repaints that line only.

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "features/till/view/order_totals_footer.h"
#include "ui/widgets/kit_label.h"
#include "features/till/application/pos_orders_state.h"
#include "features/till/view/checkout_services.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QListView;
class QVBoxLayout;
class QHBoxLayout;

namespace zarvo {


// One shown line.
struct OrderLineRow {
    PosCartLineEntity line;
    QString name; // in the pane's language
    bool selected = false;
    bool locked = false;
    friend bool operator==(const OrderLineRow& a, const OrderLineRow& b)
    {
        return a.line == b.line && a.line.name == b.line.name && a.name == b.name && a.selected == b.selected
               && a.locked == b.locked;
    }
};

class OrderLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    // Replaces the rows, telling the view only what changed: rows edited in
    // place, one row added, removed or moved to the end; anything else resets.
    void setRows(std::vector<OrderLineRow> rows);
    [[nodiscard]] const OrderLineRow& row(int index) const { return m_rows[size_t(index)]; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    // "2 × 15.00 SAR", "2 × 15.00 ر.س": the line's second row as read out,
    // the currency at the reading end of the language's line. Painted, the
    // row is the kit's price led by "2 × ", with the riyal sign as the
    // line's total has it.
    [[nodiscard]] static QString quantityAndPrice(bool arabic, const PosCartLineEntity& line);
    // "2 × ": what leads the unit price.
    [[nodiscard]] static QString quantityLead(const PosCartLineEntity& line);

private:
    std::vector<OrderLineRow> m_rows;
};

// Paints a line: picture, name, discount, quantity × price, note, total and
// the remove mark (none on a locked line).
class OrderLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a row's remove mark is, in the view's coordinates.
    [[nodiscard]] static QRect removeRect(const QRect& rowRect, bool rtl);
};

class OrderPane : public QWidget {
    Q_OBJECT
public:
    OrderPane(OrderPaneServices services, bool inDrawer, QWidget* parent = nullptr);
    ~OrderPane() override;

    [[nodiscard]] OrderLinesModel* linesModel() const { return m_model; }
    [[nodiscard]] QListView* linesView() const { return m_list; }
    [[nodiscard]] AmountKeypad* keypad() const { return m_keypad; }
    [[nodiscard]] AppActionButton* checkoutButton() const { return m_checkout; }
    [[nodiscard]] OrderTotalsFooter* totalsFooter() const { return m_totals; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString customerLabel() const;
    [[nodiscard]] bool showsLockBanner() const;
    // The mode row: its label and the buffer as shown.
    [[nodiscard]] QString modeLabel() const;
    [[nodiscard]] QString bufferText() const;
    [[nodiscard]] bool linesTappable() const { return m_tappable; }

    // Tapping the line at `row` of the list, and its remove mark.
    void tapLine(int row);
    void tapRemove(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRender();
    void render();
    void buildChrome();
    void onKey(const KeypadKey& key);
    [[nodiscard]] QString nameOf(const PosCartLineEntity& line);
    [[nodiscard]] const SectionState* activeTab() const;

    OrderPaneServices m_services;
    bool m_inDrawer;
    bool m_tappable = true;
    bool m_paused = false;
    bool m_renderPending = false;
    QString m_lastFocusKey;
    QHash<QString, QString> m_names; // stored name → shown name, for the pane's language
    QString m_namesLanguage;

    QVBoxLayout* m_root = nullptr;
    QPointer<QWidget> m_header;
    QPointer<KitLabel> m_title;
    QPointer<QHBoxLayout> m_headerRow;
    QPointer<QWidget> m_customer;
    QString m_customerText;
    QPointer<QWidget> m_lockBanner;
    QListView* m_list = nullptr;
    OrderLinesModel* m_model = nullptr;
    QPointer<OrderTotalsFooter> m_totals;
    QPointer<QWidget> m_modeRow;
    QPointer<KitLabel> m_modePill;
    QPointer<KitLabel> m_buffer;
    QPointer<AmountKeypad> m_keypad;
    QPointer<QWidget> m_gate;
    QPointer<AppActionButton> m_checkout;
};

} // namespace zarvo
