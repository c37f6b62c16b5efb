#pragma once

// The till's sale as the gallery's checkout and till pages build it: a sale
// holder with no database under it, a card holder over a reader that never
// answers (or answers at once as told), and the demo items they sell.

#include "core/payments/card_terminal.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_services.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo::gallery {

// Keeps a sample's holders alive as long as its widget.
class Keeper : public QObject {
public:
    using QObject::QObject;
    std::vector<std::shared_ptr<void>> held;
};

// Lets the queued work of the holders and widgets run.
void settle();

struct Sale {
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<CardPaymentBloc> card;
    CheckoutServices services;
    void send(PosOrdersEvent event) { orders->add(std::move(event)); }
};

// `reader`: a card reader that exists; `answer`: how each charge ends at once
// (none: a charge stays charging); `block`: what the reader reports when it is
// asked to come up (none: it is ready).
Sale sale(bool reader = true, std::optional<CardOutcome> answer = std::nullopt,
          std::optional<TerminalBlock> block = std::nullopt);
PosItemEntity item(qint64 id, const char* en, const char* ar, double price);
// A new tab with two coffees and a box of dates.
void basket(Sale& s);

} // namespace zarvo::gallery
