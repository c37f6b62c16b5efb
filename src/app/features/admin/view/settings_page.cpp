/*
 * Builds the settings page as a frame that is torn down and rebuilt whole, around titled rows
 * chosen by the session snapshot and the admin permissions. SettingsScaffold owns the frame and
 * asks a body builder for the middle; SettingsPage passes buildSections as that builder. A new
 * snapshot, an admin state change, a new language or a crossed width limit ends in
 * scheduleRebuild, which runs one rebuild on the next turn of the event loop. Handlers that need
 * the snapshot read it when pressed, not when built. What must outlive a rebuild, such as the
 * ZATCA unit and the last binding status, is held by the page and not by a row.
 */
#include "features/admin/view/settings_page.h"
#include "features/landing/domain/personal_info_prompt.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/async.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/admin_gate.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "ui/common/text_helpers.h"
#include "features/admin/domain/printer_config_modal.h"
#include "features/admin/view/device_dialogs.h"
#include "features/admin/view/settings_dialogs.h"
#include "features/admin/view/settings_glyphs.h"
#include "ui/widgets/app_flash.h"
#include "features/admin/view/zatca_unit_view.h"
#include "core/app_session/application/app_session_scope.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "core/zatca/unit/zatca_unit_cubit.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/app_settings_toggles.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "features/admin/domain/admin_routes.h"
#include "features/landing/domain/landing_routes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>

