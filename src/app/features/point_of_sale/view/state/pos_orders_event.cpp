/*
 * Renders the order events as single lines of text in the form PosOrdersEvent.name(field: value,
 * ...). Each toString() turns its members into "name: value" pieces with the small helpers at the
 * top, and one helper wraps them in the event's name and brackets. Absent optionals are written as
 * null, and nested objects are rendered by their own toString(). The methods are const and only
 * read the event. The terminal's raw answer in a tender update is masked.
 */
#include "features/point_of_sale/view/state/pos_orders_event.h"

#include "core/helpers/money/money.h"

#include <QStringList>

namespace zarvo::PosOrdersEvents {

namespace {

// An event without fields still gets its brackets, so createNewOrder comes out as
// "PosOrdersEvent.createNewOrder()".
QString text(const QString& name, const QStringList& fields = {})
{
    return QStringLiteral("PosOrdersEvent.") + name + u'(' + fields.join(QStringLiteral(", ")) + u')';
}
// The name is read as Latin-1, so keep it to plain ASCII. The value is added without quotes or
// escaping: a comma inside a note or search text looks the same as the separator between fields.
QString field(const char* name, const QString& value) { return QString::fromLatin1(name) + QStringLiteral(": ") + value; }
// An absent value prints null while an empty string prints nothing after the colon, so the two can
// be told apart in the output.
QString opt(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
QString opt(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Works for any element type with a const toString(). The order of the vector is kept and an empty
// one gives "[]".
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
QString SelectTab::toString() const { return text(QStringLiteral("selectTab"), {field("index", QString::number(index))}); }
QString ChangeView::toString() const { return text(QStringLiteral("changeView")); }
QString RemoveTab::toString() const
{
    return text(QStringLiteral("removeTab"), {field("tabId", tabId), field("openFresh", flag(openFresh))});
}
QString AddItem::toString() const
{
    return text(QStringLiteral("addItem"), {field("item", item.toString()), field("quantity", QString::number(quantity))});
}
QString RemoveItem::toString() const { return text(QStringLiteral("removeItem"), {field("itemId", QString::number(itemId))}); }
QString UpdateQuantity::toString() const
{
    return text(QStringLiteral("updateQuantity"),
                {field("itemId", QString::number(itemId)), field("qty", QString::number(qty)), field("note", opt(note))});
}
QString UpdateUnitPrice::toString() const
{
    // Money and percentages go through shortestText(). QString::number() keeps six significant
    // digits of a double by default, so 12345.67 would be printed as 12345.7.
    return text(QStringLiteral("updateUnitPrice"), {field("itemId", QString::number(itemId)), field("price", shortestText(price))});
}
QString ApplyLineDiscount::toString() const
{
    return text(QStringLiteral("applyLineDiscount"),
                {field("itemId", QString::number(itemId)), field("percent", shortestText(percent))});
}
QString AddTender::toString() const
{
    return text(QStringLiteral("addTender"), {field("method", method), field("amount", shortestText(amount)), field("id", id)});
}
// The tender is named by its position, not by the id that updateTender prints, so the number makes
// sense only against the tender list as it was when the event was sent.
QString RemoveTender::toString() const { return text(QStringLiteral("removeTender"), {field("index", QString::number(index))}); }
QString UpdateTender::toString() const
{
    return text(QStringLiteral("updateTender"), {field("tenderId", tenderId), field("amount", shortestText(amount))});
}
QString SelectLine::toString() const { return text(QStringLiteral("selectLine"), {field("index", QString::number(index))}); }
QString SelectCustomer::toString() const
{
    return text(QStringLiteral("selectCustomer"), {field("customer", customer.toString())});
}
QString ClearCustomer::toString() const { return text(QStringLiteral("clearCustomer")); }
QString SelectField::toString() const
{
    return text(QStringLiteral("selectField"), {field("field", QStringLiteral("KeypadMode.") + nameOf(this->field))});
}
QString KeyInput::toString() const { return text(QStringLiteral("keyInput"), {field("input", input)}); }
QString UpdateCatalogSelection::toString() const
{
    // Both category ids can be absent and then read null, while the search text is always printed,
    // even when it is empty.
    return text(QStringLiteral("updateCatalogSelection"),
                {field("selectedCategoryId", opt(selectedCategoryId)), field("searchQuery", searchQuery),
                 field("preSearchCategoryId", opt(preSearchCategoryId))});
}
QString SwitchView::toString() const
{
    // The enum's name is literal text in front of nameOf(), so renaming the enum means changing it
    // here as well.
    return text(QStringLiteral("switchView"), {field("mode", QStringLiteral("PosViewMode.") + nameOf(mode))});
}
QString UpdatePaymentInput::toString() const
{
    return text(QStringLiteral("updatePaymentInput"), {field("amountBuffer", amountBuffer),
                                                       field("selectedTenderId", opt(selectedTenderId)),
                                                       field("isPreFilled", flag(isPreFilled))});
}
QString UpdateTenderStatus::toString() const
{
    // The terminal's answer can carry card data: it stays out of the log.
    return text(QStringLiteral("updateTenderStatus"),
                {field("tenderId", tenderId), field("status", QStringLiteral("TenderStatus.") + nameOf(status)),
                 field("transactionUuid", opt(transactionUuid)), field("approvalCode", opt(approvalCode)),
                 field("cardScheme", opt(cardScheme)), field("receiptData", receiptData ? QStringLiteral("***") : QStringLiteral("null")),
                 field("rawPayload", rawPayload ? QStringLiteral("***") : QStringLiteral("null"))});
}
QString BeginCollection::toString() const { return text(QStringLiteral("beginCollection")); }
QString AdvanceCollectionStep::toString() const { return text(QStringLiteral("advanceCollectionStep")); }
// A null error is a valid event too, and prints as "error: null".
QString SetCollectionError::toString() const { return text(QStringLiteral("setCollectionError"), {field("error", opt(error))}); }
QString CollectionComplete::toString() const
{
    // The receipt is optional, so it is tested before its toString() is called; without one the
    // field reads null.
    return text(QStringLiteral("collectionComplete"),
                {field("receiptData", receiptData ? receiptData->toString() : QStringLiteral("null"))});
}
QString CancelCollection::toString() const { return text(QStringLiteral("cancelCollection")); }
QString PauseCollection::toString() const { return text(QStringLiteral("pauseCollection")); }
QString InitCounter::toString() const
{
    return text(QStringLiteral("initCounter"), {field("lastSequence", QString::number(lastSequence))});
}
QString RestoreDraft::toString() const
{
    // Writes out every restored cart line and tender, so the text grows with the size of the
    // draft. A draft with no tenders ends in "tenders: [])".
    return text(QStringLiteral("restoreDraft"), {field("draftOrderId", QString::number(draftOrderId)),
                                                 field("cartLines", list(cartLines)), field("tenders", list(tenders))});
}

} // namespace zarvo::PosOrdersEvents
