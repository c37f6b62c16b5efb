/*
 * Shows amounts, labelled values, links and headings as small widgets that a page puts together.
 * Prices go through shared static helpers for measuring and painting, so the size a price asks for
 * matches what it draws, in both reading directions. The composite widgets take over the widgets
 * handed to them and arrange them once while being built. Colours are mostly given as functions
 * and resolved when painted, and widgets that depend on language or font watch their scopes to
 * refresh. The heading sends its size, its height for a width and its painting through one layout
 * routine.
 */
#include "ui/widgets/app_values.h"

#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QTimer>
#include <QMouseEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace zarvo {

namespace {

// These two characters wrap an amount so that it keeps its left-to-right order inside Arabic text;
// without them the minus of "-12.50" could move to the other side.
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopIsolate(0x2069);

// Takes the two ends of the top edge. The thickness is measured straight down, not across the
// slant, so both ends of a rising bar are vertical.
QPainterPath parallelogram(QPointF a, QPointF b, double thickness)
{
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    p.lineTo(b + QPointF(0, thickness));
    p.lineTo(a + QPointF(0, thickness));
    p.closeSubpath();
    return p;
}

} // namespace

// ── riyal ────────────────────────────────────────────────────────────────

QPainterPath SarIcon::glyph(double size)
{
    // On a 24 grid: two stems, two rising bars across them and a short bar
    // at the foot of the second stem.
    QPainterPath path;
    // The stems and bars overlap. Winding fill joins them into one shape, where the default
    // odd-even rule would leave holes at the crossings.
    path.setFillRule(Qt::WindingFill);
    QPainterPath left;
    left.addRoundedRect(QRectF(6.2, 1.5, 2.7, 17.5), 0.6, 0.6);
    path.addPath(left);
    QPainterPath right;
    right.addRoundedRect(QRectF(11.6, 3.5, 2.7, 15.0), 0.6, 0.6);
    path.addPath(right);
    path.addPath(parallelogram({2.5, 11.0}, {21.5, 6.8}, 2.6));
    path.addPath(parallelogram({2.5, 16.4}, {21.5, 12.2}, 2.6));
    path.addPath(parallelogram({14.6, 21.2}, {21.5, 19.6}, 2.4));
    // The drawing is scaled as a whole from the 24 grid: a size of 12 halves each coordinate.
    QTransform scale;
    scale.scale(size / 24.0, size / 24.0);
    return scale.map(path);
}

SarIcon::SarIcon(double size, QColor color, QWidget* parent) : QWidget(parent), m_size(size), m_color(std::move(color))
{
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("SAR"));
}

void SarIcon::setColor(const QColor& color)
{
    m_color = color;
    update();
}

// Rounded up so that a fractional size isn't cut: 12.6 takes a box of 13, while the glyph itself
// is still drawn at 12.6.
QSize SarIcon::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void SarIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(glyph(m_size), m_color.isValid() ? m_color : colorScheme(this).onSurface);
}

// Measures lazily: the first size query fills m_measured and later ones reuse it. A scope change
// may bring another font or language, so the cache is dropped before updateGeometry() makes the
// layout ask again. The spoken name is rebuilt as well, since the currency word follows the
// language.
SarPrice::SarPrice(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read out, the amount needs no direction marks.
    setAccessibleName(m_args.lead + m_args.prefix + m_args.amount + u' ' + currencyText(isAr(this)));
    watchScopes(this, [this](int) {
        setAccessibleName(m_args.lead + m_args.prefix + m_args.amount + u' ' + currencyText(isAr(this)));
        m_measured.reset();
        updateGeometry();
        update();
    });
}

TextStyle SarPrice::textStyle() const
{
    if (m_args.style) {
        return *m_args.style;
    }
    TextStyle s = textTheme(this).bodyMedium();
    // The role's own colour is cleared so that paintEvent() falls through to onSurface; only a
    // style given by the caller can bring a colour.
    s.color = QColor();
    return s;
}

