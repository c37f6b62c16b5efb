#include "ui/widgets/app_persistent_sheet.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>

namespace zarvo {

namespace {

// The 44 × 5 bar, 12 above and 4 below it.
class SheetHandle : public QWidget {
public:
    explicit SheetHandle(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(21);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("dragHandle"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bar(width() / 2.0 - 22, 12, 44, 5);
        painter.fillPath(AppRadius::all(AppRadius::pill).path(bar), withAlpha(colorScheme(this).onSurface, 0.14));
    }
};

// A 36 square toolbar button holding a thin cross at 18.
class SheetCloseButton : public QAbstractButton {
public:
    explicit SheetCloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Named in its window's language, again whenever it changes.
        watchScopes(this, [this](int kinds) {
            if (kinds & ScopeChangedEvent::locale) {
                name();
            }
        });
        name();
    }


protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        if (underMouse() || hasFocus() || isDown()) {
            painter.fillPath(AppRadius::all(10).path(QRectF(rect())), withAlpha(scheme.onSurface, 0.08));
        }
        painter.setPen(QPen(scheme.onSurface, 1.4, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        const double r = 5.5; // a cross inside an 18 box
        painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    }

private:
    void name()
    {
        const QString tip = bilingualText(this, "Close", "إغلاق");
        setToolTip(tip);
        setAccessibleName(tip);
    }
};

// A 1-pixel rule inset 20 at each end, 8 above and below.
class SheetDivider : public QWidget {
public:
    explicit SheetDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(17); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(20, 8, width() - 40, 1), colorScheme(this).outlineVariant);
    }
};

// Wraps to at most two lines; what does not fit ends in an ellipsis.
class TwoLineLabel : public KitLabel {
public:
    TwoLineLabel(const QString& text, QWidget* parent)
        : KitLabel(text, TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; }, parent)
    {
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        KitLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        const QString full = fullText();
        const int cap = metrics.lineSpacing() * 2;
        const int room = std::max(1, contentsRect().width());
        const auto needed = [&](const QString& text) {
            return metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text).height();
        };
        QString shown = full;
        if (needed(full) > cap) {
            while (!shown.isEmpty() && needed(shown + u'…') > cap) {
                const qsizetype space = shown.lastIndexOf(u' ');
                shown = space > 0 ? shown.left(space) : shown.left(shown.size() - 1);
            }
            shown += u'…';
        }
        // What fits is shown; the whole text stays the label's.
        if (text() != shown) {
            QLabel::setText(shown);
        }
        // The label's own measure: it lays the lines out in the fonts that
        // draw them (an Arabic face's dots and tails reach lower than the
        // Latin face's metrics say) and keeps the room for their ink.
        const int h = heightForWidth(width());
        if (height() != h) {
            setFixedHeight(h);
        }
    }
};

} // namespace

double AppPersistentSheet::peekSizeFor(const AppPersistentSheetOptions& o, double available)
{
    if (!o.peekHeight || available <= 0) {
        return o.peekFraction;
    }
    return std::clamp(*o.peekHeight / available, 0.0, o.fullFraction);
}

