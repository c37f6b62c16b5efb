#include "ui/widgets/kit_label.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"

#include <QHash>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextLayout>
#include <array>
#include <cmath>

namespace zarvo {

namespace {

bool inNumber(QChar c) { return c.isDigit(); }

// `elided` (a prefix of `full` and an ellipsis) cut back to before a number
// it would split: "of 42…" must never stand for "of 420".
QString keepNumbersWhole(const QString& full, const QString& elided)
{
    static const QChar ellipsis(0x2026);
    if (!elided.endsWith(ellipsis)) {
        return elided;
    }
    qsizetype kept = elided.size() - 1;
    // Qt keeps a cut Arabic letter joined with a zero-width joiner.
    if (kept > 0 && elided.at(kept - 1) == QChar(0x200D)) {
        --kept;
    }
    if (kept <= 0 || kept >= full.size() || !full.startsWith(QStringView(elided).first(kept))) {
        return elided;
    }
    // Inside a number when both sides of the cut are digits, or the cut
    // falls on a separator between digits ("1,2|00").
    auto splits = [&](qsizetype at) {
        const QChar before = full.at(at - 1);
        const QChar after = full.at(at);
        if (inNumber(after) && (inNumber(before) || ((before == u',' || before == u'.') && at >= 2 && inNumber(full.at(at - 2))))) {
            return true;
        }
        return false;
    };
    if (!splits(kept)) {
        return elided;
    }
    while (kept > 0 && (inNumber(full.at(kept - 1)) || full.at(kept - 1) == u',' || full.at(kept - 1) == u'.')) {
        --kept;
    }
    while (kept > 0 && full.at(kept - 1).isSpace()) {
        --kept;
    }
    return full.first(kept) + ellipsis;
}

// Shaping a text is most of what measuring a label costs, and a screen shows
// the same few words many times over (statuses, field names, column titles):
// each answer is kept for every label that asks the same question. `shape`
// holds the rest the answer depends on (a width, margins), -1 for none.
struct MeasureKey {
    QFont font;
    int dpi = 0;
    QString text;
    std::array<int, 13> shape{};
    bool operator==(const MeasureKey&) const = default;
};

size_t qHash(const MeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.dpi, key.text,
                      qHashRange(key.shape.begin(), key.shape.end(), seed));
}

class SharedMeasures {
public:
    template <typename Measure>
    double get(const MeasureKey& key, Measure&& measure)
    {
        if (const auto it = m_known.constFind(key); it != m_known.constEnd()) {
            return *it;
        }
        if (m_known.size() >= kLimit) {
            m_known.clear();
        }
        const double value = measure();
        m_known.insert(key, value);
        return value;
    }

private:
    static constexpr qsizetype kLimit = 4096;
    QHash<MeasureKey, double> m_known;
};

SharedMeasures& sharedMeasures()
{
    static SharedMeasures measures;
    return measures;
}

// Whether the text holds letters of both directions ("Zarvo Desk مفتوح
// بالفعل"): its paragraph then reads in the widget's direction, not its
// first letter's.
bool mixesDirections(const QString& text)
{
    bool ltr = false;
    bool rtl = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            ltr = true;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            rtl = true;
            break;
        default:
            break;
        }
        if (ltr && rtl) {
            return true;
        }
    }
    return false;
}

} // namespace

KitLabel::KitLabel(const QString& text, TextRole role, ColorOf color, QWidget* parent)
    : QLabel(parent), m_full(text), m_role(role), m_color(std::move(color))
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    watchScopes(this, [this](int) { restyle(); });
    restyle();
    applyText();
}

TextStyle KitLabel::style() const
{
    TextStyle s = m_override ? *m_override : textTheme(this)[m_role];
    if (m_weight > 0) {
        s = s.withWeight(m_weight);
    }
    if (m_lineHeight > 0) {
        s.height = m_lineHeight;
    }
    return s;
}

void KitLabel::setRole(TextRole role)
{
    m_role = role;
    restyle();
}

void KitLabel::setLineHeight(double height)
{
    m_lineHeight = height;
    m_heights.clear();
    restyle();
    updateGeometry();
    update();
}

void KitLabel::setWeight(int weight)
{
    m_weight = weight;
    restyle();
}

