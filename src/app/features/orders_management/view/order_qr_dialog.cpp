/*
 * Turns an order's QR data into a drawn code and shows it in two places, a modal dialog and a card
 * of the order's detail. orderQrOf extracts the text and the document link, and OrderQrCode
 * encodes that text again on each paint instead of keeping a picture. Whether a link is present
 * decides if a button to the document is added under or beside the code. The tap handlers carry
 * copies of the view, the order and the link, and watch the widget they open over through a
 * QPointer, because it may be destroyed before the tap comes.
 */
#include "features/orders_management/view/order_qr_dialog.h"

#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>

namespace zarvo {

std::optional<OrderQrPair> orderQrOf(const OrderEntity& order)
{
    // Missing and empty QR data count the same, so whoever receives a pair can rely on its text
    // not being empty.
    if (!order.qrData || order.qrData->isEmpty()) {
        return std::nullopt;
    }
    return OrderQrPair{*order.qrData, orderDocumentLink(order)};
}

// m_fits is worked out from m_data, since the data parameter has already been moved from. That
// relies on m_data being declared before m_fits in the class, because members are initialised in
// declaration order.
OrderQrCode::OrderQrCode(QByteArray data, int side, int quietZone, QrCorrection correction, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_side(side), m_quietZone(quietZone), m_correction(correction),
      m_fits(qrModules(m_data, correction).size > 0)
{
    setObjectName(QStringLiteral("orderQrCode"));
    setFixedSize(side, side);
    setLayoutDirection(Qt::LeftToRight);
    setAccessibleName(bilingualText(this, "QR code", "رمز QR"));
}

void OrderQrCode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF ground(0, 0, m_side, m_side);
    painter.fillRect(ground, Qt::white);
    // Whole-pixel modules read more reliably off a screen than blended edges.
    const QrModules modules = qrModules(m_data, m_correction);
    // Size 0 means the data gave no code at this correction level; the plain white square stays,
    // and fits() tells callers so.
    if (modules.size == 0) {
        return;
    }
    const int inner = m_side - 2 * m_quietZone;
    // Division rounds down to whole pixels. With side 240 and quiet zone 12, inner is 216; a code
    // of 33 modules gets 6 px each, 198 px drawn, and starts at (240 - 198) / 2 = 21, so the real
    // margin is wider than asked. The lower bound of 1 keeps a very dense code from shrinking to
    // nothing.
    const int unit = std::max(1, inner / modules.size);
    const int drawn = unit * modules.size;
    const int origin = (m_side - drawn) / 2;
    for (int y = 0; y < modules.size; ++y) {
        for (int x = 0; x < modules.size; ++x) {
            if (modules.isDark(x, y)) {
                painter.fillRect(origin + x * unit, origin + y * unit, unit, unit, Qt::black);
            }
        }
    }
}

QWidget* OrderQrDialog::content(QWidget* context, const OrdersViewContext& view, const OrderRef& order,
                                const OrderQrPair& pair)
{
    // Made first because the button's tap handler below captures it to dismiss the dialog.
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("orderQrDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new OrderQrCode(pair.text.toUtf8(), kSide, kQuietZone, QrCorrection::low), 0, Qt::AlignHCenter);
    if (pair.documentLink) {
        const QPointer<QWidget> opener(context);
        const QString link = *pair.documentLink;
        auto* invoice = new AppActionButton(
            {.label = textIn(context, OrdersTexts::viewInvoice()),
             .icon = orderGlyph(QStringLiteral("receipt")),
             .onTap =
                 [root, opener, view, order, link] {
                     // The dialog goes first, so the viewer opens over the page, not over it.
                     AppModal::dismiss(root);
                     // With the opener gone there is nothing to open the document over, so the tap
                     // just closes the dialog.
                     if (opener) {
                         openOrderDocument(opener, view, *order, link);
                     }
                 },
             .primary = false,
             .style = AppButtonStyles::secondaryOf({})});
        invoice->setObjectName(QStringLiteral("orderQrInvoice"));
        column->addWidget(invoice, 0, Qt::AlignHCenter);
    }
    AppModalShellOptions shell;
    shell.frame = ModalFrame::hosted;
    shell.content = body;
    shell.actionsDivider = false;
    shell.fitContent = true;
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppModalShell(std::move(shell), root));
    return root;
}

// The order must not be null here: it is dereferenced for the title. The pickup card, in contrast,
// accepts a null order.
ModalRoute* OrderQrDialog::open(QWidget* context, const OrdersViewContext& view, const OrderRef& order, OrderQrPair pair)
{
    DialogOptions options;
    options.title = orderRef(*order, isAr(context));
    options.maxWidth = kMaxWidth;
    options.heightFraction = 0;
    return AppModal::openDialog(context, content(context, view, order, pair), std::move(options));
}

QWidget* OrderPickupQrSection::create(QWidget* context, const OrdersViewContext& view, const OrderRef& order)
{
    // A null order is treated like one without QR data, so callers must test the result before
    // adding it to a layout.
    const std::optional<OrderQrPair> pair = order ? orderQrOf(*order) : std::nullopt;
    if (!pair) {
        return nullptr;
    }
    const bool ar = isAr(context);
    // The code keeps its place on the left in both languages, as on the
    // printed slips drivers scan; the texts beside it read in the language.
    auto* row = new QWidget;
    row->setLayoutDirection(Qt::LeftToRight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("orderPickupQrBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one box, so the white ground and the rounding do not spread to child
    // widgets.
    box->setStyleSheet(QStringLiteral("#orderPickupQrBox { background: white; border-radius: 12px; }"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    // No quiet zone of its own: the box's 8 px margins supply the white border, which makes the
    // box 104 + 2 × 8 = 120 px wide.
    boxLayout->addWidget(new OrderQrCode(pair->text.toUtf8(), kSide, 0, QrCorrection::low));
    line->addWidget(box, 0, Qt::AlignTop);

    auto* texts = new QWidget;
    // Children inherit the row's fixed left-to-right direction, so the text column has to set the
    // language's direction again.
    texts->setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* reference = new KitLabel(orderRef(*order, ar), TextRole::titleSmall);
    reference->setObjectName(QStringLiteral("orderPickupQrRef"));
    reference->setTextFormat(Qt::PlainText);
    reference->setWeight(600);
    reference->setElided(true);
    column->addWidget(reference);
    auto* hint = new KitLabel(textIn(context, OrdersTexts::scanToConfirmPickup()),
                              TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; });
    hint->setWordWrap(true);
    column->addWidget(hint);
    if (pair->documentLink) {
        const QPointer<QWidget> opener(context);
        const QString link = *pair->documentLink;
        auto* open = new AppTextLink({.label = order->type == OrderType::subOrder
                                                   ? textIn(context, OrdersTexts::viewWaybill())
                                                   : textIn(context, OrdersTexts::viewInvoice()),
                                      .onTap =
                                          [opener, view, order, link] {
                                              if (opener) {
                                                  openOrderDocument(opener, view, *order, link);
                                              }
                                          },
                                      .leadingIcon = orderGlyph(QStringLiteral("receipt")),
                                      .size = AppTextLinkSize::small,
                                      .weight = AppTextLinkWeight::tight});
        open->setObjectName(QStringLiteral("orderPickupQrDocument"));
        column->addWidget(open, 0, Qt::AlignLeading); // mirrored in Arabic by the column's direction
    }
    // Takes up the spare height, so the texts stay level with the top of the code.
    column->addStretch(1);
    line->addWidget(texts, 1);

    AppSectionCard::TitledArgs args;
    args.title = textIn(context, OrdersTexts::pickupQrCode());
    args.body = row;
    args.collapsible = false;
    args.tinted = true;
    QWidget* card = AppSectionCard::titled(args);
    card->setObjectName(QStringLiteral("orderPickupQr"));
    return card;
}

} // namespace zarvo
