#pragma once

#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"
#include "core/state/live_feed.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SqlExecutor;

// A completed sale written in one step.
struct CreateOrderParams {
    std::vector<PosCartLineEntity> cartLines;
    std::optional<QDateTime> completedAt;
    std::optional<qint64> customerId;
    Halalas discountAmount;
    QString paymentMethod;
    std::optional<qint64> sessionId;
    QString qrData;
    std::optional<QString> referenceNumber;
    Halalas subtotal;
    Halalas taxAmount;
    std::vector<TenderEntity> tenders;
    Halalas totalDue;
    Halalas totalPrice;
};

// The draft of a tab whose tenders are being collected.
struct DraftParams {
    std::vector<PosCartLineEntity> cartLines;
    std::optional<qint64> customerId;
    std::optional<qint64> draftOrderId;
    std::vector<TenderEntity> tenders;
    Halalas discountTotal;
    Halalas subtotal;
    Halalas taxTotal;
    Halalas total;
};

// The completion of a draft.
struct FinalizeDraftParams {
    QDateTime completedAt;
    std::optional<qint64> customerId;
    qint64 draftOrderId = 0;
    QString paymentMethod;
    std::optional<qint64> sessionId;
    Halalas discountAmount;
    Halalas subtotal;
    Halalas taxAmount;
    Halalas totalDue;
    Halalas totalPrice;
    QString qrData;
    QString referenceNumber;
    std::vector<TenderEntity> tenders;
    // The lines as finalised: the draft's lines are rewritten from them
    // first, so the order keeps what was sold even when the cart changed
    // after its last draft write.
    std::vector<PosCartLineEntity> cartLines;
};

// A customer asked for by phone: the one made now, or the one that already
// had the number (then nothing was made).
struct PosCustomerCreation {
    PosCustomerEntity customer;
    bool created = false;
    friend bool operator==(const PosCustomerCreation&, const PosCustomerCreation&) = default;
};

// The till's orders: what it writes and how it reads them back.
class PosOrderRepositoryContract {
public:
    virtual ~PosOrderRepositoryContract() = default;

    virtual QCoro::Task<qint64> createOrder(SqlExecutor& on, CreateOrderParams params) = 0;
    virtual QCoro::Task<qint64> createDraft(DraftParams params) = 0;
    virtual QCoro::Task<void> finalizeDraft(SqlExecutor& on, FinalizeDraftParams params) = 0;
    virtual QCoro::Task<std::vector<PosCustomerEntity>> searchCustomersRemote(QString query) = 0;
    virtual QCoro::Task<PosCustomerCreation> createCustomer(std::optional<QString> email, QString firstName,
                                                            QString lastName, QString phoneNumber) = 0;

    // Live reads of the stored rows, as feeds: each call is a query of its
    // own, running while its feed is held.
    [[nodiscard]] virtual std::shared_ptr<LiveFeed<std::vector<PosCustomerEntity>>> watchCustomers() = 0;
    [[nodiscard]] virtual std::shared_ptr<LiveFeed<std::vector<PosOrderEntity>>> watchAllOrders() = 0;
    [[nodiscard]] virtual std::shared_ptr<LiveFeed<std::optional<PosOrderEntity>>> watchOrderById(qint64 id) = 0;
    [[nodiscard]] virtual std::shared_ptr<LiveFeed<std::vector<PosOrderDetailsEntity>>>
    watchOrderItems(qint64 orderId) = 0;
    [[nodiscard]] virtual std::shared_ptr<LiveFeed<std::vector<TenderEntity>>> watchOrderTenders(qint64 orderId) = 0;
};

} // namespace zarvo
