/*
 * Builds and paints the wide and the compact bar of a page from their arguments, along with the
 * bell, logo block and status dot of the wide one. Each bar makes its row of controls again when
 * the locale, theme or density changes, and those rebuilds are queued to run after the event that
 * asked for them. Taps go out through the caller's callbacks, the hooks in AppBarServices or the
 * settings controls, looked up when the tap comes. A new unread count swaps just the wide bar's
 * bell, with a cross-fade. The compact bar keeps its search state and text outside the row, so a
 * rebuilt row can show them again.
 */
#include "ui/widgets/app_bar/app_bars.h"

#include "ui/layout/settings_controls.h"
#include "core/app_session/application/app_session_scope.h"
#include "core/helpers/outside_text.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_still_transition.h"
#include "ui/widgets/kit_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace zarvo {

namespace {

// A bare strip that holds a gap open in a row. It is made without a parent, so the layout it is
// added to must hand it one. The width is rounded to a whole pixel: 11.6 becomes 12.
QWidget* spacer(double width)
{
    auto* s = new QWidget;
    s->setFixedSize(int(std::lround(width)), 1);
    s->setAttribute(Qt::WA_TransparentForMouseEvents);
    return s;
}

// Goes back in the window's page stack, else to the landing page. Without a
// navigator above (a bar shown on its own) nothing happens.
void goBackOrLanding(QWidget* context)
{
    // Read at the moment of the press, so a bar built before the hook was filled in still goes
    // back once it is.
    if (const auto& back = AppBarServices::instance().goBack) {
        back(context);
    }
}

} // namespace

// ---- NotificationTab ----

NotificationTab::NotificationTab(int count, QWidget* parent)
    : AppBarIconButton(
          Args{.icon = BarGlyphs::bell(),
               .onTap = {},
               .semanticLabel = isAr(parent) ? QStringLiteral("الإشعارات") : QStringLiteral("Notifications"),
               .badge = BarBadge::count(count, BarBadgeTone::alert)},
          parent),
      m_count(count)
{
    // The name carries the count, so a bell showing 3 is found as "notification-3". A bell keeps
    // its count for life; a new count means a new bell.
    setObjectName(QStringLiteral("notification-") + QString::number(count));
    setOnTap([this] {
        // The keyboard goes first, then the sheet opens and loads the unread
        // list; the sheet is not waited for.
        closeKeyboard();
        // The two hooks are checked separately: the unread list is still asked for when no sheet
        // has been wired, and the other way round.
        auto& services = AppBarServices::instance();
        if (services.showNotificationList) {
            services.showNotificationList(this);
        }
        if (services.loadUnreadNotifications) {
            services.loadUnreadNotifications(this);
        }
    });
}

// ---- WideAppBar ----

namespace {

// Paints the old bell's picture over the new bell, fading out.
class BellFadePainter : public QObject {
public:
    // The filter is a child of the widget it paints on and goes with it. The animation must live
    // as long, which holds because refreshBell makes it a child of the same widget.
    BellFadePainter(QWidget* target, QPixmap picture, KitAnimation* animation)
        : QObject(target), m_picture(std::move(picture)), m_animation(animation)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter p(static_cast<QWidget*>(watched));
            // The complement of the new bell's opacity: at 0.25 of the way the old picture stands
            // at 0.75 and the new bell at 0.25.
            p.setOpacity(1 - m_animation->value());
            p.drawPixmap(0, 0, m_picture);
            // The paint event stops here, so the target's own paint handler does not run after the
            // picture is drawn.
            return true;
        }
        return false;
    }

private:
    QPixmap m_picture;
    KitAnimation* m_animation;
};

} // namespace

// One pass of the pulse takes 1600 ms and drives both the size and the opacity of the halo; the
// core does not change.
AppLiveStatusDot::AppLiveStatusDot(QWidget* parent)
    : QWidget(parent), m_pulse(new KitAnimation(this, std::chrono::milliseconds(1600), QEasingCurve::InOutCubic))
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse->onTick([this] { update(); });
}

void AppLiveStatusDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Made when first shown; it stands still while hidden.
    m_pulse->repeat(true);
}

// Grows with the pulse from 8 at value 0, through 10 at 0.5, to 12 at 1.
double AppLiveStatusDot::haloDiameter() const { return (2 * m_pulse->value() + 4) * 2; }

// Fades as the halo grows: 0.18 at value 0, 0.09 at 0.5 and nothing at 1, so the halo is gone when
// it is widest.
double AppLiveStatusDot::haloOpacity() const { return (1 - m_pulse->value()) * 0.18; }

void AppLiveStatusDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre is taken from a QRectF because QRect::center() rounds to whole pixels and would
    // set the dot off by half a pixel on an even side.
    const QPointF c = QRectF(rect()).center();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(liveGreen(), haloOpacity()));
    const double halo = haloDiameter();
    // The halo goes first so that the core covers its middle. At the start of a pulse it is 8
    // across, less than the 9 of the core, and so it seems to grow out from behind it.
    p.drawEllipse(c, halo / 2, halo / 2);
    // A 9 core, ringed 1.5 in the surface colour.
    p.setBrush(liveGreen());
    p.setPen(QPen(colorScheme(this).surface, 1.5));
    // The pen straddles the outline, so the radius is cut by half its width: 3.75 with a 1.5 pen
    // reaches from 3 to 4.5. That makes 9 across with the ring, and 6 of green inside it.
    p.drawEllipse(c, 4.5 - 0.75, 4.5 - 0.75);
}

