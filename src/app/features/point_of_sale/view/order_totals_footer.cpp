/*
 * Shows an order's amounts as a column of label and price rows over a painted background. The
 * constructor and setAmounts() store the four amounts, and rebuild() turns them into fresh row
 * widgets together with a plain-text copy that rows() hands out. A change of language rebuilds the
 * rows too, since their labels are translated when they are made. The background is drawn apart
 * from this, in paintEvent(), with colours read at each paint.
 */
#include "features/point_of_sale/view/order_totals_footer.h"

#include "features/point_of_sale/view/checkout_texts.h"
#include "features/point_of_sale/view/checkout_widgets.h"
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
    // Only a change of language leads to a rebuild here. It is queued, so the row widgets are
    // replaced after the current event has been delivered and not in the middle of it; with the
    // footer as context, the call is dropped if the footer is destroyed first.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
        }
    });
    rebuild();
}

void OrderTotalsFooter::setAmounts(Halalas subtotal, Halalas discount, Halalas tax, Halalas total)
{
    // Equal amounts leave the existing widgets alone, so repeated updates from the order cost no
    // rebuild.
    if (subtotal == m_subtotal && discount == m_discount && tax == m_tax && total == m_total) {
        return;
    }
    m_subtotal = subtotal;
    m_discount = discount;
    m_tax = tax;
    m_total = total;
    rebuild();
}

void OrderTotalsFooter::rebuild()
{
    // The layout and the text copy are emptied together; otherwise rows() would list rows no
    // longer on screen.
    clearLayout(m_column);
    m_rows.clear();
    const auto addRow = [this](const BilingualText& label, Halalas amount, bool emphasised, const QString& prefix) {
        auto* row = new QHBoxLayout;
        auto* name = new KitLabel(textIn(this, label), emphasised ? TextRole::titleMedium : TextRole::bodyMedium, {}, this);
        name->setWeight(emphasised ? 800 : 600);
        row->addWidget(name);
        row->addStretch(1);
        SarPrice::Args price;
        price.amount = amountText(amount);
        price.prefix = prefix;
        price.style = (emphasised ? textTheme(this).titleMedium() : textTheme(this).bodyMedium()).withWeight(700);
        price.colorOf = [](const QWidget* w) { return colorScheme(w).primary; };
        row->addWidget(new SarPrice(price, this));
        m_column->addLayout(row);
        // The text mirrors what is shown: a tax of 1.50 is label, space, "1.50", and a discount
        // has "-" directly before its amount.
        m_rows << textIn(this, label) + u' ' + prefix + price.amount;
    };
    addRow(CheckoutTexts::subtotal(), m_subtotal, false, QString());
    if (m_discount > Halalas()) {
        addRow(CheckoutTexts::percent(), m_discount, false, QStringLiteral("-"));
    }
    addRow(CheckoutTexts::tax(), m_tax, false, QString());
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
