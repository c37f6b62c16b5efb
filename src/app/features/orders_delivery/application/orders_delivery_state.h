#pragma once

// The delivery state holder's state and events. Lists are shared immutable
// vectors compared by identity: a state comparison never walks the entries
// (every change makes a new list).

#include "core/error/failure.h"
#include "core/state/paged_async.h"
#include "features/orders_delivery/application/delivery_lists.h"
#include "features/orders_delivery/domain/delivery_operations.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <variant>

namespace zarvo::delivery {

struct OrdersListState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    EntryListPtr list;            // loaded
    std::optional<Failure> failure; // error

    static OrdersListState initial() { return {}; }
    static OrdersListState loading() { return {Kind::loading, nullptr, std::nullopt}; }
    static OrdersListState loaded(EntryList rows)
    {
        return {Kind::loaded, std::make_shared<const EntryList>(std::move(rows)), std::nullopt};
    }
    static OrdersListState error(Failure failure) { return {Kind::error, nullptr, std::move(failure)}; }
    [[nodiscard]] bool isLoaded() const { return kind == Kind::loaded; }
    [[nodiscard]] bool isError() const { return kind == Kind::error; }
    [[nodiscard]] const EntryList& rows() const { return list ? *list : *emptyList(); }
    bool operator==(const OrdersListState& other) const
    {
        return kind == other.kind && list == other.list && failure == other.failure;
    }
    [[nodiscard]] QString toString() const;
};

enum class DeliveryOperation { scanOrder, scanSubOrder, setOnTheWay, markAsPaid, completeOrder, uploadPod, assignSubOrder,
                               deliveryIssue, resendOtp };
[[nodiscard]] QString nameOf(DeliveryOperation operation);

enum class DriverBlockReason { collectPaymentFirst };

// The progress and outcome of the last driver operation. Every member but
// idle names the request it belongs to: its id (the one its event carried),
// the operation and the entry. A request dropped as a repeat of one still
// queued or running is answered by that one's outcome: its id is among
// `repeats`.
struct OperationFlow {
    enum class Kind { idle, loading, loaded, failure, blocked };
    Kind kind = Kind::idle;
    quint64 requestId = 0;
    std::vector<quint64> repeats;
    std::optional<DeliveryOperation> operation;
    QString entry; // "order:7", "sub:5", "scan:<text>"
    std::optional<DriverActionResponse> resp;
    std::optional<DeliveryItem> updatedOrder;
    bool triggerOnDashboard = false;
    std::optional<Failure> failure;
    std::optional<DriverBlockReason> reason;

    bool operator==(const OperationFlow& other) const;
    [[nodiscard]] QString toString() const;
    // Whether this is the progress or outcome of request `id` (never of 0).
    [[nodiscard]] bool answers(quint64 id) const
    {
        return id != 0 && kind != Kind::idle
            && (id == requestId || std::find(repeats.begin(), repeats.end(), id) != repeats.end());
    }
    [[nodiscard]] bool isSettled() const { return kind == Kind::loaded || kind == Kind::failure || kind == Kind::blocked; }
};

struct WalletSection {
    PagedAsync<Transaction> transactions;
    QString balance;
    Halalas cash;
    Halalas credit;
    bool isTransferring = false;
    std::optional<DriverActionResponse> transferResp;
    std::optional<Failure> transferError;
    // The transfer requests the running transfer or its outcome belongs to.
    std::vector<quint64> transferRequests;
    bool operator==(const WalletSection&) const = default;
    // Whether `id`'s transfer has ended (with transferResp or transferError).
    [[nodiscard]] bool transferAnswers(quint64 id) const
    {
        return id != 0 && !isTransferring && (transferResp || transferError)
            && std::find(transferRequests.begin(), transferRequests.end(), id) != transferRequests.end();
    }
};

struct OrdersDeliveryState {
    OrdersListState activeOrders;
    OrdersListState orderSelect;
    std::optional<DeliveryItem> selectedOrder;
    bool activeSearch = false;
    QString searchQuery;
    // The selected entry that left the lists while selected.
    std::optional<EntryKey> removedOrder;
    Json filteredStatus = initStatusFilter();
    EntryListPtr ordersWithAction = emptyList();
    EntryListPtr ordersWithoutAction = emptyList();
    std::shared_ptr<const std::vector<Json>> statuses = std::make_shared<const std::vector<Json>>();
    std::shared_ptr<const Statistics> statistics = std::make_shared<const Statistics>();
    WalletBalance walletBalance;
    OperationFlow action;
    std::optional<QString> customerOtp; // never in the text form
    WalletSection wallet;
    OrderFilters filters;

