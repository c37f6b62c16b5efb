// Gallery pages of the device-binding wizards: the first-run setup at its
// first step, each step's states (choices made, a list loaded with more to
// come, a list that failed, an empty one, a registered name, the summary),
// the settings' rebind over an open till session and its own-access warning,
// and the shell around the steps (rails, navigation bar) at the summary.
// The binding holder is the real one, over locations held in memory.

#include "gallery.h"
#include "gallery_widgets.h"
#include "demo_session.h"
#include "fixed_locations.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/location/application/location_binding_holder.h"
#include "features/location/domain/open_till_session.h"
#include "features/location/view/setup_flow.h"
#include "features/location/view/setup_page.h"
#include "ui/widgets/inputs/app_input.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zarvo::gallery {

namespace {

// Walks the real setup page and its binding holder to a chosen step and returns the page in that
// state. A LocationSample describes the device and the stored data, setupPage() wires page, holder
// and session over one in-memory repository, and walk() then mixes presses of the primary button
// with events sent to the holder. After each action the event loop is drained, because the next
// one depends on the state the last one left. The build functions set the finished pages under
// captions in a column.
class HeldTillSession final : public OpenTillSession {
public:
    explicit HeldTillSession(bool open) : m_open(open) {}
    [[nodiscard]] bool isOpen() const override { return m_open; }

private:
    bool m_open;
};

// Handling one event can queue further ones, such as the next stage of a coroutine, so a single
// pass may stop halfway. Twelve rounds let such chains finish, and the fixed count sets how long
// the loop goes on.
void locationSettle()
{
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The defaults are the ordinary first run with a full list, so a sample names just what differs.
// `tillOpen` has an effect only together with `rebind`.
struct LocationSample {
    DemoDevice device = DemoDevice::unclaimedManager;
    int locations = 40;
    int devices = 4;
    bool offline = false;
    bool rebind = false;
    bool tillOpen = false;
};

// Keeps the holder and session beside the page because walk() steers through them. The page
// pointer owns nothing; the page belongs to whichever layout it is added to.
struct Walked {
    SetupPage* page;
    std::shared_ptr<LocationBindingHolder> holder;
    std::shared_ptr<AppSessionBloc> session;
};

Walked setupPage(const LocationSample& sample)
{
    auto repository = std::make_shared<test::FixedLocations>(sample.locations, sample.devices);
    // Set before the holder exists, so even its first load meets the failure.
    repository->offline = sample.offline;
    const std::shared_ptr<AppSessionBloc> session = demoSession(sample.device);
    // All the use cases share one repository, so the device list and the name check work on the
    // same data. The token, nonce and sign-out callbacks finish at once without storing anything,
    // and the unsent count is 0, so no pending work stands in the way of a submit.
    auto holder = makeHolder<LocationBindingHolder>(LocationBindingHolder::Deps{
        .locationList = std::make_shared<GetLocationListUseCase>(repository),
        .devices = std::make_shared<GetDevicesUsecase>(repository),
        .setLocation = std::make_shared<SetLocationUseCase>(repository),
        .rename = std::make_shared<RenameDeviceUseCase>(repository),
        .checkName = std::make_shared<CheckDeviceNameUseCase>(repository),
        .deleteLocation = std::make_shared<DeleteDeviceLocationUseCase>(repository),
        .session = session,
        .admin = nullptr,
        .saveLocationToken = [](std::optional<QString>) -> QCoro::Task<void> { co_return; },
        .saveEnrollNonce = [](std::optional<QString>) -> QCoro::Task<void> { co_return; },
        .signOutBinder = []() -> QCoro::Task<void> { co_return; },
        .unsentAfterDrain = []() -> QCoro::Task<qint64> { co_return 0; },
    });
    SetupPage::Deps deps{.binding = holder, .session = session};
    // Left unset, the page is the first-run setup. Setting it turns the page into the rebind
    // wizard, with a till session that reports the sample's fixed answer.
    if (sample.rebind) {
        deps.rebind = SetupPage::Rebind{.tillSession = std::make_shared<HeldTillSession>(sample.tillOpen)};
    }
    auto* page = new SetupPage(std::move(deps));
    page->setFixedHeight(720);
    // Lets the page's first loads land before a caller presses anything or takes the picture.
    locationSettle();
    return {page, holder, session};
}

// Drives the page through the steps as a user would, up to `step` (4: the
// summary), with `name` typed at the device step.
void walk(const Walked& at, int step, bool personal, const QString& name)
{
    SetupPage* page = at.page;
    LocationBindingHolder& holder = *at.holder;
    const AppSessionSnapshotPtr snapshot = at.session->state().snapshot;
    // Picks the first tenant unless one is already selected, so a selection the page made for
    // itself is kept. An empty snapshot or tenant list leaves it unselected.
    if (!holder.state().selection.tenant && snapshot && !snapshot->tenants.empty()) {
        holder.add(LocationSetupEvents::TenantSelected{snapshot->tenants.front()});
        locationSettle();
    }
    // The thresholds add up and do not exclude each other: step 3 runs this block, the next and
    // the one after, so each stage starts from the state the earlier ones produced.
    if (step >= 1) {
        page->pressPrimary();
        locationSettle();
        holder.add(LocationSetupEvents::UserTypeSelected{personal});
        locationSettle();
    }
    if (step >= 2) {
        page->pressPrimary();
        locationSettle();
    }
    // An empty or failed list has no first item to take, so the walk stays at the location step.
    if (step >= 3 && !holder.state().locations.list.itemsOrEmpty().empty()) {
        holder.add(LocationSetupEvents::LocationSelected{holder.state().locations.list.itemsOrEmpty().front()});
        locationSettle();
        page->pressPrimary();
        locationSettle();
        // Typed into the line edit itself, so the page reacts as it does to input; settling
        // afterwards gives a name check time to answer before the next press.
        page->nameInput()->lineEdit()->setText(name);
        locationSettle();
    }
    if (step >= 4) {
        page->pressPrimary();
        locationSettle();
    }
}


QWidget* locationColumn(const QList<QWidget*>& widgets)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return page;
}

Walked walked(const LocationSample& sample, int step, bool personal = false, const QString& name = QStringLiteral("Till 4"))
{
    Walked at = setupPage(sample);
    walk(at, step, personal, name);
    return at;
}

QWidget* buildSetup(const Variant& variant)
{
    const VariantLanguage language(variant);
    // No walk here: the page is shown as it stands after its first loads.
    return setupPage({}).page;
}

QWidget* buildSteps(const Variant& variant)
{
    const VariantLanguage language(variant);
    // Each shot has its own repository, holder and session, so a choice made in one cannot show up
    // in another.
    QList<QWidget*> shots;
    shots << captioned(QStringLiteral("Setup type: a shared store device"), walked({}, 1).page, true, -1);
    shots << captioned(QStringLiteral("Locations: 15 of 40, more to load"), walked({}, 2).page, true, -1);
    shots << captioned(QStringLiteral("Locations: the list failed"), walked({.offline = true}, 2).page, true, -1);
    shots << captioned(QStringLiteral("Locations: none under the tenant"), walked({.locations = 0}, 2).page, true, -1);
    shots << captioned(QStringLiteral("Device name: one already registered here"),
                            walked({}, 3, false, QStringLiteral("counter 2")).page, true, -1);
    shots << captioned(QStringLiteral("Device name: a free one"), walked({}, 3).page, true, -1);
    shots << captioned(QStringLiteral("Device name: the first at its location"), walked({.devices = 0}, 3).page, true, -1);
    return locationColumn(shots);
}

QWidget* buildRebind(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> shots;
    // Not walked, so it shows the rebind wizard's opening step with the till session reported
    // open.
    shots << captioned(QStringLiteral("Store terminal, a till session open"),
                            setupPage({.device = DemoDevice::store, .rebind = true, .tillOpen = true}).page, true, -1);
    // Walked to the summary with `personal` left false, which turns a personal device into a
    // shared one; the till stays closed, so the open session plays no part in this shot.
    shots << captioned(QStringLiteral("A manager's personal device made a counter: the own-access warning"),
                            walked({.device = DemoDevice::personalTwoTenants, .rebind = true}, 4).page, true, -1);
    return locationColumn(shots);
}

QWidget* locationBuildShell(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> shots;
    shots << captioned(QStringLiteral("Summary: every step done, Submit"), walked({}, 4).page, true, -1);
    shots << captioned(QStringLiteral("Personal use at the summary"), walked({}, 4, true, QStringLiteral("Sara's laptop")).page, true, -1);
    return locationColumn(shots);
}

} // namespace

QList<Page> locationPages()
{
    return {
        {QStringLiteral("locations-setup"), QStringLiteral("Device setup: the first step"), {}, &buildSetup},
        {QStringLiteral("locations-steps"), QStringLiteral("Device setup: each step's states"), {}, &buildSteps},
        {QStringLiteral("locations-rebind"), QStringLiteral("Device Assignment: the rebind wizard"), {}, &buildRebind},
        {QStringLiteral("locations-shell"), QStringLiteral("Device setup: rails and navigation at the summary"), {},
         &locationBuildShell},
    };
}

} // namespace zarvo::gallery
