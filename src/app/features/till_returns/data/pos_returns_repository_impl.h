#pragma once

#include "features/till_returns/domain/pos_returns_repository.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class PosReturnsDataSource;

// Each lookup reads the open session's device and this device's returns
// afresh, so a return recorded here shows at once as an unsent credit note
// with the figures it took.
class PosReturnsRepositoryImpl final : public PosReturnsRepository {
public:
    using DeviceIdProvider = std::function<QCoro::Task<std::optional<qint64>>()>;
    using LocalReturnsProvider = std::function<QCoro::Task<std::vector<LocalReturn>>(QString orderUuid)>;

    PosReturnsRepositoryImpl(std::shared_ptr<PosReturnsDataSource> dataSource, DeviceIdProvider openSessionDeviceId,
                             LocalReturnsProvider localReturnsFor);

    QCoro::Task<Result<ReturnableSale>> sale(SaleQuery query, std::shared_ptr<CancelToken> cancel) override;

private:
    QCoro::Task<ReturnableSale> find(SaleQuery query, std::shared_ptr<CancelToken> cancel);

    std::shared_ptr<PosReturnsDataSource> m_dataSource;
    DeviceIdProvider m_openSessionDeviceId;
    LocalReturnsProvider m_localReturnsFor;
};

} // namespace zarvo
