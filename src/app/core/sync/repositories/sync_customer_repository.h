#pragma once

#include "core/sync/domain/customer_repository.h"

namespace zarvo {

class AppDatabase;
class SyncRemoteDataSource;

// Customer search on the back-end while the cashier types; every hit is
// kept in the local table so the customer can be chosen again offline.
class SyncCustomerRepository final : public CustomerRepository {
public:
    SyncCustomerRepository(AppDatabase& database, SyncRemoteDataSource& remote) : m_database(database), m_remote(remote)
    {
    }

    // The back-end's records as they came; those that decode are stored
    // (one transaction), the others skipped. A stored customer keeps its
    // uuid when the answer carries none.
    QCoro::Task<std::vector<Json>> searchCustomersRemote(QString query) override;

private:
    AppDatabase& m_database;
    SyncRemoteDataSource& m_remote;
};

} // namespace zarvo