namespace {

// The logo block: the plate and, when wide, the company over the location.
class LogoBlock final : public QWidget {
public:
    // Everything is laid out once here from the bar's current names and the given URL. A change of
    // those needs a new block, while the status dot keeps itself up to date.
    LogoBlock(WideAppBar* bar, bool showText, bool hasColor, WideAppBarLogoVariant variant, QString logoUrl)
        : QWidget(bar), m_hasColor(hasColor)
    {
        setAccessibleName(bar->companyName() + QStringLiteral(", ") + bar->locationName());
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // With text the plate is 42 with an inset of 8, which leaves 26 for the logo; alone it is
        // 30 with an inset of 5, which leaves 20.
        const double side = showText ? 42 : 30;
        const double inset = showText ? 8 : 5;
        m_plate = new QWidget(this);
        m_plate->setFixedSize(int(side), int(side));
        auto* plateLayout = new QVBoxLayout(m_plate);
        plateLayout->setContentsMargins(int(inset), int(inset), int(inset), int(inset));
        plateLayout->addWidget(new TenantLogo(
            {.logoUrl = variant == WideAppBarLogoVariant::tenant ? logoUrl : QString(), .size = side - 2 * inset, .radius = 0}));
        row->addWidget(m_plate);
        if (showText) {
            row->addSpacing(12);
            auto* column = new QVBoxLayout;
            column->setSpacing(2);
            column->setContentsMargins(0, 0, 0, 0);
            // The colour is given as a function of the label and not as a fixed value, so it is
            // worked out from the bar style found at that widget.
            auto* company = new KitLabel(bar->companyName(), TextRole::titleMedium,
                                         [](const QWidget* w) { return BarStyle::paintOf(w).title(); });
            company->setWeight(500);
            company->setLineHeight(1.25);
            company->setElided(true);
            auto* location = new KitLabel(bar->locationName(), TextRole::labelMedium,
                                          [](const QWidget* w) { return BarStyle::paintOf(w).secondary(); });
            location->setWeight(400);
            location->setLineHeight(1.25);
            location->setElided(true);
            column->addStretch();
            column->addWidget(company);
            column->addWidget(location);
            column->addStretch();
            row->addLayout(column, 1);
        }
        // The plate is a plain QWidget without a paint handler of its own; its background is drawn
        // from the event filter below, which also hears when the layout moves it.
        m_plate->installEventFilter(this);
        // Over the plate's bottom end corner, 1 past each edge, unclipped.
        m_dot = new AppLiveStatusDot(this);
        // Sets the first state by hand, since the signal connected next reports later changes and
        // not the present one.
        refreshDot();
        if (AppSessionScope* session = AppSessionScope::find(bar)) {
            // The block is the receiver, so the connection ends when a rebuild of the bar deletes
            // it.
            connect(session, &AppSessionScope::snapshotChanged, this, [this] { refreshDot(); });
        }
    }

    [[nodiscard]] AppLiveStatusDot* dot() const { return m_dot; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The plate has no final place until the layout has run, so the dot is placed again on
        // each move or resize of it.
        if (watched == m_plate && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            placeDot();
        }
        if (watched == m_plate && event->type() == QEvent::Paint) {
            QPainter p(m_plate);
            p.setRenderHint(QPainter::Antialiasing);
            const ColorScheme scheme = colorScheme(this);
            QColor fill;
            // On a coloured bar the plate takes a scheme colour of its own, the inverse surface in
            // the dark theme and the container tone in the light one; otherwise it takes the fill
            // of the bar's style.
            if (m_hasColor) {
                fill = scheme.isDark() ? scheme.inverseSurfaceOr() : scheme.surfaceContainerOr();
            } else {
                fill = BarStyle::paintOf(this).fill();
            }
            QPainterPath shape;
            // Pulled in by 0.25, half the 0.5 outline, so that the stroke stays within the plate:
            // on a 42 plate the path runs from 0.25 to 41.75 and the stroke from 0 to 42.
            shape.addRoundedRect(QRectF(m_plate->rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
            p.fillPath(shape, fill);
            if (m_hasColor && !scheme.isDark()) {
                p.setPen(QPen(scheme.outlineVariant, 0.5));
                p.drawPath(shape);
            }
        }
        // The event goes on to the plate after the fill; the logo is its child and is painted on
        // top.
        return QWidget::eventFilter(watched, event);
    }

private:
    void refreshDot()
    {
        // Between a sign-out or an unbinding and the next session there is no
        // snapshot at all.
        const AppSessionSnapshotPtr snapshot = AppSessionScope::isPresent(this) ? AppSessionScope::snapshotOf(this) : nullptr;
        // No snapshot counts as not bound, so the dot hides while there is no session and comes
        // back with a bound one.
        const bool bound = snapshot && snapshot->isDeviceBound();
        m_dot->setVisible(bound);
        placeDot();
    }
    void placeDot()
    {
        // The plate's geometry is in the block's coordinates, the same that the dot is moved in,
        // as both are children of the block.
        const QRect plate = m_plate->geometry();
        const int side = AppLiveStatusDot::kSide;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // QRect::right() is the last pixel inside, one less than the edge. For a plate at 0 and 42
        // wide it is 41, so the dot ends at 43, one past the plate. In a right-to-left row it
        // starts one before the left edge instead. The bottom works in the same way.
        const int x = rtl ? plate.left() - 1 : plate.right() + 2 - side;
        m_dot->move(x, plate.bottom() + 2 - side);
        m_dot->raise();
    }
    bool m_hasColor;
    QWidget* m_plate = nullptr;
    AppLiveStatusDot* m_dot = nullptr;
};

} // namespace

WideAppBar::WideAppBar(WideAppBarArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("WideAppBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The bar takes over the caller's widgets before rebuild() puts them in the row. They are not
    // entered in m_own, which lists what the bar made itself.
    for (QWidget* w : m_args.wideLeading + m_args.wideTrailing) {
        w->setParent(this);
    }
    if (m_args.wideCenter) {
        m_args.wideCenter->setParent(this);
    }
    // The row layout must exist before the first rebuild(), which empties it and fills it again.
    m_row = new QHBoxLayout(this);
    m_row->setSpacing(0);
    rebuild();
    // The rebuild is queued here, while the repaint is asked for at once and for the other kinds
    // of scope change too.
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme | ScopeChangedEvent::density)) {
            scheduleRebuild();
        }
        update();
    });
    // Only crossing the line between compact and wide needs new controls; a resize that stays on
    // one side is left to the layout.
    watchWindowWidth(this, [this](double) {
        if (m_builtWide != isWideWindow()) {
            rebuild();
        }
    });
    // The bar is the receiver, so the shared services object stops calling it once it is
    // destroyed.
    connect(&AppBarServices::instance(), &AppBarServices::unreadCountChanged, this, &WideAppBar::refreshBell);
}

