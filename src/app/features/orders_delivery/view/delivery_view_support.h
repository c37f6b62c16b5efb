#pragma once

// What every delivery screen is handed by its page factory, and the small
// widget-side helpers they share: the screen's language, tone colours, the
// flash messages, a slot whose child is replaced on a rebuild, closing the
// routes above a page, and the links handed to the system launcher.

#include "core/helpers/subscription.h"
#include "core/services/flash_presenter.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/view/delivery_rules.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/widgets/app_flash.h"
#include "ui/layout/scopes.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QVBoxLayout;

namespace zarvo {

// One photo for a proof of delivery. `ours`: the file was made by our own
// capture (deleted once sent or discarded); a file the driver picked is
// never deleted.
struct CapturedPhoto {
    QString path;
    bool ours = false;
};

// The platform's image capture: one photo, rear camera preferred, full
// quality; none when the driver gives up. Throws std::runtime_error when the
// platform fails.
class DeliveryImageCapture {
public:
    virtual ~DeliveryImageCapture() = default;
    virtual QCoro::Task<std::optional<CapturedPhoto>> takePicture(QWidget* context) = 0;
};

// Where the delivery screens go. Every entry does nothing once the router is gone.
struct DeliveryNavigation {
    std::function<void(const delivery::OrderDetailsPageArgs&)> openDetails = [](const delivery::OrderDetailsPageArgs&) {};
    std::function<void(const delivery::OnSiteOrderDetailsArgs&)> openOnSite = [](const delivery::OnSiteOrderDetailsArgs&) {};
    std::function<void(bool singleOrder)> openScan = [](bool) {};
    std::function<void()> openWallet = [] {};
    std::function<void()> openTransfer = [] {};
    // Replaces the current page with the attendance page.
    std::function<void()> openAttendance = [] {};
    // Goes to the delivery dashboard (or pushes it).
    std::function<void(bool push)> openDashboard = [](bool) {};
    std::function<void()> pop = [] {};
    std::function<bool()> canPop = [] { return false; };
    // Whether `page` is the router's top page.
    std::function<bool(const QObject* page)> isTop = [](const QObject*) { return true; };
    // Removes the router's pages above `page` (none when it is not on the stack).
    std::function<void(const QObject* page)> popAbove = [](const QObject*) {};
};

// Whether the attendance notice is up.
struct AttendanceNotice {
    bool showing = false;
};

struct DeliveryScreenDeps {
    std::shared_ptr<OrdersDeliveryBloc> bloc;
    DeliveryNavigation navigation;
    // Keeps the realtime service listening while the returned subscription lives.
    std::function<Subscription()> retainRealtime = [] { return Subscription(); };
    std::shared_ptr<DeliveryImageCapture> imageCapture;
    // The message a driver sends the customer (sender and company from the session).
    std::function<QString(const QString& customer, bool onSite, const QString& reference)> whatsappMessage =
        [](const QString&, bool, const QString&) { return QString(); };
    QString mapsHost;
    // The landing page's seams: the compact bottom bar of the delivery page
    // (none until the landing page gives one) and the ground of the wallet's
    // balance hero (a token colour until then).
    std::function<QWidget*(QWidget* context)> bottomNavigation;
    std::function<QColor(const QWidget* context)> heroGround;
    // Calls `changed` whenever the app session moves on (another snapshot,
    // tenant or device mode, or its sign-in or settling work changes) while
    // the returned subscription lives. Unset: no session is watched.
    std::function<Subscription(std::function<void()> changed)> watchSession;
    // One attendance notice for the run, however many delivery shells there are.
    std::shared_ptr<AttendanceNotice> attendance = std::make_shared<AttendanceNotice>();
};

namespace delivery {

// The screen's texts are the Arabic ones (any language but English).
[[nodiscard]] bool isArabic(const QWidget* context);
// "en" or "ar": the key of the back-end's localized maps.
[[nodiscard]] QString language(const QWidget* context);
[[nodiscard]] ChipColors toneColors(const QWidget* context, OrderChipTone tone);
[[nodiscard]] ChipColors walletToneColors(const QWidget* context, WalletTone tone);
// A failure's message in the screen's language, else "Something went wrong!".
[[nodiscard]] QString failureText(const QWidget* context, const Failure& failure, bool fallback = true);

// Warns and answers true when the section must wait for the payment.
bool collectFirstFlash(QWidget* context, const OrdersDeliveryState& state, qint64 subOrderId);
// Opens one section from outside the delivery screens.
void openDeliverySubOrder(QWidget* context, const DeliveryScreenDeps& deps, const SubOrderPtr& sub, bool push = false);

// Hands a link to the system launcher when it is one of ours; a refusal or
// a failure shows `failure` (when the context is still there).
void launchDeliveryLink(QWidget* context, const QUrl& url, const QString& mapsHost, AppFlashStatus status,
                        const QString& failure);

// Closes the modals open over `page` and the router's pages above it.
void closeRoutesAbove(QWidget* page, const DeliveryNavigation& navigation);

// The screens' presenter and dashboard return, set on the holder while a
// delivery screen is up.
void attachHolderHooks(QWidget* page, const DeliveryScreenDeps& deps);

} // namespace delivery

// A place whose one child is replaced when its owner rebuilds. The old child
// is hidden and deleted on a later turn, so a tap inside it that caused the
// rebuild finishes first.
class DeliverySlot : public QWidget {
    Q_OBJECT
public:
    explicit DeliverySlot(QWidget* parent = nullptr);
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_child;
};

// A column of widgets (null entries left out), no margins.
[[nodiscard]] QWidget* deliveryColumn(QList<QWidget*> children, int spacing = 12, QWidget* parent = nullptr);
// A motif over a message and a "Back to Orders" button running `back`.
[[nodiscard]] QWidget* deliveryFeedback(const QString& message, const QString& lottie, bool error, std::function<void()> back,
                                       const QWidget* context);
// A frameless, transparent vertical scroll area around `content` with the kit's scroll bars.
[[nodiscard]] QScrollArea* deliveryScrolling(QWidget* content);
[[nodiscard]] QWidget* deliveryRow(QList<QWidget*> children, int spacing = 8, QWidget* parent = nullptr);

} // namespace zarvo
