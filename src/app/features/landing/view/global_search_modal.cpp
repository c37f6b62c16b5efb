#include "features/landing/view/global_search_modal.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "features/landing/application/global_search_bloc.h"
#include "features/landing/view/command_input_view.h"
#include "features/landing/view/command_list_view.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zarvo {

namespace {

// The room around the card inside the panel, where its glow and shadow fall.
constexpr double kPaletteHalo = 18;
constexpr double kPaletteCardRadius = AppRadius::dialog;
constexpr double kPaletteRim = AppBorder::thick;

// The palette that is open now, so a second shortcut does not stack another.
QPointer<ModalRoute>& paletteOpenNow()
{
    static QPointer<ModalRoute> route;
    return route;
}

// The glass card: a surface panel inside a rim of white fading into the
// primary colour, with a soft primary glow, a drop shadow and a faint
// highlight along its top edge.
class PaletteGlassPanel : public QWidget {
public:
    explicit PaletteGlassPanel(GlobalSearchView* view) : m_view(view)
    {
        setObjectName(QStringLiteral("GlobalSearchModal"));
        setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(this);
        const int inset = int(kPaletteHalo + kPaletteRim);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(view);
    }
    [[nodiscard]] GlobalSearchView* view() const { return m_view; }

protected:
    bool event(QEvent* event) override
    {
        // The card grows and shrinks with the list: place it again.
        if (event->type() == QEvent::LayoutRequest) {
            const bool handled = QWidget::event(event);
            if (ModalRoute* route = ModalRoute::of(this)) {
                route->relayout();
            }
            return handled;
        }
        return QWidget::event(event);
    }

    // ┌ halo 18 ────────────────────────────────────┐
    // │  ╭ rim 1.5: white → primary, top-start to ─╮ │  glow: primary, soft
    // │  │ ─ highlight line ─                      │ │  shadow: black, 8 below
    // │  │ surface, radius 24                      │ │
    // │  ╰─────────────────────────────────────────╯ │
    // └──────────────────────────────────────────────┘
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const bool dark = isDark(this);
        const QRectF card = QRectF(rect()).adjusted(kPaletteHalo, kPaletteHalo, -kPaletteHalo, -kPaletteHalo);

        // Shadow and glow: widening rounded outlines at falling strength.
        for (int i = 6; i >= 1; --i) {
            const double grow = i * 2.5;
            const QPainterPath ring = AppRadius::all(kPaletteCardRadius + grow).path(card.adjusted(-grow, -grow, grow, grow));
            painter.fillPath(ring.translated(0, 6), withAlpha(scheme.shadowOr(), (dark ? 0.06 : 0.035) * (7 - i) / 6));
            painter.fillPath(ring, withAlpha(scheme.primary, 0.025 * (7 - i) / 6));
        }

        const QPainterPath outer = AppRadius::all(kPaletteCardRadius).path(card);
        const bool rtl = isRtl(this);
        QLinearGradient rim(rtl ? card.topRight() : card.topLeft(), rtl ? card.bottomLeft() : card.bottomRight());
        rim.setColorAt(0, withAlpha(Qt::white, dark ? 0.35 : 0.9));
        rim.setColorAt(1, withAlpha(scheme.primary, dark ? 0.55 : 0.45));
        painter.fillPath(outer, rim);

        const QRectF inner = card.adjusted(kPaletteRim, kPaletteRim, -kPaletteRim, -kPaletteRim);
        painter.fillPath(AppRadius::all(kPaletteCardRadius - kPaletteRim).path(inner), scheme.surface);

        QLinearGradient line(inner.topLeft(), inner.topRight());
        line.setColorAt(0, withAlpha(Qt::white, 0));
        line.setColorAt(0.5, withAlpha(Qt::white, dark ? 0.22 : 0.8));
        line.setColorAt(1, withAlpha(Qt::white, 0));
        painter.setPen(QPen(QBrush(line), 1));
        const double y = inner.top() + 0.5;
        painter.drawLine(QPointF(inner.left() + kPaletteCardRadius, y), QPointF(inner.right() - kPaletteCardRadius, y));
    }

private:
    GlobalSearchView* m_view;
};