QString SarPrice::amountText() const { return kLeftToRightIsolate + m_args.prefix + m_args.amount + kPopIsolate; }

double SarPrice::glyphSize() const
{
    if (!m_measured) {
        (void)textWidth(); // measures everything at once
    }
    return m_measured->glyph;
}

// The width before the glyph, which is also where the glyph starts in left-to-right reading. It
// covers the lead, the isolated amount and the space after it. paintedWidth() includes the glyph,
// hence the subtraction. Without an icon size the glyph is 0.9 of the font size: 18 for a font of
// 20, and 12.6 when the style names no size.
double SarPrice::textWidth() const
{
    if (!m_measured) {
        const TextStyle s = textStyle();
        const QFontMetricsF metrics(s.font());
        const double glyph = m_args.iconSize.value_or(0.9 * (s.size > 0 ? s.size : 14));
        m_measured = Measured{paintedWidth(m_args.prefix + m_args.amount, s.font(), glyph, m_args.lead) - glyph,
                              metrics.height(), glyph};
    }
    return m_measured->width;
}

// Each sum is rounded up once, at the end: a text of 50.2 and a glyph of 12.6 ask for 63. The
// taller of font and glyph sets the height.
QSize SarPrice::sizeHint() const
{
    const double width = textWidth();
    return {int(std::ceil(width + glyphSize())), int(std::ceil(std::max(m_measured->height, glyphSize())))};
}

QRectF SarPrice::glyphRect() const
{
    const double g = glyphSize();
    return rtlRect(QRectF(textWidth(), (height() - g) / 2, g, g), this);
}

void SarPrice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TextStyle s = textStyle();
    // The first that applies wins: the caller's function, the colour in the style, the theme's
    // text colour.
    const QColor color = m_args.colorOf ? m_args.colorOf(this) : s.color.isValid() ? s.color : colorScheme(this).onSurface;
    // The box handed on is as wide as the drawing, not as the widget. paint() counts from the
    // box's left edge in Arabic too, so a wider box would leave the price away from the reading
    // start.
    const double w = textWidth() + glyphSize();
    paint(p, rtlRect(QRectF(0, 0, w, height()), this), m_args.prefix + m_args.amount, s.font(), color, layoutDirection(),
          glyphSize(), m_args.lead);
}

namespace {

// A size of zero or less asks for the default. A font set in points reports a pixel size of -1,
// which is why 14 stands in there.
double glyphFor(const QFont& font, double glyph)
{
    return glyph > 0 ? glyph : 0.9 * (font.pixelSize() > 0 ? font.pixelSize() : 14);
}

// Used for measuring and for drawing alike, so the isolates and the space before the glyph count
// the same in both.
QString priceRun(const QString& amount) { return kLeftToRightIsolate + amount + kPopIsolate + u' '; }

} // namespace

double SarPrice::paintedWidth(const QString& amount, const QFont& font, double glyph, const QString& lead)
{
    return (lead.isEmpty() ? 0 : sharedAdvance(font, lead)) + sharedAdvance(font, priceRun(amount)) + glyphFor(font, glyph);
}

