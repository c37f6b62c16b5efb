/*
 * Builds one row of checkable chips, the "all" chip first and then one per top-level node, and
 * reports a click as an AppFilterSelection. The checked state is worked out here once, from
 * `selected`.
 */
#include "core/utils/widgets/app_filter_strip.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zarvo {

AppFilterStrip::AppFilterStrip(QList<AppFilterNode> nodes, AppFilterSelection selected,
                               std::function<void(const AppFilterSelection&)> onSelected, QString allLabel,
                               bool loading, QWidget* parent)
    : QWidget(parent), m_loading(loading)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    setFixedHeight(40);
    auto add = [&](const QString& label, AppFilterSelection pick) {
        auto* chip = new QPushButton(label, this);
        chip->setCheckable(true);
        chip->setChecked(pick == selected);
        chip->setEnabled(!loading);
        // Captured by copy, because clicks come after the constructor's parameters are gone.
        connect(chip, &QPushButton::clicked, this, [onSelected, pick] {
            if (onSelected) {
                onSelected(pick);
            }
        });
        layout->addWidget(chip);
    };
    // The empty pick equals a selection with neither value nor child, which checks this chip.
    add(allLabel, {});
    for (const AppFilterNode& node : nodes) {
        add(node.label, {node.value, std::nullopt});
    }
    layout->addStretch(1);
}

} // namespace zarvo
