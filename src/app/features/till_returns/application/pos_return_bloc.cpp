/*
 * Takes a return from the search for a sale, through quantities, reason and refund method, to the
 * submitted credit note and its reprint. Most handlers change a few fields on a copy of the
 * current state, so what others wrote during a wait is kept. Quantity changes go through priced(),
 * which replaces quantities and totals together. The submitting flag closes most editing handlers
 * while a submit runs, and a recognised search or a restart begins from a fresh state.
 */
#include "features/till_returns/application/pos_return_bloc.h"

#include "core/logging/logger.h"

namespace zarvo {

PosReturnBloc::PosReturnBloc(std::shared_ptr<FindReturnableSaleUseCase> findSale, std::shared_ptr<ReturnSubmitter> submitter)
    : Bloc(PosReturnState{}), m_findSale(std::move(findSale)), m_submitter(std::move(submitter))
{
    constexpr auto perKind = EventTransformer::perKind;
    constexpr auto droppable = EventTransformer::droppable;
    // A newer search supersedes the one still waiting for its sale.
    on(&PosReturnBloc::onSearched, EventTransformer::restartable);
    on(&PosReturnBloc::onQuantityChanged, perKind);
    on(&PosReturnBloc::onAllToggled, perKind);
    on(&PosReturnBloc::onReasonPicked, perKind);
    on(&PosReturnBloc::onReasonChanged, perKind);
    on(&PosReturnBloc::onMethodPicked, perKind);
    on(&PosReturnBloc::onOneWayToggled, perKind);
    on(&PosReturnBloc::onReviewOpened, perKind);
    on(&PosReturnBloc::onReviewClosed, perKind);
    on(&PosReturnBloc::onCreditNoteReprinted, droppable);
    // While one submit runs, further ones are dropped, so a double tap does not send the return
    // twice.
    on(&PosReturnBloc::onSubmitted, droppable);
    on(&PosReturnBloc::onReprinted, droppable);
    on(&PosReturnBloc::onRestarted, perKind);
}

HandlerTask PosReturnBloc::onSearched(PosReturnEvents::Searched event, Emit& emit)
{
    // The fresh state below would wipe the submitting flag, and the outcome would then land on
    // another sale.
    if (emit.state().submitting) {
        co_return;
    }
    const QString text = event.text.trimmed();
    const std::optional<SaleQuery> query = SaleQuery::parse(text);
    // Text that does not parse leaves the present sale and its picks untouched.
    if (!query) {
        co_return;
    }
    PosReturnState fresh;
    fresh.query = text;
    // This kind ends here without a lookup: the state carries just the text and the kind of
    // search.
    if (std::holds_alternative<SaleByOldQr>(query->kind)) {
        fresh.searchedBy = SaleSearchKind::oldQr;
        emit(std::move(fresh));
        co_return;
    }
    fresh.searchedBy = std::holds_alternative<SaleByInvoiceHash>(query->kind) ? SaleSearchKind::qr
                                                                               : SaleSearchKind::orderNumber;
    fresh.lookup = LoadFlow<ReturnableSale>::loading();
    emit(std::move(fresh));

    // The local copy keeps the use case alive across the wait, whatever happens to the member.
    const std::shared_ptr<FindReturnableSaleUseCase> findSale = m_findSale;
    const Result<ReturnableSale> found = co_await (*findSale)(*query, emit.cancelToken());
    if (found.isFailure()) {
        logFailure(found.failure(), QStringLiteral("return lookup"));
        emit.update([&](PosReturnState s) {
            s.lookup = LoadFlow<ReturnableSale>::error(found.failure());
            return s;
        });
        co_return;
    }
    // Refers into `found`, which lives in the coroutine frame, so it stays valid across the waits
    // below.
    const ReturnableSale& sale = found.value();
    // Shown before the notes and the notice are fetched, so picking can begin while those are
    // awaited. The method follows the first payment: with two payments the second has no say, and
    // with none it is the cash drawer.
    emit.update([&](PosReturnState s) {
        s.lookup = LoadFlow<ReturnableSale>::loaded(sale);
        s.method = sale.payments.empty() ? RefundMethod::cashDrawer : RefundMethods::forPayment(sale.payments.front());
        return s;
    });

    // Each step on its own: a receipt that cannot be read, or a check that
    // fails, must not cost the sale its other notes or its notice.
    const std::shared_ptr<ReturnSubmitter> submitter = m_submitter;
    std::map<QString, ReceiptData> stored;
    // Receipts are read one after another. A note without a readable receipt gets no entry, and
    // onCreditNoteReprinted() then ignores requests for it.
    for (const EarlierCreditNote& note : sale.earlierCreditNotes) {
        try {
            if (std::optional<ReceiptData> receipt = co_await submitter->storedReceipt(note.number)) {
                stored.insert_or_assign(note.number, std::move(*receipt));
            }
        } catch (const std::exception&) {
            logger().error(QStringLiteral("The stored credit note ") + note.number + QStringLiteral(" could not be read"),
                           LoggedError::current(), currentStackTrace());
        }
    }
    std::optional<ZatcaRefused> notice;
    try {
        notice = co_await submitter->check();
    } catch (const std::exception&) {
        logger().error(QStringLiteral("The returns check failed"), LoggedError::current(), currentStackTrace());
    }
    emit.update([&](PosReturnState s) {
        s.notice = std::move(notice);
        s.storedNotes = std::move(stored);
        return s;
    });
}

// Swaps in a whole new set of quantities and prices it in the same update, so the totals shown
// belong to the quantities shown. The invoice is not checked for null here: callers must first
// make sure that one is loaded. Picks are gathered in the invoice's line order.
void PosReturnBloc::priced(Emit& emit, std::map<qint64, qint64> quantities) const
{
    const ReturnableInvoice* invoice = emit.state().invoice();
    std::vector<ReturnPick> picks;
    for (const ReturnableLine& line : invoice->lines) {
        const auto it = quantities.find(line.lineNumber);
        if (it != quantities.end()) {
            picks.push_back(ReturnPick{line, it->second});
        }
    }
    std::optional<ReturnTotals> totals;
    // With nothing picked the totals stay empty, which is distinct from totals of zero.
    if (!picks.empty()) {
        totals = m_composer.of(picks);
    }
    emit.update([&](PosReturnState s) {
        s.quantities = std::move(quantities);
        s.totals = std::move(totals);
        return s;
    });
}

void PosReturnBloc::onQuantityChanged(PosReturnEvents::QuantityChanged event, Emit& emit)
{
    const PosReturnState& current = emit.state();
    const ReturnableLine* line = current.lineOf(event.lineNumber);
    if (current.submitting || !line) {
        return;
    }
    // With 3 units left, a request for 5 becomes 3 and one for -1 becomes 0.
    const qint64 units = std::clamp<qint64>(event.quantity, 0, line->unitsLeft());
    std::map<qint64, qint64> quantities = current.quantities;
    // Zero removes the entry instead of storing it, so an empty map means nothing is picked, which
    // is what priced() relies on to leave out the totals.
    if (units == 0) {
        quantities.erase(event.lineNumber);
    } else {
        quantities[event.lineNumber] = units;
    }
    priced(emit, std::move(quantities));
}

void PosReturnBloc::onAllToggled(PosReturnEvents::AllToggled, Emit& emit)
{
    const PosReturnState& current = emit.state();
    const ReturnableInvoice* invoice = current.invoice();
    if (current.submitting || !invoice) {
        return;
    }
    // Starting from an empty map makes the toggle clear everything when all is picked. Otherwise
    // earlier partial picks are replaced by full ones: lines with 2, 0 and 5 units left give 2 and
    // 5, and the middle line gets no entry.
    std::map<qint64, qint64> quantities;
    if (!current.allPicked()) {
        for (const ReturnableLine& line : invoice->lines) {
            if (line.unitsLeft() > 0) {
                quantities[line.lineNumber] = line.unitsLeft();
            }
        }
    }
    priced(emit, std::move(quantities));
}

void PosReturnBloc::onReasonPicked(PosReturnEvents::ReasonPicked event, Emit& emit)
{
    if (emit.state().submitting) {
        return;
    }
    emit.update([&](PosReturnState s) {
        s.reasonKind = event.kind;
        // `other` starts with an empty text that onReasonChanged() fills in; the remaining kinds
        // take their label as the reason.
        s.reason = event.kind == ReturnReason::other ? QString() : event.label;
        return s;
    });
}

void PosReturnBloc::onReasonChanged(PosReturnEvents::ReasonChanged event, Emit& emit)
{
    if (emit.state().submitting) {
        return;
    }
    emit.update([&](PosReturnState s) {
        // Only the text changes; the picked kind stays as it was.
        s.reason = event.reason;
        return s;
    });
}

void PosReturnBloc::onMethodPicked(PosReturnEvents::MethodPicked event, Emit& emit)
{
    if (emit.state().submitting) {
        return;
    }
    emit.update([&](PosReturnState s) {
        s.method = event.method;
        return s;
    });
}

void PosReturnBloc::onOneWayToggled(PosReturnEvents::OneWayToggled, Emit& emit)
{
    if (emit.state().submitting) {
        return;
    }
    emit.update([](PosReturnState s) {
        s.oneWay = !s.oneWay;
        return s;
    });
}

void PosReturnBloc::onReviewOpened(PosReturnEvents::ReviewOpened, Emit& emit)
{
    if (!emit.state().hasLines()) {
        return;
    }
    emit.update([](PosReturnState s) {
        s.reviewing = true;
        return s;
    });
}

void PosReturnBloc::onReviewClosed(PosReturnEvents::ReviewClosed, Emit& emit)
{
    // The review stays open until a running submit has its outcome.
    if (emit.state().submitting) {
        return;
    }
    emit.update([](PosReturnState s) {
        s.reviewing = false;
        return s;
    });
}

HandlerTask PosReturnBloc::onCreditNoteReprinted(PosReturnEvents::CreditNoteReprinted event, Emit& emit)
{
    const auto stored = emit.state().storedNotes.find(event.number);
    if (stored == emit.state().storedNotes.end()) {
        co_return;
    }
    // Copied because the update below replaces the state the iterator points into, and the receipt
    // is needed after that.
    const ReceiptData receipt = stored->second;
    emit.update([&](PosReturnState s) {
        s.notePrinting = event.number;
        // Clears the previous print's result, so it is not taken for this one's while printing.
        s.notePrinted.reset();
        return s;
    });
    const std::shared_ptr<ReturnSubmitter> submitter = m_submitter;
    const bool printed = co_await submitter->reprint(receipt);
    emit.update([&](PosReturnState s) {
        s.notePrinting.reset();
        s.notePrinted = NotePrinted{event.number, printed};
        return s;
    });
}

HandlerTask PosReturnBloc::onSubmitted(PosReturnEvents::Submitted, Emit& emit)
{
    // Must come before the next step, which dereferences request() unchecked: canSubmit() has to
    // imply that a request exists.
    if (!emit.state().canSubmit()) {
        co_return;
    }
    ReturnRequest request = *emit.state().request();
    // Raised before the first wait, so edits, searches and restarts are already refused when the
    // submitter starts. An earlier attempt's outcome goes at the same time.
    emit.update([](PosReturnState s) {
        s.submitting = true;
        s.outcome.reset();
        return s;
    });
    const std::shared_ptr<ReturnSubmitter> submitter = m_submitter;
    ReturnOutcome result = ReturnFailed{};
    try {
        result = co_await submitter->submit(std::move(request));
    } catch (const std::exception&) {
        // The submitter throws only while nothing is stored.
        logger().error(QStringLiteral("return submit failed"), LoggedError::current(), currentStackTrace());
        result = ReturnFailed{};
    }
    // Flag and outcome change in one update, so no state in between shows a finished submit
    // without its result.
    emit.update([&](PosReturnState s) {
        s.submitting = false;
        s.outcome = std::move(result);
        return s;
    });
}

HandlerTask PosReturnBloc::onReprinted(PosReturnEvents::Reprinted, Emit& emit)
{
    const ReturnDone* done = emit.state().done();
    if (!done) {
        co_return;
    }
    // A copy, since `done` points into the state that the next update replaces; its number also
    // identifies the note after the wait.
    const ReturnDone printedNote = *done;
    emit.update([](PosReturnState s) {
        s.reprinting = true;
        return s;
    });
    const std::shared_ptr<ReturnSubmitter> submitter = m_submitter;
    const bool printed = co_await submitter->reprint(printedNote.receipt);
    emit.update([&](PosReturnState s) {
        s.reprinting = false;
        // Only onto the credit note it printed: a restart meanwhile stays.
        if (const ReturnDone* still = s.done(); still && still->creditNoteNumber == printedNote.creditNoteNumber) {
            s.reprinted = true;
            s.outcome = still->withPrinted(printed);
        }
        return s;
    });
}

void PosReturnBloc::onRestarted(PosReturnEvents::Restarted, Emit& emit)
{
    // A blank state would drop the submitting flag, and the running submit would later write its
    // outcome onto an empty return.
    if (emit.state().submitting) {
        return;
    }
    emit(PosReturnState{});
}

ZARVO_BLOC_TEMPLATES(PosReturnState, PosReturnEvent);

} // namespace zarvo
