/*
 * Mirrors the router's page stack in a stacked layout and animates the change from one top page to
 * the next. A location change runs sync(), which adopts the pages, chooses what to show and in
 * which direction, and hands it to present(). That either switches at once or starts the
 * animation, whose end runs finishTransition(). Pages belong to the router, so shared holds keep
 * the shown and the leaving page alive while they are needed, and the destructor gives the pages
 * back.
 */
#include "app_setup/routed_page.h"

#include "core/routing/app_router.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_fonts.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zarvo {

namespace {
bool isArabic(const QWidget* widget) { return isAr(widget); }

// The page of a route entry, when it is a widget.
QWidget* widgetOf(const RoutePage& entry) { return qobject_cast<QWidget*>(entry.page.get()); }
} // namespace

RoutedPage::RoutedPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RoutedPage"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("routedEmptyPage"));
    // The first widget added becomes the layout's current one, so the empty page is visible until
    // something is presented, while m_current is still null.
    m_stack->addWidget(m_empty);

    m_notFound = new QWidget;
    m_notFound->setObjectName(QStringLiteral("routedNotFoundPage"));
    auto* column = new QVBoxLayout(m_notFound);
    column->addStretch(1);
    m_notFoundTitle = new QLabel;
    m_notFoundTitle->setObjectName(QStringLiteral("notFoundTitle"));
    m_notFoundTitle->setAlignment(Qt::AlignCenter);
    // The theme's fonts are sized in pixels (a point size of -1).
    QFont font = AppFonts::scaled(m_notFoundTitle->font(), 1.6);
    font.setBold(true);
    m_notFoundTitle->setFont(font);
    m_notFoundDetail = new QLabel;
    m_notFoundDetail->setObjectName(QStringLiteral("notFoundDetail"));
    m_notFoundDetail->setAlignment(Qt::AlignCenter);
    m_notFoundDetail->setWordWrap(true);
    m_notFoundDetail->setTextFormat(Qt::PlainText);
    column->addWidget(m_notFoundTitle);
    column->addWidget(m_notFoundDetail);
    column->addStretch(1);
    m_stack->addWidget(m_notFound);
    watchScopes(m_notFound, [this](int) { updateNotFound(); });

    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The guarded pointer is null outside a transition, and also when the moving page is
        // destroyed halfway.
        if (!m_moving) {
            return;
        }
        // The route's animation runs 0 → 1 entering and 1 → 0 leaving; the
        // page follows its ease-out cubic value.
        const double raw = m_reverse ? 1.0 - value.toDouble() : value.toDouble();
        // Halfway through, raw is 0.5 and the curve gives 1 - 0.5³ = 0.875. The page is then 87.5
        // % opaque and 0.04 * 0.125 = 0.005 of the width from its place, which is 5 px in a 1000
        // px wide view.
        const double curved = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(raw);
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_moving->graphicsEffect())) {
            effect->setOpacity(curved);
        }
        place(m_moving, startOffset(isArabic(this)) * (1.0 - curved));
    });
    connect(m_animation, &QVariantAnimation::finished, this, &RoutedPage::finishTransition);
}

RoutedPage::~RoutedPage()
{
    m_animation->stop();
    // The router owns its pages: they leave this widget before it deletes
    // its children.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // The mark set in adopt() tells routed pages from other children. A standalone widget has
        // no mark, so it stays and is deleted with this one.
        if (child != m_empty && child != m_notFound && child->property("routedPage").toBool()) {
            child->setParent(nullptr);
        }
    }
}

void RoutedPage::setRouter(AppRouter* router)
{
    // Without this, the former router's location changes would go on calling sync().
    if (m_router) {
        disconnect(m_router, nullptr, this, nullptr);
    }
    m_router = router;
    if (m_router) {
        connect(m_router, &AppRouter::locationChanged, this, &RoutedPage::sync);
        sync();
    }
}

void RoutedPage::showStandalone(QWidget* widget)
{
    // Goes past present(), so there is no transition, no hold and no pageShown signal.
    m_stack->addWidget(widget);
    m_current = widget;
    m_stack->setCurrentWidget(widget);
}

bool RoutedPage::canPop() const { return m_router && m_router->stack().size() > 1; }

void RoutedPage::pop()
{
    if (m_router) {
        m_router->pop();
    }
}

bool RoutedPage::isTransitioning() const { return m_animation->state() == QAbstractAnimation::Running; }

void RoutedPage::adopt(QWidget* page)
{
    // Adding a page to the layout makes this widget its parent, so the check keeps a page from
    // being added again on later syncs.
    if (page->parentWidget() != this) {
        page->setProperty("routedPage", true);
        m_stack->addWidget(page);
    }
}

