#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The back-end's customer search (hits are also kept on the device).
class CustomerRepository {
public:
    virtual ~CustomerRepository() = default;
    virtual QCoro::Task<std::vector<Json>> searchCustomersRemote(QString query) = 0;
};

} // namespace zarvo