bool WideAppBar::isWideWindow() const { return !isCompactPage(this); }

QSize WideAppBar::sizeHint() const { return {QWidget::sizeHint().width(), int(preferredHeight())}; }

// The zero width lets a parent layout shrink the bar below what its contents would ask for,
// instead of the bar holding the window wide.
QSize WideAppBar::minimumSizeHint() const { return {0, int(preferredHeight())}; }

// The first name that is not empty wins: the caller's brand title, then the session's header
// title, then a fixed "Not Defined" in the UI language.
QString WideAppBar::companyName() const
{
    if (!m_args.brandTitle.isEmpty()) {
        return m_args.brandTitle;
    }
    // The scope may hold no snapshot (a session being bound or released).
    if (const AppSessionSnapshotPtr snapshot = AppSessionScope::isPresent(this) ? AppSessionScope::snapshotOf(this) : nullptr) {
        const QString title = snapshot->headerIdentity(zarvo::locale(this) == QStringLiteral("en")).title;
        if (!title.isEmpty()) {
            // A person's or company's name is shown as given. A Latin one in
            // an Arabic bar is isolated, keeping its own order, behind a
            // right-to-left mark that starts the line at the right as the
            // role under it does.
            return isAr(this) && firstStrongDirection(title) == Qt::LeftToRight
                       ? QChar(0x200F) + isolated(title)
                       : title;
        }
    }
    return isAr(this) ? QStringLiteral("غير معرف") : QStringLiteral("Not Defined");
}

// Falls back in the same order as the company name, with the brand subtitle and the header's
// subtitle in place of the titles.
QString WideAppBar::locationName() const
{
    if (!m_args.brandSubtitle.isEmpty()) {
        return m_args.brandSubtitle;
    }
    if (const AppSessionSnapshotPtr snapshot = AppSessionScope::isPresent(this) ? AppSessionScope::snapshotOf(this) : nullptr) {
        const HeaderIdentity identity = snapshot->headerIdentity(zarvo::locale(this) == QStringLiteral("en"));
        if (!identity.subtitle.isEmpty()) {
            // On a personal device the line under the name is the member's
            // role, which the back-end sends in English.
            return identity.subIsLocation ? identity.subtitle : roleText(this, identity.subtitle);
        }
    }
    return isAr(this) ? QStringLiteral("غير معرف") : QStringLiteral("Not Defined");
}

