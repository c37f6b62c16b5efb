/*
 * Implements the card for one section of an on-site order, the page that lists those cards and the
 * page that scans order codes. The pages read orders from the bloc's state and change them by
 * adding events; stateChanged then brings the result back to onState(). A request id taken before
 * an event is added lets a page tell the answer to its own request from others. A card's buttons
 * call back into the order page, which either opens the scanner or sends the completion itself.
 */
#include "features/orders_delivery/view/delivery_on_site_page.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "core/state/guarded_by.h"
#include "features/orders_delivery/view/delivery_card_parts.h"
#include "features/orders_delivery/view/delivery_detail_cards.h"
#include "features/orders_delivery/view/delivery_detail_sections.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/scanner/app_scanner_header.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace zarvo::delivery {

namespace {

// Looks the colour up from the widget it is given, so no scheme is fixed here.
const auto kOnSiteMuted = [](const QWidget* w) { return colorScheme(w).outline; };

QWidget* mutedHint(const StrokeIcon& icon, const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    auto* glyph = new StrokeIconWidget(icon, 16, QColor());
    // The glyph is created with an invalid colour and gets its real one here, because the scheme
    // is looked up from the widget itself.
    watchScopes(glyph, [glyph](int) { glyph->setColor(colorScheme(glyph).outline); });
    layout->addWidget(glyph);
    auto* label = new KitLabel(text, TextRole::bodySmall, kOnSiteMuted);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

// Tells whether the page must be redrawn. The entry lists are compared through their pointers, so
// a new list with equal entries counts as a change. The action belongs here because the loading
// look of a card's button depends on it.
bool listsChanged(const OrdersDeliveryState& a, const OrdersDeliveryState& b)
{
    return a.ordersWithAction != b.ordersWithAction || a.ordersWithoutAction != b.ordersWithoutAction
        || !(a.activeOrders == b.activeOrders) || !(a.action == b.action);
}

AppScannerLabels scannerLabels(bool arabic)
{
    AppScannerLabels labels;
    labels.pointHint = pick(arabic, "Point at the order QR code", "وجّه الكاميرا إلى رمز الطلب");
    labels.cameraOff = pick(arabic, "Camera off", "الكاميرا متوقفة");
    labels.pause = pick(arabic, "Pause", "إيقاف مؤقت");
    labels.resume = pick(arabic, "Resume", "استئناف");
    labels.cameraPaused = pick(arabic, "Camera paused", "الكاميرا متوقفة");
    labels.cameraPausedHint = pick(arabic, "Nothing is being captured. Tap to resume.", "لا يتم التقاط أي شيء. اضغط للاستئناف.");
    labels.cameraUnavailable = pick(arabic, "Camera unavailable", "الكاميرا غير متاحة");
    labels.cameraUnavailableReason = pick(arabic, "Camera permission is blocked or no camera was found on this device.",
                                          "إذن الكاميرا محظور أو لا توجد كاميرا في هذا الجهاز.");
    labels.openSettings = pick(arabic, "Open settings", "فتح الإعدادات");
    labels.useScanner = pick(arabic, "Use scanner", "استخدم الماسح");
    labels.hardwareSource = pick(arabic, "Scanner", "ماسح مدمج");
    labels.hardwareReady = pick(arabic, "Ready to scan", "جاهز للمسح");
    labels.hardwareConnected = pick(arabic, "connected", "متصل");
    labels.hardwareListening = pick(arabic, "Listening for scanner input", "بانتظار إدخال الماسح");
    labels.hardwareCaptured = pick(arabic, "Code captured", "تم التقاط الرمز");
    labels.hardwarePaused = pick(arabic, "Scanner paused", "الماسح متوقف");
    labels.hardwarePausedHint = pick(arabic, "Resume to capture scans from your device.", "استأنف لالتقاط المسحات من جهازك.");
    labels.hardwareTriggerHint = pick(arabic, "Pull the trigger on your scanner to capture the order code.",
                                      "اضغط زر المسح في جهازك لالتقاط رمز الطلب.");
    return labels;
}

} // namespace

// ------------------------------------------------------------ section card

SubOrderActionCard::SubOrderActionCard(SubOrderPtr sub, std::function<void()> onScan, std::function<void()> onComplete,
                                       bool loading, QWidget* parent)
    : QWidget(parent), m_sub(std::move(sub)), m_action(sectionActionOf(*m_sub))
{
    // The initialiser list has already dereferenced m_sub to work out m_action, so the section
    // must not be null and m_sub must be declared ahead of m_action.
    setObjectName(QStringLiteral("section-%1").arg(m_sub->id));
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    QList<QWidget*> rows;
    const QString pickupName = driverPartOf(*m_sub).shipping ? locationName(driverPartOf(*m_sub).shipping->pickupLocation, lang) : QString();
    // A section that is yours, or has no driver, shows its pickup location, which is empty when
    // there is no shipping. A section held by someone else shows the driver label instead.
    const QString subtitle = driverPartOf(*m_sub).isAssignedToYou || !driverPartOf(*m_sub).driver ? pickupName : sectionDriverLabel(*m_sub, arabic);
    rows << makeCardHeader(DeliveryGlyphs::package(), subRef(m_sub->id, arabic), subtitle,
                           makeStatusChip(this, statusEn(*m_sub), statusText(driverPartOf(*m_sub).localizedStatus, lang), true));
    if (driverPartOf(*m_sub).shipping) {
        rows << makeRouteLine(this, sourceText(*driverPartOf(*m_sub).shipping, lang, arabic),
                              destText(*driverPartOf(*m_sub).shipping, lang, arabic, false, true), 1);
    }
    rows << new DeliveryItemsDisclosure(m_sub->items);
    // A card ends in one row: a hint that explains why there is nothing to do, or a button. m_hint
    // or m_button records which, and the hint cases leave m_button unset.
    switch (m_action) {
    case SectionAction::otherDriver:
        m_hint = driverPartOf(*m_sub).driver ? pick(arabic, "Handled by another driver", "بعهدة سائق آخر") : pick(arabic, "No driver assigned", "لم يُعيَّن سائق");
        rows << mutedHint(AppGlyphs::eye(), m_hint);
        break;
    case SectionAction::stopped: {
        QString text = statusText(driverPartOf(*m_sub).localizedStatus, lang);
        // Falls back to the English status when no localized text exists. With neither, the hint
        // stays empty and just the warning icon shows.
        if (text.isEmpty()) {
            text = statusEn(*m_sub).value_or(QString());
        }
        m_hint = text;
        rows << mutedHint(AppGlyphs::warningTriangle(), text);
        break;
    }
    case SectionAction::completed: {
        m_hint = pick(arabic, "Completed", "مكتمل");
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->setSpacing(8);
        // This colour is read once, at construction; the page renews it by rebuilding its cards
        // when the scopes change.
        auto* glyph = new StrokeIconWidget(AppGlyphs::checkCircle(), 16, colorScheme(this).primary);
        layout->addWidget(glyph);
        auto* label = new KitLabel(m_hint, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).primary; });
        label->setWeight(600);
        layout->addWidget(label, 1);
        rows << row;
        break;
    }
    case SectionAction::waiting:
        m_hint = pick(arabic, "Waiting for the pickup location to prepare the order", "جارٍ تجهيز الطلب في موقع الاستلام");
        rows << mutedHint(DeliveryGlyphs::clock(), m_hint);
        break;
    case SectionAction::pickUp:
        m_button = new AppActionButton(AppActionButton::Args{.label = pick(arabic, "Pickup order", "استلام الطلب"),
                                                             .icon = DeliveryGlyphs::qrCode(),
                                                             .onTap = std::move(onScan),
                                                             .primary = false,
                                                             .loading = loading});
        rows << m_button;
        break;
    case SectionAction::complete:
        m_button = new AppActionButton(AppActionButton::Args{.label = pick(arabic, "Complete Order", "إكمال الطلب"),
                                                             .icon = AppGlyphs::checkCircle(),
                                                             .onTap = std::move(onComplete),
                                                             .loading = loading});
        rows << m_button;
        break;
    }
    // Both kinds of button get the same object name, so a lookup by name finds a card's action
    // whichever it is. Cards with a hint have no child of that name.
    if (m_button) {
        m_button->setObjectName(QStringLiteral("sectionAction"));
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppSurfaceCard(AppSurfaceCard::Args{.child = deliveryColumn(rows, 10), .padding = EdgeInsets::all(14)}));
}