void RoutedPage::updateNotFound()
{
    const bool arabic = isArabic(m_notFound);
    if (m_router && m_router->isRedirectError()) {
        m_notFoundTitle->setText(arabic ? QStringLiteral("تعذّر فتح الصفحة") : QStringLiteral("This page can't be opened"));
        m_notFoundDetail->setText((arabic ? QStringLiteral("إعادة توجيه كثيرة جداً: ") : QStringLiteral("Too many redirects: "))
                                  + m_router->location());
    } else {
        m_notFoundTitle->setText(arabic ? QStringLiteral("الصفحة غير موجودة") : QStringLiteral("Page not found"));
        m_notFoundDetail->setText((arabic ? QStringLiteral("لا توجد صفحة على ") : QStringLiteral("No page at "))
                                  + (m_router ? m_router->location() : QString()));
    }
}

void RoutedPage::sync()
{
    if (!m_router) {
        return;
    }
    const std::vector<RoutePage>& stack = m_router->stack();
    // Pages below the top are adopted too, so that one uncovered by a pop is already a child here.
    for (const RoutePage& entry : stack) {
        if (QWidget* page = widgetOf(entry)) {
            adopt(page);
        }
    }
    if (m_router->isNotFound() || m_router->isRedirectError() || stack.empty()) {
        updateNotFound();
        // With a depth of 0 no later stack can count as shorter, so leaving the not-found page is
        // treated as going forward.
        m_depth = 0;
        present(m_notFound, nullptr, PageKind::instant, false);
        return;
    }
    const RoutePage& top = stack.back();
    QWidget* next = widgetOf(top);
    // A stack going from 3 entries to 2 is a step back; one of equal size, as after a replacement,
    // counts as forward.
    const bool reverse = stack.size() < m_depth;
    // Going back, the leaving page's kind decides; going forward, the new one's.
    const PageKind kind = reverse ? PageKind(property("routedKind").toInt()) : m_router->routes().transitionOf(top.route);
    m_depth = stack.size();
    // Remembers the kind of the page now on top for a later step back. It must be written after
    // the line above has read the leaving page's kind.
    setProperty("routedKind", int(m_router->routes().transitionOf(top.route)));
    present(next ? next : m_empty, next ? top.page : nullptr, kind, reverse);
}

void RoutedPage::present(QWidget* next, std::shared_ptr<QObject> hold, PageKind kind, bool reverse)
{
    // The same page can come with a new hold, or sync() may run without a visible change; no
    // transition or signal follows.
    if (next == m_current) {
        m_currentHold = std::move(hold);
        return;
    }
    if (isTransitioning()) {
        // Stopping an animation early does not emit finished, so the cleanup is called by hand
        // before the new transition takes over the members.
        m_animation->stop();
        finishTransition();
    }
    QWidget* previous = m_current;
    std::shared_ptr<QObject> previousHold = std::exchange(m_currentHold, std::move(hold));
    m_current = next;
    m_stack->setCurrentWidget(next);
    const bool animate = kind == PageKind::fade && previous && previous != m_empty && isVisible();
    if (!animate) {
        // May release the last owner and delete the previous page, so it comes after the layout
        // has switched to the next one.
        previousHold.reset();
        Q_EMIT pageShown(next);
        return;
    }
    // The page that leaves stays drawn until the transition ends.
    m_leaving = previous;
    m_leavingHold = std::move(previousHold);
    // The layout hid this page when the current widget changed.
    previous->show();
    m_reverse = reverse;
    // Going forward, the new page slides in over the old one. Going back, the old page slides away
    // on top and uncovers the one below.
    m_moving = reverse ? previous : next;
    m_moving->raise();
    auto* effect = new QGraphicsOpacityEffect(m_moving);
    effect->setOpacity(reverse ? 1.0 : 0.0);
    m_moving->setGraphicsEffect(effect);
    place(m_moving, reverse ? 0.0 : startOffset(isArabic(this)));
    m_animation->setDuration(reverse ? kReverseMs : kForwardMs);
    m_animation->start();
}

void RoutedPage::finishTransition()
{
    if (m_moving) {
        // Removing the effect also deletes it, since the widget owns its graphics effect.
        m_moving->setGraphicsEffect(nullptr);
        place(m_moving, 0.0);
    }
    m_moving = nullptr;
    if (m_leaving && m_leaving != m_current) {
        m_leaving->hide();
    }
    m_leaving = nullptr;
    // Released after hiding, as this may be what deletes the page.
    m_leavingHold.reset();
    if (m_current) {
        m_current->raise();
        Q_EMIT pageShown(m_current);
    }
}

void RoutedPage::place(QWidget* page, double offset)
{
    // The offset is a fraction of the width: 0.04 in a 1000 px wide view moves the page 40 px to
    // the right, and a negative value moves it left. The size stays that of this widget.
    page->setGeometry(rect().translated(int(offset * width()), 0));
}

void RoutedPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout resizes its current page only, so the leaving page has to be fitted here while it
    // is still drawn.
    if (m_leaving) {
        place(m_leaving, 0.0);
    }
}

} // namespace zarvo
