/*
 * Gives the delivery screens their shared language and colour choices, failure texts, navigation
 * steps and small layout widgets. The language test decides which side of a bilingual text is
 * shown, and the colour helpers read the theme through the widget they are given. Steps that leave
 * a screen go through the navigation callbacks in the screen deps, and those that clear a page
 * close its modals before popping router pages. The hooks set on the bloc let it flash messages
 * and return to the dashboard without holding a widget alive.
 */
#include "features/orders_delivery/view/delivery_view_support.h"

#include "core/constant/app_localizations.h"
#include "core/error/rest_client_exception.h"
#include "core/platform/url_launcher.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QTimer>

namespace zarvo {

namespace delivery {

bool isArabic(const QWidget* context) { return !loc(context).isEnglish(); }

QString language(const QWidget* context) { return isArabic(context) ? QStringLiteral("ar") : QStringLiteral("en"); }

ChipColors toneColors(const QWidget* context, OrderChipTone tone) { return colorsForTone(context, tone); }

ChipColors walletToneColors(const QWidget* context, WalletTone tone)
{
    // A local copy, so the reference picked below stays valid until the colours are returned. A
    // tone not named in the chain gets the neutral pair.
    const AppStatusTones tones = colors(context).tones;
    const ToneColors& t = tone == WalletTone::warning ? tones.warning
                        : tone == WalletTone::info    ? tones.info
                        : tone == WalletTone::success ? tones.success
                        : tone == WalletTone::danger  ? tones.danger
                                                      : tones.neutral;
    return ChipColors{t.foreground, t.background};
}

// Tries the screen's language, then the other one, then the generic text. On an Arabic screen, a
// message with ar "  " and en "Not found" gives "Not found", since blanks are trimmed first. With
// fallback off, two blank sides return an empty string, which the caller must handle.
QString failureText(const QWidget* context, const Failure& failure, bool fallback)
{
    const BilingualText& message = failure.exception().message();
    const bool ar = isArabic(context);
    QString text = (ar ? message.ar : message.en).trimmed();
    if (text.isEmpty()) {
        text = (ar ? message.en : message.ar).trimmed();
    }
    if (text.isEmpty() && fallback) {
        text = bilingualText(context, "Something went wrong!", "حدث خطأ ما !");
    }
    return text;
}


bool collectFirstFlash(QWidget* context, const OrdersDeliveryState& state, qint64 subOrderId)
{
    if (!state.mustCollectBefore(subOrderId)) {
        return false;
    }
    AppFlash::show(context, AppFlashStatus::warning,
          bilingualText(context, "Collect the payment before completing the last section", "حصّل المبلغ قبل إكمال القسم الأخير"));
    return true;
}

void openDeliverySubOrder(QWidget* context, const DeliveryScreenDeps& deps, const SubOrderPtr& sub, bool push)
{
    // Selected before navigating, on both paths, so the bloc has been told of the section before a
    // page opens for it. The push flag matters only on the wide path.
    deps.bloc->add(DeliveryEvents::SelectOrder{sub});
    if (responsive(context).width() < AppBreakpoints::medium) {
        deps.navigation.openDetails(OrderDetailsPageArgs{nullptr, sub});
    } else {
        deps.navigation.openDashboard(push);
    }
}

void launchDeliveryLink(QWidget* context, const QUrl& url, const QString& mapsHost, AppFlashStatus status,
                        const QString& failure)
{
    // The context may be destroyed while the launcher runs, so the flash checks this guard and not
    // the raw pointer.
    const QPointer<QWidget> guard(context);
    bool opened = false;
    try {
        // The link check comes first and short-circuits: a refused link never reaches the launcher
        // and ends in the same flash as a failed launch.
        opened = isAllowedDeliveryLink(url, mapsHost) && urlLauncher().launch(url, LaunchMode::externalApplication);
    } catch (const std::exception&) {
        opened = false; // the launcher's failure is the driver's flash, nothing more
    }
    if (!opened && guard) {
        AppFlash::show(guard, status, failure);
    }
}

void closeRoutesAbove(QWidget* page, const DeliveryNavigation& navigation)
{
    if (!page) {
        return;
    }
    if (ModalHost* host = ModalHost::of(page)) {
        // A separate list, so closing a route can't disturb the loop. It runs from the last route
        // to the first and skips those already closing, so none is closed twice.
        const std::vector<ModalRoute*> routes = host->routes();
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            if (!(*it)->isClosing()) {
                (*it)->close();
            }
        }
    }
    navigation.popAbove(page);
}

void attachHolderHooks(QWidget* page, const DeliveryScreenDeps& deps)
{
    if (!page || !deps.bloc) {
        return;
    }
    // The hooks follow the window, not the page, so they still work after the page is gone and do
    // nothing once the window is destroyed. The navigation is captured by value for the same
    // reason.
    const QPointer<QWidget> window(page->window());
    deps.bloc->setFlashPresenter(AppFlashPresenter::over(window));
    deps.bloc->setReturnToDashboard([window, navigation = deps.navigation] {
        if (!window) {
            return;
        }
        // The top route closes, and with the dashboard shown anew whatever
        // was open over the finished order goes too.
        if (ModalHost* host = ModalHost::of(window)) {
            const std::vector<ModalRoute*> routes = host->routes();
            for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
                if (!(*it)->isClosing()) {
                    (*it)->close();
                }
            }
        }
        navigation.openDashboard(false);
    });
}

} // namespace delivery

DeliverySlot::DeliverySlot(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void DeliverySlot::setChild(QWidget* child)
{
    if (QWidget* old = m_child) {
        m_layout->removeWidget(old);
        // Deletion waits for the event loop, so the old child is hidden now to keep it from
        // showing beside the new one. A null child just leaves the slot empty.
        old->hide();
        old->deleteLater();
    }
    m_child = child;
    if (child) {
        m_layout->addWidget(child);
        child->show();
    }
}

QWidget* deliveryFeedback(const QString& message, const QString& lottie, bool error, std::function<void()> back, const QWidget* context)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(16);
    auto* state = new AppFeedbackState(AppFeedbackState::Args{.message = message, .lottie = lottie, .isError = error});
    column->addWidget(state);
    auto* button = new AppActionButton(AppActionButton::Args{
        .label = bilingualText(context, "Back to Orders", "العودة لصفحة الطلبات"), .onTap = std::move(back), .primary = false});
    button->setObjectName(QStringLiteral("backToOrders"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QScrollArea* deliveryScrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(area);
    if (content) {
        area->setWidget(content);
        // QScrollArea::setWidget turns the content's background fill on, so this must come after
        // it for the area to stay transparent.
        content->setAutoFillBackground(false);
    }
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// The layout makes the children owned by the box. A skipped null leaves no double gap: two widgets
// with a null between them at spacing 12 are 12 apart.
QWidget* deliveryColumn(QList<QWidget*> children, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* child : children) {
        if (child) {
            column->addWidget(child);
        }
    }
    return box;
}

QWidget* deliveryRow(QList<QWidget*> children, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* child : children) {
        if (child) {
            row->addWidget(child);
        }
    }
    return box;
}

} // namespace zarvo