// ------------------------------------------------------------ on-site page

OnSiteOrderPage::OnSiteOrderPage(DeliveryScreenDeps deps, std::optional<OnSiteOrderDetailsArgs> args, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_args(std::move(args))
{
    setObjectName(QStringLiteral("OnSiteOrderPage"));
    // Held as a member so that the realtime retention lasts as long as the page.
    m_retain = m_deps.retainRealtime();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const bool found = m_args && m_args->order;
    AdaptivePageParams params;
    params.title = found ? orderPageTitle(m_args->order.get(), nullptr, isArabic(this)) : bilingualText(this, "Order", "طلب");
    params.showBack = true;
    // Captures a copy of the navigation rather than the page, so the callback does not depend on
    // this object.
    params.onBack = [navigation = m_deps.navigation] { navigation.pop(); };
    if (found) {
        // Only a found order has sections to show: a slot made for a missing one would belong to nothing.
        m_slot = new DeliverySlot;
        auto* padded = new QWidget;
        auto* c = new QVBoxLayout(padded);
        c->setContentsMargins(16, 12, 16, 24);
        c->addWidget(m_slot);
        c->addStretch(1);
        auto* area = deliveryScrolling(padded);
        // The pull only adds an event; the refreshed orders arrive later through onState().
        params.child = AppPullToRefresh::forCallback(area, [bloc = m_deps.bloc] { bloc->add(DeliveryEvents::ListActiveOrders{}); });
    } else {
        params.child = deliveryFeedback(bilingualText(this, "Order Not Found", "لم يتم العثور على الطلب"),
                                        QStringLiteral("assets/icons/motif/archive.json"), false,
                                        [navigation = m_deps.navigation] { navigation.pop(); }, this);
    }
    column->addWidget(AppPageScaffold::adaptive(this, params));
    // Taken before connecting, so the first onState() compares against the state that the first
    // rebuild() draws.
    m_last = m_deps.bloc->state();
    // A page without an order connects to nothing, because rebuild() dereferences both the order
    // and the slot, and these exist only when one was found.
    if (found) {
        connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &OnSiteOrderPage::onState);
        onScopesChanged(this, [this] { rebuild(); });
        rebuild();
    }
}

void OnSiteOrderPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachHolderHooks(this, m_deps);
}

// Finds the current copy of the routed order, looking first among the orders with an action. It
// matches by order reference, not by object, so a reloaded order is still recognised. The result
// is null only when the route brought no order.
OrderPtr OnSiteOrderPage::mainOrder() const
{
    if (!m_args || !m_args->order) {
        return nullptr;
    }
    const OrdersDeliveryState& state = m_deps.bloc->state();
    for (const EntryListPtr& list : {state.ordersWithAction, state.ordersWithoutAction}) {
        for (const Entry& entry : *list) {
            if (const auto* order = asOrder(entry);
                order && orderReferenceOf(**order) == orderReferenceOf(*m_args->order)) {
                return *order;
            }
        }
    }
    return m_args->order; // not (or no longer) listed: the route's copy
}

// Sorting by id keeps the cards in the same places from one rebuild to the next, whatever order
// the state holds them in.
SubOrderList OnSiteOrderPage::subs() const
{
    const OrderPtr main = mainOrder();
    if (!main) {
        return {};
    }
    // The same copies the collect-first guard reads.
    return sortedById(m_deps.bloc->state().shownSubsOf(*main));
}

QList<SubOrderActionCard*> OnSiteOrderPage::cards() const
{
    // The shown body only (a replaced one may wait for its deletion).
    return m_slot && m_slot->child() ? m_slot->child()->findChildren<SubOrderActionCard*>() : QList<SubOrderActionCard*>();
}

