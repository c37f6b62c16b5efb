/*
 * Keeps one content widget in step with three things: whether the session lets the user move the
 * device, the page's width, and the language. A change in any of them queues a rebuild, which
 * throws the content away and builds it anew from the current state. The chosen card is remembered
 * in the page, not in the cards, so it survives this. Continuing either sends the personal choice
 * to the session or goes to the device setup route.
 */
#include "features/authenticate/view/mode_choice_page.h"

#include "ui/widgets/app_bar/app_bars.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/app_route.h"
#include "features/authenticate/view/auth_chrome.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/kit_label.h"
#include "features/location/domain/location_routes.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QTimer>

namespace zarvo {

namespace {
constexpr int kWideFrom = 920;
}

ModeChoicePage::ModeChoicePage(std::shared_ptr<AppSessionBloc> session, PageNavigation navigation, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_navigation(std::move(navigation))
{
    setObjectName(QStringLiteral("ModeChoicePage"));
    BrandFixedThemeScope::install(this);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    if (m_session) {
        connect(m_session.get(), &BlocBase::stateChanged, this, &ModeChoicePage::onSession);
    }
    // Texts are fixed when the content is built, so a change of language needs a rebuild. The
    // comparison with the built language leaves out locale events that do not switch between
    // Arabic and another language.
    watchScopes(this, [this](int kinds) {
        if ((kinds & ScopeChangedEvent::locale) && isAr(this) != m_builtArabic) {
            scheduleRebuild();
        }
    });
    // The session may already hold a snapshot, for which no change signal will come, so it is
    // looked at once by hand before the first build.
    onSession();
    rebuild();
}

void ModeChoicePage::onSession()
{
    const AppSessionSnapshot* snapshot = m_session ? m_session->state().snapshot.get() : nullptr;
    // Without a snapshot nothing is decided yet: the page keeps its loader and waits for the next
    // state.
    if (!m_auto && snapshot && !snapshot->canChangeDeviceLocation()) {
        // Once per page: personal use for whoever may not move the device.
        m_auto = true;
        // Deferred, so the event is not added to the session from inside its own change signal or
        // from this page's constructor. With the page as context, the call is dropped if the page
        // is gone by then.
        QTimer::singleShot(0, this, [this] { choosePersonal(); });
    }
    const bool showChoice = snapshot && snapshot->canChangeDeviceLocation();
    // Only a change of the right itself rebuilds; other session changes leave the cards, and the
    // keyboard focus in them, alone.
    if (showChoice != m_builtChoice) {
        scheduleRebuild();
    }
}

void ModeChoicePage::select(Choice choice)
{
    // Stored before the cards are touched: they may not exist while the loader shows, and the next
    // rebuild reads the choice from here.
    m_choice = choice;
    if (m_personal) {
        m_personal->setSelected(choice == Choice::personal);
    }
    if (m_location) {
        m_location->setSelected(choice == Choice::location);
    }
}

void ModeChoicePage::proceed()
{
    if (m_choice == Choice::personal) {
        choosePersonal();
    } else {
        // Choosing a location tells the session nothing here; the setup route takes over from this
        // point.
        m_navigation.go(resolvePath(LocationRoutes::deviceSetup));
    }
}

void ModeChoicePage::choosePersonal()
{
    const AppSessionSnapshot* snapshot = m_session ? m_session->state().snapshot.get() : nullptr;
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    // Personal mode is chosen for a tenant, so with no session, no snapshot or no active tenant
    // there is nothing to send.
    if (!tenant) {
        return;
    }
    m_session->add(AppSessionEvents::ChoosePersonalMode{*tenant, true});
}

void ModeChoicePage::scheduleRebuild()
{
    // On the next turn: the change that asks for it may still be on its way
    // to the widgets a rebuild replaces.
    if (m_rebuildPending) {
        return;
    }
    // Several changes in one turn, such as a resize together with a new language, end in a single
    // rebuild. The flag is cleared before the rebuild, so a change that comes up during it can
    // queue another.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_rebuildPending = false;
        rebuild();
    }, Qt::QueuedConnection);
}