namespace {

// Runs `rebuild` once after the current turn however often it is asked for
// meanwhile: the control that changed the language may be the one the
// rebuild replaces.
void rebuildAfterTurn(QObject* bar, bool& pending, std::function<void()> rebuild)
{
    if (pending) {
        return;
    }
    pending = true;
    QMetaObject::invokeMethod(
        bar,
        [&pending, rebuild = std::move(rebuild)] {
            // Cleared before the rebuild runs, so that a request made during it queues another
            // turn and is not lost.
            pending = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

} // namespace

void WideAppBar::scheduleRebuild()
{
    rebuildAfterTurn(this, m_rebuildPending, [this] { rebuild(); });
}

void CompactAppBar::scheduleRebuild()
{
    rebuildAfterTurn(this, m_rebuildPending, [this] { rebuild(); });
}

// Runs for the bar's own button and also for a trigger built by the caller, which gets it as a
// callback. Without a list of shared groups from the caller, all of them are passed on.
void WideAppBar::openSettings()
{
    auto& services = AppBarServices::instance();
    if (services.showMoreMenu) {
        services.showMoreMenu(this, m_args.settingsGroups, m_args.settingsProfile,
                              m_args.settingsSharedGroups.value_or(kAllMoreGroups()));
    }
}

void WideAppBar::refreshBell(int count)
{
    // Nothing to do on a bar without a bell, or when the bell already shows this count, as it can
    // after a rebuild has read the count itself.
    if (!m_bell || m_bell->count() == count) {
        return;
    }
    // Only the bell changes: the new one takes the old one's place and the
    // two cross-fade over 200 ms (at once under reduced motion).
    NotificationTab* old = m_bell;
    auto* fresh = new NotificationTab(count, this);
    const QRect place = old->geometry();
    // The picture has to be taken before the old bell is hidden. A bar that is not on screen gives
    // a null pixmap, which skips the fade further down.
    const QPixmap picture = old->isVisible() ? old->grab() : QPixmap();
    if (QLayoutItem* item = m_row->replaceWidget(old, fresh)) {
        // replaceWidget() hands back the layout item of the replaced widget, and the caller has to
        // delete it; the widget itself is left alone.
        delete item;
    }
    // The new bell takes the old one's place among the bar's own widgets, so the next rebuild
    // deletes it. The old one is no longer listed, as it has its own deletion below.
    m_own.removeAll(QPointer<QWidget>(old));
    m_own.append(fresh);
    // Asked before hide(), because a hidden widget loses the focus and the answer would then be
    // no.
    const bool focused = old->hasFocus();
    old->hide();
    // Deleted later and not at once: the count may change while the old bell's own tap is still
    // running, since that tap asks for the unread list.
    old->deleteLater();
    m_bell = fresh;
    // Put in place by hand, since the layout does its work later and the fade starts now.
    fresh->setGeometry(place);
    fresh->show();
    if (focused) {
        fresh->setFocus(Qt::OtherFocusReason);
    }
    const auto duration = AppMotion::fromContext(this, AppMotion::short_);
    if (picture.isNull() || duration.count() <= 0) {
        return;
    }
    // A second count within the fade drops the running one, with the animation and painter that
    // are its children, so two old pictures do not lie over each other.
    delete m_bellFade.data();
    auto* fade = new QWidget(this);
    fade->setObjectName(QStringLiteral("bellFade"));
    fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    fade->setGeometry(place);
    // The new bell starts unseen and its opacity follows the animation, while the layer above it
    // fades the old picture out.
    auto* newOpacity = new QGraphicsOpacityEffect(fresh);
    newOpacity->setOpacity(0);
    fresh->setGraphicsEffect(newOpacity);
    auto* animation = new KitAnimation(fade, duration);
    // A rebuild may delete the new bell while the fade runs, for the fade layer is not among
    // m_own. The effect belongs to the bell and goes with it, so this one guard covers both.
    QPointer<NotificationTab> freshRef(fresh);
    animation->onTick([fade, animation, newOpacity, freshRef] {
        if (freshRef) {
            newOpacity->setOpacity(animation->value());
        }
        fade->update();
    });
    animation->onFinished([fade, freshRef] {
        if (freshRef) {
            // Removing the effect deletes it and lets the bell paint directly again, without going
            // through an off-screen picture.
            freshRef->setGraphicsEffect(nullptr);
        }
        fade->deleteLater();
    });
    fade->installEventFilter(new BellFadePainter(fade, picture, animation));
    m_bellFade = fade;
    fade->show();
    // The layer goes above the new bell, which covers the same place and would otherwise hide the
    // picture as it fades in.
    fade->raise();
    animation->forward();
}

// Goes in a fixed order: style and direction, removal of the old controls, creation of the new
// ones, then placing them in the row. Controls that are switched off stay null, and the placing
// step skips them.
void WideAppBar::rebuild()
{
    const bool wide = isWideWindow();
    m_builtWide = wide;
    const bool arabic = isAr(this);
    // The row reads in the UI language, whatever the page's own direction.
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Set before the controls are made, as the search field below reads its colours from this
    // style while it is being built.
    BarStyle::install(this, {.ink = m_args.hasColor ? BarInk::onSurface : BarInk::onColor,
                             .ground = m_args.ground,
                             .shape = BarControlShape::rounded});
    // Deleting a layout item frees the slot and not the widget in it; the bar's own widgets are
    // deleted separately from m_own.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item;
    }
    for (const auto& w : m_own) {
        // The entries are guarded pointers, so a widget that has already gone with its parent
        // reads as null and the delete does nothing.
        delete w.data();
    }
    m_own.clear();
    // Makes the bar the parent and notes the widget for deletion at the next rebuild. It returns a
    // plain QWidget, hence the casts where a control is kept under its own type.
    auto own = [this](QWidget* w) {
        w->setParent(this);
        m_own << w;
        return w;
    };
    const bool search = m_args.showSearch;
    if (search) {
        m_row->setContentsMargins(20, 10, 20, 10);
    } else if (wide) {
        m_row->setContentsMargins(24, 6, 24, 6);
    } else {
        m_row->setContentsMargins(16, 10, 16, 10);
    }

    // Buttons.
    m_back = nullptr;
    if (m_args.showBack) {
        // The caller's label counts only together with the caller's action. With the default
        // action the button says "Back", even if a label was given.
        const QString label = m_args.onBack ? m_args.backLabel.value_or(bilingualText(this, "Back", "العودة"))
                                            : bilingualText(this, "Back", "العودة");
        std::function<void()> action = m_args.onBack;
        if (!action) {
            action = [this] { goBackOrLanding(this); };
        }
        m_back = static_cast<AppBarIconButton*>(own(new AppBarIconButton(
            {.icon = arabic ? mirrored(BarGlyphs::back()) : BarGlyphs::back(), .onTap = action, .semanticLabel = label})));
    }
    // The menu glyph and its "Menu" label appear only on a compact window and when the caller
    // asked for them; otherwise the button is the grid, named "More".
    const bool menuForm = !wide && m_args.showMenuIconForSettings;
    QWidget* settings = nullptr;
    m_settings = nullptr;
    if (m_args.showSettings) {
        if (m_args.settingsTriggerBuilder) {
            // The builder gets the bar, a callback that opens the settings, and whether the window
            // is compact. m_settings stays null in this case, so the local variable is what the
            // row uses.
            settings = own(m_args.settingsTriggerBuilder(this, [this] { openSettings(); }, !wide));
        } else {
            m_settings = static_cast<AppBarIconButton*>(own(new AppBarIconButton(
                {.icon = menuForm ? BarGlyphs::menu() : BarGlyphs::grid(),
                 .onTap = [this] { openSettings(); },
                 .semanticLabel = menuForm ? bilingualText(this, "Menu", "القائمة")
                                           : bilingualText(this, "More", "المزيد")})));
            settings = m_settings;
        }
    }
    m_bell = nullptr;
    if (m_args.showNotification) {
        // The count is read now, so a bar made after the last change still starts with the right
        // number; later changes come through refreshBell().
        m_bell = static_cast<NotificationTab*>(own(new NotificationTab(AppBarServices::instance().unreadCount(), this)));
    }
    m_language = nullptr;
    if (m_args.showLanguage) {
        // The button names the language it leads to, not the current one: an Arabic bar shows EN
        // and sets "en".
        const QString code = arabic ? QStringLiteral("EN") : QStringLiteral("AR");
        const QString target = arabic ? QStringLiteral("en") : QStringLiteral("ar");
        m_language = static_cast<AppBarIconButton*>(own(new AppBarIconButton(
            {.iconBuilder =
                 [code](QPainter& p, const QRectF& box, const BarPaint& paint, bool hovered) {
                     const QColor ink = paint.foreground(hovered);
                     // Centres the stack of a 14 glyph, a gap of 1 and an 8 line of text, 23 in
                     // all. With the centre at 24 the glyph starts at 12.5 and the text, 15 lower,
                     // at 27.5.
                     const double top = box.center().y() - (14 + 1 + 8) / 2.0;
                     paintStrokeIcon(p, QRectF(box.center().x() - 7, top, 14, 14), BarGlyphs::language(), ink);
                     QFont font = p.font();
                     font.setPixelSize(8);
                     font.setWeight(QFont::Bold);
                     font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
                     p.setFont(font);
                     p.setPen(ink);
                     p.drawText(QRectF(box.left(), top + 15, box.width(), 8), Qt::AlignCenter, code);
                 },
             .onTap =
                 [this, target] {
                     if (auto* scope = SettingsControls::of(this)) {
                         scope->setLocale(QLocale(target));
                     }
                 },
             .semanticLabel = bilingualText(this, "Switch language to ", "تبديل اللغة إلى ") + code,
             .tooltip = bilingualText(this, "Switch to ", "التبديل إلى ") + code})));
    }
    m_darkMode = nullptr;
    if (m_args.showDarkMode) {
        const bool dark = isDark(this);
        m_darkMode = static_cast<AppBarIconButton*>(own(new AppBarIconButton(
            {.icon = dark ? BarGlyphs::sun() : BarGlyphs::moon(),
             .onTap =
                 [this] {
                     if (auto* scope = SettingsControls::of(this)) {
                         scope->switchTheme();
                     }
                 },
             // The same English words in both languages.
             .semanticLabel = dark ? QStringLiteral("Switch to light mode") : QStringLiteral("Switch to dark mode")})));
    }

    // The last argument says how many sides of the gap touch a control: 2 between two buttons, 1
    // or 0 before the logo.
    auto addGap = [this](double x, int sides) { m_row->addWidget(spacer(BarControl::gap(this, x, sides))); };
    // Adds to whatever m_row points at when it is called, which the search layout relies on to
    // fill a nested row. The gap given holds between the bar's own controls; the caller's trailing
    // widgets come first and stand side by side.
    auto addTrailingControls = [&](double between) {
        for (QWidget* w : m_args.wideTrailing) {
            m_row->addWidget(w);
        }
        if (!m_args.wideTrailing.isEmpty() && (m_language || m_darkMode || m_bell || settings)) {
            // The bleed is taken off the 8 and the result never goes below zero: a bleed of 3
            // leaves 5, one of 10 leaves 0.
            m_row->addWidget(spacer(std::max(0.0, 8 - BarControl::bleed(this))));
        }
        QList<QWidget*> controls;
        // This list sets the order in the row. Missing controls are dropped before the gaps are
        // added, so a control that is switched off leaves no double gap.
        for (QWidget* w : QList<QWidget*>{m_language, m_darkMode, m_bell, settings}) {
            if (w) {
                controls << w;
            }
        }
        for (int i = 0; i < controls.size(); ++i) {
            if (i > 0) {
                addGap(between, 2);
            }
            m_row->addWidget(controls[i]);
        }
    };

    m_logo = nullptr;
    m_search = nullptr;
    QString logoUrl;
    // The URL stays empty when there is no snapshot or no active tenant.
    if (const AppSessionSnapshotPtr snapshot = AppSessionScope::isPresent(this) ? AppSessionScope::snapshotOf(this) : nullptr) {
        if (const auto* tenant = snapshot->activeTenant()) {
            logoUrl = tenant->logoSquarePath;
        }
    }
    if (!search) {
        if (m_back) {
            m_row->addWidget(m_back);
        }
        for (QWidget* w : m_args.wideLeading) {
            m_row->addWidget(w);
        }
        if (!m_args.wideCenter) {
            const bool preceded = m_back || !m_args.wideLeading.isEmpty();
            addGap(wide ? 12 : 8, preceded ? 1 : 0);
            if (m_args.showLogo) {
                m_logo = own(new LogoBlock(this, wide, m_args.hasColor, m_args.logoVariant, logoUrl));
                // On a compact window the stretch added after the logo has the same factor, so the
                // two share the spare width; on a wide one the logo block takes all of it for its
                // text.
                m_row->addWidget(m_logo, 1);
            } else {
                m_row->addStretch(1);
            }
            if (!wide) {
                m_row->addStretch(1);
            }
        } else {
            // The caller's centre widget takes the spare width alone, and no logo is made even if
            // one was asked for.
            m_row->addWidget(m_args.wideCenter, 1);
        }
        addTrailingControls(wide ? 8 : 6);
    } else {
        if (m_back) {
            m_row->addWidget(m_back);
            m_row->addWidget(spacer(std::max(0.0, 12 - BarControl::bleed(this))));
        }
        if (m_args.showLogo) {
            // The names are shown here whatever the window's width, unlike in the layout without a
            // search field.
            m_logo = own(new LogoBlock(this, true, m_args.hasColor, m_args.logoVariant, logoUrl));
            // Logo, search field and actions share the width as 2 to 3 to 2: of 700 they get 200,
            // 300 and 200, as long as their contents allow it.
            m_row->addWidget(m_logo, 2);
        } else {
            m_row->addStretch(2);
        }
        m_row->addSpacing(20);
        // A hint from the caller serves as both the label and the visible text; without one the
        // two differ, the visible text ending in an ellipsis.
        const QString label = m_args.searchHint.value_or(bilingualText(this, "search", "بحث"));
        const QString hint = m_args.searchHint.value_or(bilingualText(this, "Search…", "بحث…"));
        // The search field in its trigger form: it shows its hint and opens
        // the global search on a tap or activation; nothing is typed here.
        AppSearchBarOptions options{.label = label, .hint = hint, .height = 40};
        options.onTap = [this] {
            // The caller's own handler takes precedence over the global search, and with neither
            // of them a tap does nothing.
            if (m_args.onSearchTap) {
                m_args.onSearchTap();
            } else if (AppBarServices::instance().showGlobalSearch) {
                AppBarServices::instance().showGlobalSearch(this);
            }
        };
#ifdef Q_OS_MACOS
        options.shortcutHint = QStringLiteral("⌘K");
#else
        options.shortcutHint = QStringLiteral("Ctrl K");
#endif
        if (!m_args.hasColor) {
            // Over a page's own ground the field takes the bar's ink.
            const BarPaint bar = BarStyle::paintOf(this);
            options.fillColor = bar.fill();
            options.textColor = bar.title();
            options.iconColor = bar.foreground();
            options.hintColor = bar.secondary();
            options.focusedBorderColor = bar.focusOutline();
            options.borderColor = bar.outline();
        }
        m_search = own(new AppSearchBar(std::move(options), this));
        m_row->addWidget(m_search, 3);
        m_row->addSpacing(20);
        auto* actions = own(new QWidget(this));
        // The helper above writes to m_row, so the member points to the inner row while it runs.
        // It must be put back before the box is added, or the box would go into its own layout.
        auto* saved = m_row;
        m_row = new QHBoxLayout(actions);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(0);
        // Pushes the controls to the end of their box, which may be wider than they are.
        m_row->addStretch(1);
        addTrailingControls(8);
        m_row = saved;
        m_row->addWidget(actions, 2);
    }
}

void WideAppBar::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    if (m_args.hasColor) {
        // One soft shadow under an opaque bar.
        p.fillRect(QRectF(0, height() - 2, width(), 2), withAlpha(Qt::black, scheme.isDark() ? 0.25 : 0.04));
        // The surface stops one pixel short and leaves the last row of the shadow in view: on a
        // bar 60 high the shadow fills 58 to 60 and the surface 0 to 59. A bar without its own
        // colour skips both, and what lies behind it shows.
        p.fillRect(rect().adjusted(0, 0, 0, -1), scheme.surface);
    }
    const double border = m_args.showSearch ? 0.5 : 1.0;
    p.fillRect(QRectF(0, height() - border, width(), border), withAlpha(scheme.outlineVariant, 0.4));
}

// ---- CompactAppBar ----

CompactAppBar::CompactAppBar(CompactAppBarArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("CompactAppBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QWidget* w : m_args.actions) {
        w->setParent(this);
    }
    for (QWidget* w : {m_args.leading, m_args.titleWidget}) {
        if (w) {
            w->setParent(this);
        }
    }
    // The background goes to the bottom of the stacking order, so the row made later lies over it.
    if (m_args.background) {
        m_args.background->setParent(this);
        m_args.background->lower();
    }
    rebuild();
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme | ScopeChangedEvent::density)) {
            scheduleRebuild();
        }
        update();
    });
}

