/*
 * Builds the entry list as one content widget and replaces it whole when something it depends on
 * changes. Three paths lead to render(): the constructor, a new session snapshot and the callback
 * given to watchScopes. Each pass takes the groups from buildMoreGroups, turns entries into rows
 * and groups into sections, and swaps the result into the layout.
 */
#include "features/landing/view/more_entries_view.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/settings/setting_row.h"

#include <QBoxLayout>

namespace zarvo {

MoreEntriesView::MoreEntriesView(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("MoreEntriesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The version is asked for once, here, and reused by each render. An empty answer leaves
    // m_versionText empty, and the updates row then gets no suffix.
    if (m_args.version) {
        if (const QString version = m_args.version(); !version.isEmpty()) {
            m_versionText = QStringLiteral("v") + version;
        }
    }
    if (m_args.session) {
        // A state change may carry the same snapshot, so the lambda keeps the pointer last seen
        // and rebuilds only for a different one. It compares pointers, not contents.
        connect(m_args.session.get(), &BlocBase::stateChanged, this,
                [this, seen = m_args.session->state().snapshot]() mutable {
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

QList<SettingsSection*> MoreEntriesView::sections() const
{
    // Looks in the current content only, so sections of a replaced one that still awaits deletion
    // are not returned.
    return m_content ? m_content->findChildren<SettingsSection*>() : QList<SettingsSection*>{};
}

QList<SettingRow*> MoreEntriesView::rows() const
{
    return m_content ? m_content->findChildren<SettingRow*>() : QList<SettingRow*>{};
}

void MoreEntriesView::render()
{
    // The old rows go later: the toggle that changed the language is among
    // them, still in its own press.
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deletion waits for the event loop, so the old content is hidden now, or it would stay on
        // screen beside the new one until then.
        m_content->hide();
        m_content->deleteLater();
    }
    // It needs its parent from the start: buildMoreGroups words the entries by this widget and
    // makes it the parent of the toggles.
    m_content = new QWidget(this);
    auto* list = new QVBoxLayout(m_content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(16);
    const AppSessionSnapshotPtr snapshot = m_args.session ? m_args.session->state().snapshot : nullptr;
    for (const MoreEntryGroup& group :
         withoutEmptyGroups(buildMoreGroups(m_content, snapshot.get(), m_args.actions, {}, m_versionText))) {
        QList<QWidget*> rows;
        for (const MoreEntry& entry : group.entries) {
            SettingRow::Args args;
            if (!entry.icon.isEmpty()) {
                args.icon = entry.icon;
            }
            args.title = entry.label;
            args.style = SettingRowStyle::list;
            args.destructive = entry.destructive;
            args.titleMaxLines = 1;
            if (entry.valueSuffix && !entry.valueSuffix->isEmpty()) {
                args.valueSuffix = entry.valueSuffix;
            }
            args.trailing = entry.trailing;
            // buildMoreGroups hides the toggles explicitly, and showing the row would not undo
            // that.
            if (args.trailing) {
                args.trailing->show();
            }
            args.onTap = entry.onTap;
            auto* row = new SettingRow(std::move(args));
            row->setObjectName(QStringLiteral("moreRow"));
            row->setProperty("entryLabel", entry.label);
            rows << row;
        }
        SettingsSection::Args section{.dividers = true, .children = rows};
        if (!group.hideTitleInList) {
            section.title = group.title;
        }
        auto* card = new SettingsSection(std::move(section));
        card->setObjectName(QStringLiteral("moreSection"));
        list->addWidget(card);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_content);
    // On a rebuild the view is already on screen, so no show of its own will bring the new child
    // up with it.
    m_content->setVisible(true);
}

} // namespace zarvo
