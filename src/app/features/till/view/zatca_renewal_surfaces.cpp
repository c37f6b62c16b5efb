/*
 * Shows the state of the certificate renewal in four places: a strip, a chip, a details dialog and
 * a gate around the checkout control. Each has a RenewalFollower, which keeps the last view from
 * the refresher and calls back when it changes; the owner then redraws from that view. Time
 * matters as well as state, so the strip and the dialog also redraw on timers. Closings of the
 * strip live in a shared dismissals set, and the daily one is also written to a store. Both the
 * strip and the chip can open the dialog.
 */
#include "features/till/view/zatca_renewal_surfaces.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/state/guarded_by.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/till_glyphs.h"
#include "features/till/view/till_labels.h"
#include "features/till/view/till_notice.h"
#include "ui/common/layout_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <algorithm>

namespace zarvo {

namespace {

void surfacesTrace(const QString& message) { DevLog::channel(QStringLiteral("ZatcaRenewal"))(message); }

// The tone of a strip kind: the labels' own, except scheduled (info).
AppFlashStatus renewalToneOf(RenewalStrip kind)
{
    return kind == RenewalStrip::scheduled ? AppFlashStatus::info : ZatcaLabels::stripStatus(kind);
}

// Limits swiping to the expired notice; render() gives the other kinds no swipe handler.
bool swipes(RenewalStrip kind) { return kind == RenewalStrip::expired; }

// A small, thick text link.
AppTextLink* link(const QString& label, std::function<void()> onTap)
{
    auto* widget = new AppTextLink({.label = label, .onTap = std::move(onTap), .size = AppTextLinkSize::small,
                                    .weight = AppTextLinkWeight::thick});
    widget->setObjectName(QStringLiteral("renewalLink"));
    widget->setAccessibleName(label);
    return widget;
}

} // namespace

// ---- following the refresher ----

RenewalFollower::RenewalFollower(QWidget* owner, std::shared_ptr<EgsStatusRefresher> refresher,
                                 std::function<void()> changed)
    : m_refresher(std::move(refresher)), m_view(m_refresher ? m_refresher->renewal() : RenewalView::idle())
{
    // Without a refresher the view stays idle and the callback is not called, so owners need no
    // null check before reading view().
    if (!m_refresher) {
        return;
    }
    // The owner is the connection's context, so the connection ends with it. The lambda holds this
    // follower's address, so the follower must live as long as the owner, as a member does, and
    // must not be moved.
    QObject::connect(m_refresher.get(), &EgsStatusRefresher::renewalChanged, owner,
                     [this, changed = std::move(changed)](const RenewalView& view) {
                         // Equal views are dropped here, which spares owners a rebuild of widgets
                         // that may be in use.
                         if (view == m_view) {
                             return;
                         }
                         // Stored before the callback, because owners read view() while redrawing.
                         m_view = view;
                         changed();
                     });
}

// ---- the strip ----

ZatcaRenewalStrip::ZatcaRenewalStrip(std::shared_ptr<EgsStatusRefresher> refresher,
                                     std::shared_ptr<TillStripDismissals> dismissals, ExpiryClosedStore expiryStore,
                                     std::function<void()> onKeepSelling, QWidget* parent)
    : QWidget(parent), m_follower(this, std::move(refresher), [this] { onView(); }),
      m_dismissals(dismissals ? std::move(dismissals) : std::make_shared<TillStripDismissals>()),
      m_expiryStore(std::move(expiryStore)), m_onKeepSelling(std::move(onKeepSelling)), m_lastPhase(m_follower.view().phase)
{
    setObjectName(QStringLiteral("ZatcaRenewalStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // A closing already in the shared set is kept; the store is read only when there is none, as
    // after a restart.
    if (!m_dismissals->dailyExpiry) {
        loadExpiryDismissal();
    }
    // Runs after the stored closing is loaded, so that its end is counted among the wake times.
    armWake();
    armClock();
    watchScopes(this, [this](int) { render(); });
    render();
}

ZatcaRenewalStrip::~ZatcaRenewalStrip()
{
    for (const auto& timer : {m_clock, m_wake}) {
        if (timer) {
            timer->cancel();
        }
    }
}

// Month and day have no leading zero: 7 March ends in 3-7, not 03-07. The result is compared as
// text with the stored value, so changing the format would make a day stored earlier stop
// matching.
QString ZatcaRenewalStrip::dayOf(const QDateTime& local)
{
    const QDate day = local.toLocalTime().date();
    return QString::number(day.year()) + u'-' + QString::number(day.month()) + u'-' + QString::number(day.day());
}

void ZatcaRenewalStrip::loadExpiryDismissal()
{
    if (!m_expiryStore.read) {
        return;
    }
    try {
        const std::optional<QString> stored = m_expiryStore.read();
        const QDateTime now = clock().now();
        // A stored day counts on that day alone: if yesterday's is read, the slot stays empty and
        // the notice may show.
        if (stored && *stored == dayOf(now)) {
            m_dismissals->dailyExpiry = StripDismissal::expiryClosedOn(now);
        }
    } catch (const std::exception& error) {
        // A failing read counts as no closing, so the notice can still be shown.
        surfacesTrace(QStringLiteral("[ZatcaRenewal] expiry notice state unreadable: ") + QString::fromUtf8(error.what()));
    }
}

void ZatcaRenewalStrip::onView()
{
    const RenewalPhase phase = m_follower.view().phase;
    // Only the step into done starts the completion notice. m_lastPhase begins with the phase at
    // construction, so a strip built when the renewal is already done announces nothing, and
    // further views in done do not restart the time.
    if (m_lastPhase != RenewalPhase::done && phase == RenewalPhase::done) {
        m_completedAt = clock().now();
    }
    m_lastPhase = phase;
    render();
    armWake();
    armClock();
}

// Sets one timer for the moment the next closing ends, since the view may not change then and the
// strip would stay hidden. The callback arms again, so closings that end in 10 minutes and in 8
// hours are served one after the other.
void ZatcaRenewalStrip::armWake()
{
    if (m_wake) {
        m_wake->cancel();
        m_wake.reset();
    }
    const QDateTime now = clock().now();
    std::vector<QDateTime> ends;
    for (const std::optional<StripDismissal>* slot : {&m_dismissals->general, &m_dismissals->dailyExpiry}) {
        // Ends already reached are left out; with a delay of zero or less the callback would arm
        // itself over and over.
        if (*slot && (*slot)->until && now.msecsTo(*(*slot)->until) > 0) {
            ends.push_back(*(*slot)->until);
        }
    }
    if (ends.empty()) {
        return;
    }
    const QDateTime earliest = *std::min_element(ends.begin(), ends.end());
    m_wake = clock().schedule(std::chrono::milliseconds(now.msecsTo(earliest)), false, this, [this] {
        render();
        armWake();
    });
}

bool ZatcaRenewalStrip::clockRunning() const { return m_clock && m_clock->isActive(); }

// Keeps a one-second tick while the phase is starting soon, running or finishing a sale, or while
// the completion notice is up, and stops it otherwise. It can be called repeatedly: a running
// clock is not restarted.
void ZatcaRenewalStrip::armClock()
{
    const RenewalPhase phase = m_follower.view().phase;
    const bool completionShowing = m_completedAt && clock().now() < m_completedAt->addSecs(kCompletionNotice.count());
    const bool ticking = phase == RenewalPhase::startingSoon || phase == RenewalPhase::running
                         || phase == RenewalPhase::finishingSale || completionShowing;
    if (ticking) {
        if (!clockRunning()) {
            m_clock = clock().schedule(std::chrono::seconds(1), true, this, [this] {
                render();
                // Checked after each tick, so the clock stops itself once the completion notice
                // has run out and render() has removed it.
                armClock();
            });
        }
    } else if (m_clock) {
        m_clock->cancel();
        m_clock.reset();
    }
}

// Records the closing in the slot for its kind: expiresSoon in the daily one, the rest in the
// general one, where a later closing replaces an earlier one.
void ZatcaRenewalStrip::closeKind(RenewalStrip kind)
{
    const QDateTime now = clock().now();
    const StripDismissal dismissal = StripDismissal::closed(kind, m_follower.view(), now);
    if (kind == RenewalStrip::expiresSoon) {
        m_dismissals->dailyExpiry = dismissal;
        // The slot in memory is set first, so a failed write still leaves the closing in place for
        // this run; the notice may return after a restart.
        if (m_expiryStore.write) {
            try {
                m_expiryStore.write(dayOf(now));
            } catch (const std::exception& error) {
                surfacesTrace(QStringLiteral("[ZatcaRenewal] expiry notice state not saved: ") + QString::fromUtf8(error.what()));
            }
        }
    } else {
        m_dismissals->general = dismissal;
    }
    render();
    // The new closing may end before the one the timer waits for.
    armWake();
}

void ZatcaRenewalStrip::close()
{
    if (!m_card) {
        return;
    }
    // A card without a kind is the completion notice. It has no closing to record: forgetting
    // m_completedAt removes it, and render() may then show a strip for the current view.
    if (m_shownKind) {
        closeKind(*m_shownKind);
    } else {
        m_completedAt.reset();
        render();
        armClock();
    }
}

QStringList ZatcaRenewalStrip::linkLabels() const
{
    QStringList labels;
    for (const auto& [label, run] : m_links) {
        labels << label;
    }
    return labels;
}

// Matches the text exactly, in the language last drawn, against the links of the current card.
// Without a match nothing runs and the result is false.
bool ZatcaRenewalStrip::pressLink(const QString& label)
{
    for (const auto& [text, run] : m_links) {
        if (text == label) {
            run();
            return true;
        }
    }
    return false;
}

// Rebuilds the card from the view, the clock and the closings. Card, kind and links are cleared
// first, so the early returns below leave a hidden strip with no stale link to press and nothing
// for close() to act on.
void ZatcaRenewalStrip::render()
{
    clearLayout(layout());
    m_card = nullptr;
    m_shownKind.reset();
    m_links.clear();
    const RenewalView& view = m_follower.view();
    const QDateTime now = clock().now();
    const ZatcaLabels labels = tillZatcaLabels(this);

    AppFlashMessage::Args args;
    // The completion notice goes ahead of any strip and leaves m_shownKind empty, which close()
    // uses to tell the two apart.
    if (m_completedAt && now < m_completedAt->addSecs(kCompletionNotice.count())) {
        args.status = AppFlashStatus::success;
        args.title = textIn(this, both("Update complete. Checkout is ready.", "اكتمل التحديث. الدفع جاهز."));
        if (view.expiresAt) {
            args.message = textIn(this, {QStringLiteral("Certificate valid until ") + labels.date(*view.expiresAt) + u'.',
                                         QStringLiteral("الشهادة صالحة حتى ") + labels.date(*view.expiresAt) + u'.'});
        }
        args.onClose = [this] { close(); };
    } else {
        const std::optional<RenewalStrip> kind = RenewalNotices::stripFor(view);
        // Waiting for a code is silent until checksSentAt is set; the details dialog has a waiting
        // text for that time.
        if (!kind || (*kind == RenewalStrip::waitingForCode && !view.checksSentAt)) {
            setVisible(false);
            return;
        }
        for (const std::optional<StripDismissal>* slot : {&m_dismissals->general, &m_dismissals->dailyExpiry}) {
            // Either slot may hide the kind; the dismissal itself judges by kind, view and time
            // whether it still applies.
            if (*slot && (*slot)->hides(*kind, view, now)) {
                setVisible(false);
                return;
            }
        }
        const ZatcaTillStrip text = labels.tillStrip(*kind, view, now);
        args.status = renewalToneOf(*kind);
        args.title = text.title;
        args.message = text.body.value_or(QString());
        if (closable(*kind)) {
            args.onClose = [this] { close(); };
        }
        if (swipes(*kind)) {
            args.onSwipe = [this] { close(); };
        }
        // Starts the renewal without waiting for it; with no refresher the link does nothing.
        const auto startNow = [this] {
            if (const auto refresher = m_follower.refresher()) {
                fireAndForget(refresher->renewNow());
            }
        };
        const auto details = [this, view] {
            fireAndForget(ZatcaUpdateDetails::show(this, m_follower.refresher()));
            (void)view;
        };
        const QString startLabel = textIn(this, both("Start now", "ابدأ الآن"));
        const QString detailsLabel = textIn(this, both("Details", "التفاصيل"));
        // The kind decides the links: scheduled offers starting now or waiting, retry offers
        // starting or details, and kinds not listed get a card without links.
        switch (*kind) {
        case RenewalStrip::waitingForCode:
        case RenewalStrip::noAnswer:
        case RenewalStrip::stopped:
            m_links.append({detailsLabel, details});
            break;
        case RenewalStrip::scheduled:
            m_links.append({startLabel, startNow});
            // This link closes the notice and sends nothing to the refresher.
            m_links.append({textIn(this, both("Next quiet moment", "في أقرب وقت هادئ")), [this] { close(); }});
            break;
        case RenewalStrip::startingSoon:
            m_links.append({startLabel, startNow});
            // Offered only while the view allows deferring; the deferral itself is left to the
            // callback given to the constructor.
            if (view.canDefer) {
                m_links.append({textIn(this, both("Keep selling", "مواصلة البيع")), [this] {
                                    if (m_onKeepSelling) {
                                        m_onKeepSelling();
                                    }
                                }});
            }
            break;
        case RenewalStrip::retry:
            m_links.append({startLabel, startNow});
            m_links.append({detailsLabel, details});
            break;
        default:
            break;
        }
        if (!m_links.isEmpty()) {
            auto* row = new QWidget;
            auto* wrap = new WrapLayout(16, 8, WrapLayout::Align::start, row);
            for (const auto& [label, run] : m_links) {
                wrap->addWidget(link(label, run));
            }
            args.action = row;
        }
        m_shownKind = kind;
    }
    args.padding = EdgeInsets{16, 24, 16, 24};
    auto* card = new AppFlashMessage(std::move(args));
    card->setObjectName(QStringLiteral("renewalStripCard"));
    // Measured once all texts and links are in the card, since its height is fixed from them.
    fitTillNotice(card, this);
    layout()->addWidget(card);
    m_card = card;
    setVisible(true);
}

// ---- the chip ----

namespace {

struct ChipLook {
    AppPillTone tone;
    StrokeIcon icon;
};

// Gives the chip its tone and icon; the details dialog takes the tone from here too, so the two
// pills agree.
ChipLook lookOf(RenewalChip chip)
{
    switch (chip) {
    case RenewalChip::pending: return {AppPillTone::info, TillGlyphs::renew()};
    case RenewalChip::paused: return {AppPillTone::warning, TillGlyphs::pause()};
    case RenewalChip::help: return {AppPillTone::danger, AppGlyphs::warningTriangle()};
    }
    // Reached when the value is none of the named kinds, as the switch has no default.
    return {AppPillTone::info, TillGlyphs::renew()};
}

} // namespace

// Shows a pill while the view has a chip kind and hides itself otherwise. The first render() is
// called here because the follower reports changes alone, not the view it starts with.
ZatcaUpdateChip::ZatcaUpdateChip(std::shared_ptr<EgsStatusRefresher> refresher, QWidget* parent)
    : QWidget(parent), m_follower(this, std::move(refresher), [this] { render(); })
{
    setObjectName(QStringLiteral("ZatcaUpdateChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    watchScopes(this, [this](int) { render(); });
    render();
}

std::optional<RenewalChip> ZatcaUpdateChip::kind() const { return RenewalNotices::chipFor(m_follower.view()); }

void ZatcaUpdateChip::render()
{
    clearLayout(layout());
    m_pill = nullptr;
    const std::optional<RenewalChip> chip = kind();
    if (!chip) {
        setVisible(false);
        return;
    }
    const ChipLook look = lookOf(*chip);
    m_pill = AppPill::tone({.label = tillZatcaLabels(this).chip(*chip),
                            .tone = look.tone,
                            .size = AppPillSize::lg,
                            .uppercase = false,
                            .icon = look.icon,
                            .tooltip = textIn(this, both("Invoice update", "تحديث الفواتير")),
                            .onTap = [this] { fireAndForget(ZatcaUpdateDetails::show(this, m_follower.refresher())); }});
    m_pill->setAccessibleName(m_pill->labelWidget() ? tillZatcaLabels(this).chip(*chip) : QString());
    layout()->addWidget(m_pill);
    setVisible(true);
}

// ---- the details dialog ----

namespace {

// Holds the dialog's content and rebuilds all of it on a view change, on a scope change and once a
// second, so texts that depend on the time stay current while the dialog is open.
class DetailsBody : public QWidget {
public:
    DetailsBody(std::shared_ptr<EgsStatusRefresher> refresher)
        : m_follower(this, std::move(refresher), [this] { render(); })
    {
        setObjectName(QStringLiteral("ZatcaUpdateDetailsBody"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(16);
        m_tick = clock().schedule(std::chrono::seconds(1), true, this, [this] { render(); });
        watchScopes(this, [this](int) { render(); });
        render();
    }
    ~DetailsBody() override
    {
        if (m_tick) {
            m_tick->cancel();
        }
    }

private:
    void render()
    {
        clearLayout(m_column);
        const RenewalView& view = m_follower.view();
        const QDateTime now = clock().now();
        const ZatcaLabels labels = tillZatcaLabels(this);
        const std::optional<RenewalStrip> kind = RenewalNotices::stripFor(view);
        const std::optional<RenewalChip> chip = RenewalNotices::chipFor(view);

        // 1. The summary.
        auto* summary = new QWidget;
        auto* summaryColumn = new QVBoxLayout(summary);
        summaryColumn->setContentsMargins(0, 0, 0, 0);
        summaryColumn->setSpacing(6);
        if (chip) {
            auto* pill = AppPill::tone({.label = labels.chip(*chip), .tone = lookOf(*chip).tone, .uppercase = false});
            summaryColumn->addWidget(pill, 0, Qt::AlignLeading);
        }
        QString title;
        QString body;
        // The strip has no renewal state to show in either of these cases, but an opened dialog
        // needs content, so it gets a fixed waiting text.
        if (!kind || (*kind == RenewalStrip::waitingForCode && !view.checksSentAt)) {
            title = textIn(this, both("Waiting for the manager's code", "بانتظار رمز المدير"));
            body = textIn(this, both("You can keep selling. The update starts after the code arrives.",
                                     "يمكنك مواصلة البيع. يبدأ التحديث بعد وصول الرمز."));
        } else {
            const ZatcaTillStrip text = labels.tillStrip(*kind, view, now);
            title = text.title;
            body = text.body.value_or(QString());
        }
        auto* titleLabel = new KitLabel(title, TextRole::titleSmall);
        titleLabel->setWeight(700);
        titleLabel->setWordWrap(true);
        titleLabel->setObjectName(QStringLiteral("detailsTitle"));
        summaryColumn->addWidget(titleLabel);
        if (!body.isEmpty()) {
            auto* bodyLabel = new KitLabel(body, TextRole::bodyMedium);
            bodyLabel->setWordWrap(true);
            summaryColumn->addWidget(bodyLabel);
        }
        m_column->addWidget(summary);

        // 2. Progress, while the renewal holds checkout.
        const bool progressing = view.phase == RenewalPhase::running || view.phase == RenewalPhase::finishingSale
                                 || view.phase == RenewalPhase::zatcaNoAnswer;
        // Phase and step must both be there: without a step no node could be marked as current.
        // finishingSale counts here although it does not pause the checkout gate.
        if (progressing && view.step) {
            int current = 0;
            // The numbers are positions in the named list below, so the two must be changed
            // together: signing gives 1 and marks Check setup.
            switch (*view.step) {
            case RenewalStep::syncing: current = 0; break;
            case RenewalStep::signing: current = 1; break;
            case RenewalStep::waitingForZatca: current = 2; break;
            }
            QList<AppStepItem> steps;
            const QList<std::pair<StrokeIcon, BilingualText>> named = {
                {TillGlyphs::send(), both("Send invoices", "إرسال الفواتير")},
                {TillGlyphs::shield(), both("Check setup", "التحقق من الإعداد")},
                {TillGlyphs::key(), both("Activate", "التفعيل")}};
            for (const auto& [icon, name] : named) {
                // A horizontal stepper writes only the caption under its node.
                const QString shown = textIn(this, name);
                steps.append({.icon = icon, .label = shown, .caption = shown});
            }
            auto* stepper = new AppStepper({.steps = steps, .currentIndex = current});
            stepper->setObjectName(QStringLiteral("detailsProgress"));
            m_column->addWidget(new SettingsSection(
                {.title = textIn(this, both("Progress", "التقدم")), .children = {stepper}}));
        }

        // 3. Facts.
        auto* facts = new QWidget;
        auto* factsRow = new QHBoxLayout(facts);
        factsRow->setContentsMargins(0, 0, 0, 0);
        factsRow->setSpacing(24);
        factsRow->addWidget(new AppLabeledValue(
            {.label = textIn(this, both("Certificate valid until", "الشهادة صالحة حتى")),
             .value = view.expiresAt ? labels.date(*view.expiresAt) : QStringLiteral("—")}));
        factsRow->addWidget(new AppLabeledValue(
            {.label = textIn(this, both("Manager's code", "رمز المدير")),
             .value = view.codeReceivedAt
                          ? textIn(this, {QStringLiteral("Received ") + labels.time(*view.codeReceivedAt),
                                          QStringLiteral("وصل الساعة ") + labels.time(*view.codeReceivedAt)})
                          : textIn(this, both("Not entered yet", "لم يُدخل بعد"))}));
        // Left out at zero, so the row has two facts or three.
        if (view.unsentSales > 0) {
            factsRow->addWidget(new AppLabeledValue({.label = textIn(this, both("Invoices not sent yet", "فواتير لم تُرسل بعد")),
                                                     .value = QString::number(view.unsentSales),
                                                     .valueTextDirection = Qt::LeftToRight}));
        }
        factsRow->addStretch(1);
        m_column->addWidget(facts);

        // 4. The note.
        auto* note = new KitLabel(textIn(this, both("This till renews the certificate it signs invoices with. Checkout pauses "
                                                    "for about a minute while it runs. Carts and orders are kept.",
                                                    "يجدّد هذا الجهاز الشهادة التي يوقّع بها الفواتير. يتوقف الدفع نحو دقيقة أثناء "
                                                    "التجديد، وتبقى السلال والطلبات محفوظة.")),
                                  TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariant; });
        note->setWordWrap(true);
        m_column->addWidget(note);

        // 5. Actions, at the end.
        auto* actions = new QWidget;
        auto* actionsRow = new QHBoxLayout(actions);
        actionsRow->setContentsMargins(0, 0, 0, 0);
        actionsRow->setSpacing(12);
        actionsRow->addStretch(1);
        // These are the same three kinds for which the strip has a Start now link; a change in one
        // place belongs in the other.
        const bool offersStart =
            kind && (*kind == RenewalStrip::scheduled || *kind == RenewalStrip::startingSoon || *kind == RenewalStrip::retry);
        if (offersStart) {
            auto* start = new AppActionButton({.label = textIn(this, both("Start now", "ابدأ الآن")), .onTap = [this] {
                                                   // Launches the renewal without waiting for its
                                                   // result, then closes the dialog.
                                                   if (const auto refresher = m_follower.refresher()) {
                                                       fireAndForget(refresher->renewNow());
                                                   }
                                                   AppModal::close(this, std::any());
                                               }});
            start->setObjectName(QStringLiteral("detailsStartNow"));
            actionsRow->addWidget(start);
        }
        // Close is the primary button unless Start now is there to take that place.
        auto* closeButton = new AppActionButton({.label = textIn(this, both("Close", "إغلاق")),
                                                 .onTap = [this] { AppModal::close(this, std::any()); },
                                                 .primary = !offersStart});
        closeButton->setObjectName(QStringLiteral("detailsClose"));
        actionsRow->addWidget(closeButton);
        m_column->addWidget(actions);
    }

    RenewalFollower m_follower;
    QVBoxLayout* m_column = nullptr;
    std::shared_ptr<TimerHandle> m_tick;
};

} // namespace

// Builds the body and waits for the modal; the strip and the chip start it detached. Without a
// context there is nothing to stand over and it ends at once.
QCoro::Task<void> ZatcaUpdateDetails::show(QWidget* context, std::shared_ptr<EgsStatusRefresher> refresher)
{
    if (!context) {
        co_return;
    }
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.setTitle(QStringLiteral("Invoice update"), QStringLiteral("تحديث الفواتير"));
    options.titleHighlightWords = 1;
    options.backgroundColor = pageBackground(context);
    co_await AppModal::adaptive(context, body(std::move(refresher)), options);
}

// Returns a widget without a parent, so whoever calls it must place it or delete it.
QWidget* ZatcaUpdateDetails::body(std::shared_ptr<EgsStatusRefresher> refresher)
{
    return new DetailsBody(std::move(refresher));
}

// ---- the checkout gate ----

bool ZatcaCheckoutGate::pauses(const RenewalView& view)
{
    // finishingSale is not among them, so that phase does not pause the control. In zatcaNoAnswer
    // the pause goes on, with an error banner instead of a warning.
    return view.phase == RenewalPhase::running || view.phase == RenewalPhase::zatcaNoAnswer;
}

// Keeps a place for a banner above a control made by the builder. render() runs last, as it needs
// the banner widget and its layout.
ZatcaCheckoutGate::ZatcaCheckoutGate(std::shared_ptr<EgsStatusRefresher> refresher, Builder builder, QWidget* parent)
    : QWidget(parent), m_follower(this, std::move(refresher), [this] { render(); }), m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("ZatcaCheckoutGate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_banner = new QWidget;
    auto* bannerColumn = new QVBoxLayout(m_banner);
    // 8 above the banner, 12 between it and the control.
    bannerColumn->setContentsMargins(0, 8, 0, 12);
    column->addWidget(m_banner);
    watchScopes(this, [this](int) { render(); });
    render();
}

QString ZatcaCheckoutGate::bannerText() const { return m_paused ? m_bannerText : QString(); }

// The banner is made anew on each paused call, while the control depends on the pause alone. Going
// from running to zatcaNoAnswer therefore changes the banner and keeps the control.
void ZatcaCheckoutGate::render()
{
    const RenewalView& view = m_follower.view();
    m_paused = pauses(view);
    clearLayout(m_banner->layout());
    m_bannerText.clear();
    if (m_paused) {
        m_bannerText = tillZatcaLabels(this).payNote(view);
        auto* banner = new ZarvoBanner({.message = m_bannerText,
                                        .tone = view.phase == RenewalPhase::zatcaNoAnswer ? ZarvoBannerTone::error
                                                                                          : ZarvoBannerTone::warning});
        banner->setObjectName(QStringLiteral("checkoutPausedBanner"));
        m_banner->layout()->addWidget(banner);
    }
    m_banner->setVisible(m_paused);
    // The control is built again only when its pause changes: a control in
    // the middle of a press is never swapped for an equal one.
    if (!m_built || *m_built != m_paused) {
        // m_built is empty at first, so the first call builds the control whichever way the pause
        // stands. An old control is hidden at once because its deletion waits for the event loop.
        if (m_control) {
            layout()->removeWidget(m_control);
            m_control->hide();
            m_control->deleteLater();
        }
        // The builder gets the pause and decides what the control does under it; the gate disables
        // nothing itself. A missing builder or a null result leaves the banner alone in the
        // column.
        m_control = m_builder ? m_builder(m_paused) : nullptr;
        if (m_control) {
            layout()->addWidget(m_control);
        }
        m_built = m_paused;
    }
}

} // namespace zarvo