double CompactAppBar::topPaddingFor(double inset, double height)
{
    // Wants 20 below the inset, gives way when the bar is low, and does not go under the inset.
    // With no inset a height of 100 gives 20 and a height of 65 gives 11; with an inset of 30 a
    // height of 65 gives 30.
    return std::min(20 + inset, std::max(inset, height - 54));
}

QRectF CompactAppBar::contentRect() const
{
    const double top = topPaddingFor(m_args.topInset, preferredHeight());
    // The row keeps 20 free at each side: a bar 360 wide gives it 320. Below 40 the width is held
    // at zero and not negative.
    return QRectF(20, top, std::max(0, width() - 40), 65);
}

QSize CompactAppBar::sizeHint() const { return {360, int(preferredHeight())}; }

QSize CompactAppBar::minimumSizeHint() const { return {0, int(preferredHeight())}; }

BarInk CompactAppBar::ink() const
{
    if (m_args.ink) {
        return *m_args.ink;
    }
    // An ink chosen by the caller comes first. Otherwise a background or frosted glass calls for
    // the ink meant for colour, and a plain bar for the one meant for the surface.
    return m_args.background || m_args.frosted ? BarInk::onColor : BarInk::onSurface;
}

void CompactAppBar::openSearch()
{
    if (!m_args.onSearch || m_searching) {
        return;
    }
    // The flag changes now and the row in a later turn, so the search field does not exist yet
    // when onSearchOpened runs.
    m_searching = true;
    scheduleRebuild();
    if (m_args.onSearchOpened) {
        m_args.onSearchOpened();
    }
}