// Returns the rectangle of the glyph, for callers that need its place, and leaves the painter's
// state as it found it. The box should be as wide as paintedWidth() says for the same arguments;
// its height only serves to centre the line.
QRectF SarPrice::paint(QPainter& p, const QRectF& box, const QString& amount, const QFont& font, const QColor& color,
                       Qt::LayoutDirection direction, double glyph, const QString& lead)
{
    // [lead] [amount, one left-to-right run] [space] [glyph, 0.9 × font],
    // from the reading start: the glyph at the reading end, so on the left
    // in Arabic, and the lead ("2 × ") on the right there.
    const double g = glyphFor(font, glyph);
    const QString run = priceRun(amount);
    const double runWidth = sharedAdvance(font, run);
    const double leadWidth = lead.isEmpty() ? 0 : sharedAdvance(font, lead);
    const bool rtl = direction == Qt::RightToLeft;
    // With a lead of 20, a run of 50 and a glyph of 10 in a box at 0, left-to-right puts them at
    // 0, 20 and 70. Right-to-left puts the glyph at 0, the run at 10 and the lead at 60. The total
    // is 80 both ways.
    const double start = rtl ? box.left() + g + runWidth : box.left();
    const QRectF leading(start, box.top(), leadWidth, box.height());
    const QRectF text(rtl ? box.left() + g : box.left() + leadWidth, box.top(), runWidth, box.height());
    const QRectF sign(rtl ? box.left() : box.left() + leadWidth + runWidth, box.top() + (box.height() - g) / 2, g, g);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(direction);
    p.setFont(font);
    p.setPen(color);
    if (!lead.isEmpty()) {
        p.drawText(leading, Qt::AlignVCenter | Qt::AlignLeft, lead);
    }
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, run);
    // The glyph path starts at its own origin, so the painter is moved to it. This comes after the
    // texts, which are placed in the box's coordinates.
    p.translate(sign.topLeft());
    p.fillPath(SarIcon::glyph(g), color);
    p.restore();
    return sign;
}

AppPriceRow::AppPriceRow(const QString& label, const QString& value, bool emphasised, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    auto* text = new KitLabel(label, TextRole::bodySmall, [emphasised](const QWidget* w) {
        return emphasised ? colorScheme(w).primary : colorScheme(w).outline;
    }, this);
    row->addWidget(text, 1);
    // The font comes from the parent where there is one, at building time; only the colours wait
    // for the painting.
    const TextStyle style = textTheme(parent ? parent : this).bodySmall().withWeight(emphasised ? 700 : 500);
    // Coloured when painted: a row built before it joins its page takes that page's theme.
    row->addWidget(new SarPrice(SarPrice::Args{.amount = value, .style = style, .colorOf = [emphasised](const QWidget* w) {
                                                   return emphasised ? colorScheme(w).primary : colorScheme(w).onSurface;
                                               }},
                                this));
}

// Shows the size of the amount without its sign, so -5 reads as 5 and the caller has to show the
// direction some other way. A weight of zero or less keeps the weight of the role. The text theme
// is read from `parent` here, before the price exists.
SarPrice* sarPriceView(Halalas amount, TextRole role, int weight, std::function<QColor(const QWidget*)> colorOf,
                       QWidget* parent)
{
    SarPrice::Args args;
    args.amount = (amount.isNegative() ? -amount : amount).text();
    TextStyle style = textTheme(parent).styles[size_t(role)];
    if (weight > 0) {
        style = style.withWeight(weight);
    }
    args.style = style;
    args.colorOf = std::move(colorOf);
    auto* price = new SarPrice(args, parent);
    price->setAccessibleName(args.amount);
    return price;
}

// ── labelled value ───────────────────────────────────────────────────────

