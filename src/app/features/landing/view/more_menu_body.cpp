/*
 * Draws the More entries inside a modal shell, with an identity header above them and a
 * destructive entry, such as log-out, as the footer button. render() rebuilds the whole shell:
 * from the constructor, for a new session snapshot and from the callback given to watchScopes. On
 * the way it records the header texts, the pill flag and the footer button in members.
 * showMoreMenu is the way in: it creates the body, ties `onClose` to dismissing that same body and
 * hands it to a side sheet.
 */
#include "features/landing/view/more_menu_body.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/setting_row.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// The user's initials on a circle tinted with the primary colour.
class InitialsAvatar : public QWidget {
public:
    InitialsAvatar(QString initials, double size, QWidget* parent = nullptr)
        : QWidget(parent), m_initials(std::move(initials))
    {
        setObjectName(QStringLiteral("moreAvatar"));
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The disc is the primary colour at 14 % and the letters are the same colour in full.
        // Colours and font are read at each paint, so after a theme change a repaint is enough.
        QColor tint = colorScheme(this).primary;
        tint.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(rect());
        QFont font = textTheme(this).titleSmall().withWeight(700).font();
        p.setFont(font);
        p.setPen(colorScheme(this).primary);
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

// The tenant's square logo in a circle faintly tinted with the primary colour.
class LogoAvatar : public QWidget {
public:
    LogoAvatar(const QString& logo, double size, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("moreAvatar"));
        setFixedSize(int(size), int(size));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        // At size 44 the logo is 32 across with a radius of 16, which rounds the square to a full
        // circle, and the margins of 6 on either side make up the rest.
        column->addWidget(new TenantLogo({.logoUrl = logo, .size = size - 12, .radius = (size - 12) / 2}), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = colorScheme(this).primary;
        tint.setAlphaF(0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(rect());
    }
};

// Falls back to the other language when the wanted name is empty, so the result is empty only when
// both are.
QString inLanguage(bool arabic, const QString& ar, const QString& en)
{
    const QString first = arabic ? ar : en;
    return first.isEmpty() ? (arabic ? en : ar) : first;
}

// A section row for one entry, as the side sheet draws it.
SettingRow* sheetRow(const MoreEntry& entry, bool compact, QWidget* context)
{
    // A compact row is pressed as a whole and shows no subtitle; a wide one carries its action as
    // a button at the end.
    SettingRow::Args args;
    if (!entry.icon.isEmpty()) {
        args.icon = entry.icon;
    }
    args.style = compact ? SettingRowStyle::list : SettingRowStyle::section;
    args.destructive = entry.destructive;
    args.titleMaxLines = entry.labelMaxLines;
    const bool hasValue = entry.valueSuffix && !entry.valueSuffix->isEmpty();
    args.title = entry.label;
    if (hasValue) {
        // The compact row passes the value on separately. The wide one joins it to the title with
        // two spaces, as in "App Updates  v1.2.3".
        if (compact) {
            args.valueSuffix = entry.valueSuffix;
        } else {
            args.title = entry.label + QStringLiteral("  ") + *entry.valueSuffix;
        }
    }
    if (!compact) {
        args.subtitle = entry.subtitle;
    }
    args.trailing = entry.trailing;
    // A widget the entry brings, such as a toggle, takes the place the action button would have.
    // It was hidden when built and has to be shown here.
    if (args.trailing) {
        args.trailing->show();
    } else if (!compact && entry.actionLabel) {
        AppButtonStyles::SecondaryArgs look{.compact = true};
        if (entry.destructive) {
            look.color = colorScheme(context).error;
            look.foreground = colorScheme(context).error;
        }
        auto* button = new AppActionButton(
            {.label = *entry.actionLabel, .onTap = entry.onTap, .primary = false, .style = AppButtonStyles::secondaryOf(look)});
        button->setObjectName(QStringLiteral("moreRowAction"));
        args.trailing = button;
    }
    // In the wide form an entry with an action label leaves the row itself without a tap, so the
    // button stays its one target.
    if (compact || !entry.actionLabel) {
        args.onTap = entry.onTap;
    }
    auto* row = new SettingRow(std::move(args));
    row->setObjectName(QStringLiteral("moreRow"));
    // Keeps the plain label, since the title may have the value joined to it.
    row->setProperty("entryLabel", entry.label);
    return row;
}

} // namespace

// Title and subtitle are chosen apart from each other: a profile's name and role each win for
// their own line, and what the profile leaves out comes from the snapshot. Without either, both
// lines are empty.
MoreMenuBody::Identity MoreMenuBody::identityFor(const QWidget* context, const AppSessionSnapshot* snapshot,
                                                 const std::optional<MoreMenuIdentity>& profile)
{
    const bool arabic = isAr(context);
    const bool isStore = snapshot && snapshot->deviceMode == DeviceMode::store;
    Identity identity;
    if (profile && profile->name) {
        identity.title = *profile->name;
    } else if (isStore) {
        // A store device goes by its device name; a missing or empty one becomes a dash and does
        // not fall back to the user's name.
        identity.title = snapshot->deviceName && !snapshot->deviceName->isEmpty() ? *snapshot->deviceName
                                                                                  : QStringLiteral("—");
    } else {
        identity.title = snapshot ? snapshot->user.name : QString();
    }
    if (profile && profile->role) {
        identity.subtitle = roleText(context, *profile->role);
    } else if (!snapshot || snapshot->deviceMode != DeviceMode::personal) {
        // The place: the bound location, else the active tenant.
        if (snapshot && snapshot->boundLocation) {
            identity.subtitle = inLanguage(arabic, snapshot->boundLocation->nameAr, snapshot->boundLocation->nameEn);
        }
        // Still empty when there is no bound location, or one without a name in either language;
        // the active tenant then stands in. Without a tenant the subtitle stays empty and render()
        // sets none.
        if (identity.subtitle.isEmpty() && snapshot && snapshot->activeTenant()) {
            const TenantEntity* tenant = snapshot->activeTenant();
            identity.subtitle = inLanguage(arabic, tenant->companyNameAr, tenant->companyNameEn);
        }
    } else if (snapshot->activeTenant()) {
        // `snapshot` cannot be null here, as the branch above takes that case.
        const TenantEntity* tenant = snapshot->activeTenant();
        identity.subtitle = inLanguage(arabic, tenant->companyNameAr, tenant->companyNameEn);
    }
    // A profile of any kind turns the pill off, even one without a name, whose title is still the
    // device's.
    identity.storePill = isStore && !profile;
    return identity;
}

MoreMenuBody::MoreMenuBody(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("MoreMenuBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The ellipsis stands in for an unknown version, so the updates row has a value here in any
    // case, where MoreEntriesView shows none.
    m_versionText = QStringLiteral("…");
    if (m_args.version) {
        if (const QString version = m_args.version(); !version.isEmpty()) {
            m_versionText = QStringLiteral("v") + version;
        }
    }
    if (m_args.session) {
        // `seen` starts as the snapshot the first render below will use, so a state change that
        // brings no other snapshot leaves the shell, and a press going on in it, alone.
        connect(m_args.session.get(), &BlocBase::stateChanged, this, [this, seen = m_args.session->state().snapshot]() mutable {
            const AppSessionSnapshotPtr now = m_args.session->state().snapshot;
            if (now != seen) {
                seen = now;
                render();
            }
        });
    }
    watchScopes(this, [this](int) { render(); });
    render();
}

QList<SettingsSection*> MoreMenuBody::sections() const
{
    return m_shell ? m_shell->findChildren<SettingsSection*>() : QList<SettingsSection*>{};
}

QList<SettingRow*> MoreMenuBody::rows() const
{
    // The footer is a button and not a SettingRow, so log-out is not among these rows.
    return m_shell ? m_shell->findChildren<SettingRow*>() : QList<SettingRow*>{};
}

void MoreMenuBody::render()
{
    // The old contents go later: the language toggle that changed the
    // language is among them, still in its own press.
    if (m_shell) {
        // The old shell lives on until the event loop deletes it, so it leaves the layout now and
        // does not share the space with its successor.
        layout()->removeWidget(m_shell);
        m_shell->hide();
        m_shell->deleteLater();
    }
    // Made inside the body, so what it holds is worded in its language.
    auto* content = new QWidget(this);
    const AppSessionSnapshotPtr snapshot = m_args.session ? m_args.session->state().snapshot : nullptr;
    const bool compact = isCompactLayout(this);
    QList<MoreEntryGroup> groups =
        withoutEmptyGroups(buildMoreGroups(content, snapshot.get(), m_args.actions, m_args.onClose, m_versionText,
                                           m_args.settingsGroups, m_args.settingsSharedGroups));

    // The first destructive entry is the footer; no destructive entry is a row.
    std::optional<MoreEntry> footer;
    // Shared groups come before the opener's own, so Log Out, where it is present, becomes the
    // footer ahead of a destructive entry in settingsGroups.
    for (MoreEntryGroup& group : groups) {
        for (const MoreEntry& entry : group.entries) {
            if (entry.destructive && !footer) {
                // A copy, because the entry itself is removed from its group just below.
                footer = entry;
            }
        }
        // Removes all destructive entries, not just the one chosen, so a second one is shown
        // neither as a row nor as the footer.
        group.entries.removeIf([](const MoreEntry& entry) { return entry.destructive; });
    }
    // Needed a second time: a group whose only entry was destructive is empty by now and would
    // leave a bare title.
    groups = withoutEmptyGroups(std::move(groups));

    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(16);
    for (const MoreEntryGroup& group : groups) {
        QList<QWidget*> rows;
        for (const MoreEntry& entry : group.entries) {
            rows << sheetRow(entry, compact, content);
        }
        auto* section = new SettingsSection({.title = group.title, .dividers = true, .spacing = 12, .children = rows});
        section->setObjectName(QStringLiteral("moreSection"));
        list->addWidget(section);
    }
    // Takes the spare height, so few sections keep to the top of a shell that fills the sheet.
    list->addStretch(1);

    // The old button goes with the old shell, so the member is cleared first and stays null when
    // this pass has no footer.
    m_footer = nullptr;
    QList<QWidget*> actions;
    if (footer) {
        const QColor error = colorScheme(this).error;
        auto* button = new AppActionButton(
            {.label = footer->label,
             .onTap = footer->onTap,
             .primary = false,
             .style = AppButtonStyles::secondaryOf({.color = error, .foreground = error})});
        button->setObjectName(QStringLiteral("moreFooterAction"));
        m_footer = button;
        actions << button;
    }

    const Identity identity = identityFor(this, snapshot.get(), m_args.settingsProfile);
    m_headerTitle = identity.title;
    m_headerSubtitle = identity.subtitle;
    m_storePill = identity.storePill;
    QWidget* leading = nullptr;
    // A profile without an icon falls through to the session's own picture, even when the profile
    // supplies the title.
    if (m_args.settingsProfile && m_args.settingsProfile->icon) {
        leading = new AppIconTile({.icon = *m_args.settingsProfile->icon,
                                   .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                   .size = 44,
                                   .iconSize = 22});
    } else if (snapshot && snapshot->deviceMode == DeviceMode::store) {
        // A store without an active tenant gets an empty logo path, so the avatar is still made
        // and the header keeps its shape.
        const TenantEntity* tenant = snapshot->activeTenant();
        leading = new LogoAvatar(tenant ? tenant->logoSquarePath : QString(), 44);
    } else {
        // The initials are those of the session's user, also when a profile gives another name as
        // the title.
        leading = new InitialsAvatar(StringUtils::getNameInitials(snapshot ? snapshot->user.name : QString()), 44);
    }
    AppModalHeaderOptions header;
    header.title = identity.title;
    header.leading = ModalHeaderLeading::custom;
    header.leadingWidget = leading;
    if (!identity.subtitle.isEmpty()) {
        header.subtitle = identity.subtitle;
    }
    if (identity.storePill) {
        header.action = AppPill::tone(
            {.label = bilingualText(this, "Store Mode", "وضع المتجر"), .tone = AppPillTone::neutral, .size = AppPillSize::md, .uppercase = false});
        header.action->setObjectName(QStringLiteral("moreStorePill"));
    }
    header.closeStyle = ModalCloseStyle::glyph;
    header.divider = true;
    header.maxLines = 1;

    AppModalShellOptions options;
    options.header = std::move(header);
    options.frame = ModalFrame::hosted;
    options.content = content;
    options.actions = actions;
    options.expandActions = true;
    options.fillHeight = true;
    m_shell = new AppModalShell(std::move(options), this);
    m_shell->setObjectName(QStringLiteral("moreMenuShell"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_shell);
    m_shell->setVisible(true);
}

void showMoreMenu(QWidget* context, MoreMenuBody::Args args)
{
    if (!context) {
        return;
    }
    // The body's constructor already renders and copies `onClose` into the entries, so the closure
    // must be set before the body exists. It therefore holds a shared slot that is filled right
    // after. The QPointer in the slot turns null once the body is deleted, and a late close then
    // does nothing.
    auto closer = std::make_shared<QPointer<QWidget>>();
    // Replaces an `onClose` the caller may have put in `args`.
    args.onClose = [closer] {
        if (*closer) {
            AppModal::dismiss(*closer);
        }
    };
    auto* body = new MoreMenuBody(std::move(args));
    *closer = body;
    PageColorScope::install(body);
    SideSheetOptions options;
    options.semanticLabel = bilingualText(context, "Settings", "الإعدادات");
    // The shell's header asks for a close glyph of its own, so the sheet adds no second button.
    options.showCloseButton = false;
    options.widthFraction = isCompactLayout(context) ? 0.8 : 0.4;
    options.maxWidth = 400;
    AppModal::openSideSheet(context, body, std::move(options));
}

} // namespace zarvo