// Null when there is no slot, no body, or no collect link in the body.
QWidget* OnSiteOrderPage::paymentCollectLink() const
{
    return m_slot && m_slot->child() ? m_slot->child()->findChild<QWidget*>(QStringLiteral("paymentCollect")) : nullptr;
}

void OnSiteOrderPage::scan(const SubOrderPtr& sub)
{
    // The selection is added before the route opens, so it is ahead of any event the scan page
    // sends.
    m_deps.bloc->add(DeliveryEvents::SelectOrder{sub});
    m_deps.navigation.openScan(true);
}

void OnSiteOrderPage::completeSub(const SubOrderPtr& sub)
{
    // When the guard reports true, the payment has to be collected first: nothing is sent and no
    // section becomes pending.
    if (collectFirstFlash(this, m_deps.bloc->state(), sub->id)) {
        return;
    }
    // The section and request id are stored before the event is added, so a state change raised by
    // it already finds which card to show as loading.
    m_pendingSub = sub->id;
    m_pendingRequest = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::UploadPartialOrderPod{OrderUploadPodParams{sub->id, QString()}, statusEn(*sub), false,
                                                           m_pendingRequest});
    rebuild();
}

// Builds the whole body anew from the current state and swaps it into the slot. It runs at
// construction, after a relevant state or scope change and when a completion is sent. It needs a
// found order, since main and m_slot are used unchecked.
void OnSiteOrderPage::rebuild()
{
    const OrderPtr main = mainOrder();
    // The captions and the ring describe the body about to be replaced. Clearing them first keeps
    // them empty on the paths that create none, such as a finished order.
    m_captions.clear();
    m_ring = nullptr;
    const bool arabic = isArabic(this);
    m_held = isFinishedStatus(wireStatusOf(*main));
    if (m_held) {
        m_slot->setChild(new OrderWithoutActionDetails(main));
        return;
    }
    const SubOrderList sorted = subs();
    DetailSectionsArgs args;
    args.order = main;
    args.onSiteSubs = sorted;
    args.paymentInset = true;
    // The sections get the sub-orders as data but do not list them; this page adds its own cards
    // with actions below.
    args.showSubOrders = false;
    args.flat = true;
    if (isPaymentCollectible(*main)) {
        // The link exists only for a collectible payment. The lambda holds main by value, so the
        // modal gets the order as it was at this rebuild.
        args.onCollect = [this, main] { showCollectPaymentModal(this, m_deps, main); };
    }
    QList<QWidget*> parts{new DeliveryDetailSections(args, m_deps)};
    const OrdersDeliveryState& state = m_deps.bloc->state();
    if (!sorted.empty()) {
        // The ring shows finished sections against all of them: with two of five done, the value
        // is 2 and the total 5.
        const int done = onSiteDoneCount(sorted);
        m_ring = new AppProgressRing(AppProgressRing::Args{.value = done,
                                                           .total = int(sorted.size()),
                                                           .size = 44,
                                                           .strokeWidth = 3.5,
                                                           .semanticsLabel = deliveredOf(done, int(sorted.size()), arabic)});
        m_ring->setObjectName(QStringLiteral("onSiteRing"));
        parts << new AppSectionHeader(pick(arabic, "Sub Orders", "الطلبات الفرعية"), m_ring);
    } else if (state.activeOrders.kind == OrdersListState::Kind::loading) {
        parts << new AppSectionHeader(pick(arabic, "Sub Orders", "الطلبات الفرعية"), new QWidget);
        auto* waiting = new QWidget;
        auto* w = new QVBoxLayout(waiting);
        w->setSpacing(8);
        w->addWidget(new AppSpinner(AppSpinner::Args{.size = 24}), 0, Qt::AlignHCenter);
        auto* text = new KitLabel(pick(arabic, "Waiting for the pickup location to prepare the order", "جارٍ تجهيز الطلب في موقع الاستلام"),
                                  TextRole::bodySmall, kOnSiteMuted);
        text->setAlignment(Qt::AlignCenter);
        w->addWidget(text);
        parts << waiting;
    }
    const OperationFlow& action = state.action;
    const auto card = [&](const SubOrderPtr& sub) {
        // Only the section that was tapped shows as loading, and only while the action runs. An
        // empty m_pendingSub equals no id, so other operations leave the cards as they are.
        const bool loading = m_pendingSub == sub->id && action.kind == OperationFlow::Kind::loading;
        return new SubOrderActionCard(sub, [this, sub] { scan(sub); }, [this, sub] { completeSub(sub); }, loading);
    };
    const DriverGroups groups = groupByDriver(sorted);
    // Counts the groups that have members. Two of yours and one of another driver make 2, so
    // captions such as "Your orders · 2" appear; three that are all yours make 1, and the cards
    // follow without captions.
    const int lists = int(!groups.mine.empty()) + int(!groups.others.empty()) + int(!groups.noDriver.empty());
    if (lists > 1) {
        const auto group = [&](const char* enTitle, const char* arTitle, const SubOrderList& members) {
            if (members.empty()) {
                return;
            }
            const QString caption = pick(arabic, enTitle, arTitle) + QStringLiteral(" · ") + QString::number(members.size());
            m_captions << caption;
            auto* label = new KitLabel(caption, TextRole::labelMedium, kOnSiteMuted);
            label->setWeight(600);
            parts << label;
            for (const SubOrderPtr& sub : members) {
                parts << card(sub);
            }
        };
        group("Your orders", "طلباتك", groups.mine);
        group("Other drivers", "سائقون آخرون", groups.others);
        group("No driver assigned", "لم يُعيَّن سائق", groups.noDriver);
    } else {
        for (const SubOrderPtr& sub : sorted) {
            parts << card(sub);
        }
    }
    m_slot->setChild(deliveryColumn(parts, 12));
}

