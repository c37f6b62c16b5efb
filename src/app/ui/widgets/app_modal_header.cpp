/*
 * Builds and maintains the title row of a modal: an optional leading mark, a title with an
 * optional subtitle, an action and a close button. The constructor picks the widgets once from the
 * options; after that, reword refreshes the texts and restyle the fonts, colours, margins and
 * locked state. A scope change runs restyle, preceded by reword when the locale is among the
 * changes, because the plain title picks up new words only when restyle cuts it again through
 * elideTitle. Resizing repeats that cut for the new width. The close button reads the lock state
 * at the moment of the click, then either runs the caller's handler or closes the route around the
 * header.
 */
#include "ui/widgets/app_modal_header.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

namespace zarvo {

namespace {

// The close control in its three looks; while the modal is busy it has no
// action.
class CloseButton : public QAbstractButton {
public:
    CloseButton(ModalCloseStyle style, QWidget* parent) : QAbstractButton(parent), m_style(style)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Keeps 44 of width for the pointer in both layouts, while a compact one lowers the height
        // to 28 so the row stays short.
        if (m_style == ModalCloseStyle::frameCircle) {
            // The 24 ring and its stroke, with a pixel to spare each side.
            return {44, isCompactLayout(this) ? 28 : 44};
        }
        return {34, 34};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool locked = !isEnabled();
        const QPointF c = QRectF(rect()).center();
        if (m_style == ModalCloseStyle::frameCircle) {
            //  ( x )  24 circle, 1.4 stroke, cross at 16
            painter.setPen(QPen(scheme.outlineVariant, 1.4));
            painter.drawEllipse(c, 12, 12);
            // In this look only the cross fades when locked and the ring keeps its colour; the
            // other two looks fade as a whole through the painter's opacity.
            painter.setPen(QPen(locked ? withAlpha(scheme.onSurfaceVariantOr(), 0.38) : scheme.onSurfaceVariantOr(), 1.4));
            const double r = 4;
            painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
            return;
        }
        painter.setOpacity(locked ? 0.4 : 1.0);
        const QRectF box(c.x() - 17, c.y() - 17, 34, 34);
        if (m_style == ModalCloseStyle::boxed) {
            painter.setPen(QPen(withAlpha(scheme.outlineVariant, 0.5), 1.5));
            // Pulled in by 0.75, half of the 1.5 stroke, so the line's outer edge stays inside the
            // 34 box.
            painter.drawPath(AppRadius::all(10).path(box.adjusted(0.75, 0.75, -0.75, -0.75)));
            painter.setPen(QPen(scheme.outline, 1.6));
            const double r = 4.5;
            painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        } else {
            painter.setPen(QPen(scheme.onSurfaceVariantOr(), 1.5));
            painter.drawEllipse(c, 11, 11);
            const double r = 4;
            painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        }
    }

private:
    ModalCloseStyle m_style;
};

// The title: as high, for a width, as the whole title wrapped to at most
// its allowed lines (the text it shows is cut to the width it last had, so
// QLabel's own answer would be for another width), with room for the ink
// the font's metrics leave out.
class TitleLabel : public QLabel {
public:
    explicit TitleLabel(QWidget* parent) : QLabel(parent) {}
    QString full;
    int lines = 1;
    // One line: ellipsised at the reading end. More: wrapped, and the last
    // allowed line ellipsised.
    [[nodiscard]] QString shownAt(int width) const
    {
        if (lines <= 1) {
            return QFontMetrics(font()).elidedText(full, Qt::ElideRight, width);
        }
        if (wrap(full, width).lines <= lines) {
            return full;
        }
        // Cut words until the text with an ellipsis fits the allowed lines.
        QString cut = full;
        // Each pass makes the text shorter, by a word or, with no space left to cut at, by one
        // character, so the loop ends. If "Edit delivery address" needs too many lines, "Edit
        // delivery…" is tried next. When nothing fits, the ellipsis alone remains.
        while (!cut.isEmpty() && wrap(cut + u'…', width).lines > lines) {
            const qsizetype space = cut.lastIndexOf(u' ');
            cut = space > 0 ? cut.left(space) : cut.left(cut.size() - 1);
        }
        return cut + u'…';
    }
    // The width includes the margins, so they come off before wrapping and the top and bottom ones
    // go back on afterwards. Text 40 high with ink margins of 2 and 1 gives 43. The inner width is
    // held to at least 1 for layouts that ask with less.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        const int inner = std::max(1, width - m.left() - m.right());
        const QFontMetrics metrics(font());
        const int h = lines <= 1 ? metrics.height() : std::max(metrics.height(), wrap(shownAt(inner), inner).height);
        return h + m.top() + m.bottom();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {QLabel::sizeHint().width(), heightForWidth(std::max(1, width()))};
    }
    // A minimum width of 0 lets the row squeeze a long title, which is then cut instead of
    // widening the modal.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(1, width()))}; }

private:
    // In lines of the faces that draw them: the fallback face of another
    // script has taller lines than the title's own font.
    struct Wrapped {
        int lines = 0;
        int height = 0;
    };
    // Counts the lines and adds up their heights, each rounded up. The leading goes on from the
    // second line: two lines of 18.4 with a leading of 2 give 19 + 21 = 40.
    [[nodiscard]] Wrapped wrap(const QString& text, int width) const
    {
        QTextLayout layout(text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Whole pixels a line, as the label's own document lays them out.
        Wrapped wrapped;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The document puts the font's leading between lines.
            wrapped.height += int(std::ceil(line.height())) + (wrapped.lines > 0 ? std::max(0, QFontMetrics(font()).leading()) : 0);
            ++wrapped.lines;
        }
        layout.endLayout();
        return wrapped;
    }
};

