/*
 * Lays out the title, extras, view buttons and actions in one row, with the optional tabs below,
 * and paints the card behind them. A stretch after the extras pushes the view buttons and actions
 * to the end side. The options stay in a member because clicks and painting read them later.
 */
#include "core/utils/widgets/app_page_header.h"

#include "core/utils/extensions/context_extension.h"
#include "core/utils/layout/app_tokens.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace zarvo {

AppPageHeader::AppPageHeader(AppPageHeaderOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(m_options.title, this);
    title->setFont(textTheme(this).titleLarge().withWeight(700).font());
    row->addWidget(title);
    for (QWidget* extra : m_options.extras) {
        row->addWidget(extra);
    }
    row->addStretch(1);
    if (m_options.viewOptions) {
        for (const AppViewOption& view : *m_options.viewOptions) {
            auto* button = new QPushButton(view.label, this);
            button->setCheckable(true);
            // An unset currentView equals no key, so no button starts checked.
            button->setChecked(m_options.currentView == view.key);
            const QString key = view.key;
            connect(button, &QPushButton::clicked, this, [this, key] {
                if (m_options.onViewChanged) {
                    m_options.onViewChanged(key);
                }
            });
            row->addWidget(button);
        }
    }
    for (QWidget* action : m_options.actions) {
        row->addWidget(action);
    }
    // Attaching the row to the column makes its extras and actions children of the header, which
    // then owns them.
    column->addLayout(row);
    if (m_options.tabs) {
        column->addWidget(m_options.tabs);
    }
}

void AppPageHeader::paintEvent(QPaintEvent*)
{
    if (!m_options.card) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the widget: on a header 100 wide, a one-pixel
    // stroke runs along 0.5 and 99.5 and is not cut at the edges.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = AppRadius::all(AppRadius::card).path(area);
    painter.fillPath(path, surfaces(this).card());
    painter.setPen(QPen(surfaces(this).hairline(), AppBorder::thin));
    painter.drawPath(path);
}

} // namespace zarvo
