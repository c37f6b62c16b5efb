/*
 * Declares the till's implementation of the order repository contract: writing sales and drafts,
 * searching and creating customers, and watching stored orders. Writes and customer lookups are
 * awaited tasks, while the watch methods hand back shared live feeds directly. The object works
 * through a database reference, three shared collaborators and a clock, each handed in at
 * construction.
 */
#pragma once

#include "core/components/database/tables/pos/order_tenders_table.h"
#include "features/till/domain/pos_order_repository_contract.h"

#include <functional>
#include <memory>

namespace zarvo {

// These types appear below only as references and shared pointers, so the header can do without
// their definitions.
class AppDatabase;
class CustomerRepository;
class PosOrderLocalDataSource;
class PosOrderRepository;

// Turns a sale's lines and tenders into rows, every amount computed as on
// screen, and hands them to the sync side's order repository, which writes
// them with their outbox operation.
class PosOrderRepositoryImpl final : public PosOrderRepositoryContract {
public:
    // `now`: the trusted current time, taken once per write.
    PosOrderRepositoryImpl(AppDatabase& database, std::shared_ptr<PosOrderLocalDataSource> local,
                           std::shared_ptr<PosOrderRepository> orders, std::shared_ptr<CustomerRepository> customers,
                           std::function<QDateTime()> now);

    // The executor is passed by reference and has to stay alive until the task finishes; params is
    // taken by value, so the caller's own copy need not.
    QCoro::Task<qint64> createOrder(SqlExecutor& on, CreateOrderParams params) override;
    QCoro::Task<qint64> createDraft(DraftParams params) override;
    QCoro::Task<void> finalizeDraft(SqlExecutor& on, FinalizeDraftParams params) override;
    QCoro::Task<std::vector<PosCustomerEntity>> searchCustomersRemote(QString query) override;
    QCoro::Task<PosCustomerCreation> createCustomer(std::optional<QString> email, QString firstName, QString lastName,
                                                  QString phoneNumber) override;

    std::shared_ptr<LiveFeed<std::vector<PosCustomerEntity>>> watchCustomers() override;
    std::shared_ptr<LiveFeed<std::vector<PosOrderEntity>>> watchAllOrders() override;
    std::shared_ptr<LiveFeed<std::optional<PosOrderEntity>>> watchOrderById(qint64 id) override;
    std::shared_ptr<LiveFeed<std::vector<PosOrderDetailsEntity>>> watchOrderItems(qint64 orderId) override;
    std::shared_ptr<LiveFeed<std::vector<TenderEntity>>> watchOrderTenders(qint64 orderId) override;

private:
    // Takes the tenders and the time by reference, so the caller must keep both alive until the
    // awaited rows arrive.
    QCoro::Task<std::vector<OrderTendersCompanion>> tenderRowsKeepingStored(SqlExecutor& on, qint64 orderId,
                                                                             const std::vector<TenderEntity>& tenders,
                                                                             const QDateTime& now, bool completed);

    // Not owned: the database must outlive this repository.
    AppDatabase& m_database;
    std::shared_ptr<PosOrderLocalDataSource> m_local;
    std::shared_ptr<PosOrderRepository> m_orders;
    std::shared_ptr<CustomerRepository> m_customers;
    std::function<QDateTime()> m_now;
};

} // namespace zarvo
