/*
 * Shows a receipt on screen by keeping a ReceiptLayout measured for this widget and fixing the
 * widget's size to it. A change reported by the watched scopes rebuilds the layout, so language
 * and size follow the surroundings.
 */
#include "features/till/view/receipt_print_widget.h"

#include "features/till/view/receipt_layout.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"

#include <QPainter>

namespace zarvo {

ReceiptPrintWidget::ReceiptPrintWidget(ReceiptData receipt, QWidget* parent) : QWidget(parent), m_receipt(std::move(receipt))
{
    setObjectName(QStringLiteral("ReceiptPrintWidget"));
    // The paper reads left to right around its own right-to-left lines.
    setLayoutDirection(Qt::LeftToRight);
    relayout();
    watchScopes(this, [this](int) { relayout(); });
}

// Defined here because the header only declares ReceiptLayout, and unique_ptr needs the full type
// to delete it.
ReceiptPrintWidget::~ReceiptPrintWidget() = default;

void ReceiptPrintWidget::relayout()
{
    m_layout = std::make_unique<ReceiptLayout>(m_receipt, isAr(this), this);
    // Must follow the new layout, whose height sizeHint() reads.
    setFixedSize(sizeHint());
    update();
}

QSize ReceiptPrintWidget::sizeHint() const
{
    // Rounded up so a fractional height does not cut off the last pixel row.
    return QSize(int(ReceiptLayout::kWidth), int(std::ceil(m_layout ? m_layout->height() : 0)));
}

QStringList ReceiptPrintWidget::texts() const { return m_layout ? m_layout->texts() : QStringList(); }

void ReceiptPrintWidget::paintEvent(QPaintEvent*)
{
    // ┌ 384 ─────────────────────────┐
    // │ 14 top                        │
    // │ 10 | receipt column | 10      │  (see ReceiptLayout)
    // │ 14 bottom                     │
    // └───────────────────────────────┘
    QPainter painter(this);
    m_layout->paint(painter);
}

} // namespace zarvo