QPixmap paletteBlurredCopy(QWidget* window, double sigma)
{
    const qreal ratio = window->devicePixelRatioF();
    const QSize full = (QSizeF(window->size()) * ratio).toSize();
    if (full.isEmpty()) {
        return {};
    }
    // Drawn and blurred at a quarter of the size, then scaled back: the page
    // behind a frosted card shows no detail finer than the blur (the scaling
    // down and up smooths it as much again), and a copy of the whole window
    // at full size, blurred, took most of the time to the palette's first
    // frame.
    const int shrink = full.width() >= 16 && full.height() >= 16 ? 4 : 1;
    QImage image(full / shrink, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(ratio / shrink, ratio / shrink);
        window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    blurImage(image, sigma * ratio / shrink);
    QPixmap soft = QPixmap::fromImage(shrink > 1 ? image.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image);
    soft.setDevicePixelRatio(ratio);
    return soft;
}

} // namespace

// ---- The view ----

GlobalSearchView::GlobalSearchView(GlobalSearchDeps deps, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_swap(new KitAnimation(this, kSwap, QEasingCurve::OutCubic))
{
    setObjectName(QStringLiteral("GlobalSearchView"));
    m_swap->onTick([this] { place(); });
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, [this] { onState(); });
    onState();
}

GlobalSearchView::~GlobalSearchView() = default;

CommandListView* GlobalSearchView::listView() const { return m_current == m_list ? m_list.data() : nullptr; }

CommandInputView* GlobalSearchView::inputView() const { return m_current == m_input ? m_input.data() : nullptr; }

void GlobalSearchView::place()
{
    if (!m_current) {
        return;
    }
    // The view coming in rises from 4 % of the height as it fades in.
    const double t = m_swap->value();
    const bool moving = m_swap->isRunning() && t < 1;
    m_current->setGeometry(0, moving ? int(0.04 * height() * (1 - t)) : 0, width(), height());
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_current->graphicsEffect());
    if (!moving) {
        m_current->setGraphicsEffect(nullptr);
    } else if (fade) {
        fade->setOpacity(t);
    }
}

void GlobalSearchView::resizeEvent(QResizeEvent*) { place(); }

bool GlobalSearchView::event(QEvent* event)
{
    // A view that grows or shrinks (the list under a filter) asks its
    // parent for room through this widget.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QWidget::event(event);
}

QSize GlobalSearchView::sizeHint() const
{
    if (!m_current) {
        return QSize(int(GlobalSearchModal::kMaxWidth), 0);
    }
    return m_current->sizeHint();
}

int GlobalSearchView::heightForWidth(int width) const
{
    if (!m_current) {
        return 0;
    }
    return m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
}

void GlobalSearchView::onState()
{
    const GlobalSearchStep& step = m_deps.bloc->state().step;
    if (std::holds_alternative<CommandListStep>(step)) {
        if (!m_list || m_current != m_list) {
            m_list = new CommandListView(m_deps.bloc, [this](const SearchCommand& command) { select(command); }, this);
            show(m_list);
        }
        return;
    }
    const auto& input = std::get<CommandInputStep>(step);
    // A new command's input starts afresh; the same command's keeps its view.
    if (!m_input || m_current != m_input || input.command.id != m_input->property("commandId").toString()) {
        m_input = new CommandInputView(
            m_deps.bloc, [this](const SearchCommand& command, const SubmitSuccess& success) { jump(command, success); },
            this);
        m_input->setProperty("commandId", input.command.id);
        show(m_input);
    }
}

void GlobalSearchView::show(QWidget* view)
{
    // The view leaving may be the one whose key press got here: it goes
    // once that press is over.
    const bool first = !m_current;
    if (QWidget* old = m_current) {
        disconnect(m_deps.bloc.get(), nullptr, old, nullptr);
        old->hide();
        old->deleteLater();
    }
    m_current = view;
    view->show();
    if (!first) {
        auto* fade = new QGraphicsOpacityEffect(view);
        fade->setOpacity(0);
        view->setGraphicsEffect(fade);
        m_swap->replay();
    }
    place();
    updateGeometry();
}

