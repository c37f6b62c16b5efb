#pragma once

// The checkout over the development back-end: the sale fixture's database
// with a sync engine whose push the finished sales wake, and the scanner
// layer's lookup of a scanned code in the local catalogue.

#include "checkout_fixture.h"
#include "online_till.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/sync/engine/sync_engine.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till_catalog/data/catalog_row_mappings.h"

#include <memory>

namespace zarvo::test {

class OnlineCheckoutTest : public CheckoutTest {
protected:
    ~OnlineCheckoutTest() override
    {
        window.reset();
        drainEvents();
        orders.reset();
        card.reset();
        push = &pushWaker;
        finalize.reset();
        zatcaSale.reset();
        references.reset();
        createOrder.reset();
        repository.reset();
        orderRepository.reset();
        engine.reset();
    }
    void startSync()
    {
        engine = std::make_unique<SyncEngine>(db(), db().catalogDao(), db().ordersDao(), db().sessionDao(), db().syncDao(),
                                              online.syncRemote, &online.connectivity, &online.pictures);
        push = engine.get();
        build();
        finalize->setPushWaker(std::shared_ptr<PushWaker>(engine.get(), [](PushWaker*) {}));
        rebuildHolders();
    }
    // The scanner layer's part as the till wires it: a code, looked up in
    // the local catalogue, becomes one more of that item.
    QCoro::Task<void> addScanned(QString code)
    {
        const std::optional<Item> row = co_await db().catalogDao().findItemByBarcode(code, {});
        if (row) {
            orders->add(PosOrdersEvents::AddItem{pos_rows::itemToEntity(*row), 1});
        }
    }

    OnlineTill online;
    std::unique_ptr<devbackend::DevBackend>& backend = online.backend;
    std::unique_ptr<SyncEngine> engine;
};

} // namespace zarvo::test