namespace zarvo {

namespace {
using namespace settings_glyphs;

QString t(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

// Both kinds are non-primary buttons; a destructive one differs by its object name alone, so a
// change of that name has to be carried to whatever looks for it.
AppActionButton* rowButton(const QString& label, std::function<void()> onTap, bool destructive = false)
{
    AppActionButton::Args args;
    args.label = label;
    args.onTap = std::move(onTap);
    args.primary = false;
    auto* button = new AppActionButton(args);
    if (destructive) {
        button->setObjectName(QStringLiteral("destructiveButton"));
    }
    return button;
}

// The switch through the session scope above the page; false without one.
QCoro::Task<bool> switchTenantVia(QPointer<QWidget> context, QString tenantId)
{
    // The scope is looked up when the coroutine runs, not when the dialog opens. Both parameters
    // come by value, so they stay alive in the coroutine frame until the switch has finished.
    AppSessionScope* scope = context ? AppSessionScope::find(context) : nullptr;
    if (!scope) {
        co_return false;
    }
    co_return co_await scope->switchActiveTenant(std::move(tenantId));
}

// An unclaimed device gives an empty text, which deviceSummary takes as the sign to leave out the
// mode together with its dot.
QString shortMode(const QWidget* w, DeviceMode mode)
{
    switch (mode) {
    case DeviceMode::personal:
        return t(w, "Personal", "شخصي");
    case DeviceMode::locationPersonal:
        return t(w, "Location", "الموقع");
    case DeviceMode::store:
        return t(w, "Store", "المتجر");
    case DeviceMode::unClaimed:
        // Listed by name instead of under a default, so that a compiler can warn here when a mode
        // is added to the enum and not handled.
        break;
    }
    return {};
}
} // namespace

// ---- SettingsBreadcrumb ----

SettingsBreadcrumb::SettingsBreadcrumb(QStringList crumbs, QWidget* parent) : QLabel(parent), m_crumbs(std::move(crumbs))
{
    setObjectName(QStringLiteral("settingsBreadcrumb"));
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The label holds the trail as plain text, but paintEvent draws runs() and never the label's
    // own text. Both have to follow a change of language, or the text held would differ from the
    // one drawn.
    setText(trail());
    // A scope change can alter the words, the fonts or the colours, so no kind is filtered out.
    // updateGeometry makes the layout ask for the size hint again; without it a longer translation
    // would keep the old space.
    watchScopes(this, [this](int) {
        setText(trail());
        updateGeometry();
        update();
    });
}

// Measuring, placing and painting all take their font from here. A font chosen anywhere else would
// no longer fit the boxes that runs() computes.
QFont SettingsBreadcrumb::fontOf(TextRole role) const { return textTheme(this)[role].withWeight(500).font(); }

// Gives the whole trail, uncut and with no boxes yet. Crumbs A and B make five runs: title,
// separator, A, separator, B, where B as the last crumb gets the primary colour. With no crumbs
// the title stands alone. The separator has to match the one in breadcrumbText, since that text
// stands for the same trail.
QList<SettingsBreadcrumb::Run> SettingsBreadcrumb::fullRuns() const
{
    const ColorScheme scheme = colorScheme(this);
    QList<Run> runs{{.text = t(this, "Settings", "الإعدادات"), .role = TextRole::titleLarge, .color = scheme.onSurface}};
    for (qsizetype i = 0; i < m_crumbs.size(); ++i) {
        const QColor quiet = scheme.onSurfaceVariantOr();
        runs << Run{.text = QStringLiteral("  ››  "), .role = TextRole::titleSmall, .color = quiet};
        runs << Run{.text = m_crumbs.at(i),
                    .role = TextRole::titleSmall,
                    .color = i + 1 == m_crumbs.size() ? scheme.primary : quiet};
    }
    return runs;
}

QString SettingsBreadcrumb::trail() const
{
    return SettingsScaffold::breadcrumbText(t(this, "Settings", "الإعدادات"), m_crumbs);
}

// Places the trail for the current width at each call and keeps nothing. With runs 60, 20 and 50
// wide in a room of 100, the first two start at 0 and 60, and the third is cut to the 20 that are
// left.
QList<SettingsBreadcrumb::Run> SettingsBreadcrumb::runs() const
{
    // Laid out from the reading start, every run on the tallest one's
    // baseline; the run that reaches past the end is cut with an ellipsis
    // and nothing follows it.
    QList<Run> runs = fullRuns();
    // The tallest ascent has to be known before the first run is placed, since a taller run
    // further on would otherwise move the baseline of those already set.
    double ascent = 0;
    for (const Run& run : runs) {
        ascent = std::max(ascent, QFontMetricsF(fontOf(run.role)).ascent());
    }
    QList<Run> placed;
    double x = 0;
    const double room = width();
    for (Run run : runs) {
        const QFontMetricsF metrics(fontOf(run.role));
        double advance = metrics.horizontalAdvance(run.text);
        if (x + advance > room) {
            run.text = metrics.elidedText(run.text, Qt::ElideRight, room - x);
            advance = metrics.horizontalAdvance(run.text);
            // Not even a shortened text fits in the room left, so the trail ends with the run
            // before.
            if (run.text.isEmpty()) {
                break;
            }
        }
        // With a tallest ascent of 20, a run of ascent 14 starts 6 lower, and both baselines fall
        // at 20.
        const double top = ascent - metrics.ascent();
        const QRectF logical(x, top, advance, metrics.height());
        // Mirroring happens only here, while x goes on counting from the reading start. In a room
        // of 300, a run at 0 to 60 gets its box at 240 to 300 in a right-to-left line.
        run.box = isRightToLeft() ? QRectF(room - logical.right(), top, advance, logical.height()) : logical;
        placed << run;
        x += advance;
        if (x >= room) {
            break;
        }
    }
    return placed;
}

// Measures the uncut trail, so the hint does not depend on the width the widget has at the moment.
QSize SettingsBreadcrumb::sizeHint() const
{
    double width = 0;
    double height = 0;
    double ascent = 0;
    for (const Run& run : fullRuns()) {
        const QFontMetricsF metrics(fontOf(run.role));
        width += metrics.horizontalAdvance(run.text);
        ascent = std::max(ascent, metrics.ascent());
    }
    // A second pass, because each run's bottom edge depends on the final ascent. With an ascent of
    // 20, a run of ascent 14 and height 18 ends at 6 + 18 = 24; the lowest such edge is the
    // height.
    for (const Run& run : fullRuns()) {
        const QFontMetricsF metrics(fontOf(run.role));
        height = std::max(height, ascent - metrics.ascent() + metrics.height());
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

// A minimum width of zero lets the layout make the trail narrower than its text, and runs() then
// cuts it. The height stays that of the full trail.
QSize SettingsBreadcrumb::minimumSizeHint() const { return {0, sizeHint().height()}; }

void SettingsBreadcrumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The separators' angle quotes are mirrored characters: in an Arabic
    // line they point to the reading end, to the left.
    painter.setLayoutDirection(layoutDirection());
    for (const Run& run : runs()) {
        painter.setFont(fontOf(run.role));
        painter.setPen(run.color);
        // Each box is as wide as its own text, so centring does not shift it and the same flags
        // serve both reading directions.
        painter.drawText(run.box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, run.text);
    }
}

// ---- SettingsScaffold ----

QString SettingsScaffold::breadcrumbText(const QString& settings, const QStringList& crumbs)
{
    // Settings with the crumbs Device and Location becomes "Settings  ››  Device  ››  Location";
    // with no crumbs the title comes back unchanged.
    QString text = settings;
    for (const QString& crumb : crumbs) {
        text += QStringLiteral("  ››  ") + crumb;
    }
    return text;
}

// Either bloc may be null. Without the admin one the page never shows as elevated and reports no
// activity; without the session one the header shows no role.
SettingsScaffold::SettingsScaffold(std::shared_ptr<AdminSessionBloc> admin, std::shared_ptr<AppSessionBloc> session,
                                   Args args, QWidget* parent)
    : QWidget(parent), m_admin(std::move(admin)), m_session(std::move(session)), m_args(std::move(args))
{
    setObjectName(QStringLiteral("SettingsScaffold"));
    setFocusPolicy(Qt::NoFocus);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_admin) {
        // Sent before the connection is made. The rebuild() at the end of the constructor reads
        // the state in any case, so a change caused right here needs no further one.
        m_admin->add(AdminSessionEvents::SettingsSurfaceEntered{});
        connect(m_admin.get(), &BlocBase::stateChanged, this, &SettingsScaffold::scheduleRebuild);
    }
    // m_builtArabic is the language of the widgets now on show. A locale event that leaves it the
    // same therefore rebuilds nothing.
    watchScopes(this, [this](int kinds) {
        if ((kinds & ScopeChangedEvent::locale) && isAr(this) != m_builtArabic) {
            scheduleRebuild();
        }
    });
    // Presses and keys anywhere on the surface count as activity, also on
    // widgets a row or the page builds later: one filter sees every input
    // event on its way, and keeps those whose target lies below the page.
    qApp->installEventFilter(this);
    // The body builder already runs inside this constructor, so it must not rely on its owner
    // having a pointer to the scaffold yet.
    rebuild();
}

void SettingsScaffold::scheduleRebuild()
{
    // On the next turn: what asks for it may still be on its way to the
    // widgets a rebuild replaces.
    if (m_rebuildPending) {
        return;
    }
    // Requests made in the same turn share one rebuild: if a resize and a new snapshot come
    // together, the second finds the flag set and returns.
    m_rebuildPending = true;
    // With this as the context object, Qt drops the queued call if the scaffold is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the rebuild, so that a request made while it runs queues another one
        // instead of being lost.
        m_rebuildPending = false;
        rebuild();
    }, Qt::QueuedConnection);
}

