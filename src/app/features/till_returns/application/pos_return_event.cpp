/*
 * Builds the text form of each return event. text() puts an event's name and its joined fields
 * into one line, and named() makes one "field: value" part of it. Values go in as they came,
 * without quotes, so a comma typed in a reason looks like the one between two fields.
 */
#include "features/till_returns/application/pos_return_event.h"

#include <QStringList>

namespace zarvo::PosReturnEvents {

namespace {

// Without fields the join is empty and the brackets stay: "PosReturnEvent.submitted()".
QString text(const char* name, const QStringList& fields = {})
{
    return QStringLiteral("PosReturnEvent.") + QLatin1String(name) + u'(' + fields.join(QStringLiteral(", ")) + u')';
}
QString named(const char* name, const QString& value) { return QString::fromLatin1(name) + QStringLiteral(": ") + value; }

} // namespace

// Searched has a member named text that hides the helper inside this method, so the call names the
// namespace.
QString Searched::toString() const { return PosReturnEvents::text("searched", {named("text", text)}); }
QString QuantityChanged::toString() const
{
    return text("quantityChanged", {named("lineNumber", QString::number(lineNumber)), named("quantity", QString::number(quantity))});
}
QString AllToggled::toString() const { return text("allToggled"); }
QString ReasonPicked::toString() const { return text("reasonPicked", {named("kind", nameOf(kind)), named("label", label)}); }
QString ReasonChanged::toString() const { return text("reasonChanged", {named("reason", reason)}); }
QString MethodPicked::toString() const { return text("methodPicked", {named("method", RefundMethods::nameOf(method))}); }
QString OneWayToggled::toString() const { return text("oneWayToggled"); }
QString ReviewOpened::toString() const { return text("reviewOpened"); }
QString ReviewClosed::toString() const { return text("reviewClosed"); }
QString CreditNoteReprinted::toString() const { return text("creditNoteReprinted", {named("number", number)}); }
QString Submitted::toString() const { return text("submitted"); }
QString Reprinted::toString() const { return text("reprinted"); }
QString Restarted::toString() const { return text("restarted"); }

} // namespace zarvo::PosReturnEvents
