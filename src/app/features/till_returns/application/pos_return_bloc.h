#pragma once

#include "core/state/bloc.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till_returns/application/pos_return_event.h"
#include "features/till_returns/application/pos_return_state.h"

#include <memory>

namespace zarvo {

ZARVO_EXTERN_BLOC(PosReturnState, PosReturnEvent);

// One return, from the lookup to the signed credit note: made by the return
// modal each time it opens and closed with it. Searches restart (a newer
// search drops the older one's results and aborts its request); submits and
// reprints are dropped while one of their kind runs. While a submission runs
// the pick, the reason, the refund method, Back and a restart are ignored,
// so the done step shows exactly what was stored.
class PosReturnBloc final : public Bloc<PosReturnState, PosReturnEvent> {
    Q_OBJECT
public:
    PosReturnBloc(std::shared_ptr<FindReturnableSaleUseCase> findSale, std::shared_ptr<ReturnSubmitter> submitter);

private:
    using Emit = Emitter<PosReturnState>;

    HandlerTask onSearched(PosReturnEvents::Searched event, Emit& emit);
    void onQuantityChanged(PosReturnEvents::QuantityChanged event, Emit& emit);
    void onAllToggled(PosReturnEvents::AllToggled event, Emit& emit);
    void onReasonPicked(PosReturnEvents::ReasonPicked event, Emit& emit);
    void onReasonChanged(PosReturnEvents::ReasonChanged event, Emit& emit);
    void onMethodPicked(PosReturnEvents::MethodPicked event, Emit& emit);
    void onOneWayToggled(PosReturnEvents::OneWayToggled event, Emit& emit);
    void onReviewOpened(PosReturnEvents::ReviewOpened event, Emit& emit);
    void onReviewClosed(PosReturnEvents::ReviewClosed event, Emit& emit);
    HandlerTask onCreditNoteReprinted(PosReturnEvents::CreditNoteReprinted event, Emit& emit);
    HandlerTask onSubmitted(PosReturnEvents::Submitted event, Emit& emit);
    HandlerTask onReprinted(PosReturnEvents::Reprinted event, Emit& emit);
    void onRestarted(PosReturnEvents::Restarted event, Emit& emit);

    // Sets the picks and prices them; nothing else changes.
    void priced(Emit& emit, std::map<qint64, qint64> quantities) const;

    std::shared_ptr<FindReturnableSaleUseCase> m_findSale;
    std::shared_ptr<ReturnSubmitter> m_submitter;
    const ReturnComposer m_composer{};
};

} // namespace zarvo
