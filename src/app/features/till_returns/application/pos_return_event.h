/*
 * Declares the return events as small value types and joins them in the PosReturnEvent variant,
 * the event type PosReturnBloc is built on. A new event needs its struct here, a place in the
 * variant and a toString() in the source file.
 */
#pragma once

#include "features/till/domain/return_request.h"

#include <QString>
#include <variant>

namespace zarvo {

// What the return screens send to PosReturnBloc. Text forms read
// "PosReturnEvent.quantityChanged(lineNumber: 2, quantity: 1)".
namespace PosReturnEvents {

// Gives an event memberwise equality and declares its toString(). It is expanded inside the
// struct, with the struct's own name, and undefined after the last event so that it does not reach
// the files that include this one.
#define ZARVO_RETURN_EVENT(Name)                                                                                       \
    friend bool operator==(const Name&, const Name&) = default;                                                       \
    [[nodiscard]] QString toString() const;

struct Searched {
    QString text;
    ZARVO_RETURN_EVENT(Searched)
};
struct QuantityChanged {
    qint64 lineNumber = 0;
    qint64 quantity = 0;
    ZARVO_RETURN_EVENT(QuantityChanged)
};
struct AllToggled {
    ZARVO_RETURN_EVENT(AllToggled)
};
// The label travels with the kind because the state keeps the reason as words, and a preset's
// words are its label.
struct ReasonPicked {
    ReturnReason kind = ReturnReason::damaged;
    QString label;
    ZARVO_RETURN_EVENT(ReasonPicked)
};
struct ReasonChanged {
    QString reason;
    ZARVO_RETURN_EVENT(ReasonChanged)
};
struct MethodPicked {
    RefundMethod method = RefundMethod::cashDrawer;
    ZARVO_RETURN_EVENT(MethodPicked)
};
struct OneWayToggled {
    ZARVO_RETURN_EVENT(OneWayToggled)
};
struct ReviewOpened {
    ZARVO_RETURN_EVENT(ReviewOpened)
};
struct ReviewClosed {
    ZARVO_RETURN_EVENT(ReviewClosed)
};
struct CreditNoteReprinted {
    QString number;
    ZARVO_RETURN_EVENT(CreditNoteReprinted)
};
struct Submitted {
    ZARVO_RETURN_EVENT(Submitted)
};
struct Reprinted {
    ZARVO_RETURN_EVENT(Reprinted)
};
struct Restarted {
    ZARVO_RETURN_EVENT(Restarted)
};

#undef ZARVO_RETURN_EVENT

} // namespace PosReturnEvents

using PosReturnEvent =
    std::variant<PosReturnEvents::Searched, PosReturnEvents::QuantityChanged, PosReturnEvents::AllToggled,
                 PosReturnEvents::ReasonPicked, PosReturnEvents::ReasonChanged, PosReturnEvents::MethodPicked,
                 PosReturnEvents::OneWayToggled, PosReturnEvents::ReviewOpened, PosReturnEvents::ReviewClosed,
                 PosReturnEvents::CreditNoteReprinted, PosReturnEvents::Submitted, PosReturnEvents::Reprinted,
                 PosReturnEvents::Restarted>;

} // namespace zarvo