// Pairs with the entry event of the constructor, so a scaffold with an admin bloc sends one of
// each. The filter on the application needs no removal, because Qt forgets it when the object is
// destroyed.
SettingsScaffold::~SettingsScaffold()
{
    if (m_admin) {
        m_admin->add(AdminSessionEvents::SettingsSurfaceExited{});
    }
}

void SettingsScaffold::markActive()
{
    if (m_admin) {
        m_admin->add(AdminSessionEvents::ActivityDetected{});
    }
}

bool SettingsScaffold::eventFilter(QObject* watched, QEvent* event)
{
    // Every press and key below the page counts as activity; none is taken.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
        // The filter also sees objects that are no widgets, such as windows, so the type test has
        // to come before the cast. isAncestorOf is false for the scaffold itself and for widgets
        // in another window, so input in a separate dialog window does not count. One key press
        // can be reported more than once, as an unhandled key travels up through the parents.
        if (watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
            markActive();
        }
        break;
    default:
        break;
    }
    // The base filter returns false and the event goes on to its target. Returning true would
    // swallow input for the whole application.
    return QWidget::eventFilter(watched, event);
}

// The left spacing stands for both sides. The header band and the body both take it from here,
// which keeps their edges in line.
double SettingsScaffold::gutter(const QWidget* context) { return HorizontalSpacing::forWindow(windowSize(context)).left; }