void OnSiteOrderPage::onState()
{
    // A copy, because it is compared with m_last, then stored there, and is still read after the
    // routes below have been closed.
    const OrdersDeliveryState state = m_deps.bloc->state();
    const bool changed = listsChanged(state, m_last);
    // Compared with the previous state so that a removal that stays in the state is acted on once.
    // This must come before m_last is overwritten.
    const bool removedNow = state.removedOrder && state.removedOrder != m_last.removedOrder;
    m_last = state;
    if (removedNow && m_args && *state.removedOrder == EntryKey{m_args->order->id, false}) {
        // Whatever is open above goes first, so that the pop below takes this page and not a
        // dialog over it.
        closeRoutesAbove(this, m_deps.navigation);
        if (m_deps.navigation.canPop()) {
            m_deps.navigation.pop();
        }
        return;
    }
    if (!changed) {
        return;
    }
    // The pending mark ends only with the settled answer to this page's own request. This point is
    // reached because listsChanged() also compares the action.
    if (m_pendingSub && state.action.answers(m_pendingRequest) && state.action.isSettled()) {
        m_pendingSub.reset();
    }
    rebuild();
}

// ------------------------------------------------------------ scan page

ScanOrderPage::ScanOrderPage(DeliveryScreenDeps deps, bool singleOrder, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_single(singleOrder)
{
    setObjectName(QStringLiteral("ScanOrderPage"));
    m_retain = m_deps.retainRealtime();
    // Qt will not clear the background for this widget, so paintEvent() has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // All three parts share one grid cell and so overlap: the panel fills it, the header sits on
    // its top edge and the dock on its bottom edge. They start with empty inputs, which refresh()
    // fills.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_panel = new AppHardwareScannerPanel(AppHardwareScannerPanel::Inputs{});
    stack->addWidget(m_panel, 0, 0);
    m_header = new AppScannerHeader(AppScannerHeader::Inputs{});
    stack->addWidget(m_header, 0, 0, Qt::AlignTop);
    m_dock = new AppScannerDock(AppScannerDock::Inputs{});
    auto* dockBox = new QWidget;
    auto* dockRow = new QHBoxLayout(dockBox);
    dockRow->setContentsMargins(16, 0, 16, 16);
    dockRow->addWidget(m_dock);
    stack->addWidget(dockBox, 0, 0, Qt::AlignBottom);
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &ScanOrderPage::onState);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        if (!m_arbiter) {
            return;
        }
        // Suspending stops the scanner and becoming active starts it again; other application
        // states change nothing. Before arm() there is no arbiter and the handler returns early.
        if (appState == Qt::ApplicationSuspended) {
            fireAndForget(m_arbiter->stop());
        } else if (appState == Qt::ApplicationActive) {
            const std::weak_ptr<ScanArbiter> weak = m_arbiter;
            // The values are passed as parameters, not captured: the lambda object is gone after
            // this statement, while parameters are copied into the coroutine's frame and outlast
            // its suspensions.
            fireAndForget([](std::weak_ptr<ScanArbiter> weak, ScanOrderPage* page) -> QCoro::Task<void> {
                if (const auto arbiter = weak.lock()) {
                    if (!co_await guardedQuietly(page, arbiter->start())) {
                        co_return;
                    }
                }
                page->syncSurface();
            }(weak, this));
        }
    });
    onScopesChanged(this, [this] { refresh(); });
    refresh();
    // Armed once, after the first frame.
    QTimer::singleShot(0, this, [this] { arm(); });
}

