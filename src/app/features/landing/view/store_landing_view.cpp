#include "features/landing/view/store_landing_view.h"

#include "core/helpers/outside_text.h"
#include "features/landing/view/module_grid_area.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

constexpr double kStoreCardRadius = 20;

// The greeting on a faint primary pill.
class GreetingPill : public QWidget {
public:
    explicit GreetingPill(KitLabel* label)
    {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(14, 6, 14, 6);
        box->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colorScheme(this).primary, 0.10));
        const QRectF box = QRectF(rect());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

} // namespace

// ╭─ surface card, hairline border ───────────────────────────╮
// │  glassy shapes · top-corner grid (behind, inert)          │
// │                  ( Good Morning👋 )                        │
// │             Welcome to  Demo Store….                       │
// │            Select a module to get started.                 │
// │  ┌ module grid, scrolling over the rest ────────────────┐  │
// ╰───────────────────────────────────────────────────────────╯
StoreLandingView::StoreLandingView(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("storeLandingView"));
    const QWidget* context = parent ? parent : this;
    m_shapes = new GlassyShapes(colorScheme(context).surfaceBrightOr(), this);
    m_corner = new TopCornerGrid(QColor(), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 20);
    column->setSpacing(10);
    m_greeting = new KitLabel(args.greeting + QStringLiteral("👋"), TextRole::labelLarge,
                              [](const QWidget* w) { return colorScheme(w).primary; });
    m_greeting->setObjectName(QStringLiteral("storeGreeting"));
    m_greeting->setWeight(600);
    column->addWidget(new GreetingPill(m_greeting), 0, Qt::AlignHCenter);

    auto* welcome = new QHBoxLayout;
    welcome->setSpacing(0);
    welcome->addStretch(1);
    auto* lead = new KitLabel(bilingualText(context, "Welcome to", "مرحبًا بك في") + QLatin1Char(' '), TextRole::headlineSmall);
    lead->setWeight(700);
    welcome->addWidget(lead);
    // An isolate keeps a name in the other script from reordering the line,
    // and the mark before it gives the line the page's direction: a line
    // that starts with an isolate has no letter to take it from, so an
    // Arabic name's "…." stood between it and "مرحبًا بك في".
    m_tenant = new KitLabel(withBaseDirection(isolated(args.tenantName) + QStringLiteral("…."),
                                              isAr(context)),
                            TextRole::headlineSmall,
                            [](const QWidget* w) { return colorScheme(w).primary; });
    m_tenant->setObjectName(QStringLiteral("storeTenant"));
    m_tenant->setWeight(700);
    welcome->addWidget(m_tenant);
    welcome->addStretch(1);
    column->addLayout(welcome);

    auto* hint = new KitLabel(bilingualText(context, "Select a module to get started.", "اختر وحدة للبدء."), TextRole::bodyLarge,
                              [](const QWidget* w) { return colorScheme(w).outline; });
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint);
    column->addSpacing(14);
    m_grid = new ModuleGridArea({.modules = std::move(args.modules), .loading = args.loading, .scrollable = true});
    column->addWidget(m_grid, 1);
}

QString StoreLandingView::greetingText() const { return m_greeting->fullText(); }

QString StoreLandingView::tenantText() const
{
    QString text = m_tenant->fullText();
    return text.remove(QChar(0x2068)).remove(QChar(0x2069)).remove(QChar(0x200E)).remove(QChar(0x200F));
}

void StoreLandingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_shapes->setGeometry(rect());
    m_corner->setGeometry(rect());
    m_shapes->lower();
    m_corner->lower();
}

void StoreLandingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kStoreCardRadius, kStoreCardRadius);
    p.fillPath(card, colorScheme(this).surface);
    p.setPen(QPen(surfaces(this).hairline(), 1));
    p.drawPath(card);
}

} // namespace zarvo