    bool operator==(const OrdersDeliveryState& other) const;
    [[nodiscard]] QString toString() const;

    [[nodiscard]] OrderPtr heldOrder(qint64 id) const;
    [[nodiscard]] SubOrderPtr heldSub(qint64 id) const;
    [[nodiscard]] OrderPtr onSiteParentOfSub(qint64 subOrderId) const;
    // The on-site parent's last open section waits for the payment, read
    // over the sections as shownSubsOf gives them.
    [[nodiscard]] bool mustCollectBefore(qint64 subOrderId) const;
    // The order's sub-orders, each as the lists hold it when that copy is
    // newer (a section's own answer or frame may be newer than the copy
    // inside the order, which moves on with the order's frame); in the
    // order's own order.
    [[nodiscard]] SubOrderList shownSubsOf(const OrderEntity& order) const;
    [[nodiscard]] bool isWithActionStatus(const std::optional<QString>& status) const
    {
        return delivery::isWithActionStatus(*statuses, status);
    }
};

enum class OrderTarget { selectedStatus, all, list };

// What a notification's look-up found once the orders were loaded (or could
// not be): `unavailable` when they could not be loaded in time.
enum class HeldOrderStatus { held, gone, unavailable };
enum class HeldSubStatus { held, onSite, gone, unavailable };

struct HeldOrderLookUp {
    OrderPtr order;
    HeldOrderStatus status = HeldOrderStatus::unavailable;
};

struct HeldSubLookUp {
    HeldSubStatus status = HeldSubStatus::unavailable;
    SubOrderPtr sub;
};

