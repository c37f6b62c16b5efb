/*
 * Words the notices shown when an invoice is refused and builds the card for a refused sale. Title
 * and message are made in both languages, and textIn() picks one by the context widget when the
 * card is created.
 */
#include "features/till/view/refusal_notices.h"

#include "core/helpers/outside_text.h"
#include "features/till/domain/zatca_refusal_message.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

namespace {

// Unicode's left-to-right isolate and its closing mark. Around the invoice number they keep its
// parts in order inside the Arabic sentence.
const QChar kLri(0x2066);
const QChar kPdi(0x2069);

} // namespace

QString zatcaRefusalMessage(const QWidget* context, const ZatcaRefused& refusal, const RenewalView& renewal)
{
    return textIn(context, zatcaRefusalMessage(refusal, renewal, &localizedDeviceDate));
}

BilingualText SyncRefusalNotice::title(const RefusedSignedSale& refusal)
{
    const QString number = kLri + refusal.invoiceNumber + kPdi;
    return {QStringLiteral("Invoice ") + number + QStringLiteral(" was refused by the server"),
            QStringLiteral("رفض الخادم الفاتورة ") + number};
}

BilingualText SyncRefusalNotice::message(const RefusedSignedSale& refusal)
{
    // Falls back to the refusal code when the message is absent or empty, so the reason is not
    // left blank for want of a message.
    const QString reason = isolated(refusal.message && !refusal.message->isEmpty() ? *refusal.message : refusal.code);
    return {QStringLiteral("Reason: ") + reason
                + QStringLiteral("\nThe till keeps retrying on its own, and later sales wait until this invoice is "
                                 "accepted. If this doesn't clear, contact support."),
            QStringLiteral("السبب: ") + reason
                + QStringLiteral("\nتعيد نقطة البيع المحاولة تلقائيًا، وتنتظر المبيعات اللاحقة حتى تُقبل هذه الفاتورة. إذا لم "
                                 "تُحل المشكلة، تواصل مع الدعم.")};
}

namespace {
AppFlashMessage::Args noticeArgs(const RefusedSignedSale& refusal, const QWidget* context)
{
    AppFlashMessage::Args args;
    args.status = AppFlashStatus::error;
    args.title = textIn(context, SyncRefusalNotice::title(refusal));
    args.message = textIn(context, SyncRefusalNotice::message(refusal));
    args.accentStripe = false;
    return args;
}
} // namespace

// The parent also serves as the language context, because the base class needs its finished texts
// before this widget exists.
SyncRefusalNotice::SyncRefusalNotice(RefusedSignedSale refusal, QWidget* parent)
    : AppFlashMessage(noticeArgs(refusal, parent), parent)
{
    setObjectName(QStringLiteral("SyncRefusalNotice"));
}

QWidget* TillRefusedSaleCards::card(const RefusedSignedSale& refused, QWidget* parent) const
{
    // The parent given here owns the card, as usual for Qt widgets.
    return new SyncRefusalNotice(refused, parent);
}

} // namespace zarvo
