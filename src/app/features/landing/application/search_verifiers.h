#pragma once

#include "features/landing/domain/search_command.h"

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CustomerRepository;
class FetchInventoryUseCase;
class FetchOrdersUseCase;

// The checks the palette runs before it jumps: whether the text finds
// anything on the page it leads to. Each takes the trimmed text.
class SearchVerifiers {
public:
    struct Services {
        std::shared_ptr<FetchOrdersUseCase> orders;
        std::shared_ptr<CustomerRepository> customers;
        std::shared_ptr<FetchInventoryUseCase> inventory;
    };
    explicit SearchVerifiers(Services services) : m_services(std::move(services)) {}

    // One page of all orders searched for the text; found hands that page
    // on, so the orders page shows it without asking again.
    QCoro::Task<SearchVerification> orders(QString query) const;
    // The back-end's customers searched by the text's phone key; a text with
    // no digit is not found without asking.
    QCoro::Task<SearchVerification> customers(QString query) const;
    // A page of one stock row searched for the text.
    QCoro::Task<SearchVerification> inventory(QString query) const;

private:
    Services m_services;
};

} // namespace zarvo