// Deletes the old content, then stacks the app bar, the header band, the body and the footer; band
// and footer exist only on a wide page. The constructor alone calls this directly, and later
// requests come through scheduleRebuild.
void SettingsScaffold::rebuild()
{
    // A width of 919 is compact and 920 is wide. The values stored here describe what this build
    // was made for; resizeEvent and the locale watcher compare against them to tell whether it
    // still fits.
    const bool compact = deviceSizeWidth(this) < 920;
    m_compact = compact;
    m_builtTier = int(windowSize(this));
    m_builtArabic = isAr(this);
    m_built = true;
    // The focused widget is about to be deleted, so its object name is kept and looked up in the
    // new content at the end. A widget without a name cannot be found again, and the focus is then
    // not restored.
    const bool hadFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    QString focusName = hadFocus ? QApplication::focusWidget()->objectName() : QString();
    delete m_content;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Read once for the whole build. When elevation begins or ends, the admin bloc's state change
    // brings a fresh build.
    const bool elevated = m_admin && m_admin->state().isActive();
    AdaptiveAppBarOptions bar;
    bar.title = m_args.title.value_or(t(this, "Settings", "الإعدادات"));
    bar.showSettings = false;
    bar.showBack = m_args.showBack;
    bar.onBack = m_args.onBack;
    if (compact && elevated) {
        auto* badge = AppPill::tone({.label = t(this, "Admin", "مسؤول"), .tone = AppPillTone::primary, .uppercase = false,
                                     .tooltip = t(this, "Admin", "مسؤول")});
        badge->setObjectName(QStringLiteral("settingsAdminBadge"));
        // The badge keeps 6 from the bar's end.
        auto* gap = new QWidget;
        gap->setObjectName(QStringLiteral("settingsAdminBadgeGap"));
        gap->setFixedWidth(6);
        bar.compactActions << badge << gap;
    }
    column->addWidget(new AdaptiveAppBar(std::move(bar)));
    if (!compact) {
        auto* band = new QWidget;
        band->setObjectName(QStringLiteral("settingsHeader"));
        band->setAutoFillBackground(true);
        // The theme's surface as it is now: a live switch to dark repaints it.
        keepInk(band, [](const QWidget* w) { return colorScheme(w).surface; }, QPalette::Window);
        auto* row = new QHBoxLayout(band);
        const int side = int(gutter(this));
        row->setContentsMargins(side, 16, side, 16);
        row->setSpacing(12);
        row->addWidget(new SettingsBreadcrumb(m_args.breadcrumbs), 1);
        const AppSessionSnapshot* snapshot = m_session ? m_session->state().snapshot.get() : nullptr;
        // The admin badge takes the place of the role, so the band holds one pill at most. On a
        // compact page the badge sits in the app bar and the role is not shown.
        if (elevated) {
            auto* badge = AppPill::tone({.label = t(this, "Admin", "مسؤول"), .tone = AppPillTone::primary, .uppercase = false,
                                         .tooltip = t(this, "Admin", "مسؤول")});
            badge->setObjectName(QStringLiteral("settingsAdminBadge"));
            row->addWidget(badge);
        } else if (snapshot && !snapshot->displayRole().isEmpty()) {
            // The back-end names roles in English; a bound device shows its location's.
            const QString shownRole = snapshot->deviceMode == DeviceMode::personal
                                          ? roleText(this, snapshot->displayRole())
                                          : t(this, "Location", "الموقع");
            auto* role = AppPill::tone({.label = shownRole, .tone = AppPillTone::primary});
            role->setObjectName(QStringLiteral("settingsRole"));
            row->addWidget(role);
        }
        column->addWidget(band);
    }
    // The builder gets the scaffold as its context, not m_content. The scaffold outlives each
    // rebuild, so a handler that keeps the context can still use it after its own row has been
    // replaced.
    QWidget* body = m_args.bodyBuilder ? m_args.bodyBuilder(this, compact) : new QWidget;
    column->addWidget(body, 1);
    // The former footer was deleted along with the old content. Reset here, the pointer does not
    // dangle on a compact page, which makes no new one.
    m_footer = nullptr;
    if (!compact) {
        m_footer = new AppWideFooter({.showVersion = true});
        m_footer->setObjectName(QStringLiteral("settingsFooter"));
        column->addWidget(m_footer);
        m_column->addWidget(m_content);
    } else {
        // Compact: the tenant's wash runs down behind the bar and the body.
        auto* wash = new AppGradientBackground({.child = m_content, .isAuthed = true});
        wash->setObjectName(QStringLiteral("settingsWash"));
        // m_content has to name the outermost widget, since the next rebuild deletes what it
        // points to. Left on the inner widget, that delete would leave an empty wash in the
        // column.
        m_content = wash;
        m_column->addWidget(wash);
    }
    if (hadFocus && !focusName.isEmpty()) {
        if (auto* again = m_content->findChild<QWidget*>(focusName)) {
            again->setFocus();
        }
    }
}

void SettingsScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Across 920 the chrome changes; across a tier, the gutters.
    if (m_built && ((deviceSizeWidth(this) < 920) != m_compact || int(windowSize(this)) != m_builtTier)) {
        // Going from 1000 to 900 wide rebuilds; going from 1000 to 980 does so only if the tier
        // differs. rebuild() measures again when it runs, so the size at that moment counts and
        // not the one that asked for it.
        scheduleRebuild();
    }
}

// Fills the ground behind the whole page. The viewport and holder made in buildSections stay
// unfilled so that it shows through.
void SettingsScaffold::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(rect(), pageBackground(this));
}

// ---- SettingsPage ----

QString SettingsPage::deviceSummary(const QWidget* context, const AppSessionSnapshot* snapshot)
{
    // A missing name and an empty one both become a dash. The name Till 2 in store mode gives
    // "Till 2 · Store", an unclaimed device gives "Till 2", and without a snapshot the dash stands
    // alone.
    QString name = snapshot && snapshot->deviceName && !snapshot->deviceName->isEmpty() ? *snapshot->deviceName
                                                                                          : QStringLiteral("—");
    const QString mode = snapshot ? shortMode(context, snapshot->deviceMode) : QString();
    return mode.isEmpty() ? name : name + QStringLiteral(" · ") + mode;
}