void ModeChoicePage::rebuild()
{
    const AppSessionSnapshot* snapshot = m_session ? m_session->state().snapshot.get() : nullptr;
    // These three record what the content is built for. The session, resize and locale handlers
    // compare against them, so they must be set on each build, also when only the loader is shown.
    m_builtChoice = snapshot && snapshot->canChangeDeviceLocation();
    m_builtWide = width() >= kWideFrom;
    m_builtArabic = isAr(this);
    // Deletes at once, with the cards and the button inside; their guarded pointers become null by
    // themselves. This relies on running from the constructor or a queued call, not from a handler
    // of one of these widgets.
    delete m_content;
    m_content = new QWidget;
    layout()->addWidget(m_content);
    auto* outer = new QVBoxLayout(m_content);
    // The loader stands both for a session that is not known yet and for a user who is being put
    // into personal use. A null continue button is what makes showsChoice() false.
    if (!m_builtChoice) {
        m_personal = nullptr;
        m_location = nullptr;
        m_continue = nullptr;
        outer->addStretch(1);
        outer->addWidget(new TenantLogoLoader(64), 0, Qt::AlignCenter);
        outer->addStretch(1);
        return;
    }
    const bool wide = m_builtWide;
    // The wide bar runs edge to edge; the rest keeps the page's gutter.
    outer->setContentsMargins(wide ? 0 : 20, wide ? 0 : 16, wide ? 0 : 20, 16);
    outer->setSpacing(16);
    QWidget* header = nullptr;
    if (wide) {
        // The wide bar as the setup screens have it: the product's mark and
        // name, "Device setup" in place of the location, the language and
        // brightness toggles, nothing to go back to.
        header = new WideAppBar({.showBack = false,
                                 .showSettings = false,
                                 .showLanguage = true,
                                 .showDarkMode = true,
                                 .hasColor = false,
                                 .logoVariant = WideAppBarLogoVariant::zarvo,
                                 // The Latin name keeps to the start of an Arabic line.
                                 .brandTitle = (m_builtArabic ? QString(QChar(0x200F)) : QString()) + QStringLiteral("Zarvo Desk"),
                                 .brandSubtitle = bilingualText(this, "Device setup", "إعداد الجهاز")});
        header->setObjectName(QStringLiteral("modeChoiceBar"));
    } else {
        header = new AuthHeader(false);
    }
    outer->addWidget(header);
    auto* inset = new QVBoxLayout;
    inset->setContentsMargins(wide ? 32 : 0, 0, wide ? 32 : 0, 0);
    inset->setSpacing(16);
    outer->addLayout(inset, 1);

    auto* card = new AuthCard;
    card->setFlat(!wide);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(wide ? 40 : 0, wide ? 32 : 8, wide ? 40 : 0, wide ? 32 : 8);
    column->setSpacing(16);
    const QString accent = bilingualText(this, "device", "الجهاز");
    column->addWidget(new AppTwoToneHeading({.title = bilingualText(this, "Set up this device", "إعداد هذا الجهاز"),
                                             .highlight = accent}));
    auto* lead = new KitLabel(bilingualText(this,
                                            "Choose how this device will be used. You can change this later in Admin settings.",
                                            "اختر كيفية استخدام هذا الجهاز. يمكنك تغيير ذلك لاحقاً من إعدادات المسؤول."),
                              TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    lead->setWordWrap(true);
    column->addWidget(lead);
    m_personal = new AppIconChoiceCard(
        {.icon = BarGlyphs::person(),
         .title = bilingualText(this, "Personal use", "استخدام شخصي"),
         .subtitle = bilingualText(this, "For your own account only — sign in and work on this device.",
                                   "لحسابك أنت فقط. سجّل الدخول واعمل على هذا الجهاز."),
         .selected = m_choice == Choice::personal,
         .onTap = [this] { select(Choice::personal); },
         .horizontal = !wide});
    m_personal->setObjectName(QStringLiteral("modePersonal"));
    m_location = new AppIconChoiceCard(
        {.icon = BarGlyphs::pin(),
         .title = bilingualText(this, "Set up a location", "إعداد موقع"),
         .subtitle = bilingualText(this, "Tie this device to a branch so the staff there can share it.",
                                   "اربط هذا الجهاز بفرع ليتمكن الموظفون هناك من مشاركته."),
         .selected = m_choice == Choice::location,
         .onTap = [this] { select(Choice::location); },
         .horizontal = !wide});
    m_location->setObjectName(QStringLiteral("modeLocation"));
    auto* cards = new QWidget;
    if (wide) {
        cards->setMaximumWidth(700);
        auto* grid = new QGridLayout(cards);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(16);
        grid->addWidget(m_personal, 0, 0);
        grid->addWidget(m_location, 0, 1);
    } else {
        auto* stack = new QVBoxLayout(cards);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        stack->addWidget(m_personal);
        stack->addWidget(m_location);
    }
    column->addWidget(cards);
    column->addStretch(1);
    m_continue = new AppActionButton({.label = bilingualText(this, "Continue", "المتابعة"), .onTap = [this] { proceed(); }});
    m_continue->setObjectName(QStringLiteral("modeContinue"));
    if (wide) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_continue);
        column->addLayout(row);
    } else {
        column->addWidget(m_continue);
    }
    inset->addWidget(card, 1);
    inset->addWidget(new AppPoweredByFooter);
    // On wide windows Continue sits in a row of its own and the cards in a grid; the explicit
    // order keeps Tab going from card to card and then to the button in both layouts.
    setTabOrder(m_personal, m_location);
    setTabOrder(m_location, m_continue);
}

void ModeChoicePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses the limit: 919 to 920 does, 1000 to 1300 does not. A
    // page not yet laid out is narrower than 920, so it starts compact and its first wide resize
    // switches it.
    if ((width() >= kWideFrom) != m_builtWide) {
        scheduleRebuild();
    }
}

void ModeChoicePage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
