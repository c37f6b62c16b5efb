/*
 * Turns each till event into one line of text of the form PosOrdersEvent.name(field: value, ...).
 * Each toString formats its fields with the small helpers at the top and hands them to text, which
 * adds the prefix, the commas and the brackets. The functions only read their event and share no
 * state, so they can be called in any order. Terminal receipt data and raw payloads are masked,
 * while the other fields are written out.
 */
#include "features/till/application/pos_orders_event.h"

#include "core/helpers/money/money.h"

#include <QStringList>

namespace zarvo::PosOrdersEvents {

namespace {

// An event without fields leaves the list at its default and still gets its brackets, as in
// "PosOrdersEvent.changeView()".
QString text(const QString& name, const QStringList& fields = {})
{
    return QStringLiteral("PosOrdersEvent.") + name + u'(' + fields.join(QStringLiteral(", ")) + u')';
}
// The field name is read as Latin-1, so it must be a plain literal; the value may hold any text
// and is joined on unquoted and unescaped.
QString named(const char* name, const QString& value) { return QString::fromLatin1(name) + QStringLiteral(": ") + value; }
// An absent value reads "null" and an empty string reads as nothing after the colon, so the two
// stay distinct in the text.
QString opt(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
QString opt(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Works for any element type with a const toString. An empty vector gives "[]", and two elements
// give "[a, b]".
template <class T>
QString list(const std::vector<T>& values)
{
    QStringList parts;
    for (const T& value : values) {
        parts.append(value.toString());
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

} // namespace

QString CreateNewOrder::toString() const { return text(QStringLiteral("createNewOrder")); }
QString SelectTab::toString() const { return text(QStringLiteral("selectTab"), {named("index", QString::number(index))}); }
QString ChangeView::toString() const { return text(QStringLiteral("changeView")); }
QString RemoveTab::toString() const
{
    return text(QStringLiteral("removeTab"), {named("tabId", tabId), named("openFresh", flag(openFresh))});
}
QString AddItem::toString() const
{
    return text(QStringLiteral("addItem"), {named("item", item.toString()), named("quantity", QString::number(quantity))});
}
QString RemoveItem::toString() const { return text(QStringLiteral("removeItem"), {named("itemId", QString::number(itemId))}); }
// The note goes through opt, so a quantity change that carries no note shows "note: null".
QString UpdateQuantity::toString() const
{
    return text(QStringLiteral("updateQuantity"),
                {named("itemId", QString::number(itemId)), named("qty", QString::number(qty)), named("note", opt(note))});
}
QString UpdateUnitPrice::toString() const
{
    // The price is a double of the event, not a Halalas amount, so it is formatted by shortestText
    // here, as are the discount percent and the tender amounts below.
    return text(QStringLiteral("updateUnitPrice"), {named("itemId", QString::number(itemId)), named("price", shortestText(price))});
}
QString ApplyLineDiscount::toString() const
{
    return text(QStringLiteral("applyLineDiscount"),
                {named("itemId", QString::number(itemId)), named("percent", shortestText(percent))});
}
QString AddTender::toString() const
{
    return text(QStringLiteral("addTender"), {named("method", method), named("amount", shortestText(amount)), named("id", id)});
}
QString RemoveTender::toString() const { return text(QStringLiteral("removeTender"), {named("index", QString::number(index))}); }
QString UpdateTender::toString() const
{
    return text(QStringLiteral("updateTender"), {named("tenderId", tenderId), named("amount", shortestText(amount))});
}
QString SelectLine::toString() const { return text(QStringLiteral("selectLine"), {named("index", QString::number(index))}); }
QString SelectCustomer::toString() const
{
    return text(QStringLiteral("selectCustomer"), {named("customer", customer.toString())});
}
QString ClearCustomer::toString() const { return text(QStringLiteral("clearCustomer")); }
QString SelectField::toString() const
{
    return text(QStringLiteral("selectField"), {named("field", QStringLiteral("KeypadMode.") + nameOf(this->field))});
}
QString KeyInput::toString() const { return text(QStringLiteral("keyInput"), {named("input", input)}); }
QString UpdateCatalogSelection::toString() const
{
    return text(QStringLiteral("updateCatalogSelection"),
                {named("selectedCategoryId", opt(selectedCategoryId)), named("searchQuery", searchQuery),
                 named("preSearchCategoryId", opt(preSearchCategoryId))});
}
// nameOf gives the bare enumerator, such as "payment", so the type name is put in front here and
// the field reads "mode: PosViewMode.payment".
QString SwitchView::toString() const
{
    return text(QStringLiteral("switchView"), {named("mode", QStringLiteral("PosViewMode.") + nameOf(mode))});
}
// The buffer is text and is written unparsed, so a half-typed "12." shows exactly like that.
QString UpdatePaymentInput::toString() const
{
    return text(QStringLiteral("updatePaymentInput"), {named("amountBuffer", amountBuffer),
                                                       named("selectedTenderId", opt(selectedTenderId)),
                                                       named("isPreFilled", flag(isPreFilled))});
}
// The two masked fields still tell whether they were sent: "***" for a value that is present, even
// an empty one, and "null" for none. A new field that holds part of the terminal's raw answer
// needs the same masking.
QString UpdateTenderStatus::toString() const
{
    // The terminal's answer can carry card data: it stays out of the log.
    return text(QStringLiteral("updateTenderStatus"),
                {named("tenderId", tenderId), named("status", QStringLiteral("TenderStatus.") + nameOf(status)),
                 named("transactionUuid", opt(transactionUuid)), named("approvalCode", opt(approvalCode)),
                 named("cardScheme", opt(cardScheme)), named("receiptData", receiptData ? QStringLiteral("***") : QStringLiteral("null")),
                 named("rawPayload", rawPayload ? QStringLiteral("***") : QStringLiteral("null"))});
}
QString BeginCollection::toString() const { return text(QStringLiteral("beginCollection")); }
QString AdvanceCollectionStep::toString() const { return text(QStringLiteral("advanceCollectionStep")); }
QString SetCollectionError::toString() const { return text(QStringLiteral("setCollectionError"), {named("error", opt(error))}); }
// The receipt is a shared pointer that may be null, so it is tested before its toString is called.
QString CollectionComplete::toString() const
{
    return text(QStringLiteral("collectionComplete"),
                {named("receiptData", receiptData ? receiptData->toString() : QStringLiteral("null"))});
}
QString CancelCollection::toString() const { return text(QStringLiteral("cancelCollection")); }
QString PauseCollection::toString() const { return text(QStringLiteral("pauseCollection")); }
QString InitCounter::toString() const
{
    return text(QStringLiteral("initCounter"), {named("lastSequence", QString::number(lastSequence))});
}
// Both lists are written in full, element by element, so the length of this text grows with the
// cart lines and tenders of the draft.
QString RestoreDraft::toString() const
{
    return text(QStringLiteral("restoreDraft"), {named("draftOrderId", QString::number(draftOrderId)),
                                                 named("cartLines", list(cartLines)), named("tenders", list(tenders))});
}

} // namespace zarvo::PosOrdersEvents
