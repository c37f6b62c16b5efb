/*
 * Lays a centred title over the whole bar and picks the bar's height by wide or compact form. The
 * title font is set again when the watched scopes report a change. The form is asked afresh on
 * each call, so there is no cached state to refresh.
 */
#include "core/utils/widgets/adaptive_app_bar.h"

#include "core/utils/extensions/context_extension.h"
#include "core/utils/layout/window_size.h"

#include <QLabel>
#include <QPainter>

namespace zarvo {

AdaptiveAppBar* AdaptiveAppBar::of(QWidget* context, AdaptiveAppBarOptions options)
{
    // The context becomes the Qt parent and so owns the bar.
    return new AdaptiveAppBar(std::move(options), context);
}

AdaptiveAppBar::AdaptiveAppBar(AdaptiveAppBarOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_title(new QLabel(this))
{
    m_title->setText(m_options.title);
    m_title->setAlignment(Qt::AlignCenter);
    setAccessibleName(m_options.title);
    watchScopes(this, [this](int) {
        m_title->setFont(textTheme(this).titleMedium().font());
        update();
    });
}

bool AdaptiveAppBar::isWide() const { return !isCompactPage(this); }

double AdaptiveAppBar::preferredHeight() const
{
    // The custom height counts only while compact; a wide bar ignores it.
    if (!isWide() && m_options.compactHeight) {
        return *m_options.compactHeight;
    }
    return AppBarHeight(this).value();
}

QSize AdaptiveAppBar::sizeHint() const { return {400, int(preferredHeight())}; }

void AdaptiveAppBar::paintEvent(QPaintEvent*)
{
    if (!m_options.hasColor) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(colorScheme(this).surface, 0.85));
}

void AdaptiveAppBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the label, so it needs new bounds on each resize.
    m_title->setGeometry(rect());
}

} // namespace zarvo
