/*
 * Builds a row of checkable buttons, one for each status item, and answers a click by storing that
 * item's key and then calling the callback.
 */
#include "core/utils/widgets/app_status_tabs.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zarvo {

AppStatusTabs::AppStatusTabs(QList<AppStatusTab> items, QString selected,
                             std::function<void(const QString&)> onSelected, bool loading, bool filled,
                             QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_selected(std::move(selected)), m_loading(loading), m_filled(filled)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const AppStatusTab& item : m_items) {
        // The test is for a count being present, so a count of 0 still shows as "Label (0)"; an
        // item without a count shows its label alone.
        const QString text = item.count ? item.label + QStringLiteral(" (") + QString::number(*item.count) + u')'
                                        : item.label;
        auto* tab = new QPushButton(text, this);
        tab->setCheckable(true);
        tab->setChecked(item.key == m_selected);
        tab->setEnabled(!m_loading);
        const QString key = item.key;
        // The key is stored before the callback runs, so a callback that reads selected() gets the
        // new one. An empty callback is skipped.
        connect(tab, &QPushButton::clicked, this, [this, key, onSelected] {
            m_selected = key;
            if (onSelected) {
                onSelected(key);
            }
        });
        // Filled tabs share the width through stretch 1; otherwise the stretch added after the
        // loop takes the spare width.
        layout->addWidget(tab, m_filled ? 1 : 0);
    }
    if (!m_filled) {
        layout->addStretch(1);
    }
}

} // namespace zarvo