ScanOrderPage::~ScanOrderPage()
{
    if (m_afterScan) {
        m_afterScan->cancel();
    }
    if (m_arbiter) {
        // The coroutine owns a reference to the arbiter, which keeps it alive until dispose() has
        // finished, even though the page is gone by then.
        fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> { co_await arbiter->dispose(); }(m_arbiter));
    }
}

void ScanOrderPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachHolderHooks(this, m_deps);
}

void ScanOrderPage::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

// Hands complete inputs to the panel, header and dock, so their look follows from m_paused,
// m_busy, m_single and the language. Code that changes one of these must call it, or the screen
// keeps its old look.
void ScanOrderPage::refresh()
{
    const bool arabic = isArabic(this);
    const AppScannerLabels labels = scannerLabels(arabic);
    AppHardwareScannerPanel::Inputs panel;
    panel.labels = labels;
    panel.variant = AppHardwareScannerVariant::fullscreen;
    panel.live = !m_paused;
    panel.captured = m_busy;
    panel.sourceLabel = pick(arabic, "Scanner", "ماسح مدمج");
    panel.onPauseResume = [this] { togglePause(); };
    m_panel->setInputs(panel);
    AppScannerHeader::Inputs header;
    header.dark = false;
    header.onBack = [this] { close(); };
    header.backTooltip = pick(arabic, "Close", "إغلاق");
    header.status = AppScannerHeaderStatus{m_single ? pick(arabic, "Sub-Order", "طلب فرعي") : pick(arabic, "Scan Order", "امسح الطلب"), false};
    m_header->setInputs(header);
    AppScannerDock::Inputs dock;
    dock.labels = labels;
    dock.isLive = !m_paused;
    dock.surface = ScannerInputSurface::hardware;
    dock.onPauseResume = [this] { togglePause(); };
    dock.showSurfaceSwitch = false;
    m_dock->setInputs(dock);
}

// Creates the arbiter with a keyboard wedge adapter as its one source, meaning a scanner that
// types its codes as key presses. The flag makes later calls do nothing.
void ScanOrderPage::arm()
{
    if (m_armed) {
        return;
    }
    m_armed = true;
    m_arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{std::make_shared<KeyboardWedgeAdapter>()});
    // Connected before start() so that an early scan finds its receiver.
    connect(m_arbiter.get(), &ScanArbiter::scanned, this, [this](const ScannerResult& result) { onScan(result.value); });
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter, ScanOrderPage* page) -> QCoro::Task<void> {
        // The page is touched after the wait only if the guarded start reports success.
        if (co_await guardedQuietly(page, arbiter->start())) {
            page->syncSurface();
        }
    }(m_arbiter, this));
    refresh();
}

