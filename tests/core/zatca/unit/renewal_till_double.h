#pragma once

#include "core/zatca/renewal/renewal_engine.h"

namespace zarvo::test {

// The till as the renewal engine sees it, set by the test (the database
// implementation waits for the till's data-access objects).
class RenewalTillDouble final : public RenewalTill {
public:
    QCoro::Task<bool> sessionOpen() override { co_return open; }
    QCoro::Task<bool> cashierAtPos() override { co_return cashier; }
    QCoro::Task<qint64> unsentSignedSales(QString) override { co_return unsent; }
    QCoro::Task<qint64> heldSales() override { co_return held; }

    bool open = false;
    bool cashier = false;
    qint64 unsent = 0;
    qint64 held = 0;
};

} // namespace zarvo::test