void KitLabel::setColorOf(ColorOf color)
{
    m_color = std::move(color);
    restyle();
}

void KitLabel::setStyleOverride(std::optional<TextStyle> style)
{
    m_override = std::move(style);
    restyle();
}

void KitLabel::setElided(bool elided)
{
    m_elided = elided;
    setWordWrap(!elided);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyText();
}

void KitLabel::setText(const QString& text)
{
    const bool marksBefore = carriesMarks(m_full);
    m_full = text;
    m_fullAdvance = -1;
    // A text with vowel marks may need more room above or below than the font's.
    if (marksBefore || carriesMarks(m_full)) {
        applyMargins();
    }
    applyText();
}

void KitLabel::setStandsAtReadingStart(bool stands)
{
    m_readingStart = stands;
    applyText();
}

void KitLabel::setPadding(int start, int top, int end, int bottom)
{
    m_padding = QMargins(start, top, end, bottom);
    applyMargins();
}

void KitLabel::applyMargins()
{
    const InkOverflow ink = inkOverflowOf(font(), m_full);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QMargins m(rtl ? m_padding.right() : m_padding.left(), m_padding.top() + ink.above,
                     rtl ? m_padding.left() : m_padding.right(), m_padding.bottom() + ink.below);
    if (m != contentsMargins()) {
        QLabel::setContentsMargins(m);
    }
}

namespace {

class InkRoomKeeper final : public QObject {
public:
    explicit InkRoomKeeper(QLabel* label) : QObject(label), m_base(label->contentsMargins())
    {
        label->installEventFilter(this);
        apply(label);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            apply(static_cast<QLabel*>(watched));
        }
        return false;
    }

private:
    void apply(QLabel* label) const
    {
        const InkOverflow ink = inkOverflow(label->font());
        const QMargins m = m_base + QMargins(0, ink.above, 0, ink.below);
        if (m != label->contentsMargins()) {
            label->setContentsMargins(m);
        }
    }
    QMargins m_base;
};

} // namespace

void keepRoomForInk(QLabel* label)
{
    if (!label->property("zarvoInkRoom").toBool()) {
        label->setProperty("zarvoInkRoom", true);
        new InkRoomKeeper(label);
    }
}

void KitLabel::restyle()
{
    const TextStyle s = style();
    if (s.height != m_styleHeight) {
        m_styleHeight = s.height;
        m_heights.clear();
        updateGeometry();
        update();
    }
    // Every move to a new parent restyles the label; most of the time
    // nothing changed, and setting a font or palette is not free.
    const QFont f = s.font();
    if (f != font() || !testAttribute(Qt::WA_SetFont)) {
        setFont(f);
        m_fullAdvance = -1;
        applyMargins();
    }
    QColor c = m_color ? m_color(this) : s.color;
    if (!c.isValid()) {
        c = colorScheme(this).onSurface;
    }
    const QPalette& current = palette();
    if (current.color(QPalette::WindowText) != c || current.color(QPalette::Text) != c
        || !testAttribute(Qt::WA_SetPalette)) {
        QPalette pal = current;
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        setPalette(pal);
    }
    applyText();
}

double KitLabel::fullAdvance() const
{
    if (m_fullAdvance < 0) {
        // Whole pixels, as the label lays its text out.
        m_fullAdvance = qRound(sharedAdvance(font(), m_full, this));
    }
    return m_fullAdvance;
}

double sharedAdvance(const QFont& font, const QString& text, const QWidget* on)
{
    MeasureKey key{font, on ? on->logicalDpiY() : 0, text, {}};
    key.shape.fill(-1); // no width: apart from every height asked
    return sharedMeasures().get(key, [&] {
        return on ? QFontMetricsF(font, on).horizontalAdvance(text) : QFontMetricsF(font).horizontalAdvance(text);
    });
}