// m_deps has to be filled before the scaffold is made, because the scaffold's constructor already
// calls buildSections. m_scaffold and m_binding are not set during that first build, so row
// handlers reach m_binding through this when pressed; a copy taken in the first build would be
// empty.
SettingsPage::SettingsPage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    SettingsScaffold::Args args;
    args.onBack = [navigation = m_deps.navigation] { navigation.pop(); };
    args.bodyBuilder = [this](QWidget* context, bool compact) { return buildSections(context, compact); };
    m_scaffold = new SettingsScaffold(m_deps.admin, m_deps.session, std::move(args));
    column->addWidget(m_scaffold);
    if (m_deps.session) {
        connect(m_deps.session.get(), &BlocBase::stateChanged, this, &SettingsPage::onChange);
    }
    m_binding = m_deps.binding;
    if (m_binding) {
        // A finished unbind is announced here (its dialog has closed), once.
        m_bindingStatus = int(m_binding->state().status);
        connect(m_binding.get(), &LocationBindingBloc::stateChanged, this, [this] {
            const LocationBindingState& state = m_binding->state();
            // The status found at opening is stored before the connection is made, so a success
            // left from earlier is not announced. A state change that keeps the same status, for
            // instance with only a new message, shows no second flash either.
            if (int(state.status) == m_bindingStatus) {
                return;
            }
            m_bindingStatus = int(state.status);
            if (state.status == BindStatus::deleteSuccess) {
                AppFlash::show(this, {.status = AppFlashStatus::success,
                                      .title = t(this, "Unbind Device", "فصل الجهاز"),
                                      .message = state.message ? (isAr(this) ? state.message->ar : state.message->en) : QString()});
                // On the next turn: the unbind dialog, also listening, still
                // has to see the success to close itself.
                QMetaObject::invokeMethod(this, [binding = m_binding] { binding->add(LocationBindingEvents::Reset{}); },
                                          Qt::QueuedConnection);
            }
        });
    }
}

// The page had this unit made, so the page closes it. The other place that does so is
// buildSections, when the row goes away or the tenant changes.
SettingsPage::~SettingsPage()
{
    if (m_zatcaUnit) {
        m_zatcaUnit->close();
    }
}

// The runner holds the gate and not the page, so a dialog may call it after the page has closed.
// Without a gate the action is dropped and does not run.
ElevatedRunner SettingsPage::elevatedRunner() const
{
    return [gate = m_deps.gate](QWidget* at, std::function<void()> action) {
        if (gate) {
            gate->elevatedThen(at, std::move(action));
        }
    };
}

void SettingsPage::onChange()
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    // Compares addresses, not contents: a session change that keeps the same snapshot object
    // rebuilds nothing. A changed snapshot therefore has to arrive as a new object.
    if (snapshot != m_snapshotSeen) {
        m_scaffold->scheduleRebuild();
    }
}