AppLabeledValue::AppLabeledValue(Args a, QWidget* parent) : QWidget(parent)
{
    const bool valueFirst = a.emphasis == LabeledValueEmphasis::value;
    // Without a style the line keeps its role and its theme colour. A style with a valid colour
    // fixes that colour, which then no longer follows the theme.
    const auto restyled = [](KitLabel* line, const std::optional<TextStyle>& style) {
        if (!style) {
            return;
        }
        line->setStyleOverride(style);
        if (style->color.isValid()) {
            line->setColorOf([color = style->color](const QWidget*) { return color; });
        }
    };
    m_label = new KitLabel(a.label, valueFirst ? TextRole::labelMedium : TextRole::bodySmall,
                           valueFirst ? KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); })
                                      : KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).onSurface; }),
                           this);
    restyled(m_label, a.labelStyle);
    if (a.labelMaxLines) {
        // The limit only tells one line from more: 1 cuts the text with an ellipsis, while 2 or
        // above turns that off.
        m_label->setElided(*a.labelMaxLines == 1);
    }
    QWidget* labelLine = m_label;
    if (a.labelTrailing) {
        // Wraps the label and its companion in one widget, so the code below can place them as a
        // single line. The stretch at the end keeps the companion right beside the label instead
        // of at the far edge.
        labelLine = new QWidget(this);
        auto* row = new QHBoxLayout(labelLine);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_label->setParent(labelLine);
        row->addWidget(m_label);
        a.labelTrailing->setParent(labelLine);
        row->addWidget(a.labelTrailing);
        row->addStretch(1);
    }
    QWidget* valueLine = a.child;
    if (a.child) {
        a.child->setParent(this);
    } else {
        // An empty value shows a dash.
        m_value = new KitLabel(a.value.isEmpty() ? QStringLiteral("—") : a.value,
                               valueFirst ? TextRole::labelMedium : TextRole::labelLarge,
                               valueFirst ? KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).onSurface; })
                                          : KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).outline; }),
                               this);
        // The looser line height belongs to the default look only; a style from the caller brings
        // its own.
        if (valueFirst && !a.valueStyle) {
            m_value->setLineHeight(1.3);
        }
        restyled(m_value, a.valueStyle);
        if (a.valueMaxLines) {
            m_value->setElided(*a.valueMaxLines == 1);
        }
        if (a.valueTextDirection) {
            m_value->setLayoutDirection(*a.valueTextDirection);
        } else {
            // A Latin name, an e-mail or a number in an Arabic window stands
            // where the label does, not at the left.
            m_value->setStandsAtReadingStart(true);
        }
        valueLine = m_value;
    }
    if (a.horizontal) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(a.spacing));
        // Label and value get the same stretch and so share the row in halves. Both sit at the
        // top, which keeps them level when one of them wraps.
        row->addWidget(labelLine, 1, Qt::AlignTop);
        const Qt::Alignment centreEnd = Qt::AlignTrailing | Qt::AlignVCenter;
        auto* half = new QWidget(this);
        auto* box = new QHBoxLayout(half);
        box->setContentsMargins(0, 0, 0, 0);
        valueLine->setParent(half);
        // The flags are compared as a whole, so just this exact pair takes the hugging form. With
        // another alignment the value line gets the full half and is aligned within it.
        if (a.valueAlignment == centreEnd) {
            // At most the other half and only as wide as it needs: a short
            // value leaves room after it rather than running to the far edge.
            box->addWidget(valueLine, 0, Qt::AlignVCenter);
            box->addStretch(1);
            if (m_value) {
                m_value->setAlignment(centreEnd);
            }
        } else {
            box->addWidget(valueLine, 1, a.valueAlignment);
            if (m_value) {
                m_value->setAlignment(a.valueAlignment);
            }
        }
        row->addWidget(half, 1, Qt::AlignTop);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(a.spacing));
        column->addWidget(labelLine);
        // A child keeps its own width at the reading start. A text label has no alignment here, so
        // it fills the column and can wrap at its width.
        column->addWidget(valueLine, 0, a.child ? Qt::AlignLeading | Qt::AlignVCenter : Qt::Alignment());
    }
}

// ── copyable text ────────────────────────────────────────────────────────

AppCopyableText::AppCopyableText(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const bool tappable = bool(m_args.onTextTap);
    m_label = new KitLabel(m_args.displayText.isEmpty() ? m_args.text : m_args.displayText, TextRole::bodySmall,
                           [tappable](const QWidget* w) { return tappable ? colorScheme(w).primary : colorScheme(w).onSurface; },
                           this);
    if (tappable) {
        m_label->setWeight(600);
        m_label->setCursor(Qt::PointingHandCursor);
        // Taps on the label arrive through eventFilter(), so without a handler the filter isn't
        // installed and the label keeps its plain look and cursor.
        m_label->installEventFilter(this);
    }
    m_label->setElided(!m_args.wrap);
    row->addWidget(m_label, 1);
    const QColor iconColor = m_args.iconColor;
    // The button is 6 larger than its glyph, so an icon of 14 gets a target of 20.
    m_copy = new KitGlyphButton(AppGlyphs::copy(), m_args.iconSize, m_args.iconSize + 6,
                                [iconColor](const QWidget* w) { return iconColor.isValid() ? iconColor : colorScheme(w).outline; },
                                this);
    m_copy->setObjectName(QStringLiteral("AppCopyableTextMark"));
    m_copy->setOnTap([this] { copy(); });
    watchScopes(this, [this](int) {
        m_copy->setAccessibleName(kitText(this, QStringLiteral("Copy"), QStringLiteral("نسخ")));
    });
    m_copy->setAccessibleName(kitText(this, QStringLiteral("Copy"), QStringLiteral("نسخ")));
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    row->addStretch(0);
}