void GlobalSearchView::select(const SearchCommand& command)
{
    if (m_deps.bloc->isClosed()) {
        return;
    }
    if (!command.isQuick) {
        m_deps.bloc->add(GlobalSearchCommandSelected{command});
        return;
    }
    // A quick action opens its page or sheet with the palette gone.
    const GlobalSearchDeps deps = m_deps;
    closePalette();
    if (const std::optional<SearchCommandContext> navigator = deps.navigator ? deps.navigator() : std::nullopt) {
        command.action(*navigator, QString(), nullptr);
    }
}

void GlobalSearchView::jump(const SearchCommand& command, const SubmitSuccess& success)
{
    // A check that answers once the palette is on its way out (Escape or a
    // tap outside while it ran) jumps nowhere.
    if (const ModalRoute* route = ModalRoute::of(this); route && route->isClosing()) {
        return;
    }
    run(command, success.query, success.payload);
    closePalette();
}

void GlobalSearchView::run(const SearchCommand& command, const QString& query, const SearchPayload& payload)
{
    if (const std::optional<SearchCommandContext> navigator = m_deps.navigator ? m_deps.navigator() : std::nullopt) {
        command.action(*navigator, query, payload);
    }
}

void GlobalSearchView::closePalette()
{
    // This palette's own route: whatever the action opened above it, or was
    // open beneath it, stays.
    if (ModalRoute* route = ModalRoute::of(this)) {
        route->close();
    }
}

// ---- Opening ----

ModalRoute* GlobalSearchModal::open(QWidget* context, const GlobalSearchDeps& deps)
{
    if (!context || !deps.bloc || deps.bloc->isClosed()) {
        return nullptr;
    }
    if (ModalRoute* already = paletteOpenNow(); already && !already->isClosing()) {
        return already;
    }
    deps.bloc->add(GlobalSearchReset{deps.commands ? deps.commands(locale(context)) : std::vector<SearchCommand>{}});

    ModalHost* host = ModalHost::of(context);
    const QPixmap soft = paletteBlurredCopy(host->window(), kBlurSigma);

    ModalRouteRequest request;
    request.kind = ModalRouteKind::dialog;
    request.panel = new PaletteGlassPanel(new GlobalSearchView(deps));
    request.dismissible = true;
    request.barrierColor = withAlpha(Qt::black, kBarrierOpacity);
    request.titleIn = [](const QWidget* around) { return bilingualText(around, "Command palette", "لوحة الأوامر"); };
    request.place = [](const QRectF& area, QWidget* panel) {
        const double card = std::min(kMaxWidth, std::max(0.0, area.width() - 2 * kSideInset));
        const double width = card + 2 * kPaletteHalo;
        const double most = std::max(0.0, area.height() - 2 * kVerticalInset) + 2 * kPaletteHalo;
        const double wanted = panel->hasHeightForWidth() ? panel->heightForWidth(int(width)) : panel->sizeHint().height();
        const double height = std::min(most, wanted);
        return QRectF(area.center().x() - width / 2, area.center().y() - height / 2, width, height);
    };
    // The page itself shows under the barrier; its blurred copy fades in
    // over it.
    request.paintBarrier = [soft](QPainter& painter, const QRect& area, double t) {
        painter.setOpacity(t);
        painter.drawPixmap(area, soft);
        painter.setOpacity(1);
        painter.fillRect(area, withAlpha(Qt::black, kBarrierOpacity * t));
    };
    ModalRoute* route = host->push(std::move(request), context);
    paletteOpenNow() = route;
    return route;
}

QCoro::Task<void> GlobalSearchModal::show(QWidget* context, GlobalSearchDeps deps)
{
    ModalRoute* route = open(context, deps);
    if (!route) {
        co_return;
    }
    co_await AppModal::resultAs<std::any>(route->result());
}

QWidget* GlobalSearchModal::card(const GlobalSearchDeps& deps) { return new PaletteGlassPanel(new GlobalSearchView(deps)); }

GlobalSearchView* GlobalSearchModal::viewOf(const ModalRoute* route)
{
    auto* panel = route ? dynamic_cast<PaletteGlassPanel*>(route->panel()) : nullptr;
    return panel ? panel->view() : nullptr;
}

} // namespace zarvo
