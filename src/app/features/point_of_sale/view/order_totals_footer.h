#pragma once

// The totals at the foot of the order pane: subtotal, the discount when
// there is one, tax, and the total, each with the riyal sign.

#include "core/helpers/money/halalas.h"

#include <QWidget>

class QVBoxLayout;

namespace zarvo {

class OrderTotalsFooter : public QWidget {
    Q_OBJECT
public:
    OrderTotalsFooter(Halalas subtotal, Halalas discount, Halalas tax, Halalas total, QWidget* parent = nullptr);
    void setAmounts(Halalas subtotal, Halalas discount, Halalas tax, Halalas total);
    // The rows as "label amount" ("% -2.50").
    [[nodiscard]] QStringList rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    Halalas m_subtotal;
    Halalas m_discount;
    Halalas m_tax;
    Halalas m_total;
    QVBoxLayout* m_column = nullptr;
    QStringList m_rows;
};

} // namespace zarvo