// The brand accent bar: 5 × 22, radius 4.
class AccentBar : public QWidget {
public:
    explicit AccentBar(QWidget* parent) : QWidget(parent) { setFixedSize(5, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(AppRadius::all(4).path(QRectF(rect())), colorScheme(this).primary);
    }
};

// 35 × 35, radius 12: a diagonal gradient (primary → inverse primary, or
// error → error container when warning) under a soft primary shadow, the
// glyph centred at 18 in white.
class GradientIconBox : public QWidget {
public:
    GradientIconBox(const IconValue& icon, bool warning, QWidget* parent) : QWidget(parent), m_warning(warning)
    {
        setFixedSize(35, 37); // 2 below for the shadow
        auto* glyph = IconHelper::getIconWidget(icon, 18, {QColor(Qt::white), {}, true, {}});
        glyph->setParent(this);
        // The 18 glyph gets a box of 19 at offset 8, and 8 + 19 + 8 fills the 35 square. The extra
        // 2 of widget height stay below it.
        glyph->setGeometry(8, 8, 19, 19);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, 35, 35);
        paintBoxShadow(painter, box, 12, withAlpha(scheme.primary, 0.2), QPointF(0, 1), 5, 0);
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        if (m_warning) {
            fill.setColorAt(0, scheme.error);
            fill.setColorAt(1, scheme.errorContainerOr());
        } else {
            fill.setColorAt(0, scheme.primary);
            // A scheme without an inverse primary falls back to its on-primary colour, so the
            // gradient still has a second stop.
            fill.setColorAt(1, scheme.inversePrimary.isValid() ? scheme.inversePrimary : scheme.onPrimary);
        }
        painter.fillPath(AppRadius::all(12).path(box), fill);
    }

private:
    bool m_warning;
};

} // namespace

TextStyle AppModalHeader::frameTitleStyle(const QWidget* context)
{
    return textTheme(context).titleMedium().withWeight(500);
}

// Fills only what the caller left unset, so explicit options win over the host's. The host's left
// and right padding become start and end values, which restyle resolves by layout direction.
AppModalHeaderOptions AppModalHeader::withHostDefaults(AppModalHeaderOptions o, const EdgeInsets& hostPadding,
                                                       const TextStyle& hostTitleStyle)
{
    o.divider = o.divider.value_or(true);
    o.padding = o.padding.value_or(
        DirectionalInsets{hostPadding.left, hostPadding.top, hostPadding.right, hostPadding.bottom});
    // An accent header without its own style is left unset on purpose: titleStyle() then falls
    // back to frameTitleStyle instead of the host's style.
    if (!o.titleStyle && o.leading != ModalHeaderLeading::accent) {
        o.titleStyle = hostTitleStyle;
    }
    o.maxLines = o.maxLines.value_or(2);
    o.leadingGap = o.leadingGap.value_or(8);
    return o;
}

TextStyle AppModalHeader::titleStyle() const { return m_options.titleStyle.value_or(frameTitleStyle(this)); }

// The constructor creates exactly one of the two title widgets, so this returns the one in use.
QWidget* AppModalHeader::titleWidget() const
{
    return m_twoTone ? static_cast<QWidget*>(m_twoTone) : static_cast<QWidget*>(m_title);
}

