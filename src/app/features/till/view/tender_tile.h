#pragma once

// One tender of the payment pane: its method, its amount, for a card the
// state of its charge, and at its end the action that fits that state (a
// remove button, a spinner, a lock or a warning). A card's status colours
// the row, and so does cash confirmed as received; a selected row's border
// is the primary colour whatever the status.

#include "features/till/domain/entities/tender_entity.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitLabel;

class TenderTile : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        QString method;
        // Taken over; the pane passes the amount with the riyal sign.
        QWidget* amountView = nullptr;
        std::function<void()> onRemove{};
        std::function<void()> onTap{};
        bool selected = false;
        TenderStatus status = TenderStatus::idle;
        std::optional<QString> cardScheme{};
        double height = 60;
        bool compact = false;
    };
    explicit TenderTile(Args args, QWidget* parent = nullptr);

    [[nodiscard]] bool isCard() const { return m_args.method == QLatin1String(kCardMethod); }
    // Cash the cashier confirmed as received (a collection cancelled after
    // its cash step): the row says so, in green like an approved card.
    [[nodiscard]] bool isReceivedCash() const { return !isCard() && m_args.status == TenderStatus::approved; }
    // Row fill and border: a card status wins the fill, the selection the border.
    [[nodiscard]] QColor tileColor() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] double borderWidth() const { return m_args.selected ? 1.3 : 0.7; }
    // What stands at the end: "remove", "spinner", "lock" or "warning".
    [[nodiscard]] QString actionKind() const;
    [[nodiscard]] KitTapTarget* removeButton() const { return m_remove; }
    // The status text under or beside the label (empty when none is shown).
    [[nodiscard]] QString statusText() const;

    [[nodiscard]] static QString actionKindFor(const QString& method, TenderStatus status);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildStatusIndicator();
    QWidget* buildCompactStatus();
    QWidget* buildAction();

    Args m_args;
    KitTapTarget* m_remove = nullptr;
    KitLabel* m_status = nullptr;
};

} // namespace zarvo