namespace DeliveryEvents {
#define ZARVO_DELIVERY_EVENT(Name, text)                                                                            \
    bool operator==(const Name&) const = default;                                                                  \
    [[nodiscard]] QString toString() const { return QStringLiteral("OrdersDeliveryEvent.") + text; }

struct Initialize {
    bool showLoading = true;
    std::vector<OrderTarget> target;
    ZARVO_DELIVERY_EVENT(Initialize, QStringLiteral("initialize(showLoading: %1, targets: %2)").arg(showLoading).arg(target.size()))
};
struct ListActiveOrders {
    ZARVO_DELIVERY_EVENT(ListActiveOrders, QStringLiteral("listActiveOrders()"))
};
struct SearchOrder {
    QString query;
    ZARVO_DELIVERY_EVENT(SearchOrder, QStringLiteral("searchOrder(query: ") + query + u')')
};
struct ReturnLocalList {
    ZARVO_DELIVERY_EVENT(ReturnLocalList, QStringLiteral("returnLocalList()"))
};
struct RealTime {
    std::optional<QString> oldStatus;
    bool orderWithAction = true;
    DeliveryItem order;
    QString type;
    bool operator==(const RealTime& other) const
    {
        return oldStatus == other.oldStatus && orderWithAction == other.orderWithAction && sameItem(order, other.order)
            && type == other.type;
    }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("OrdersDeliveryEvent.realTime(order: %1, type: %2)").arg(keyOf(order).toString(), type);
    }
};
struct ApplyOrderChange {
    OrderChange change;
    bool operator==(const ApplyOrderChange& other) const
    {
        return sameItem(change.item, other.change.item) && change.type == other.change.type
            && change.oldStatus == other.change.oldStatus && change.orderWithAction == other.change.orderWithAction;
    }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("OrdersDeliveryEvent.applyOrderChange(order: %1)").arg(keyOf(change.item).toString());
    }
};
struct SelectOrder {
    DeliveryItem order;
    bool operator==(const SelectOrder& other) const { return sameItem(order, other.order); }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("OrdersDeliveryEvent.selectOrder(order: %1)").arg(keyOf(order).toString());
    }
};
struct FilteredStatus {
    Json status;
    bool isLoad = false;
    ZARVO_DELIVERY_EVENT(FilteredStatus, QStringLiteral("filteredStatus(status: ") + QString::fromStdString(status.dump()) + u')')
};
struct ApplyFilters {
    OrderFilters filters;
    ZARVO_DELIVERY_EVENT(ApplyFilters, QStringLiteral("applyFilters(filters: ") + filters.toString() + u')')
};
struct ScanOrder {
    QString orderId;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(ScanOrder, QStringLiteral("scanOrder(orderId: ") + orderId + u')')
};
struct ScanSubOrder {
    QString orderId;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(ScanSubOrder, QStringLiteral("scanSubOrder(orderId: ") + orderId + u')')
};
struct AssignPartialOrder {
    qint64 orderId = 0;
    bool isOnsite = false;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(AssignPartialOrder, QStringLiteral("assignPartialOrder(orderId: %1)").arg(orderId))
};
struct UploadPartialOrderPod {
    OrderUploadPodParams params;
    std::optional<QString> previousStatus;
    bool returnToDashboard = false;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(UploadPartialOrderPod, QStringLiteral("uploadPartialOrderPOD(sub: %1)").arg(params.id))
};
struct CompleteOrder {
    CompleteOrderParams params;
    std::optional<QString> previousStatus;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(CompleteOrder, QStringLiteral("completeOrder(params: ") + params.toString() + u')')
};
struct MarkAsPaid {
    MarkAsPaidParams params;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(MarkAsPaid, QStringLiteral("markAsPaid(order: %1)").arg(params.orderId))
};
struct SetOnTheWay {
    qint64 orderId = 0;
    std::optional<QString> previousStatus;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(SetOnTheWay, QStringLiteral("setOnTheWay(orderId: %1)").arg(orderId))
};
struct DeliveryIssue {
    OrderIssueParam params;
    std::optional<QString> previousStatus;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(DeliveryIssue, QStringLiteral("deliveryIssue(order: ") + params.orderId + u')')
};
struct SendOtp {
    QString otp;
    ZARVO_DELIVERY_EVENT(SendOtp, QStringLiteral("sendOTP(otp: %1ch)").arg(otp.size()))
};
struct ResendCustomerOtp {
    qint64 orderId = 0;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(ResendCustomerOtp, QStringLiteral("resendCustomerOtp(orderId: %1)").arg(orderId))
};
struct ReInitialize {
    ZARVO_DELIVERY_EVENT(ReInitialize, QStringLiteral("reInitialize()"))
};
struct LoadWallet {
    ZARVO_DELIVERY_EVENT(LoadWallet, QStringLiteral("loadWallet()"))
};
struct RefreshWalletBalance {
    ZARVO_DELIVERY_EVENT(RefreshWalletBalance, QStringLiteral("refreshWalletBalance()"))
};
struct LoadMoreWallet {
    ZARVO_DELIVERY_EVENT(LoadMoreWallet, QStringLiteral("loadMoreWallet()"))
};
struct TransferWallet {
    QString collectToken;
    // Chosen by the sender (nextRequestId); 0: the holder picks one.
    quint64 requestId = 0;
    ZARVO_DELIVERY_EVENT(TransferWallet, QStringLiteral("transferWallet(collectToken: %1ch)").arg(collectToken.size()))
};
#undef ZARVO_DELIVERY_EVENT
} // namespace DeliveryEvents

using OrdersDeliveryEvent =
    std::variant<DeliveryEvents::Initialize, DeliveryEvents::ListActiveOrders, DeliveryEvents::SearchOrder,
                 DeliveryEvents::ReturnLocalList, DeliveryEvents::RealTime, DeliveryEvents::ApplyOrderChange,
                 DeliveryEvents::SelectOrder, DeliveryEvents::FilteredStatus, DeliveryEvents::ApplyFilters,
                 DeliveryEvents::ScanOrder, DeliveryEvents::AssignPartialOrder, DeliveryEvents::UploadPartialOrderPod,
                 DeliveryEvents::CompleteOrder, DeliveryEvents::MarkAsPaid, DeliveryEvents::SetOnTheWay,
                 DeliveryEvents::ScanSubOrder, DeliveryEvents::DeliveryIssue, DeliveryEvents::SendOtp,
                 DeliveryEvents::ResendCustomerOtp, DeliveryEvents::ReInitialize, DeliveryEvents::LoadWallet,
                 DeliveryEvents::RefreshWalletBalance, DeliveryEvents::LoadMoreWallet, DeliveryEvents::TransferWallet>;

} // namespace zarvo::delivery
