#pragma once

// The pieces of the delivery cards that the detail screens reuse as
// widgets: the status chip, the time-left chip, the amount chip, the route
// line, the card header and the created date. The order list paints the same
// pieces itself (orders_list_view.cpp) from the same rules.

#include "features/orders_delivery/view/delivery_rules.h"
#include "ui/widgets/icon_helper.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace zarvo {

class TimerHandle;

namespace delivery {

// A chip with a dot of the status's tone and its label.
[[nodiscard]] QWidget* makeStatusChip(const QWidget* context, const std::optional<QString>& statusEn,
                                      const QString& label, bool dense, bool flexible = false);

// "29:59" on a chip of its urgency, rebuilt each second on the process clock
// while shown.
class DeliveryTimeLeftPill : public QWidget {
    Q_OBJECT
public:
    DeliveryTimeLeftPill(DeliveryPeriodPtr period, bool dense, QWidget* parent = nullptr);
    ~DeliveryTimeLeftPill() override;
    [[nodiscard]] QString text() const;
    [[nodiscard]] std::optional<TimerUrgency> urgency() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DeliveryPeriodPtr m_period;
    bool m_dense;
    std::shared_ptr<TimerHandle> m_tick;
};

// The amount with the riyal sign: "Collect" in the warning tone, "Paid" with
// a check, or the amount alone.
[[nodiscard]] QWidget* makeAmountBadge(const QWidget* context, const QString& amount, AmountBadgeKind kind);

// "From" and "To" rows; no "From" row without a pickup text.
[[nodiscard]] QWidget* makeRouteLine(const QWidget* context, const QString& pickup, const QString& dropoff, int maxLines);

// The kit's detail header with an icon tile, the title, an optional
// one-line subtitle and a trailing element.
[[nodiscard]] QWidget* makeCardHeader(const StrokeIcon& icon, const QString& title, const std::optional<QString>& subtitle,
                                      QWidget* trailing);

[[nodiscard]] QWidget* makeCardDate(const QString& text);

} // namespace delivery
} // namespace zarvo