EdgeInsets AppModalHeader::framePaddingFor(WindowSize tier)
{
    return tier == WindowSize::compact ? EdgeInsets{16, 2, 16, 8} : EdgeInsets{16, 14, 16, 14};
}

EdgeInsets AppModalHeader::framePadding(const QWidget* context) { return framePaddingFor(windowSize(context)); }

AppModalHeader::AppModalHeader(AppModalHeaderOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    // The words are needed before any widget exists, because the highlight decides which title
    // widget is built. An absent subtitle becomes an empty string, so a worded header gets its
    // subtitle label and reword can show or hide it as the wording changes.
    if (m_options.worded) {
        const ModalTitleWords words = m_options.worded(this);
        m_options.title = words.title;
        m_options.titleSuffix = words.titleSuffix;
        m_options.titleHighlight = words.titleHighlight;
        m_options.subtitle = words.subtitle.value_or(QString());
    }
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    if (m_options.leading == ModalHeaderLeading::accent) {
        row->addWidget(new AccentBar(this), 0, Qt::AlignVCenter);
        row->addSpacing(int(m_options.leadingGap.value_or(10)));
    } else if (m_options.leading == ModalHeaderLeading::icon) {
        row->addWidget(new GradientIconBox(m_options.icon, m_options.isWarning, this), 0, Qt::AlignVCenter);
        row->addSpacing(int(m_options.leadingGap.value_or(10)));
    } else if (m_options.leading == ModalHeaderLeading::custom && m_options.leadingWidget) {
        row->addWidget(m_options.leadingWidget, 0, Qt::AlignVCenter);
        row->addSpacing(int(m_options.leadingGap.value_or(10)));
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Decided once: wording that gains or loses its highlight later does not swap the widget.
    if (m_options.titleHighlightWords || !m_options.titleHighlight.isEmpty()) {
        AppTwoToneHeading::Args heading;
        heading.title = m_options.title;
        heading.highlight = m_options.titleHighlight;
        heading.accentWords = m_options.titleHighlightWords.value_or(1);
        heading.style = titleStyle();
        m_twoTone = new AppTwoToneHeading(std::move(heading), this);
        titles->addWidget(m_twoTone);
    } else {
        m_title = new TitleLabel(this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setWordWrap(m_options.maxLines.value_or(1) > 1);
        // Ignoring the width hint makes the title take what the leading mark, action and close
        // button leave over, however long its text is.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titles->addWidget(m_title);
    }
    if (m_options.subtitle) {
        m_subtitle = new QLabel(*m_options.subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        titles->addWidget(m_subtitle);
    }
    row->addLayout(titles, 1);
    if (m_options.action) {
        row->addWidget(m_options.action, 0, Qt::AlignVCenter);
        if (m_options.showCloseButton) {
            row->addSpacing(4);
        }
    }
    if (m_options.showCloseButton) {
        m_close = new CloseButton(m_options.closeStyle, this);
        m_close->setProperty("zarvoSkipInitialFocus", true);
        // The enabled state dates from the last restyle, so the lock is read again here to catch a
        // modal that became busy since.
        connect(m_close, &QAbstractButton::clicked, this, [this] {
            if (isLocked()) {
                return;
            }
            // The caller's handler replaces the default close; the header does not close the route
            // after running it.
            if (m_options.onClose) {
                m_options.onClose();
            } else {
                closeOwnModal();
            }
        });
        row->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    // The kinds are bit flags, and one event may carry several. Reword goes first, because restyle
    // measures and cuts the title from the words it stores.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            reword();
        }
        restyle();
    });
    reword();
    restyle();
}

// Updates the close button's names and, for a worded header, the stored words, the two-tone
// heading and the subtitle. A plain title is not touched here; it changes in the restyle that
// follows.
void AppModalHeader::reword()
{
    if (m_close) {
        m_close->setAccessibleName(isAr(this) ? QStringLiteral("إغلاق") : QStringLiteral("Close"));
        m_close->setToolTip(m_close->accessibleName());
    }
    if (!m_options.worded) {
        return;
    }
    const ModalTitleWords words = m_options.worded(this);
    m_options.title = words.title;
    m_options.titleSuffix = words.titleSuffix;
    m_options.titleHighlight = words.titleHighlight;
    m_options.subtitle = words.subtitle.value_or(QString());
    if (m_twoTone) {
        m_twoTone->setTitle(words.title, words.titleHighlight);
    }
    if (m_subtitle) {
        // The subtitle is set a few lines above, so reading it is valid here. Hiding the label
        // when it is empty also removes its line and spacing from the layout.
        m_subtitle->setText(*m_options.subtitle);
        m_subtitle->setVisible(!m_options.subtitle->isEmpty());
    }
}

// Does nothing when the header is not inside a modal route.
void AppModalHeader::closeOwnModal()
{
    if (ModalRoute* route = ModalRoute::of(this)) {
        route->close();
    }
}

// Either a busy lock found from this widget or a busy route is enough; without a route, only the
// lock counts.
bool AppModalHeader::isLocked() const
{
    if (ModalBusyLock::isLocked(this)) {
        return true;
    }
    const ModalRoute* route = ModalRoute::of(this);
    return route && route->isBusy();
}

// The order inside matters: the font is set first, the ink margins are measured from that font,
// and the title is cut last because the cut depends on the resulting contents rectangle.
void AppModalHeader::restyle()
{
    const EdgeInsets frame = framePadding(this);
    const DirectionalInsets padding =
        m_options.padding.value_or(DirectionalInsets{frame.left, frame.top, frame.right, frame.bottom});
    layout()->setContentsMargins(padding.resolve(isRightToLeft()).toMargins());
    const TextTheme text = textTheme(this);
    if (m_title) {
        const TextStyle style = titleStyle();
        m_title->setFont(style.font());
        // Room for marks that reach beyond the font's own metrics; without these margins the label
        // would clip them.
        const InkOverflow ink = inkOverflow(m_title->font());
        m_title->setContentsMargins(0, ink.above, 0, ink.below);
        // A style without a colour leaves the palette as it is.
        if (style.color.isValid()) {
            QPalette palette = m_title->palette();
            palette.setColor(QPalette::WindowText, style.color);
            m_title->setPalette(palette);
        }
        elideTitle();
    }
    if (m_subtitle) {
        m_subtitle->setFont(text.labelMedium().font());
        const InkOverflow ink = inkOverflow(m_subtitle->font());
        m_subtitle->setContentsMargins(0, ink.above, 0, ink.below);
        const QFontMetrics metrics(m_subtitle->font());
        // Limits the subtitle to two lines. With a line spacing of 18, a height of 16 and ink of 1
        // above and below, the limit is 18 + 16 + 2 + 1 = 37; text past that is clipped without an
        // ellipsis.
        m_subtitle->setMaximumHeight(metrics.lineSpacing() + metrics.height() + ink.above + ink.below + 1);
        QPalette palette = m_subtitle->palette();
        palette.setColor(QPalette::WindowText, colorScheme(this).onSurfaceVariantOr());
        m_subtitle->setPalette(palette);
    }
    if (m_close) {
        m_close->setEnabled(!isLocked());
    }
    update();
}

// Callers check m_title first, since a two-tone header has none. The cast holds because the
// constructor creates m_title only as a TitleLabel.
void AppModalHeader::elideTitle()
{
    auto* title = static_cast<TitleLabel*>(m_title);
    const QString full = m_options.title + m_options.titleSuffix;
    const int lines = m_options.maxLines.value_or(1);
    // A new text or line limit can change the wanted height even when the cut text comes out the
    // same, so the layout is told to ask again.
    if (title->full != full || title->lines != lines) {
        title->full = full;
        title->lines = lines;
        m_title->updateGeometry();
    }
    const int width = m_title->contentsRect().width();
    // Before the first layout there may be no width to cut to; the full text stands until a resize
    // brings one.
    m_title->setText(width > 0 ? title->shownAt(width) : full);
}

void AppModalHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_title) {
        elideTitle();
    }
}

void AppModalHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The padding has a start and an end side, so a change of direction has to resolve the margins
    // again.
    if (event->type() == QEvent::LayoutDirectionChange) {
        restyle();
    }
}

void AppModalHeader::paintEvent(QPaintEvent*)
{
    // Off unless asked for; withHostDefaults turns it on for headers that leave it unset.
    if (!m_options.divider.value_or(false)) {
        return;
    }
    QPainter painter(this);
    // Drawn on the last pixel row inside the header, so a header 60 high has its rule from y 59 to
    // 60 and takes no extra height for it.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), withAlpha(colorScheme(this).outlineVariant, 0.4));
}

} // namespace zarvo
