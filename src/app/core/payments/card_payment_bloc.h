#pragma once

#include "core/payments/card_terminal.h"
#include "core/state/bloc.h"

#include <memory>

namespace zarvo {

ZARVO_EXTERN_BLOC(CardPaymentState, CardPaymentEvent);

// The one state holder through which checkout charges a card tender and,
// after an interruption, finds out what happened to an earlier charge. A
// charge or re-check holds the holder busy; a charge, re-check or permission
// request that arrives meanwhile is dropped, never queued, so a second charge
// cannot follow a first one unnoticed. `reconnect` and `cancelReader` are
// never held back.
//
// Make it with makeHolder<CardPaymentBloc>(journal, terminal).
class CardPaymentBloc final : public Bloc<CardPaymentState, CardPaymentEvent> {
    Q_OBJECT
public:
    CardPaymentBloc(std::shared_ptr<PaymentJournal> journal, std::shared_ptr<CardTerminal> terminal);

    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    using Emit = Emitter<CardPaymentState>;

    HandlerTask onCharge(CardPaymentEvents::Charge event, Emit& emit);
    HandlerTask onRecheck(CardPaymentEvents::Recheck event, Emit& emit);
    HandlerTask onReconnect(CardPaymentEvents::Reconnect event, Emit& emit);
    HandlerTask onConnect(CardPaymentEvents::Connect event, Emit& emit);
    HandlerTask onGrantPermissions(CardPaymentEvents::GrantPermissions event, Emit& emit);
    HandlerTask onCancelReader(CardPaymentEvents::CancelReader event, Emit& emit);
    HandlerTask bringUp(Emit& emit);

    std::shared_ptr<PaymentJournal> m_journal;
    std::shared_ptr<CardTerminal> m_terminal;
    bool m_busy = false;
    bool m_connecting = false;
};

} // namespace zarvo
