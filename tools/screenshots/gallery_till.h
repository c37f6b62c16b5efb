#pragma once

// What the till's gallery pages share beyond the demo sale: a sale holder
// that writes nothing (the sample's keeper and settle are the sale's).

#include "features/till/domain/pos_order_repository_contract.h"
#include "gallery_widgets.h"
#include "sale_samples.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zarvo::gallery {

// Writes no draft: the gallery has no database. The draft id is made up.
class NoDatabase final : public PosOrderRepositoryContract {
public:
    QCoro::Task<qint64> createOrder(SqlExecutor&, CreateOrderParams) override { throw std::logic_error("gallery"); }
    QCoro::Task<qint64> createDraft(DraftParams) override { co_return -1; }
    QCoro::Task<void> finalizeDraft(SqlExecutor&, FinalizeDraftParams) override { throw std::logic_error("gallery"); }
    QCoro::Task<std::vector<PosCustomerEntity>> searchCustomersRemote(QString) override { throw std::logic_error("gallery"); }
    QCoro::Task<PosCustomerCreation> createCustomer(std::optional<QString>, QString, QString, QString) override
    {
        throw std::logic_error("gallery");
    }
    std::shared_ptr<LiveFeed<std::vector<PosCustomerEntity>>> watchCustomers() override
    {
        throw std::logic_error("gallery");
    }
    std::shared_ptr<LiveFeed<std::vector<PosOrderEntity>>> watchAllOrders() override
    {
        throw std::logic_error("gallery");
    }
    std::shared_ptr<LiveFeed<std::optional<PosOrderEntity>>> watchOrderById(qint64) override
    {
        throw std::logic_error("gallery");
    }
    std::shared_ptr<LiveFeed<std::vector<PosOrderDetailsEntity>>> watchOrderItems(qint64) override
    {
        throw std::logic_error("gallery");
    }
    std::shared_ptr<LiveFeed<std::vector<TenderEntity>>> watchOrderTenders(qint64) override
    {
        throw std::logic_error("gallery");
    }
};

// A stream that gives one value and never changes.
template <class T>
std::function<void(QObject*, std::function<void(const T&)>)> constant(T value)
{
    return [value](QObject* context, std::function<void(const T&)> onValue) {
        QMetaObject::invokeMethod(context, [value, onValue] { onValue(value); }, Qt::QueuedConnection);
    };
}

} // namespace zarvo::gallery
