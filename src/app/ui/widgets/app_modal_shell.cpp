/*
 * Builds a modal's header, body and action bar as one column, entirely in the constructor. The
 * chosen frame goes through insetsFor, which gives the three sections their margins; the header's
 * unset options are then filled from those, while a content or action padding in the options wins
 * over the frame's. The body widget holds the content and goes either into a scroll area or
 * straight into the column. The action bar comes last and exists only when there are actions.
 */
#include "ui/widgets/app_modal_shell.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace zarvo {

namespace {

// The action bar: optional fill and a 1-pixel rule along its top.
class ActionBar : public QWidget {
public:
    ActionBar(std::optional<QColor> fill, bool rule, QWidget* parent) : QWidget(parent), m_fill(fill), m_rule(rule) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_fill) {
            painter.fillRect(rect(), *m_fill);
        }
        if (m_rule) {
            // Drawn after the fill, which covers the whole bar and would otherwise hide the rule.
            painter.fillRect(QRectF(0, 0, width(), 1), withAlpha(colorScheme(this).outlineVariant, 0.4));
        }
    }

private:
    std::optional<QColor> m_fill;
    bool m_rule;
};

} // namespace

// Sides run left, top, right, bottom. A roomy body drops its bottom inset when an action bar
// follows, because the bar brings 32 of its own. A hosted body takes its bottom from fp.left: with
// fp 16/2/16/8, a header and no actions, the body gets 16/2/16/16.
AppModalShell::Insets AppModalShell::insetsFor(ModalFrame frame, bool hasHeader, bool hasActions, bool headerDivider,
                                               const EdgeInsets& fp)
{
    switch (frame) {
    case ModalFrame::standard:
        return {{16, 12, 16, 12}, {16, 16, 16, 20}, {16, 16, 16, 16}};
    case ModalFrame::roomy:
        return {{32, 32, 32, headerDivider ? 32.0 : 0.0}, {32, 32, 32, hasActions ? 0.0 : 32.0}, EdgeInsets::all(32)};
    case ModalFrame::hosted:
        return {fp, {fp.left, hasHeader ? fp.top : 0.0, fp.right, hasActions ? 0.0 : fp.left}, EdgeInsets::all(fp.left)};
    }
    return {};
}

AppModalShell::AppModalShell(AppModalShellOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    const bool hasHeader = bool(m_options.header);
    const bool hasActions = !m_options.actions.isEmpty();
    // A header that leaves its divider unset counts as having one; without a header this is false.
    const bool divider = m_options.header && m_options.header->divider.value_or(true);
    const Insets insets = insetsFor(m_options.frame, hasHeader, hasActions, divider, AppModalHeader::framePadding(this));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (hasHeader) {
        // Completes a copy, so m_options.header keeps what the caller passed.
        AppModalHeaderOptions header = AppModalHeader::withHostDefaults(
            *m_options.header, insets.header, textTheme(this).labelLarge().withWeight(800));
        m_header = new AppModalHeader(std::move(header), this);
        column->addWidget(m_header);
    }
    m_body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(m_options.contentPadding.value_or(insets.body).toMargins());
    if (m_options.content) {
        bodyLayout->addWidget(m_options.content);
    }
    if (m_options.scrollable) {
        auto* scroll = new QScrollArea(this);
        useKitScrollBars(scroll);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // The scroll area takes the body over from the shell, and m_body stays valid as a pointer
        // to it.
        scroll->setWidget(m_body);
        column->addWidget(scroll, 1);
    } else {
        // Factor 0 leaves the body at its content's height; 1 lets it take the spare height.
        column->addWidget(m_body, m_options.fitContent ? 0 : 1);
    }
    if (hasActions) {
        auto* bar = new ActionBar(m_options.actionsColor, m_options.actionsDivider, this);
        m_actionBar = bar;
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(m_options.actionsPadding.value_or(insets.actions).toMargins());
        row->setSpacing(m_options.actions.size() >= 2 ? 8 : 0);
        const auto align = m_options.actionsAlignment;
        // A stretch before the buttons pushes them to the end, one after them holds them at the
        // start, and both together centre them. Expanded actions need neither, as they share the
        // width by their own factor of 1.
        if (!m_options.expandActions && (align == ModalActionsAlignment::end || align == ModalActionsAlignment::center
                                         || align == ModalActionsAlignment::spaceAround
                                         || align == ModalActionsAlignment::spaceEvenly)) {
            row->addStretch(1);
        }
        for (qsizetype i = 0; i < m_options.actions.size(); ++i) {
            // Three actions get two stretches, one in front of the second and one in front of the
            // third.
            if (i > 0 && !m_options.expandActions && align == ModalActionsAlignment::spaceBetween) {
                row->addStretch(1);
            }
            row->addWidget(m_options.actions[i], m_options.expandActions ? 1 : 0);
        }
        if (!m_options.expandActions && (align == ModalActionsAlignment::start || align == ModalActionsAlignment::center
                                         || align == ModalActionsAlignment::spaceAround
                                         || align == ModalActionsAlignment::spaceEvenly)) {
            row->addStretch(1);
        }
        column->addWidget(bar);
    }
}

} // namespace zarvo
