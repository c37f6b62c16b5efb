/*
 * Lays two panes out in a single box layout whose direction changes with the width. Each resize
 * asks stacksAt() for the arrangement, and arrange() runs only when the answer differs from
 * m_stacked.
 */
#include "features/landing/view/landing_two_pane_section.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <cmath>

namespace zarvo {

LandingTwoPaneSection::LandingTwoPaneSection(QWidget* primary, QWidget* secondary, QWidget* parent)
    : QWidget(parent), m_primary(primary), m_secondary(secondary)
{
    setObjectName(QStringLiteral("landingTwoPaneSection"));
    m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(int(kGap));
    m_box->addWidget(m_primary, 8, Qt::AlignTop);
    m_box->addWidget(m_secondary, 6, Qt::AlignTop);
    // Called directly because resizeEvent() skips an unchanged arrangement: m_stacked starts
    // false, so the side-by-side size policies would otherwise not be set.
    arrange(false);
}

bool LandingTwoPaneSection::stacksAt(double width)
{
    if (!std::isfinite(width)) {
        return false;
    }
    const double a = width - kGap;
    // The smaller share decides: at 954 the second pane gets 6 * 934 / 14, about 400.3, and they
    // stay side by side; at 953 it gets about 399.9 and they stack.
    return 8 * a / 14 < kMinPane || 6 * a / 14 < kMinPane;
}

void LandingTwoPaneSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stacked = stacksAt(event->size().width());
    if (stacked != m_stacked) {
        arrange(stacked);
    }
}

void LandingTwoPaneSection::arrange(bool stacked)
{
    m_stacked = stacked;
    // Side by side the widths follow the stretch alone (8 : 6), whatever the
    // panes would like; the row's direction follows the language.
    const QSizePolicy::Policy across = stacked ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    for (QWidget* pane : {m_primary, m_secondary}) {
        QSizePolicy policy = pane->sizePolicy();
        policy.setHorizontalPolicy(across);
        pane->setSizePolicy(policy);
    }
    m_box->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the panes take their own heights, as the 8 : 6 shares would now divide the height.
    m_box->setStretchFactor(m_primary, stacked ? 0 : 8);
    m_box->setStretchFactor(m_secondary, stacked ? 0 : 6);
    m_box->setAlignment(m_primary, stacked ? Qt::Alignment() : Qt::AlignTop);
    m_box->setAlignment(m_secondary, stacked ? Qt::Alignment() : Qt::AlignTop);
}

} // namespace zarvo