void CompactAppBar::closeSearch()
{
    m_query.clear();
    if (m_field) {
        // The handler is taken off before the text is cleared, so that clearing does not report a
        // change through the field. The empty query is then sent once, directly below.
        m_field->setOnChanged({});
        m_field->clear();
    }
    if (m_args.onSearch) {
        m_args.onSearch(QString());
    }
    m_searching = false;
    scheduleRebuild();
}

// The swap between the title row and the search row: the incoming row
// fades in, rises from 12 % of its height below and grows from 0.97 (ease-out
// cubic); the outgoing one does the reverse (ease-in cubic). Both are drawn
// from still images over the live row, which stays hidden until the end so
// the field can take the focus and typing at once.
class CompactAppBar::RowSwitch : public KitStillTransition {
public:
    RowSwitch(QWidget* bar, QWidget* row, QPixmap before)
        : KitStillTransition(bar, row, std::move(before), std::chrono::milliseconds(320))
    {
        // The images are drawn in this widget's own coordinates, so it has to cover exactly the
        // row it stands in for.
        setGeometry(row->geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double t = progress();
        // The outgoing row is drawn first and the incoming one over it. Halfway both are at 0.875:
        // one has lost 0.5 cubed, the other lacks the same amount.
        paintRow(p, before(), 1 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t));
        paintRow(p, after(), QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
    }

private:
    // `shown` 0 (gone) … 1 (in place); both rows stacked at the top centre.
    void paintRow(QPainter& p, const QPixmap& row, double shown) const
    {
        if (row.isNull() || shown <= 0) {
            return;
        }
        // The size in logical pixels, so an image grabbed on a high-density screen is not drawn
        // too large.
        const QSizeF size = row.deviceIndependentSize();
        const double scale = 0.97 + 0.03 * shown;
        p.save();
        p.setOpacity(shown);
        // Moves the origin to the top centre, so that the scaling works about that point. At half
        // shown a row 65 high sits 3.9 lower and is scaled to 0.985.
        p.translate(width() / 2.0, 0.12 * size.height() * (1 - shown));
        p.scale(scale, scale);
        p.drawPixmap(QPointF(-size.width() / 2, 0), row);
        p.restore();
    }
};

// Tells how far the swap has come, from the transition itself, and gives no value when none is on
// screen.
std::optional<double> CompactAppBar::rowSwitch() const
{
    if (!m_switch || !m_switch->isVisible()) {
        return std::nullopt;
    }
    return m_switch->progress();
}

void CompactAppBar::rebuild()
{
    // Swapping between the title and the search row runs the switch; a
    // language or theme rebuild does not.
    const bool swapping = m_args.onSearch && m_row && m_searching != m_builtSearching && isVisible()
        && AppMotion::fromContext(this, std::chrono::milliseconds(320)).count() > 0;
    delete m_switch;
    // The picture of the old row must be taken here, before its widgets are moved out and the row
    // is deleted.
    QPixmap before = swapping ? m_row->grab() : QPixmap();
    m_builtSearching = m_searching;
    std::optional<QColor> ground = m_args.ground;
    if (!ground && m_args.frosted) {
        ground = colorScheme(this).surface;
    }
    BarStyle::install(this, {.ink = ink(), .ground = ground, .shape = BarControlShape::circle});
    // Caller widgets stay; the bar's own parts are made again.
    for (QWidget* w : m_args.actions) {
        // Widgets placed by the last build are children of the old row and would be deleted with
        // it, so they are moved back to the bar first. They stay hidden unless the title row below
        // shows them again.
        w->setParent(this);
        w->hide();
    }
    for (QWidget* w : {m_args.leading, m_args.titleWidget}) {
        if (w) {
            w->setParent(this);
            w->hide();
        }
    }
    // This also deletes the buttons and the search field in the row, which is why the pointers to
    // them are cleared or set again in what follows.
    delete m_row;
    m_row = new QWidget(this);
    m_back = m_searchButton = m_filter = nullptr;
    const bool arabic = isAr(this);
    // Both forms of the row can hold the filter button, and each needs a new one, since the old
    // went with the old row. A missing count is shown as 0 to the badge.
    auto filterButton = [this, arabic] {
        return new AppBarIconButton({.icon = BarGlyphs::sliders(),
                                     .onTap = m_args.onFilter,
                                     .semanticLabel = arabic ? QStringLiteral("تصفية") : QStringLiteral("Filter"),
                                     .badge = BarBadge::count(m_args.filterCount.value_or(0), BarBadgeTone::info)});
    };
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString hint = m_args.searchHint.value_or(arabic ? QStringLiteral("بحث") : QStringLiteral("search"));
    if (m_searching) {
        row->addSpacing(4);
        m_field = new AppSearchBar({.label = hint,
                                    .hint = hint,
                                    .onChanged =
                                        [this](const QString& text) {
                                            // Kept in the bar as well, so that a rebuild during a
                                            // search, such as a change of theme, can put the text
                                            // into the new field.
                                            m_query = text;
                                            if (m_args.onSearch) {
                                                m_args.onSearch(text);
                                            }
                                        },
                                    .debounce = std::chrono::milliseconds(300),
                                    .autofocus = true,
                                    .height = 42,
                                    .onscreenKeyboard = m_args.searchOnscreenKeyboard});
        m_field->setText(m_query);
        connect(m_field, &QLineEdit::returnPressed, this, [this] {
            if (m_args.onSearch && m_field) {
                // Return sends the current text directly and does not wait for the 300 ms pause
                // that typing has to pass.
                m_args.onSearch(m_field->text());
            }
        });
        row->addWidget(m_field, 1);
        auto* close = new KitGlyphButton(AppGlyphs::close(), 16, 24,
                                         [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        close->setAccessibleName(arabic ? QStringLiteral("إغلاق البحث") : QStringLiteral("Close search"));
        close->setOnTap([this] { closeSearch(); });
        row->addWidget(close);
        if (m_args.onFilter) {
            m_filter = filterButton();
            row->addWidget(m_filter);
        }
        row->addSpacing(int(BarControl::gap(this, 4, m_args.onFilter ? 1 : 0)));
        m_title = nullptr;
        m_trailing = nullptr;
    } else {
        // A leading widget from the caller takes the place of the back button, even when showBack
        // is set.
        QWidget* leading = m_args.leading;
        if (!leading && m_args.showBack) {
            m_back = new AppBarIconButton({.icon = arabic ? mirrored(BarGlyphs::back()) : BarGlyphs::back(),
                                           .onTap = m_args.onBack ? m_args.onBack : std::function<void()>([this] { goBackOrLanding(this); }),
                                           .semanticLabel = arabic ? QStringLiteral("العودة") : QStringLiteral("Back")});
            leading = m_back;
        }
        QWidget* title = m_args.titleWidget;
        if (!title) {
            auto* label = new KitLabel(m_args.title, TextRole::titleLarge,
                                       [](const QWidget* w) { return BarStyle::paintOf(w).title(); });
            label->setElided(true);
            label->setAlignment((m_args.centerTitle ? Qt::AlignHCenter : Qt::AlignLeading) | Qt::AlignVCenter);
            title = label;
        }
        m_title = title;
        m_trailing = new QWidget;
        auto* trailing = new QHBoxLayout(m_trailing);
        trailing->setContentsMargins(0, 0, 0, 0);
        trailing->setSpacing(int(BarControl::gap(this, 4)));
        for (QWidget* w : m_args.actions) {
            trailing->addWidget(w);
            w->show(); // counted in the side boxes' width below
        }
        if (m_args.onSearch) {
            m_searchButton = new AppBarIconButton(
                {.icon = AppGlyphs::search(), .onTap = [this] { openSearch(); }, .semanticLabel = hint});
            trailing->addWidget(m_searchButton);
        }
        if (m_args.onFilter) {
            m_filter = filterButton();
            trailing->addWidget(m_filter);
        }
        const int tap = int(std::lround(BarControl::tapBox(this)));
        if (m_args.centerTitle) {
            // Equal side boxes keep a centred title mid-bar.
            auto* leadBox = new QWidget;
            auto* leadRow = new QHBoxLayout(leadBox);
            leadRow->setContentsMargins(0, 0, 0, 0);
            if (leading) {
                leadRow->addWidget(leading);
            }
            leadRow->addStretch(1);
            row->addWidget(leadBox);
            row->addSpacing(8);
            row->addWidget(title, 1);
            row->addSpacing(8);
            auto* trailBox = new QWidget;
            auto* trailRow = new QHBoxLayout(trailBox);
            trailRow->setContentsMargins(0, 0, 0, 0);
            trailRow->addStretch(1);
            trailRow->addWidget(m_trailing);
            row->addWidget(trailBox);
            // Measured once in the bar: the controls' sizes follow the
            // density and fonts of the window they sit in.
            const int lead = leading ? leading->sizeHint().width() : tap;
            // Both sides get the widest of the three: with a lead of 48, trailing controls of 100
            // and a tap box of 48, each box is 100 wide and the title stays in the middle.
            const int side = std::max({lead, m_trailing->sizeHint().width(), tap});
            leadBox->setFixedWidth(side);
            trailBox->setFixedWidth(side);
        } else {
            if (leading) {
                row->addWidget(leading);
                row->addSpacing(int(std::max(0.0, 12 - BarControl::bleed(this))));
            }
            row->addWidget(title, 1);
            row->addWidget(m_trailing);
        }
        // The old field was deleted with the old row; closeSearch() and the focus step below test
        // this pointer.
        m_field = nullptr;
        for (QWidget* w : m_args.actions) {
            w->show();
        }
        for (QWidget* w : {m_args.leading, m_args.titleWidget}) {
            if (w) {
                w->show();
            }
        }
    }
    m_row->show();
    // The row gets its place before the switch is made, because the switch copies the row's
    // geometry when it is constructed.
    place();
    if (swapping) {
        // Lays the new row out at once, so that its controls stand in their final places when the
        // transition takes its still image.
        m_row->layout()->activate();
        m_switch = new RowSwitch(this, m_row, std::move(before));
    }
    // The new field gets the focus straight away, so typing need not wait for the transition to
    // end. A bar not yet on screen leaves the focus where it is.
    if (m_field && isVisible()) {
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void CompactAppBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Fits the parts that no layout manages: the background over the whole bar, the row in its content
// rectangle, and a running switch over the row so that a resize during the swap keeps them
// together.
void CompactAppBar::place()
{
    if (m_args.background) {
        m_args.background->setGeometry(rect());
    }
    if (m_row) {
        m_row->setGeometry(contentRect().toRect());
    }
    if (m_switch && m_row) {
        m_switch->setGeometry(m_row->geometry());
    }
}

void CompactAppBar::paintEvent(QPaintEvent*)
{
    // A background widget covers the bar and wins over the frosted look; a bar with neither paints
    // nothing itself.
    if (!m_args.frosted || m_args.background) {
        return;
    }
    // What lies behind the bar, blurred, under the surface at 55 %.
    QPainter p(this);
    QPainterPath shape;
    shape.addRect(QRectF(rect()));
    paintFrostedBackdrop(p, this, shape, 18);
    p.fillRect(rect(), withAlpha(colorScheme(this).surface, 0.55));
}

} // namespace zarvo
