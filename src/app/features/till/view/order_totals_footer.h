#pragma once

// The totals at the foot of the order pane: subtotal, the discount when
// there is one, tax, and the total, each with the riyal sign.

#include "core/helpers/money/halalas.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace zarvo {

class SarPrice;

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
    [[nodiscard]] std::vector<Halalas> shownAmounts() const;
    [[nodiscard]] SarPrice* price(Halalas amount, bool emphasised, const QString& prefix);
    Halalas m_subtotal;
    Halalas m_discount;
    Halalas m_tax;
    Halalas m_total;
    QVBoxLayout* m_column = nullptr;
    QStringList m_rows;
    // Per row, in order: its price widget, the amount it shows, its label,
    // prefix and emphasis.
    std::vector<SarPrice*> m_prices;
    std::vector<Halalas> m_shown;
    std::vector<QString> m_labels;
    std::vector<QString> m_prefixes;
    std::vector<bool> m_emphasised;
};

} // namespace zarvo
