/*
 * Two containers that fit one content widget to their own width, both acting from their resize
 * events. One centres a child under a width cap and answers height questions for that capped
 * width. The other calls a builder when the tier of its width changes, and otherwise only
 * stretches the content over itself. Content deleted elsewhere reads as null through the QPointer.
 */
#include "ui/layout/responsive_widgets.h"

#include <QResizeEvent>
#include <cmath>

namespace zarvo {

ConstrainedWidth::ConstrainedWidth(QWidget* child, std::optional<double> maxWidth, QWidget* parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth)
{
    if (m_child) {
        m_child->setParent(this);
    }
}

double ConstrainedWidth::capFor(double width) const
{
    if (m_maxWidth) {
        return *m_maxWidth;
    }
    return WindowSizes::fromWidth(width) == WindowSize::medium ? AppContentWidth::tablet : AppContentWidth::unconstrained;
}

QSize ConstrainedWidth::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }

QSize ConstrainedWidth::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }

bool ConstrainedWidth::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }

int ConstrainedWidth::heightForWidth(int width) const
{
    if (!m_child) {
        return 0;
    }
    // Has to apply the same cap as place(), or wrapped text would be measured at another width
    // than it is shown in.
    const int inner = int(std::min<double>(width, capFor(width)));
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : m_child->sizeHint().height();
}

void ConstrainedWidth::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ConstrainedWidth::place()
{
    if (!m_child) {
        return;
    }
    // With a cap of 600, a width of 1001 puts the child at x = 200, 600 wide; a width of 500 is
    // filled from x = 0.
    const int inner = int(std::floor(std::min<double>(width(), capFor(width()))));
    m_child->setGeometry((width() - inner) / 2, 0, inner, height());
}

ResponsiveBuilder::ResponsiveBuilder(Builder builder, QWidget* parent) : QWidget(parent), m_builder(std::move(builder))
{
}

QSize ResponsiveBuilder::sizeHint() const { return m_content ? m_content->sizeHint() : QSize(); }

bool ResponsiveBuilder::hasHeightForWidth() const { return m_content && m_content->hasHeightForWidth(); }

int ResponsiveBuilder::heightForWidth(int width) const
{
    return m_content && m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : QWidget::heightForWidth(width);
}

void ResponsiveBuilder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_tier is empty until the first build, so the first resize builds whatever the width.
    if (WindowSizes::fromWidth(width()) != m_tier) {
        rebuild();
    }
    if (m_content) {
        m_content->setGeometry(rect());
    }
}

void ResponsiveBuilder::rebuild()
{
    const ResponsiveInfo info = ResponsiveInfo::fromConstraints(width());
    m_tier = info.breakpoint();
    QWidget* next = m_builder ? m_builder(this, *m_tier, info) : nullptr;
    // A builder may return the widget it returned before, which then stays. An old one is hidden
    // at once but deleted later, as its own event may have led here.
    if (m_content && m_content != next) {
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = next;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        // setParent() hides a widget, so it has to be shown again.
        m_content->show();
    }
    updateGeometry();
}

} // namespace zarvo
