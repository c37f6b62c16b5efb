/*
 * Serves the orders screens' printing interface by passing its requests on to the order document
 * functions and the ready-slip switch. The caller's QObject context is narrowed to a widget before
 * a print starts, and the outcome comes back translated into the interface's own enum.
 */
#include "features/printing/view/orders_printing_service.h"

#include "features/printing/domain/ready_slip_print.h"
#include "features/printing/view/order_documents.h"

#include <QPointer>
#include <QWidget>

namespace zarvo {

namespace {

OrdersPrinting::Outcome outcomeOf(PrintOutcome outcome)
{
    // `failed` leaves the switch and shares the return below, so a value outside the listed ones
    // also reads as a failure.
    switch (outcome) {
    case PrintOutcome::printed:
        return OrdersPrinting::Outcome::printed;
    case PrintOutcome::dismissed:
        return OrdersPrinting::Outcome::dismissed;
    case PrintOutcome::failed:
        break;
    }
    return OrdersPrinting::Outcome::failed;
}

} // namespace

QCoro::Task<OrdersPrinting::Outcome> OrderDocumentsPrinting::printOrderDocument(QObject* context, OrderRef order,
                                                                                bool silent, bool unattended)
{
    // Only a screen can show a chooser or a flash: anything else asking has
    // no place for them, so nothing is printed on its behalf.
    const QPointer<QWidget> widget = qobject_cast<QWidget*>(context);
    if (!widget) {
        co_return Outcome::dismissed;
    }
    co_return outcomeOf(co_await zarvo::printOrderDocument(widget.data(), std::move(order),
                                                           {.silent = silent, .unattended = unattended}));
}

QCoro::Task<void> OrderDocumentsPrinting::printReadySlip(QObject* context, OrderRef order)
{
    // A null context, or one that is not a widget, ends the task quietly: no slip, and no outcome
    // to tell the caller.
    if (QWidget* widget = qobject_cast<QWidget*>(context)) {
        co_await zarvo::printReadySlip(widget, std::move(order));
    }
}

bool OrderDocumentsPrinting::readySlipEnabled() const { return ReadySlipPrint::enabled(); }

QCoro::Task<void> OrderDocumentsPrinting::setReadySlipEnabled(bool on) { return ReadySlipPrint::set(on); }

} // namespace zarvo