void KitLabel::applyText()
{
    QString shown = m_full;
    if (m_elided) {
        const int w = contentsRect().width();
        // Not laid out yet (or wide enough): the whole text, without shaping it twice.
        const bool fits = width() <= 0 || !testAttribute(Qt::WA_Resized) || fullAdvance() <= w;
        if (!fits) {
            shown = keepNumbersWhole(m_full, fontMetrics().elidedText(m_full, Qt::ElideRight, w));
        }
    }
    // A sentence in the page's language may start with a name in the other
    // script; QLabel would take its direction from that first letter.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (mixesDirections(shown) || (m_readingStart && !shown.isEmpty() && shown.isRightToLeft() != rtl)) {
        shown = withBaseDirection(shown, rtl);
    }
    if (text() != shown) {
        QLabel::setText(shown);
    }
}

int KitLabel::lineStep() const
{
    if (m_styleHeight <= 0 || m_elided || !wordWrap() || indent() > 0) {
        return 0;
    }
    // Rich and selectable texts are drawn by QLabel's text control, which
    // keeps its own line spacing.
    const Qt::TextFormat format = textFormat();
    if (format == Qt::RichText || format == Qt::MarkdownText
        || (format == Qt::AutoText && Qt::mightBeRichText(text()))) {
        return 0;
    }
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) {
        return 0;
    }
    const QFont& f = font();
    const double size = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * logicalDpiY() / 72.0;
    return std::max(1, int(std::lround(size * m_styleHeight)));
}

int KitLabel::layOutSpaced(QTextLayout& layout, int width, int step) const
{
    // As QLabel hands a plain text to the painter: hard breaks become line
    // separators, the direction is the text's own.
    QString shown = text();
    shown.replace(u'\n', QChar::LineSeparator);
    const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option(QStyle::visualAlignment(direction, alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setText(shown);
    layout.setFont(font());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double firstBaseline = 0;
    double bottom = 0;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(std::max(0, width));
        if (i == 0) {
            firstBaseline = line.ascent();
        }
        // Whole pixels, as QLabel places its lines.
        const double top = std::ceil(firstBaseline + double(i) * step - line.ascent());
        line.setPosition(QPointF(0, top));
        bottom = top + line.height();
    }
    layout.endLayout();
    return int(std::ceil(bottom));
}

QSize KitLabel::minimumSizeHint() const
{
    if (m_elided) {
        const QMargins m = contentsMargins();
        return {0, fontMetrics().height() + m.top() + m.bottom()};
    }
    return QLabel::minimumSizeHint();
}

QSize KitLabel::sizeHint() const
{
    if (m_elided) {
        // Asks for the whole text; the layout may give less and it ellipsises.
        const QMargins m = contentsMargins();
        return {int(std::ceil(fullAdvance())) + 1 + m.left() + m.right(),
                fontMetrics().height() + m.top() + m.bottom()};
    }
    const QSize natural = QLabel::sizeHint();
    if (lineStep() > 0) {
        // QLabel picks the width; the lines at that width are spaced here.
        return {natural.width(), heightForWidth(natural.width())};
    }
    return natural;
}

int KitLabel::heightForWidth(int width) const
{
    // A font or style change clears the list in changeEvent; the rest that
    // shapes the text is compared here.
    const int step = lineStep();
    Measured now{text(), wordWrap(), alignment(), contentsMargins(), indent(), margin(), step};
    if (!(now == m_heightsFor)) {
        m_heights.clear();
        m_heightsFor = std::move(now);
    }
    for (const HeightFor& known : m_heights) {
        if (known.width == width) {
            return known.height;
        }
    }
    // Everything else QLabel's answer depends on goes into the key.
    const QMargins m = contentsMargins();
    const QSize least = minimumSize();
    const MeasureKey key{font(), logicalDpiY(), text(),
                         {width, int(wordWrap()), int(alignment()), m.left(), m.top(), m.right(), m.bottom(), indent(),
                          margin(), frameWidth(), least.width(), least.height(), step}};
    const int height = int(sharedMeasures().get(key, [&] {
        const int natural = QLabel::heightForWidth(width);
        if (step <= 0) {
            return natural;
        }
        QTextLayout layout;
        const int spaced = layOutSpaced(layout, width - m.left() - m.right() - 2 * margin(), step);
        // One line keeps QLabel's height: single-line labels must not jump.
        if (layout.lineCount() < 2) {
            return natural;
        }
        return std::max(spaced + m.top() + m.bottom() + 2 * margin(), least.height());
    }));
    if (m_heights.size() >= 4) {
        m_heights.removeFirst();
    }
    m_heights.append({width, height});
    return height;
}

void KitLabel::changeEvent(QEvent* event)
{
    m_heights.clear();
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) {
        applyMargins();
    }
    if (event->type() == QEvent::LayoutDirectionChange) {
        applyText();
    }
    QLabel::changeEvent(event);
}

void KitLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_elided) {
        applyText();
    }
}

void KitLabel::paintEvent(QPaintEvent* event)
{
    if (!m_elided) {
        if (const int step = lineStep(); step > 0) {
            // ┌ contents rect (ink room above) ─────────────┐
            // │ line 1 where QLabel would draw one line     │
            // │ ↕ step: baseline to baseline                │
            // │ line n                                      │
            // └ (ink room below) ───────────────────────────┘
            // The block sits in the rect by the vertical alignment; nothing
            // clips it to the rect, so tails and dots reach the ink room.
            const int m = margin();
            const QRect box = contentsRect().adjusted(m, m, -m, -m);
            QTextLayout layout;
            const int height = layOutSpaced(layout, box.width(), step);
            if (layout.lineCount() >= 2) {
                const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
                int top = box.top();
                if (vertical & Qt::AlignBottom) {
                    top = box.bottom() + 1 - height;
                } else if (!(vertical & Qt::AlignTop)) {
                    top = box.top() + (box.height() - height) / 2;
                }
                QPainter painter(this);
                drawFrame(&painter);
                painter.setPen(QPen(palette().brush(isEnabled() ? palette().currentColorGroup() : QPalette::Disabled,
                                                    foregroundRole()),
                                    1));
                layout.draw(&painter, QPointF(box.left(), top));
                return;
            }
        }
        QLabel::paintEvent(event);
        return;
    }
    // QLabel clips a plain text to its contents rectangle, one line tall
    // here: the room kept for ink above and below the line lies outside it,
    // and a lam's stroke or a descender drawn there came out cut. The one
    // line is drawn as QLabel would, clipped only by the label itself.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, alignment()) | Qt::TextSingleLine | Qt::TextDontClip
                      | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    const int m = margin();
    QWidget::style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m), flags, palette(), isEnabled(), text(),
                          foregroundRole());
}

void paintBoxShadow(QPainter& painter, const QRectF& box, double radius, const QColor& color, QPointF offset,
                    double blur, double spread)
{
    if (color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = box.translated(offset).adjusted(-spread, -spread, spread, spread);
    const int steps = blur <= 0 ? 1 : std::clamp(int(std::ceil(blur / 2)), 2, 8);
    // Each ring adds a share of the alpha, so the sum ramps from the edge in.
    const double share = color.alphaF() / steps;
    for (int i = 0; i < steps; ++i) {
        const double grow = blur <= 0 ? 0 : blur / 2 * (1 - double(i) / steps);
        QColor c = color;
        c.setAlphaF(share);
        painter.setBrush(c);
        const QRectF r = base.adjusted(-grow, -grow, grow, grow);
        painter.drawRoundedRect(r, radius + grow, radius + grow);
    }
    painter.restore();
}

QString kitAssetPath(const QString& asset)
{
    if (asset.startsWith(u':')) {
        return asset;
    }
    QString path = asset;
    if (path.startsWith(QStringLiteral("assets/"))) {
        path = path.mid(7);
    }
    return QStringLiteral(":/") + path;
}

QString westernNumber(qint64 value) { return QString::number(value); }

QString kitText(const QWidget* context, const QString& english, const QString& arabic)
{
    return loc(context).isEnglish() ? english : arabic;
}

void keepKitName(QWidget* widget, const QString& english, const QString& arabic, bool alsoTip)
{
    const auto reword = [widget, english, arabic, alsoTip] {
        const QString name = kitText(widget, english, arabic);
        widget->setAccessibleName(name);
        if (alsoTip) {
            widget->setToolTip(name);
        }
    };
    reword();
    watchScopes(widget, [widget, english, arabic, reword](int kinds) {
        // A name its owner gave it since is the owner's to keep.
        const QString now = widget->accessibleName();
        if ((kinds & ScopeChangedEvent::locale) && (now.isEmpty() || now == english || now == arabic)) {
            reword();
        }
    });
}

} // namespace zarvo
