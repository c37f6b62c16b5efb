#pragma once

#include "features/till/domain/pos_order_repository_contract.h"

#include <memory>

namespace zarvo {

// The till's customers: the device's customer rows (live), the back-end's
// search (whose hits are stored too) and the customer made by phone.
class PosCustomerUseCase {
public:
    explicit PosCustomerUseCase(std::shared_ptr<PosOrderRepositoryContract> repository)
        : m_repository(std::move(repository))
    {
    }

    [[nodiscard]] std::shared_ptr<LiveFeed<std::vector<PosCustomerEntity>>> watchCustomers()
    {
        return m_repository->watchCustomers();
    }
    // Transport and back-end failures reach the caller.
    QCoro::Task<std::vector<PosCustomerEntity>> searchCustomersRemote(QString query)
    {
        return m_repository->searchCustomersRemote(std::move(query));
    }
    // The values are trimmed; a live customer with the same phone key is
    // returned as found, and nothing is made.
    QCoro::Task<PosCustomerCreation> createCustomer(std::optional<QString> email, QString firstName, QString lastName,
                                                    QString phoneNumber)
    {
        return m_repository->createCustomer(std::move(email), std::move(firstName), std::move(lastName),
                                            std::move(phoneNumber));
    }

private:
    std::shared_ptr<PosOrderRepositoryContract> m_repository;
};

} // namespace zarvo