// Makes all rows anew and returns a scroll area with no parent, which the scaffold then puts into
// its layout. It also updates m_snapshotSeen, m_visibility and the ZATCA unit, so it belongs only
// in the scaffold's rebuild, after the old rows have been deleted.
QWidget* SettingsPage::buildSections(QWidget* context, bool compact)
{
    const AppSessionSnapshot* snapshot = m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
    // Noted for onChange even when null, so the first snapshot to arrive counts as a change.
    // Without this line, onChange would go on comparing with an outdated address and rebuild at
    // each session change.
    m_snapshotSeen = snapshot;
    m_visibility = SettingsVisibility::of(snapshot, m_deps.admin ? m_deps.admin->state().permissionsOrEmpty() : QStringList());
    const SettingsVisibility& v = m_visibility;
    const bool framed = !compact;
    auto section = [framed](const QString& title, QList<QWidget*> rows, const char* name) {
        auto* s = new SettingsSection({.title = title, .outlined = false, .dividers = true, .spacing = 26, .framed = framed,
                                       .children = std::move(rows)});
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    auto row = [](SettingRow::Args args, const char* name) {
        args.style = SettingRowStyle::section;
        args.titleMaxLines = 1;
        auto* r = new SettingRow(std::move(args));
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    QList<QWidget*> sections;

    auto* language = new AppLocaleToggle(true, 120);
    auto* theme = new AppThemeToggle(true, 120);
    sections << section(t(context, "Preferences", "التفضيلات"),
                        {row({.icon = translateGlyph(), .title = t(context, "Languages", "اللغات"),
                              .subtitle = t(context, "Choose your preferred languages", "اختر لغتك المفضلة"),
                              .trailing = language},
                             "rowLanguages"),
                         row({.icon = brightnessGlyph(), .title = t(context, "Appearance", "المظهر"),
                              .subtitle = t(context, "Customize theme and display preferences", "خصّص السمة وتفضيلات العرض"),
                              .trailing = theme},
                             "rowAppearance")},
                        "sectionPreferences");

    // Without this test a Workspace heading would stand over nothing when neither row is allowed.
    if (v.personalInfo || v.changeTenant) {
        QList<QWidget*> rows;
        if (v.personalInfo) {
            rows << row({.icon = personGlyph(), .title = t(context, "Personal information", "المعلومات الشخصية"),
                         .subtitle = t(context, "Your name, contact details and role in this workspace.",
                                       "اسمك وبيانات الاتصال ودورك في مساحة العمل هذه."),
                         .trailing = rowButton(t(context, "View", "عرض"),
                                               [this, where = QPointer<QWidget>(context)] {
                                                   if (where && m_deps.personalInfo) {
                                                       m_deps.personalInfo->show(where);
                                                   }
                                               })},
                        "rowPersonalInfo");
        }
        if (v.changeTenant) {
            rows << row({.icon = swapGlyph(), .title = t(context, "Change Tenant", "تغيير المنشأة"),
                         .subtitle = t(context, "Pick the organisation you want to work in.", "اختر المنشأة التي تريد العمل بها."),
                         .trailing = rowButton(t(context, "Switch", "تبديل"),
                                               [this, where = QPointer<QWidget>(context)] {
                                                   if (!where) {
                                                       return;
                                                   }
                                                   // The snapshot is taken at the press, since the one
                                                   // used for building may have been replaced. Neither
                                                   // callback captures the page, so both can still be
                                                   // called once it has closed; the switch then finds
                                                   // no widget and answers false.
                                                   showChangeTenantModal(
                                                       where, m_deps.session ? m_deps.session->state().snapshot.get() : nullptr,
                                                       [where](QString id) { return switchTenantVia(where, std::move(id)); },
                                                       [navigation = m_deps.navigation] {
                                                           navigation.go(resolvePath(LandingRoutes::landing));
                                                       });
                                               })},
                        "rowChangeTenant");
        }
        sections << section(t(context, "Workspace", "مساحة العمل"), rows, "sectionWorkspace");
    }

    QList<QWidget*> device;
    const QString summary = deviceSummary(context, snapshot);
    auto* link = new AppTextLink({.label = summary,
                                  .onTap = [this, context] {
                                      showDeviceInfoModal(context, m_deps.session ? m_deps.session->state().snapshot.get()
                                                                                  : nullptr);
                                  },
                                  .trailingIcon = TableGlyphs::chevronForward(isAr(context)),
                                  .weight = AppTextLinkWeight::tight});
    link->setObjectName(QStringLiteral("deviceSummary"));
    link->setProperty("summary", summary);
    device << row({.icon = devicesGlyph(), .title = t(context, "Device Information", "معلومات الجهاز"),
                   .subtitle = t(context, "View your device details and setup type", "اعرض تفاصيل جهازك ونوع الإعداد"),
                   .trailing = link},
                  "rowDeviceInfo");
    if (v.renameDevice) {
        device << row({.icon = pencilGlyph(), .title = t(context, "Rename Device", "إعادة تسمية الجهاز"),
                       .subtitle = t(context, "Update your device name", "حدّث اسم جهازك"),
                       .trailing = rowButton(t(context, "Rename", "إعادة تسمية"),
                                             [this, where = QPointer<QWidget>(context)] {
                                                 // The dialog reads the name from the session as it
                                                 // opens, and follows it while open.
                                                 if (where && m_binding) {
                                                     showRenameDeviceModal(where, QString(), m_binding, elevatedRunner(),
                                                                           m_deps.session);
                                                 }
                                             })},
                      "rowRename");
    }
    if (v.deviceAssignment) {
        const QPointer<QWidget> where(context);
        // The route push is handed to the gate as its action, so the page opens only when the gate
        // runs it. Without a gate the button does nothing. The action carries its own copy of
        // navigation and does not need this page.
        auto assign = [this, where] {
            if (where && m_deps.gate) {
                m_deps.gate->elevatedThen(where, [navigation = m_deps.navigation] {
                    navigation.push(resolvePath(AdminRoutes::settingsDeviceAssignment));
                });
            }
        };
        // One row serves both cases with the same handler: an assigned device is offered Change,
        // an unassigned one Assign, and the title and subtitle follow the same flag.
        device << row({.icon = pinGlyph(),
                       .title = v.isAssigned ? t(context, "Device Assignment (Assigned Location)", "تعيين الجهاز (الموقع المرتبط)")
                                             : t(context, "Assign Location", "تحديد الموقع"),
                       .subtitle = v.isAssigned ? t(context, "Assign or change the tenant, setup type, or location for this device.",
                                                    "عيّن أو غيّر المنشأة أو نوع الإعداد أو الموقع لهذا الجهاز.")
                                                : t(context, "This device is not assigned to a location yet.",
                                                    "هذا الجهاز غير مرتبط بموقع بعد."),
                       .trailing = rowButton(v.isAssigned ? t(context, "Change", "تغيير") : t(context, "Assign", "تعيين"), assign)},
                      "rowAssignment");
    }
    if (v.unbindDevice) {
        device << row({.icon = brokenLinkGlyph(), .title = t(context, "Unbind Device", "فصل الجهاز"),
                       .subtitle = t(context, "Release this device from its assigned location", "إزالة ربط هذا الجهاز بموقعه المحدد"),
                       .trailing = rowButton(t(context, "Unbind", "فصل"),
                                             [this, where = QPointer<QWidget>(context)] {
                                                 // Read again at the press instead of captured, so
                                                 // that the id handed to the dialog is the one the
                                                 // session holds now.
                                                 const AppSessionSnapshot* now =
                                                     m_deps.session ? m_deps.session->state().snapshot.get() : nullptr;
                                                 // Without a device id there is nothing to release.
                                                 if (where && m_binding && now && now->deviceId && !now->deviceId->isEmpty()) {
                                                     showUnbindDeviceModal(where, *now->deviceId, m_binding, elevatedRunner());
                                                 }
                                             })},
                      "rowUnbind");
    }
    if (v.rotateKey) {
        device << row({.icon = shieldGlyph(), .title = t(context, "Rotate Encryption Key", "تدوير مفتاح التشفير"),
                       .subtitle = t(context, "Generate a new encryption key to keep this device secure",
                                     "أنشئ مفتاح تشفير جديدًا للحفاظ على أمان هذا الجهاز"),
                       .trailing = rowButton(t(context, "Rotate", "تدوير"),
                                             [gate = m_deps.gate, where = QPointer<QWidget>(context)] {
                                                 if (!where) {
                                                     return;
                                                 }
                                                 // The coroutine lambda captures nothing and takes
                                                 // what it needs as parameters. The lambda object is
                                                 // gone once this statement ends, while the coroutine
                                                 // may still be waiting for the dialog; parameters
                                                 // live in the coroutine frame, but captures would be
                                                 // lost with the lambda.
                                                 fireAndForget([](std::shared_ptr<AdminGate> gate,
                                                                  QWidget* context) -> QCoro::Task<void> {
                                                     const auto answer =
                                                         co_await guardedQuietly(context, showRotateKeyModal(context));
                                                     // No answer and a refusal both end here, so the gate
                                                     // is reached only after a yes.
                                                     if (answer && *answer == true && gate) {
                                                         // The context is guarded afresh, because the gate
                                                         // may run the action at a time when the page has
                                                         // already closed.
                                                         gate->elevatedThen(context, [where = QPointer<QWidget>(context)] {
                                                             if (where) {
                                                                 showKeyRotationComingFlash(where);
                                                             }
                                                         });
                                                     }
                                                 }(gate, where));
                                             })},
                      "rowRotate");
    }
    // The unit's holder lives while its row is on the page, for one tenant.
    const QString tenant = snapshot && snapshot->activeTenant() ? snapshot->activeTenant()->id : QString();
    // The old unit is closed before a new one is made. Going from tenant A to B closes and clears
    // A's unit, and the next step makes one for B. A rebuild for the same tenant, such as after a
    // change of language, keeps the unit and its state. The former row is already deleted at this
    // point, since the scaffold drops its old content before it calls the builder.
    if (m_zatcaUnit && (!v.zatcaUnit || tenant != m_zatcaTenant)) {
        m_zatcaUnit->close();
        m_zatcaUnit.reset();
    }
    // The tenant is noted together with the unit, as the test above compares the two on the next
    // build. Without a factory no unit is made, and the row is left out even when it is allowed.
    if (v.zatcaUnit && !m_zatcaUnit && m_deps.makeZatcaUnit) {
        m_zatcaUnit = m_deps.makeZatcaUnit();
        m_zatcaTenant = tenant;
    }
    if (v.zatcaUnit && m_zatcaUnit) {
        device << new ZatcaUnitRow(m_zatcaUnit, elevatedRunner());
    }
    sections << section(t(context, "Device Management", "إدارة الجهاز"), device, "sectionDevice");

    sections << section(t(context, "Advanced", "متقدم"),
                        {row({.icon = printerGlyph(), .title = t(context, "Printer", "الطابعة"),
                              .subtitle = t(context, "Configure receipt printer", "تكوين طابعة الإيصالات"),
                              .trailing = rowButton(t(context, "Change", "تغيير"),
                                                    [printer = m_deps.printer, where = QPointer<QWidget>(context)] {
                                                        // Nothing waits for the task: the handler returns at
                                                        // once and the printer dialog runs on its own.
                                                        // Without a printer object the button does nothing.
                                                        if (printer && where) {
                                                            fireAndForget(printer->show(where));
                                                        }
                                                    })},
                             "rowPrinter")},
                        "sectionAdvanced");

    QList<QWidget*> system;
    const QPointer<QWidget> where(context);
    // The row and its button share this handler, so a tap anywhere on the row does what the button
    // does.
    auto check = [this, where] {
        if (where && m_deps.checkForUpdate) {
            m_deps.checkForUpdate(where);
        }
    };
    SettingRow::Args updates{.icon = updateGlyph(), .title = t(context, "App Updates", "تحديثات التطبيق"),
                             .trailing = rowButton(t(context, "Check", "تحقّق"), check), .onTap = check};
    // Version 1.4.0 shows as "v1.4.0". With no version the subtitle stays unset, instead of
    // showing a lone v.
    if (!m_deps.version.isEmpty()) {
        updates.subtitle = QStringLiteral("v") + m_deps.version;
    }
    system << row(std::move(updates), "rowUpdates");
    if (v.logOut) {
        auto logOut = [this, where] {
            if (where && m_deps.signOut && m_deps.signIn) {
                // As with the key rotation, the parameters keep the prompt, the opener and the
                // sign-in access alive in the coroutine frame. The prompt is used inside without a
                // further test, so the check before the call has to stay.
                fireAndForget([](std::shared_ptr<SignOutPrompt> prompt, QPointer<QWidget> at,
                                 std::shared_ptr<SignInAccess> signIn) -> QCoro::Task<void> {
                    if (at) {
                        co_await prompt->confirmSignOut(at, signIn);
                    }
                }(m_deps.signOut, where, m_deps.signIn));
            }
        };
        system << row({.icon = doorGlyph(), .title = t(context, "Log Out", "تسجيل الخروج"),
                       .subtitle = t(context, "You will need to sign in again to keep using the app on this device.",
                                     "ستحتاج إلى تسجيل الدخول مرة أخرى لمتابعة استخدام التطبيق على هذا الجهاز."),
                       .destructive = true,
                       .trailing = rowButton(t(context, "Log Out", "تسجيل الخروج"), logOut, true),
                       .onTap = logOut},
                      "rowLogOut");
    }
    sections << section(t(context, "System", "النظام"), system, "sectionSystem");

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(16);
    // The sections have no parent until now. Adding them to the layout of content hands them over
    // to it, so they are deleted with the rest at the next rebuild.
    for (QWidget* s : sections) {
        list->addWidget(s);
    }
    // Takes up the spare height on a tall window, so the sections stay together at the top instead
    // of spreading out.
    list->addStretch(1);
    QWidget* inner = content;
    // The gutter counts twice on a wide page, once as padding inside the card and once around it
    // in the holder. With a gutter of 24 the content starts about 48 from the edge; on a compact
    // page only the outer 24 remain.
    if (!compact) {
        AppSurfaceCard::Args card;
        card.child = content;
        card.padding = EdgeInsets::all(SettingsScaffold::gutter(context));
        card.radius = 12;
        card.border = true;
        inner = new AppSurfaceCard(card);
    }
    auto* holder = new QWidget;
    auto* pad = new QVBoxLayout(holder);
    const int gutter = int(SettingsScaffold::gutter(context));
    pad->setContentsMargins(gutter, 16, gutter, 16);
    pad->addWidget(inner);
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the holder follow the width of the viewport. Without it the rows would keep the width
    // of their size hint when the window changes.
    scroll->setWidgetResizable(true);
    // Viewport and holder would each cover the page's ground. The holder's fill has to be switched
    // off after setWidget, because that call switches it on.
    scroll->viewport()->setAutoFillBackground(false);
    // The ground shows through the viewport; no style sheet here, which
    // would restyle every field inside (their boxes would paint opaque).
    scroll->setWidget(holder);
    // The scroll area fills what it holds; the ground shows through here.
    holder->setAutoFillBackground(false);
    return scroll;
}

} // namespace zarvo