AppPersistentSheet::AppPersistentSheet(AppPersistentSheetOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_motion(new KitAnimation(this, AppMotion::medium))
{
    setObjectName(QStringLiteral("AppPersistentSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_handle = new SheetHandle(this);
    m_handle->installEventFilter(this);
    column->addWidget(m_handle);

    if (m_options.collapsedBuilder) {
        m_collapsedBar = m_options.collapsedBuilder(this);
        m_collapsedBar->setParent(this);
        m_collapsedBar->setCursor(Qt::PointingHandCursor);
        m_collapsedBar->installEventFilter(this);
        column->addWidget(m_collapsedBar);
    }

    //  16 ┌ title · 8 · (count) · 8 · spinner ───────── [×] ┐ 16   4 above and below
    //     │ subtitle (2 lines at most), 2 below the title    │
    //     └──────────────────────────────────────────────────┘
    //  20 ──────────────── divider ──────────────────────── 20   8 above and below
    m_header = new QWidget(this);
    m_header->installEventFilter(this);
    auto* headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    auto* top = new QWidget(m_header);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(16, 4, 16, 4);
    topColumn->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_title = new KitLabel(m_options.title, TextRole::titleSmall, {}, top);
    m_title->setElided(true);
    // As wide as its text, and the first to shrink when room runs out.
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_title->setMinimumWidth(0);
    row->addWidget(m_title, 0);
    m_badges = new QWidget(top);
    auto* badges = new QHBoxLayout(m_badges);
    badges->setContentsMargins(0, 0, 0, 0);
    badges->setSpacing(0);
    row->addWidget(m_badges, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* close = new SheetCloseButton(top);
    connect(close, &QAbstractButton::clicked, this, [this] { collapse(); });
    m_close = close;
    row->addWidget(close, 0, Qt::AlignVCenter);
    topColumn->addLayout(row);
    if (!m_options.subtitle.isEmpty()) {
        topColumn->addWidget(new TwoLineLabel(m_options.subtitle, top));
    }
    headerColumn->addWidget(top);
    headerColumn->addWidget(new SheetDivider(m_header));
    column->addWidget(m_header);

    if (m_options.contentBuilder) {
        QWidget* content = m_options.contentBuilder(this);
        content->setParent(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(content)) {
            m_contentArea = area;
            m_contentViewport = area->viewport();
            m_contentViewport->installEventFilter(this);
        }
        column->addWidget(content, 1);
    } else {
        column->addStretch(1);
    }
    rebuildBadges();

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(44);
    shadow->setOffset(0, -16);
    shadow->setColor(withAlpha(colorScheme(this).shadowOr(), 0.3));
    setGraphicsEffect(shadow);

    if (parent) {
        parent->installEventFilter(this);
    }
    m_size = peekSize();
    m_collapsed = true;
    if (m_collapsedBar) {
        m_header->hide();
    }
    place();
}

double AppPersistentSheet::available() const { return parentWidget() ? parentWidget()->height() : height(); }

double AppPersistentSheet::peekSize() const { return peekSizeFor(m_options, available()); }

void AppPersistentSheet::place()
{
    if (!parentWidget()) {
        return;
    }
    const QRect area = parentWidget()->rect();
    const int shown = int(std::round(area.height() * m_size));
    // A peek lower than the header shows the header's top: the sheet keeps
    // the height its parts need and its foot goes under the parent's edge,
    // rather than squeezing the title and the count pill until their texts
    // are cut.
    const int h = std::max(shown, minimumSizeHint().height());
    setGeometry(area.left(), area.bottom() + 1 - shown, area.width(), h);
    raise();
}

void AppPersistentSheet::setSize(double size)
{
    m_size = size;
    place();
    const bool collapsed = size <= peekSize() + kCollapsedSlack;
    if (collapsed == m_collapsed) {
        return;
    }
    m_collapsed = collapsed;
    if (m_collapsedBar) {
        m_collapsedBar->setVisible(collapsed);
        m_header->setVisible(!collapsed);
    }
    Q_EMIT collapsedChanged(collapsed);
}

void AppPersistentSheet::jumpTo(double size)
{
    m_motion->stop();
    setSize(std::clamp(size, peekSize(), m_options.fullFraction));
}

void AppPersistentSheet::animateTo(double size)
{
    const double from = m_size;
    const double to = std::clamp(size, peekSize(), m_options.fullFraction);
    // A run to the peek ends at the peek of the parent's height then, should
    // the parent change size on the way.
    const bool toPeek = to <= peekSize() + kCollapsedSlack;
    m_motion->run(AppMotion::fromContext(this, AppMotion::medium), AppMotion::standard(), [this, from, to, toPeek] {
        const double end = toPeek ? peekSize() : to;
        setSize(from + (end - from) * m_motion->value());
    });
}

void AppPersistentSheet::toggle() { animateTo(m_collapsed ? m_options.fullFraction : peekSize()); }

void AppPersistentSheet::collapse() { animateTo(peekSize()); }

void AppPersistentSheet::setCount(std::optional<int> count)
{
    m_options.count = count;
    rebuildBadges();
}

void AppPersistentSheet::setLoading(bool loading)
{
    m_options.loading = loading;
    rebuildBadges();
}

void AppPersistentSheet::setTitle(const QString& title)
{
    m_options.title = title;
    m_title->setText(title);
}

void AppPersistentSheet::rebuildBadges()
{
    auto* row = static_cast<QHBoxLayout*>(m_badges->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_pill = nullptr;
    m_spinner = nullptr;
    if (m_options.count) {
        row->addSpacing(8);
        // The theme's primary pill, coloured from wherever the sheet is shown
        // (a sheet is often made before its page joins a window).
        m_pill = AppPill::tone({.label = QString::number(*m_options.count),
                                .tone = AppPillTone::primary,
                                .size = AppPillSize::xs,
                                .uppercase = false},
                               m_badges);
        row->addWidget(m_pill);
    }
    if (m_options.loading) {
        row->addSpacing(8);
        m_spinner = new AppSpinner({12, {}, 1.6}, m_badges);
        row->addWidget(m_spinner);
    }
}

bool AppPersistentSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            // A collapsed sheet stays at its peek, which is a height: kept as
            // a share, it would rise with a growing parent and read as open.
            // Otherwise the sheet keeps its share of the height.
            const bool atPeek = m_collapsed && !m_drag && !m_motion->isRunning();
            setSize(atPeek ? peekSize() : std::clamp(m_size, peekSize(), m_options.fullFraction));
        }
        return false;
    }
    if (watched == m_contentViewport) {
        return contentDrag(event);
    }
    const bool tapToggles = watched == m_handle || watched == m_collapsedBar;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        m_motion->stop();
        m_drag = Drag{mouse->globalPosition().y(), m_size};
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_drag) {
            return false;
        }
        const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - m_drag->startY;
        if (!m_drag->moving && std::abs(dy) < 4) {
            return true;
        }
        m_drag->moving = true;
        const double h = available();
        jumpTo(h > 0 ? m_drag->startSize - dy / h : m_drag->startSize);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_drag) {
            return false;
        }
        const bool moved = m_drag->moving;
        m_drag.reset();
        if (!moved) {
            if (tapToggles) {
                toggle();
            }
            return true;
        }
        // Snap to the nearer of the two resting sizes.
        const double peek = peekSize();
        animateTo(m_size - peek < m_options.fullFraction - m_size ? peek : m_options.fullFraction);
        return true;
    }
    default:
        return false;
    }
}

