/*
 * Puts the driver's data sources behind the domain's repository interfaces: calls go down to a
 * shared data source, and values or failures come back as a Result, so callers need not catch its
 * exceptions. Neither class holds anything but that data source.
 */
#pragma once

#include "features/orders_delivery/data/driver_data_sources.h"
#include "features/orders_delivery/domain/driver_repositories.h"

namespace zarvo {

// A RestClientException becomes a failure carrying it (the network icon for a
// lost connection); anything else, a decode error included, is unexpected and
// reported.
class DriverOrdersRepositoryImpl final : public DriverOrdersRepository {
public:
    // remote must not be null: the methods call through it unchecked.
    explicit DriverOrdersRepositoryImpl(std::shared_ptr<DriverOrdersDataSource> remote) : m_remote(std::move(remote)) {}
    QCoro::Task<Result<delivery::Dashboard>> activeOrders(DriverCancelPtr cancel = {}) override;
    QCoro::Task<Result<delivery::OrderActionResult>> scanOrder(QString scanned) override;
    QCoro::Task<Result<delivery::OrderActionResult>> subOrderScan(QString scanned) override;
    QCoro::Task<Result<delivery::OrderActionResult>> setOnTheWay(qint64 orderId) override;
    QCoro::Task<Result<delivery::OrderActionResult>> markAsPaid(delivery::MarkAsPaidParams params) override;
    QCoro::Task<Result<delivery::OrderActionResult>> completeOrder(delivery::CompleteOrderParams params) override;
    QCoro::Task<Result<delivery::OrderActionResult>> deliveryIssue(delivery::OrderIssueParam params) override;
    QCoro::Task<Result<delivery::OrderActionResult>> uploadSubPOD(delivery::OrderUploadPodParams params) override;
    QCoro::Task<Result<delivery::OrderActionResult>> assignSubOrder(bool isOnsite, qint64 subOrderId) override;
    // Unlike the steps above, this returns the decoded answer as it is, not an OrderActionResult.
    QCoro::Task<Result<delivery::DriverActionResponse>> resendCustomerOTP(qint64 orderId) override;

private:
    // Read through the captured this inside the tasks, so the repository must still exist when a
    // task makes its call.
    std::shared_ptr<DriverOrdersDataSource> m_remote;
};

// Failures take the same path through resultOf; the cancel token and the hand-over key are
// optional and pass down unchanged.
class DriverWalletRepositoryImpl final : public DriverWalletRepository {
public:
    explicit DriverWalletRepositoryImpl(std::shared_ptr<DriverWalletDataSource> remote) : m_remote(std::move(remote)) {}
    QCoro::Task<Result<delivery::Wallet>> driverWalletHist(PageRequest request, DriverCancelPtr cancel = {}) override;
    QCoro::Task<Result<delivery::DriverActionResponse>> driverWalletTransfer(QString collectToken, QString handOverKey = {},
                                                                             DriverCancelPtr cancel = {}) override;

private:
    std::shared_ptr<DriverWalletDataSource> m_remote;
};

} // namespace zarvo
