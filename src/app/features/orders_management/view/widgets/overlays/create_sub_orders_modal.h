#pragma once

// Splitting a main order into sub-orders: every line goes whole into exactly
// one draft, each draft names the location that prepares it, the receiving
// location (fixed for the order) and optionally a driver; one request
// creates them all. The flow follows only its own creation: nothing is sent
// while its answer is awaited, and only the "create_sub_orders" answer for
// its order ends the wait or prints.

#include "core/forms/dynamic_filter_models.h"
#include "core/helpers/json.h"
#include "features/orders_management/application/orders_state.h"
#include "core/orders/order_entity.h"
#include "features/orders_management/view/widgets/overlays/order_change_right.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace zarvo {

class OrdersBloc;
class AppActionButton;
class KitLabel;

// What printing on creation needs of the terminal.
struct SubOrderPrinting {
    // The code of the location this terminal is bound to; none when unbound.
    std::function<std::optional<QString>()> terminalLocationCode;
    // A printer is set for sections prepared at that location code.
    std::function<bool(const QString& code)> hasLocationPrinter;
    // The terminal's own printer exists and is enabled.
    std::function<bool()> defaultPrinterReady;
    // Prints each sub-order's document in turn, silently.
    std::function<QCoro::Task<void>(QWidget* context, std::vector<OrderRef> subOrders)> printAll;
};

struct SubOrdersOptions {
    RemoteOptionsFetcher locations;
    QString locationsRoute;
    RemoteOptionsFetcher drivers;
    QString driversRoute;
    SubOrderPrinting printing;
    OrderChangeRight right;
};

struct SubOrderDraft {
    std::vector<int> lines; // ascending line indices
    qint64 responsibleId = 0;
    QString responsibleLabel;
    qint64 receiverId = 0;
    QString receiverLabel;
    std::optional<qint64> driverId;
    std::optional<QString> driverLabel;
};

// The item entries of one draft. A line the back-end knows by its line id
// travels alone with "order_item_id", unless its item also has a line
// without an id anywhere in the order: then every such line of the draft
// travels summed per item, without "order_item_id".
[[nodiscard]] std::vector<Json> subOrderItemsPayload(const std::vector<OrderItemEntity>& lines,
                                                     const std::vector<int>& chosen);

// The first draft whose section cannot print on creation, as its
// responsible location's label; none when every draft can.
[[nodiscard]] std::optional<QString> subOrderPrintBlockedBy(const std::vector<SubOrderDraft>& drafts,
                                                            const std::map<qint64, QString>& locationCodes,
                                                            const SubOrderPrinting& printing,
                                                            const std::function<QString(qint64)>& locationLabel);

class CreateSubOrdersFlow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseDelayMs = 1200;

    CreateSubOrdersFlow(std::shared_ptr<OrdersBloc> bloc, OrderRef order, SubOrdersOptions options,
                        const QWidget* context, QWidget* parent = nullptr);

    void toggleLine(int index);
    void toggleAll();
    void setResponsible(std::optional<qint64> id, const QString& label = {});
    void setDriver(std::optional<qint64> id, const QString& label = {});
    void createDraft();
    void removeDraft(int position);
    void sendAll();
    void setPrintOnCreate(bool on);

    [[nodiscard]] const std::vector<SubOrderDraft>& drafts() const { return m_drafts; }
    [[nodiscard]] const std::set<int>& selected() const { return m_selected; }
    [[nodiscard]] const std::map<int, int>& lineDraft() const { return m_lineDraft; }
    [[nodiscard]] std::optional<qint64> receiverId() const { return m_receiverId; }
    [[nodiscard]] QString receiverLabel() const;
    [[nodiscard]] const std::optional<QString>& builderHint() const { return m_builderHint; }
    [[nodiscard]] const std::optional<QString>& sendError() const { return m_sendError; }
    [[nodiscard]] bool allDistributed() const;
    [[nodiscard]] bool created() const { return m_created; }
    [[nodiscard]] bool awaiting() const { return m_awaiting; }
    [[nodiscard]] std::optional<QString> printBlockedBy() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void seed();
    void scheduleRefresh();
    void onState();
    QCoro::Task<void> finish(std::vector<OrderRef> subOrders);
    void refresh();
    [[nodiscard]] QString locLabel(qint64 id) const;
    [[nodiscard]] QString drvLabel(qint64 id) const;
    [[nodiscard]] QString itemName(const OrderItemEntity& line) const;
    [[nodiscard]] QWidget* poolCard();
    [[nodiscard]] QWidget* builderCard();
    [[nodiscard]] QWidget* draftsSection();
    [[nodiscard]] QWidget* footer();

    std::shared_ptr<OrdersBloc> m_bloc;
    OrderRef m_order;
    SubOrdersOptions m_options;
    QPointer<const QWidget> m_context;
    std::set<int> m_selected;
    std::map<int, int> m_lineDraft;
    std::vector<SubOrderDraft> m_drafts;
    std::optional<qint64> m_responsibleId;
    std::optional<qint64> m_receiverId;
    std::optional<qint64> m_driverId;
    bool m_created = false;
    bool m_awaiting = false;
    bool m_sending = false;
    std::optional<QString> m_builderHint;
    std::optional<QString> m_sendError;
    std::map<qint64, QString> m_locLabels;
    std::map<qint64, QString> m_drvLabels;
    std::map<qint64, QString> m_locCodes;
    bool m_printOnCreate = true;
    bool m_refreshQueued = false;
    bool m_sideBySide = false;
    OperationFlow m_lastFlow;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_footerBox = nullptr;
};

class CreateSubOrdersModal {
public:
    static CreateSubOrdersFlow* show(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order,
                                     SubOrdersOptions options);
};

} // namespace zarvo