bool AppPersistentSheet::contentDrag(QEvent* event)
{
    // The content keeps its presses (a row still gets picked); only a drag
    // that moves the sheet is taken from it.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_motion->stop();
            m_drag = Drag{mouse->globalPosition().y(), m_size};
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_drag) {
            return false;
        }
        const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - m_drag->startY;
        if (!m_drag->moving) {
            const bool atTop = m_contentArea->verticalScrollBar()->value() <= m_contentArea->verticalScrollBar()->minimum();
            const bool opening = dy < -4 && m_drag->startSize < m_options.fullFraction;
            const bool closing = dy > 4 && atTop;
            if (!opening && !closing) {
                if (std::abs(dy) > 4) {
                    m_drag.reset(); // the content scrolls this one
                }
                return false;
            }
            m_drag->moving = true;
        }
        const double h = available();
        jumpTo(h > 0 ? m_drag->startSize - dy / h : m_drag->startSize);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_drag) {
            return false;
        }
        const bool moved = m_drag->moving;
        m_drag.reset();
        if (!moved) {
            return false;
        }
        const double peek = peekSize();
        animateTo(m_size - peek < m_options.fullFraction - m_size ? peek : m_options.fullFraction);
        return true;
    }
    default:
        return false;
    }
}

void AppPersistentSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(AppRadius::topShape(28).path(QRectF(rect())), colorScheme(this).surface);
}

} // namespace zarvo