bool AppCopyableText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease && m_args.onTextTap) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // Only a left release inside the label counts, so pressing and then dragging off it
        // cancels the tap.
        if (release->button() == Qt::LeftButton && m_label->rect().contains(release->position().toPoint())) {
            // The tap may take this text away (a sheet opens, the row is rebuilt): after it.
            QTimer::singleShot(0, this, [tap = m_args.onTextTap] { tap(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AppCopyableText::copy()
{
    // The value itself, never the decorated text shown.
    QGuiApplication::clipboard()->setText(m_args.text);
    const QString title = m_args.feedbackText.isEmpty() ? kitText(this, QStringLiteral("Copied"), QStringLiteral("تم النسخ"))
                                                        : m_args.feedbackText;
    AppFlash::show(this, AppFlash::Args{.status = AppFlashStatus::success,
                                        .title = title,
                                        .duration = std::chrono::seconds(2)});
}

// ── text link ────────────────────────────────────────────────────────────

AppTextLink::AppTextLink(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setAccessibleName(m_args.label);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->setSpacing(0);
    const QColor color = m_args.color;
    auto colorOf = [color](const QWidget* w) { return readableInk(w, color.isValid() ? color : colorScheme(w).primary); };
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!std::holds_alternative<std::monostate>(m_args.leadingIcon)) {
        QWidget* icon = IconHelper::getIconWidget(m_args.leadingIcon, iconSize(), IconOptions{.color = colorOf(this)});
        icon->setParent(m_content);
        row->addWidget(icon);
    }
    const TextRole role = m_args.size == AppTextLinkSize::small ? TextRole::titleSmall
        : m_args.size == AppTextLinkSize::medium               ? TextRole::titleMedium
                                                               : TextRole::titleLarge;
    m_label = new KitLabel(m_args.label, role, colorOf, m_content);
    m_label->setWordWrap(false);
    m_label->setWeight(m_args.weight == AppTextLinkWeight::tight ? 500 : 700);
    row->addWidget(m_label);
    if (m_args.trailingIcon) {
        row->addWidget(new StrokeIconWidget(*m_args.trailingIcon, iconSize(), colorOf(this), 3, m_content));
    }
    m_spinner = new AppSpinner(AppSpinner::Args{.size = iconSize(), .color = colorOf(this), .strokeWidth = 2}, this);
    // Equal stretches on both sides centre the link in the width it gets. Without centring the
    // trailing stretch is 0 and the fixed size policy keeps the link as narrow as its content.
    if (m_args.centered) {
        outer->addStretch(1);
    }
    outer->addWidget(m_content);
    outer->addWidget(m_spinner);
    outer->addStretch(m_args.centered ? 1 : 0);
    setSizePolicy(m_args.centered ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(m_args.onTap);
    setLinkLoading(m_args.loading);
}

// The text lives in three places, the arguments, the spoken name and the visible label, which have
// to change together.
void AppTextLink::setLabel(const QString& label)
{
    m_args.label = label;
    setAccessibleName(label);
    m_label->setText(label);
}

double AppTextLink::iconSize() const
{
    switch (m_args.size) {
    case AppTextLinkSize::small:
        return 14;
    case AppTextLinkSize::medium:
        return 16;
    case AppTextLinkSize::large:
        return 18;
    }
    return 14;
}

// A hidden widget takes no room in a layout, so a loading link that isn't centred shrinks to its
// spinner and margins. Rows next to it may shift when the state changes.
void AppTextLink::setLinkLoading(bool loading)
{
    m_args.loading = loading;
    // While loading only the spinner shows, and taps do nothing.
    m_content->setVisible(!loading);
    m_spinner->setVisible(loading);
    setLoading(loading);
}

// ── field grid ───────────────────────────────────────────────────────────

AppFieldCell::AppFieldCell(Args a, QWidget* parent) : QWidget(parent), m_fullWidth(a.fullWidth)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    QWidget* pencil = nullptr;
    if (a.onEdit) {
        // Made without a parent or a colour. The labelled value below takes it over as its
        // trailing widget, and the colour follows once that is done.
        pencil = new StrokeIconWidget(AppGlyphs::pencil(), 14, QColor(), 1.5);
    }
    auto* value = new AppLabeledValue(AppLabeledValue::Args{.label = a.label,
                                                           .value = a.value,
                                                           .child = a.child,
                                                           .emphasis = LabeledValueEmphasis::value,
                                                           .valueMaxLines = a.maxLines,
                                                           .labelTrailing = pencil});
    if (pencil) {
        static_cast<StrokeIconWidget*>(pencil)->setColor(colorScheme(this).primary);
    }
    if (a.onEdit) {
        // The whole cell is one button.
        m_target = new KitTapTarget(this);
        auto* inner = new QVBoxLayout(m_target);
        inner->setContentsMargins(0, 0, 0, 0);
        // The value was built without a parent as well; it must join the target and not the cell,
        // or it would lie outside the button.
        value->setParent(m_target);
        inner->addWidget(value);
        m_target->setAccessibleName(a.label);
        m_target->setOnTap(a.onEdit);
        box->addWidget(m_target);
    } else {
        value->setParent(this);
        box->addWidget(value);
    }
}

// Fills rows in the given order, two fields to a row, and never pulls a later field forward to
// close a gap. With A, B, C, D, E, where C and E are full width, the rows are A and B, C, D with
// an empty half, E. The fields must not be null, and m_rows records the same grouping as the
// layout.
AppFieldGrid::AppFieldGrid(QList<QWidget*> fields, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto fullWidth = [](QWidget* w) {
        // Widgets that aren't an AppFieldCell count as half width.
        auto* cell = qobject_cast<AppFieldCell*>(w);
        return cell && cell->isFullWidth();
    };
    for (int i = 0; i < fields.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(20);
        fields[i]->setParent(this);
        if (fullWidth(fields[i])) {
            row->addWidget(fields[i], 1, Qt::AlignTop);
            m_rows << QList<QWidget*>{fields[i]};
        } else if (i + 1 < fields.size() && !fullWidth(fields[i + 1])) {
            fields[i + 1]->setParent(this);
            row->addWidget(fields[i], 1, Qt::AlignTop);
            row->addWidget(fields[i + 1], 1, Qt::AlignTop);
            m_rows << QList<QWidget*>{fields[i], fields[i + 1]};
            // The partner has been placed already, so the loop has to skip it.
            ++i;
        } else {
            row->addWidget(fields[i], 1, Qt::AlignTop);
            // The stretch takes the place of the missing partner, so a lone field keeps about half
            // the width and lines up with the column above.
            row->addStretch(1);
            m_rows << QList<QWidget*>{fields[i]};
        }
        column->addLayout(row);
    }
}

// ── two-tone heading ─────────────────────────────────────────────────────

AppTwoToneHeading::Runs AppTwoToneHeading::split(const QString& title, const QString& highlight, int accentWords)
{
    if (!highlight.isEmpty()) {
        const qsizetype at = title.indexOf(highlight);
        if (at >= 0) {
            return {title.left(at), highlight, title.mid(at + highlight.size())};
        }
    }
    QString trimmed = title;
    // A space at the end would make split() return an empty last word, and the accent would fall
    // on nothing.
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) {
        trimmed.chop(1);
    }
    const QStringList words = trimmed.split(u' ');
    // At least one word is asked for, so 0 acts like 1. Splitting an empty title still gives one
    // empty entry, which keeps the upper bound from dropping below the lower.
    const int n = std::clamp(accentWords, 1, int(words.size()));
    // When the accent would cover each word the title stays plain, so a title of one word gets no
    // accent from this path.
    if (n >= words.size()) {
        return {title, {}, {}};
    }
    // "Track your order" with 1 gives "Track your " and "order". The space between the parts is
    // added back because split() removed it.
    return {words.mid(0, words.size() - n).join(u' ') + u' ', words.mid(words.size() - n).join(u' '), {}};
}

AppTwoToneHeading::AppTwoToneHeading(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setAccessibleName(m_args.title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

void AppTwoToneHeading::setTitle(const QString& title, const QString& highlight)
{
    // The same texts again cost nothing: no new layout and no repaint.
    if (title == m_args.title && highlight == m_args.highlight) {
        return;
    }
    m_args.title = title;
    m_args.highlight = highlight;
    setAccessibleName(title);
    updateGeometry();
    update();
}

// The one place where lines are broken. Measuring and painting both call it, so a height worked
// out for a width fits what is drawn at that width. It needs the widget's theme and direction, and
// writes its result into `layout`.
void AppTwoToneHeading::layoutText(QTextLayout& layout, double width) const
{
    const Runs runs = split(m_args.title, m_args.highlight, m_args.accentWords);
    TextStyle style = m_args.style.value_or(textTheme(this).titleLarge().withWeight(700));
    if (!m_args.style) {
        style.letterSpacing = -0.4;
    }
    layout.setText(runs.before + runs.accent + runs.after);
    layout.setFont(style.font());
    // QTextLayout aligns by the physical flag alone: the leading edge is
    // the right one in right-to-left text.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading));
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    QTextCharFormat accent;
    accent.setForeground(m_args.accent.isValid() ? m_args.accent : colorScheme(this).primary);
    QList<QTextLayout::FormatRange> formats;
    if (!runs.accent.isEmpty()) {
        // The range counts characters in the joined text, so it starts where `before` ends: after
        // "Pay " the accent "your" starts at 4 and is 4 long. Without an accent no range is added.
        formats << QTextLayout::FormatRange{int(runs.before.size()), int(runs.accent.size()), accent};
    }
    layout.setFormats(formats);
    layout.beginLayout();
    // Room above the first line for ink the font's ascent leaves out.
    double y = inkOverflow(layout.font()).above;
    // Each line gets its width before its height is read, because the width decides which words
    // fit on it. An invalid line means the text is used up.
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

// Adds the ink that reaches below the last line to the bottom of the layout; the room above is in
// the layout already, through its starting y.
int AppTwoToneHeading::heightForWidth(int width) const
{
    QTextLayout layout;
    layoutText(layout, width);
    return int(std::ceil(layout.boundingRect().bottom())) + inkOverflow(layout.font()).below;
}

QSize AppTwoToneHeading::sizeHint() const
{
    QTextLayout layout;
    // A width this large leaves the title on one line, so the hint is the size it would like to
    // have. Narrower places wrap it and use heightForWidth().
    layoutText(layout, 1e6);
    return {int(std::ceil(layout.boundingRect().width())) + 1,
            int(std::ceil(layout.boundingRect().bottom())) + inkOverflow(layout.font()).below};
}

void AppTwoToneHeading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QTextLayout layout;
    layoutText(layout, width());
    // A style that names its colour keeps it (a heading on a coloured panel).
    p.setPen(m_args.style && m_args.style->color.isValid() ? m_args.style->color : colorScheme(this).onSurface);
    layout.draw(&p, QPointF(0, 0));
}

} // namespace zarvo
