/*
 * Builds the till's menu and shows it in a side sheet. open wraps the contents in a scroll area
 * and hands that to the modal; MenuBody fills it with the identity, the page's groups and the
 * language and theme toggles. The page passes functions and not finished lists, and MenuBody calls
 * them on each render, so a language change rewords everything. Rows and cards are made without a
 * parent and get one when a layout takes them in.
 */
#include "features/till/view/pos_shell_menu.h"

#include "features/till/view/checkout_texts.h"
#include "features/till/view/pos_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/app_settings_toggles.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

namespace {

// Lays out one entry as icon, texts and end control. The icon tile and the subtitle are left out
// when the entry has none, and the texts stretch so that the control sits at the row's end.
QWidget* entryRow(const MoreEntry& entry)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("menuEntry"));
    row->setAccessibleName(entry.label);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    if (!entry.icon.isEmpty()) {
        line->addWidget(new AppIconTile({.icon = entry.icon,
                                         .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                         .size = 36,
                                         .iconSize = 20}));
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* label = new KitLabel(entry.label, TextRole::titleSmall);
    label->setObjectName(QStringLiteral("menuEntryLabel"));
    texts->addWidget(label);
    if (entry.subtitle) {
        texts->addWidget(new KitLabel(*entry.subtitle, TextRole::bodySmall,
                                      [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }));
    }
    line->addLayout(texts, 1);
    // A widget of the entry's own wins over `onTap`; an entry with neither is plain text. The row
    // takes the widget over and it is deleted with the row, so a group that carries one must make
    // a new one each time the groups are asked for.
    if (entry.trailing) {
        line->addWidget(entry.trailing);
    } else if (entry.onTap) {
        // The button may carry a short word such as "Open" that several rows share, so its
        // accessible name is the entry's own label, which tells the rows apart.
        auto* action = new AppActionButton({.label = entry.actionLabel.value_or(entry.label), .onTap = entry.onTap,
                                            .primary = false});
        action->setObjectName(QStringLiteral("menuEntryAction"));
        action->setAccessibleName(entry.label);
        line->addWidget(action);
    }
    return row;
}

// Stacks rows under an optional heading. An empty title adds no heading at all, so no gap is left
// above the first row.
QWidget* groupCard(const QString& title, const QList<QWidget*>& rows)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("menuGroup"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!title.isEmpty()) {
        auto* heading = new KitLabel(title, TextRole::labelLarge,
                                     [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        heading->setWeight(700);
        heading->setContentsMargins(12, 0, 12, 0);
        column->addWidget(heading);
    }
    for (QWidget* row : rows) {
        column->addWidget(row);
    }
    return card;
}

// The menu's contents, made again in the language shown whenever a scope
// above it changes.
class MenuBody : public QWidget {
public:
    MenuBody(std::function<MoreMenuIdentity()> identity, std::function<QList<MoreEntryGroup>()> groups)
        : m_identity(std::move(identity)), m_groups(std::move(groups))
    {
        setObjectName(QStringLiteral("PosShellMenu"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // The first render is called by hand below; the watcher serves the later changes. Each
        // call rebuilds the whole contents, so no widget in them keeps state across a change.
        watchScopes(this, [this](int) { render(); });
        render();
    }

private:
    void render()
    {
        // The old contents go later: the language toggle that changed the
        // language is among them, still in its own press.
        if (m_content) {
            // Taken out of the layout and hidden at once, so the old and new contents are never
            // shown together while the deletion waits for the event loop.
            layout()->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        // Made inside the menu, so what it holds is worded in the menu's
        // language from the start.
        m_content = new QWidget(this);
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(20);
        // Both functions may be empty: the identity then has blank texts with the person icon, and
        // the groups below are none, which leaves the preferences alone.
        const MoreMenuIdentity identity = m_identity ? m_identity() : MoreMenuIdentity{};

        // Who is at the till.
        auto* who = new QWidget;
        who->setObjectName(QStringLiteral("menuIdentity"));
        auto* whoRow = new QHBoxLayout(who);
        whoRow->setContentsMargins(12, 0, 12, 0);
        whoRow->setSpacing(12);
        whoRow->addWidget(new AppIconTile({.icon = identity.icon.value_or(PosGlyphs::person()),
                                           .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                           .size = 44,
                                           .iconSize = 24}));
        auto* names = new QVBoxLayout;
        auto* name = new KitLabel(identity.name.value_or(QString()), TextRole::titleMedium);
        name->setObjectName(QStringLiteral("menuIdentityName"));
        name->setWeight(700);
        names->addWidget(name);
        auto* role = new KitLabel(identity.role.value_or(QString()), TextRole::bodySmall,
                                  [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        role->setObjectName(QStringLiteral("menuIdentityRole"));
        names->addWidget(role);
        whoRow->addLayout(names, 1);
        column->addWidget(who);

        for (const MoreEntryGroup& group : m_groups ? m_groups() : QList<MoreEntryGroup>{}) {
            QList<QWidget*> rows;
            for (const MoreEntry& entry : group.entries) {
                rows << entryRow(entry);
            }
            // A group that hides its title passes an empty string, which groupCard takes as no
            // heading.
            column->addWidget(groupCard(group.hideTitleInList ? QString() : group.title, rows));
        }
        // The shared preferences.
        column->addWidget(groupCard(bilingualText(this, "Preferences", "التفضيلات"),
                                    {entryRow({.label = bilingualText(this, "Language", "اللغة"),
                                               .trailing = new AppLocaleToggle(false, std::nullopt, m_content)}),
                                     entryRow({.label = bilingualText(this, "Theme", "المظهر"),
                                               .trailing = new AppThemeToggle(false, std::nullopt, m_content)})}));
        // Takes the spare height, so the cards keep to the top when the sheet is taller than they
        // are.
        column->addStretch(1);
        // The cast holds because the constructor gave this widget a QVBoxLayout. The contents are
        // added once they are complete.
        static_cast<QVBoxLayout*>(layout())->addWidget(m_content);
    }

    std::function<MoreMenuIdentity()> m_identity;
    std::function<QList<MoreEntryGroup>()> m_groups;
    // The contents on show, null until the first render. A child of this widget, replaced as a
    // whole.
    QWidget* m_content = nullptr;
};

} // namespace

// The widget comes back without a parent, so the caller must place it in a parent or a scroll area
// that owns it.
QWidget* PosShellMenu::body(std::function<MoreMenuIdentity()> identity, std::function<QList<MoreEntryGroup>()> groups)
{
    return new MenuBody(std::move(identity), std::move(groups));
}

ModalRoute* PosShellMenu::open(QWidget* context, std::function<MoreMenuIdentity()> identity,
                               std::function<QList<MoreEntryGroup>()> groups)
{
    QWidget* body = PosShellMenu::body(std::move(identity), std::move(groups));
    // The scroll area owns the body once setWidget has taken it. Being resizable, it gives the
    // body the sheet's width, so only contents that are too tall need scrolling.
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setObjectName(QStringLiteral("PosShellMenuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    SideSheetOptions options;
    options.showCloseButton = true;
    options.maxWidth = 420;
    return AppModal::openSideSheet(context, scroll, options);
}

bool PosShellMenu::close(QWidget* inside) { return AppModal::dismiss(inside); }

} // namespace zarvo
