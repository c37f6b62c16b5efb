/*
 * Shows a sale's amounts as a column of label and price rows, with a discount row present while
 * the discount is above zero. setAmounts compares the new figures with the stored ones and either
 * swaps the changed price widgets in place or hands over to rebuild, which empties the column and
 * fills it again. Both rely on parallel per-row lists sharing one index, so shownAmounts must give
 * the amounts in the order rebuild adds the rows.
 */
#include "features/till/view/order_totals_footer.h"

#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace zarvo {

OrderTotalsFooter::OrderTotalsFooter(Halalas subtotal, Halalas discount, Halalas tax, Halalas total, QWidget* parent)
    : QWidget(parent), m_subtotal(subtotal), m_discount(discount), m_tax(tax), m_total(total)
{
    setObjectName(QStringLiteral("orderTotals"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 14, 16, 12);
    m_column->setSpacing(4);
    // Labels are stored as translated text, so a new language needs every row rebuilt. The rebuild
    // is queued to keep the rows from being torn down inside the scope callback.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
        }
    });
    rebuild();
}

void OrderTotalsFooter::setAmounts(Halalas subtotal, Halalas discount, Halalas tax, Halalas total)
{
    if (subtotal == m_subtotal && discount == m_discount && tax == m_tax && total == m_total) {
        return;
    }
    // The discount row alone decides the row count: going from 0 to 2.50 turns three rows into
    // four and needs a rebuild, while 2.50 to 3.00 keeps all four and replaces prices only.
    const bool sameRows = (discount > Halalas()) == (m_discount > Halalas());
    m_subtotal = subtotal;
    m_discount = discount;
    m_tax = tax;
    m_total = total;
    if (!sameRows || qsizetype(m_prices.size()) != m_rows.size()) {
        rebuild();
        return;
    }
    // A key on the cart changes amounts, not rows: only the prices are new.
    const std::vector<Halalas> amounts = shownAmounts();
    for (size_t i = 0; i < amounts.size(); ++i) {
        if (m_shown[i] == amounts[i]) {
            continue;
        }
        SarPrice* old = m_prices[i];
        SarPrice* next = price(amounts[i], m_emphasised[i], m_prefixes[i]);
        // The price sits in a row layout nested in the column; replaceWidget searches nested
        // layouts by default. It returns the old layout item, which the caller must delete, and
        // leaves the old widget alive, so that is hidden at once and freed later.
        delete old->parentWidget()->layout()->replaceWidget(old, next);
        old->hide();
        old->deleteLater();
        m_prices[i] = next;
        m_shown[i] = amounts[i];
        m_rows[int(i)] = m_labels[i] + u' ' + m_prefixes[i] + amountText(amounts[i]);
    }
}

// With a subtotal of 100.00, no discount, tax of 15.00 and a total of 115.00 this gives three
// entries, and index 1 is the tax; with a discount, index 1 is the discount and the tax moves to
// 2.
std::vector<Halalas> OrderTotalsFooter::shownAmounts() const
{
    std::vector<Halalas> amounts{m_subtotal};
    if (m_discount > Halalas()) {
        amounts.push_back(m_discount);
    }
    amounts.push_back(m_tax);
    amounts.push_back(m_total);
    return amounts;
}

SarPrice* OrderTotalsFooter::price(Halalas amount, bool emphasised, const QString& prefix)
{
    SarPrice::Args args;
    args.amount = amountText(amount);
    args.prefix = prefix;
    args.style = (emphasised ? textTheme(this).titleMedium() : textTheme(this).bodyMedium()).withWeight(700);
    args.colorOf = [](const QWidget* w) { return colorScheme(w).primary; };
    return new SarPrice(args, this);
}

void OrderTotalsFooter::rebuild()
{
    clearLayout(m_column);
    m_rows.clear();
    m_prices.clear();
    m_shown.clear();
    m_labels.clear();
    m_prefixes.clear();
    m_emphasised.clear();
    // Appends to the column and to all six lists in one go, which keeps index i meaning the same
    // row everywhere.
    const auto addRow = [this](const BilingualText& label, Halalas amount, bool emphasised, const QString& prefix) {
        auto* row = new QHBoxLayout;
        auto* name = new KitLabel(textIn(this, label), emphasised ? TextRole::titleMedium : TextRole::bodyMedium, {}, this);
        name->setWeight(emphasised ? 800 : 600);
        row->addWidget(name);
        row->addStretch(1);
        SarPrice* shown = price(amount, emphasised, prefix);
        row->addWidget(shown);
        m_column->addLayout(row);
        m_rows << textIn(this, label) + u' ' + prefix + amountText(amount);
        m_prices.push_back(shown);
        m_shown.push_back(amount);
        m_labels.push_back(textIn(this, label));
        m_prefixes.push_back(prefix);
        m_emphasised.push_back(emphasised);
    };
    addRow(CheckoutTexts::subtotal(), m_subtotal, false, QString());
    if (m_discount > Halalas()) {
        // The discount is held as a positive amount; the minus sign is only a prefix.
        addRow(CheckoutTexts::percent(), m_discount, false, QStringLiteral("-"));
    }
    addRow(CheckoutTexts::tax(), m_tax, false, QString());
    // The divider is not a row and enters none of the lists, so the total keeps the index right
    // after the tax.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    m_column->addWidget(line);
    addRow(CheckoutTexts::total(), m_total, true, QString());
}

void OrderTotalsFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ColorScheme scheme = colorScheme(this);
    p.fillRect(rect(), scheme.surface);
    // A soft shadow along the top edge lifts the block off the list.
    QLinearGradient shade(0, 0, 0, 8);
    const QColor edge = isDark(this) ? scheme.inverseSurfaceOr() : scheme.primary;
    shade.setColorAt(0, withAlpha(edge, 0.10));
    shade.setColorAt(1, withAlpha(edge, 0));
    p.fillRect(QRect(0, 0, width(), 8), shade);
}

} // namespace zarvo
