#pragma once

#include "core/helpers/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class SyncRemoteDataSource;

// Customer search on the back-end while the cashier types; every hit is
// kept in the local table so the customer can be chosen again offline.
class CustomerRepository {
public:
    CustomerRepository(AppDatabase& database, SyncRemoteDataSource& remote) : m_database(database), m_remote(remote) {}

    // The back-end's list as it came; the elements that decode are stored
    // (one transaction), the others skipped. A stored customer keeps its
    // uuid when the answer carries none.
    QCoro::Task<Json> searchCustomersRemote(QString search);

private:
    AppDatabase& m_database;
    SyncRemoteDataSource& m_remote;
};

} // namespace zarvo
