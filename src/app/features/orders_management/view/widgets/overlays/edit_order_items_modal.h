#pragma once

// Editing an order's lines: new quantities of saved lines, lines added from
// the catalogue, the estimate worked out in halalas by the draft, and one
// UpdateOrderItems for all of it. The flow follows only its own edit (the
// "edit_items" answer for its order): another order's or another operation's
// outcome changes nothing, and nothing is sent while its answer is awaited.
// An edit that would remove every line is never sent: it turns into the
// cancel-order modal.

#include "features/orders_management/application/order_items_draft.h"
#include "features/orders_management/domain/orders_use_cases.h"
#include "features/orders_management/view/widgets/overlays/order_change_right.h"
#include "ui/layout/app_colors.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace zarvo {

class OrdersBloc;
class KitLabel;
class QuantityStepper;

// The catalogue the picker pages through.
struct OrdersCatalog {
    std::shared_ptr<FetchCatalogUseCase> page;
    std::shared_ptr<FetchCatalogCategoriesUseCase> categories;
};

// "1 changed · 2 added"; none when nothing changed.
[[nodiscard]] std::optional<QString> editCountsSummary(const QWidget* context, const OrderItemsDraft& draft);
// A small toned tag.
[[nodiscard]] QWidget* editItemTag(const QWidget* context, const QString& label, const ToneColors& tone,
                                   bool flexible = false);
// The option names of a line as coloured runs: "Without x", "+ y", "z".
[[nodiscard]] QWidget* optionSpans(const QWidget* context, const std::vector<OptionPart>& parts);

// One editable line: a saved line of the order, or a line added in this edit.
class EditItemRow : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        BilingualText name;
        qint64 itemId = 0;
        std::optional<QString> image;
        std::optional<QString> unitPrice;
        qint64 quantity = 0;
        std::optional<Halalas> lineTotal;
        std::optional<qint64> savedQuantity;
        qint64 maxQuantity = 0;
        bool enabled = true;
        std::function<void(qint64)> onChanged;
        std::vector<OptionPart> optionParts;
        std::optional<QString> note;
        // The kitchen card's narrow form: thumbnail, name, options by kind,
        // note and change over a small stepper whose minus key deletes at 1;
        // a removed line shows Undo in its place (no stepper).
        bool compact = false;
    };
    [[nodiscard]] const Fields& fields() const { return m_fields; }
    [[nodiscard]] bool isNew() const { return !m_fields.savedQuantity; }
    [[nodiscard]] bool isRemoved() const { return m_fields.quantity == 0; }
    [[nodiscard]] bool isChanged() const
    {
        return m_fields.savedQuantity && *m_fields.savedQuantity != m_fields.quantity && !isRemoved();
    }

    // None while the line is removed (it shows Undo).
    [[nodiscard]] QuantityStepper* stepper() const { return m_stepper; }

    EditItemRow(Fields fields, const QWidget* context);
    // The row shows new data in place: only what it shows differently is
    // built again (the text beside a stepper that keeps its focus, or the
    // whole row when its controls change). False when nothing changed.
    bool setFields(Fields fields, const QWidget* context);

private:
    void build(const QWidget* context);
    void buildTrailing(QHBoxLayout* row, const QWidget* context);
    void buildCompactTrailing(QHBoxLayout* row, const QWidget* context);
    // "was 2 → 3" for a changed line; none otherwise.
    [[nodiscard]] QWidget* changeLine(const QWidget* context) const;
    // Undo of a removed line: back to its saved quantity (1 for a new one).
    [[nodiscard]] QWidget* undoButton(const QWidget* context);
    [[nodiscard]] QWidget* body(const QWidget* context) const;
    [[nodiscard]] QWidget* compactBody(const QWidget* context) const;
    Fields m_fields;
    QWidget* m_body = nullptr;
    QuantityStepper* m_stepper = nullptr;
};

// One row of the draft: the key it keeps its widget by ("line:<id>" for a
// saved line, "item:..." for a line added in this edit) and what it shows.
struct EditItemRowData {
    QString key;
    EditItemRow::Fields fields;
};

// The draft's rows, bound to it: one per saved line, then one per added line.
// A saved line without its id cannot change; nothing changes while saving.
[[nodiscard]] std::vector<EditItemRowData> editItemRowData(const QPointer<OrderItemsDraft>& draft, bool compact);
[[nodiscard]] QList<EditItemRow*> editItemRows(const QPointer<OrderItemsDraft>& draft, bool compact,
                                               const QWidget* context);

// The current total and, where the device can work it out, the total after saving.
class EditTotalSummary : public QWidget {
    Q_OBJECT
public:
    EditTotalSummary(const OrderEntity& order, const OrderItemsDraft& draft, bool compact, const QWidget* context);
    [[nodiscard]] std::optional<Halalas> estimate() const { return m_estimate; }

private:
    std::optional<Halalas> m_estimate;
};

struct EditOrderItemsOptions {
    // A draft held by the caller (the kitchen card editor): retained
    // while the flow is open, restored when it is left without Done.
    QPointer<OrderItemsDraft> draft;
    bool fromCard = false;
    QString initialTab = QStringLiteral("order");
    // After the modal closed: true when the edit was saved.
    std::function<void(bool saved)> onClosed;
    OrderChangeRight right;
};

class EditOrderItemsModal {
public:
    enum class Outcome { saved, done, cancel };
    using Options = EditOrderItemsOptions;
    static constexpr double kOrderTabWidth = 840;
    static constexpr double kMaxAddTabWidth = 1100;
    // The dialog widens for the catalogue only from this width of the add tab.
    static constexpr double kWideAddTab = 1000;

    // Opens the flow on the context's window; returns its content at once.
    static QWidget* show(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order, OrdersCatalog catalog,
                         Options options = {});
    // The content alone (the gallery shows it without the modal).
    [[nodiscard]] static QWidget* content(std::shared_ptr<OrdersBloc> bloc, OrderRef order, OrdersCatalog catalog,
                                          Options options, const QWidget* context);
    // The add tab's width for a window, and whether the dialog animates to it.
    [[nodiscard]] static double addTabWidth(double windowWidth);
    [[nodiscard]] static bool widensForCatalogue(double windowWidth);
};

} // namespace zarvo
