/*
 * Stacks a colour wash, a scrolling list, a pinned hero and an optional bottom bar by hand. The
 * list's scroll offset drives the collapse: a change of it, like a resize or a scope change, runs
 * place(), which derives the wash and hero heights and lays out the layers again. Wash and hero
 * are slices of one picture anchored at the top, so they match where they meet.
 */
#include "features/landing/view/more_page.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/app_route.h"
#include "features/landing/domain/landing_routes.h"
#include "features/landing/view/more_entries_view.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace zarvo {

namespace {

// A slice of the hero's background, the full height cut to the widget's.
class HeroSlice : public QWidget {
public:
    // `background` may be unset or return null; either way m_background stays null and paintEvent
    // draws the page's plain wash.
    HeroSlice(const MorePage* page, const std::function<QWidget*(QWidget*)>& background, QWidget* parent)
        : QWidget(parent), m_page(page)
    {
        if (background) {
            m_background = background(this);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_background) {
            // The background keeps the full 184 whatever the slice's own height, and Qt clips a
            // child to its parent, so a shrinking slice cuts the picture instead of squeezing it.
            // Lowering it keeps it under the identity bar, which joins the hero later.
            m_background->setGeometry(0, 0, width(), int(MorePage::kFullHeight));
            m_background->lower();
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!m_background) {
            QPainter painter(this);
            painter.setClipRect(rect());
            m_page->paintWash(painter, width());
        }
    }

private:
    const MorePage* m_page;
    QWidget* m_background = nullptr;
};

double gutterFor(WindowSize tier)
{
    switch (tier) {
    case WindowSize::compact:
        return 20;
    case WindowSize::medium:
    case WindowSize::expanded:
        return 29;
    case WindowSize::large:
    case WindowSize::extraLarge:
        return 35;
    }
    return 20;
}

} // namespace

MorePage::MorePage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("MorePage"));
    setFocusPolicy(Qt::StrongFocus);
    PageColorScope::install(this);
    // Must come before m_deps.actions is handed to the entries view below. The QPointer makes the
    // closure return null once the page is gone.
    if (!m_deps.actions.navigator) {
        m_deps.actions.navigator = [page = QPointer<QWidget>(this)]() -> QWidget* { return page ? page->window() : nullptr; };
    }

    m_wash = new HeroSlice(this, m_deps.background, this);
    m_wash->setObjectName(QStringLiteral("moreWash"));
    m_wash->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("moreScroll"));
    useKitScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    m_column = column;
    auto* list = new QVBoxLayout(column);
    list->setSpacing(0);
    // The list starts below the hero's expanded height.
    list->addSpacing(int(kFullHeight - kOverlap));
    m_entries = new MoreEntriesView({.session = m_deps.session, .actions = m_deps.actions, .version = m_deps.version});
    list->addWidget(m_entries);
    list->addSpacing(48);
    list->addStretch(1);
    m_scroll->setWidget(column);

    m_hero = new HeroSlice(this, m_deps.background, this);
    m_hero->setObjectName(QStringLiteral("moreHero"));
    auto* heroLayout = new QVBoxLayout(m_hero);
    heroLayout->setContentsMargins(0, 0, 0, 0);
    if (m_deps.identityBar) {
        if (QWidget* bar = m_deps.identityBar(m_hero)) {
            heroLayout->addWidget(bar);
        }
    }
    if (m_deps.bottomNav) {
        m_nav = m_deps.bottomNav(this);
    }

    // Connected last, since place() uses the wash, scroll area, hero and column without null
    // checks.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    watchScopes(this, [this](int) { place(); });
    place();
}

int MorePage::scrollOffset() const { return m_scroll ? m_scroll->verticalScrollBar()->value() : 0; }

double MorePage::washHeight() const
{
    // Offset 50 gives 184 − 50 = 134; from offset 90 on it stays 94.
    return std::clamp(kFullHeight - scrollOffset(), kBandHeight, kFullHeight);
}

double MorePage::heroHeight() const
{
    // Expanded is 184 − 46 = 138, which is also where the list starts. Offset 30 gives 108; from
    // 44 on the hero stays at 94.
    const double expanded = std::max(kBandHeight, kFullHeight - kOverlap);
    return std::clamp(expanded - scrollOffset(), kBandHeight, expanded);
}

void MorePage::place()
{
    const int navHeight = m_nav ? m_nav->sizeHint().height() : 0;
    const int bodyHeight = std::max(0, height() - navHeight);
    m_scroll->setGeometry(0, 0, width(), bodyHeight);
    m_wash->setGeometry(0, 0, width(), int(washHeight()));
    m_hero->setGeometry(0, 0, width(), int(heroHeight()));
    // Back to front: wash, list, hero, bottom bar. The list fills the page from its top edge, so
    // the hero has to lie above it to cover entries scrolled under it.
    m_wash->lower();
    m_hero->raise();
    if (m_nav) {
        m_nav->setGeometry(0, bodyHeight, width(), navHeight);
        m_nav->raise();
    }
    const int gutter = int(gutterFor(windowSize(this)));
    m_column->layout()->setContentsMargins(gutter, 0, gutter, 0);
    m_wash->update();
    m_hero->update();
}

void MorePage::paintWash(QPainter& painter, double width) const
{
    // The gradient spans the full height even for a shorter slice, so a given y has the same
    // colour in both. The page's ground is filled first because the tint is translucent.
    const double height = kFullHeight;
    QColor top = colorScheme(this).primary;
    top.setAlphaF(0.22);
    QLinearGradient wash(0, 0, 0, height);
    wash.setColorAt(0, top);
    wash.setColorAt(1, pageBackground(this));
    painter.fillRect(QRectF(0, 0, width, height), pageBackground(this));
    painter.fillRect(QRectF(0, 0, width, height), wash);
}

void MorePage::back()
{
    // An unset canPop counts as nothing to pop. go is called without a test, so it has to be set.
    if (m_deps.navigation.canPop && m_deps.navigation.canPop()) {
        m_deps.navigation.pop();
        return;
    }
    m_deps.navigation.go(resolvePath(LandingRoutes::landing));
}

void MorePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void MorePage::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) || event->key() == Qt::Key_Back) {
        back();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MorePage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