// Brings the trigger in line with m_paused. A pause tapped before arm() does nothing here, but the
// flag is kept and applied once the arbiter has started.
void ScanOrderPage::syncSurface()
{
    if (!m_arbiter) {
        return;
    }
    m_paused ? m_arbiter->disarmSoftwareTrigger() : m_arbiter->armSoftwareTrigger();
}

void ScanOrderPage::togglePause()
{
    m_paused = !m_paused;
    syncSurface();
    refresh();
}

ScanChoice ScanOrderPage::choiceFor(const QString& value) const
{
    const OrdersDeliveryState& state = m_deps.bloc->state();
    return chooseScanOperation(value, *state.ordersWithAction, *state.ordersWithoutAction);
}

// Takes one code at a time. Locking the arbiter and setting m_busy close the entrance until the
// timer in onState() reopens it, and the code is matched against the listed orders to decide which
// event to send.
void ScanOrderPage::onScan(const QString& value)
{
    if (m_paused || m_busy) {
        return; // dropped, not queued
    }
    if (m_arbiter) {
        m_arbiter->lock();
    }
    m_busy = true;
    refresh();
    const ScanChoice choice = choiceFor(value);
    // Set before the event is added, because onState() compares answers with this id.
    m_request = m_deps.bloc->nextRequestId();
    switch (choice.kind) {
    // Scans pass on the raw code, while an assignment uses the id and on-site flag found by the
    // match.
    case ScanChoice::scanSubOrder: m_deps.bloc->add(DeliveryEvents::ScanSubOrder{choice.raw, m_request}); break;
    case ScanChoice::assignSubOrder:
        m_deps.bloc->add(DeliveryEvents::AssignPartialOrder{choice.id, choice.isOnsite, m_request});
        break;
    case ScanChoice::scanOrder: m_deps.bloc->add(DeliveryEvents::ScanOrder{choice.raw, m_request}); break;
    }
}

void ScanOrderPage::onState()
{
    const OperationFlow& action = m_deps.bloc->state().action;
    // Waits for the settled answer to the page's own request. The m_afterScan test stops further
    // state changes in the following second from scheduling a second timer.
    if (!m_busy || !m_request || !action.answers(m_request) || !action.isSettled() || m_afterScan) {
        return;
    }
    // A second after the outcome the page takes the next code.
    const QPointer<ScanOrderPage> self(this);
    m_afterScan = clock().schedule(std::chrono::seconds(1), false, this, [self] {
        if (!self) {
            return;
        }
        // Frees the handle first, since onState() ignores every answer while it is set. If an
        // answer comes 0.8 s after a scan, the next code is taken at about 1.8 s, and those in
        // between are dropped.
        self->m_afterScan.reset();
        self->m_request = 0;
        // In single mode the page leaves after its one scan, whether it succeeded or failed, and
        // then resets the bloc. Otherwise it stays open and only unlocks.
        if (self->m_single) {
            if (self->m_deps.navigation.canPop()) {
                self->m_deps.navigation.pop();
            }
            self->m_deps.bloc->add(DeliveryEvents::ReInitialize{});
        }
        self->m_busy = false;
        if (self->m_arbiter) {
            self->m_arbiter->unlock();
        }
        self->refresh();
    });
}

void ScanOrderPage::close()
{
    if (!m_single) {
        const std::shared_ptr<OrdersDeliveryBloc> bloc = m_deps.bloc;
        // Runs on the next turn of the event loop, after the pop below. The lambda owns the bloc
        // and uses it as context, so the reset does not depend on this page still existing.
        QTimer::singleShot(0, bloc.get(), [bloc] { bloc->add(DeliveryEvents::ReInitialize{}); });
    }
    m_deps.navigation.pop();
}

} // namespace zarvo::delivery
