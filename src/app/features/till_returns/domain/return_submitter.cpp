/*
 * Renders the outcome of a submission as text, leaving out the receipt.
 */
#include "features/till_returns/domain/return_submitter.h"

namespace zarvo {

QString toString(const ReturnOutcome& outcome)
{
    if (const auto* done = std::get_if<ReturnDone>(&outcome)) {
        return QStringLiteral("ReturnDone(creditNoteNumber: %1, printed: %2)").arg(done->creditNoteNumber, done->printed ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (const auto* refused = std::get_if<ReturnRefused>(&outcome)) {
        return QStringLiteral("ReturnRefused(") + refused->refusal.toString() + u')';
    }
    // Reached by elimination: an alternative added to ReturnOutcome would also print as
    // ReturnFailed until it is tested above.
    return QStringLiteral("ReturnFailed()");
}

} // namespace zarvo
