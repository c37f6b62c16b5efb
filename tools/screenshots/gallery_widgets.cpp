/*
 * Paints samples of the design tokens (colours, tonal palettes, spacing, corner radii, density)
 * and supplies the labels, cards and captions that frame them. The sample painters read theme,
 * surfaces and text styles afresh whenever they measure or paint, so a scope change only has to
 * trigger a new layout and repaint. RoleLabel and Card also copy theme values into a font, a
 * palette or margins, and so have to restyle on the same signal. Heights are worked out apart from
 * the painting with the same arithmetic, so a change to one must be made in the other. Two small
 * helpers leave marks on widgets as dynamic properties.
 */
#include "gallery_widgets.h"

#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/kit_label.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/wcag_contrast.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>

namespace zarvo::gallery {

// Marks the widget itself and the tap targets below it at any depth, since findChildren searches
// recursively. Targets added after the call are not marked, so call it once the sample is fully
// built. Returning the same pointer lets the call wrap an expression that builds a widget.
QWidget* showingFocus(QWidget* widget)
{
    widget->setProperty("showFocusRing", true);
    for (KitTapTarget* target : widget->findChildren<KitTapTarget*>()) {
        target->setProperty("showFocusRing", true);
    }
    return widget;
}


namespace {

constexpr int kSwatchWidth = 148;
constexpr int kSwatchHeight = 64;
constexpr int kStripRowHeight = 28;
constexpr int kStripLabelWidth = 110;
// Both the header and the colour cells of PaletteStrips walk this array, so a tone added here gets
// its number and its colour together, and the cells narrow to make room.
const double kTones[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 98, 100};

// For widgets that keep no copy of theme values. The number passed to the callback is ignored: any
// report leads to both steps.
void followScopes(QWidget* widget)
{
    watchScopes(widget, [widget](int) {
        // A scope change can alter the size as well as the colours. Without this the parent layout
        // would keep the old size hint, and update() alone would repaint into the old rectangle.
        widget->updateGeometry();
        widget->update();
    });
}

void drawText(QPainter& p, const QRectF& rect, const TextStyle& style, const QColor& color, const QString& text,
              Qt::Alignment align)
{
    p.setFont(style.font());
    p.setPen(color);
    // Vertical centring is added here, so callers pass only a horizontal alignment.
    p.drawText(rect, int(align | Qt::AlignVCenter), text);
}

} // namespace

// Picks black or white text, whichever contrasts more with the fill as it is seen. For an opaque
// mid grey of 128 per channel, black reaches about 5.3:1 and white about 3.9:1, so black is
// chosen; a tie also goes to black.
QColor onColorFor(const QColor& fill, const QColor& ground)
{
    // A contrast ratio needs opaque colours, so a translucent fill is first flattened over its
    // ground, and a translucent ground over white.
    const QColor opaque = alphaBlend(fill, alphaBlend(ground, QColor(Qt::white)));
    return WcagContrast::ratio(opaque, Qt::black) >= WcagContrast::ratio(opaque, Qt::white) ? QColor(Qt::black)
                                                                                             : QColor(Qt::white);
}

RoleLabel::RoleLabel(const QString& text, TextRole role, std::function<QColor(const ColorScheme&)> color,
                     QWidget* parent)
    : QLabel(text, parent), m_role(role), m_color(std::move(color))
{
    setWordWrap(true);
    galleryWords(this);
    restyle();
    watchScopes(this, [this](int) { restyle(); });
}

void RoleLabel::restyle()
{
    const ThemePtr t = theme(this);
    setFont(t->textTheme[m_role].font());
    QPalette pal = palette();
    // The colour is asked for again at each restyle, so it follows the scheme; a label made
    // without a colour function uses onSurface.
    pal.setColor(QPalette::WindowText, m_color ? m_color(t->colorScheme) : t->colorScheme.onSurface);
    setPalette(pal);
}

Card::Card(const QString& title, const QString& caption, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(int(AppSpacing::sm));
    column->addWidget(new RoleLabel(title, TextRole::titleLarge));
    if (!caption.isEmpty()) {
        column->addWidget(new RoleLabel(caption, TextRole::bodySmall,
                                        [](const ColorScheme& s) { return s.onSurfaceVariantOr(); }));
    }
    auto* body = new QVBoxLayout;
    body->setSpacing(int(AppSpacing::md));
    column->addLayout(body);
    // Samples go into this nested layout, which keeps them below the title and caption with a
    // spacing of their own.
    m_body = body;
    // Must come after the column is installed, because restyle() reaches it through layout().
    restyle();
    watchScopes(this, [this](int) { restyle(); });
}

void Card::restyle()
{
    // The left padding serves all four sides, rounded because layout margins are whole pixels.
    const int pad = int(std::lround(density(this).cardPadding.left));
    layout()->setContentsMargins(pad, pad, pad, pad);
    update();
}

void Card::paintEvent(QPaintEvent*)
{
    // ┌ hairline edge ─────────────── card radius ┐
    // │ cardPadding                               │
    // │   title (titleLarge), caption (bodySmall) │
    // │   body                                    │
    // └───────────────────────────────────────────┘
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the half pixel inset keeps the outer half of a line up
    // to one pixel wide inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = AppRadius::shape(AppRadius::card).path(box);
    p.fillPath(outline, surfaces(this).card());
    p.setPen(QPen(surfaces(this).edge(), AppBorder::thin));
    p.drawPath(outline);
}

// The swatches come from a function that is called for each measure and each paint, so colours
// derived from the theme are never stale. The function should be cheap and give the same count
// both times, or the height will not fit the rows.
SwatchGrid::SwatchGrid(std::function<QList<Swatch>(const QWidget*)> swatches, QWidget* parent)
    : QWidget(parent), m_swatches(std::move(swatches))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followScopes(this);
}

int SwatchGrid::columns(int width) const
{
    // There is one gap fewer than there are columns, so one gap is added to the width before
    // dividing: two columns with one gap between them give exactly 2. The minimum of 1 keeps
    // narrow or zero widths from causing a division by zero in the callers.
    return std::max(1, int((width + AppSpacing::sm) / (kSwatchWidth + AppSpacing::sm)));
}

int SwatchGrid::heightForWidth(int width) const
{
    const int count = int(m_swatches(this).size());
    // Division rounded up: 7 swatches in 3 columns give (7 + 2) / 3 = 3 rows. With no swatches
    // this is 0 rows, and the maximum below keeps the gap count from going negative.
    const int rows = (count + columns(width) - 1) / columns(width);
    return rows * kSwatchHeight + std::max(0, rows - 1) * int(AppSpacing::sm);
}

void SwatchGrid::paintEvent(QPaintEvent*)
{
    // Cells of kSwatchWidth × kSwatchHeight, sm apart, filled from the start
    // edge: role name at the top, its ARGB value under it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextTheme text = textTheme(this);
    const QList<Swatch> swatches = m_swatches(this);
    const int cols = columns(width());
    const QColor edge = surfaces(this).hairline();
    // The swatches lie on their card.
    const QColor ground = surfaces(this).card();
    for (int i = 0; i < swatches.size(); ++i) {
        const Swatch& s = swatches[i];
        const int row = i / cols;
        const int col = i % cols;
        const QRectF ltr(col * (kSwatchWidth + AppSpacing::sm), row * (kSwatchHeight + AppSpacing::sm), kSwatchWidth,
                         kSwatchHeight);
        // Cells are placed as if left to right and then mirrored within the widget, so the column
        // arithmetic needs no right-to-left case.
        const QRectF cell = rtlRect(ltr, this);
        const QPainterPath shape = AppRadius::shape(AppRadius::sm).path(cell);
        p.fillPath(shape, s.color);
        p.setPen(QPen(edge, AppBorder::hairline));
        p.drawPath(shape);
        // A swatch's own text colour wins when it is valid; otherwise black or white is picked
        // against the card.
        const QColor on = s.onColor.isValid() ? s.onColor : onColorFor(s.color, ground);
        const QRectF inner = cell.adjusted(AppSpacing::sm, AppSpacing::xs, -AppSpacing::sm, -AppSpacing::xs);
        const Qt::Alignment start = startAlignment(isRtl(this));
        drawText(p, QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2), text.labelMedium(), on,
                 s.label, start);
        // Hex values are a left-to-right island.
        drawText(p, QRectF(inner.left(), inner.center().y(), inner.width(), inner.height() / 2),
                 text.labelSmall().tabular(), on, argbHex(s.color), start);
    }
}

PaletteStrips::PaletteStrips(std::function<QList<std::pair<QString, TonalPalette>>(const QWidget*)> palettes,
                             QWidget* parent)
    : QWidget(parent), m_palettes(std::move(palettes))
{
    followScopes(this);
}

QSize PaletteStrips::sizeHint() const
{
    // One row more than there are palettes, for the tone numbers.
    const int rows = int(m_palettes(this).size()) + 1;
    return {600, rows * kStripRowHeight};
}

void PaletteStrips::paintEvent(QPaintEvent*)
{
    // [palette name | tone 0 | tone 10 | … | tone 100], the header row names
    // the tones; laid out from the start edge.
    QPainter p(this);
    const TextTheme text = textTheme(this);
    const ColorScheme scheme = colorScheme(this);
    const auto palettes = m_palettes(this);
    const int toneCount = int(std::size(kTones));
    // The tones share what the name column leaves: at 600 wide, (600 - 110) / 13 is about 37.7
    // each. Cells stop shrinking at 8, which is reached at a width of 214.
    const double cellWidth = std::max(8.0, (width() - kStripLabelWidth) / double(toneCount));
    const Qt::Alignment start = startAlignment(isRtl(this));
    for (int t = 0; t < toneCount; ++t) {
        const QRectF cell = rtlRect(QRectF(kStripLabelWidth + t * cellWidth, 0, cellWidth, kStripRowHeight), this);
        drawText(p, cell, text.labelSmall(), scheme.onSurfaceVariantOr(), QString::number(kTones[t]), Qt::AlignHCenter);
    }
    for (int row = 0; row < palettes.size(); ++row) {
        // Skips the header row, so the first palette starts at 28.
        const double y = (row + 1) * kStripRowHeight;
        drawText(p, rtlRect(QRectF(0, y, kStripLabelWidth - AppSpacing::sm, kStripRowHeight), this), text.labelMedium(),
                 scheme.onSurface, palettes[row].first, start);
        for (int t = 0; t < toneCount; ++t) {
            // Two pixels less than the row height leave a gap between neighbouring strips, while
            // tones in one strip touch.
            const QRectF cell = rtlRect(QRectF(kStripLabelWidth + t * cellWidth, y, cellWidth, kStripRowHeight - 2), this);
            p.fillRect(cell, QColor::fromRgba(palettes[row].second.tone(kTones[t])));
        }
    }
}

ScaleRow::ScaleRow(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followScopes(this);
}

namespace {
struct Token {
    const char* name;
    double value;
};
// Rows are painted in this order, and both height and painting take the count from the array, so a
// new token needs only an entry here.
const Token kSpacing[] = {{"xs", AppSpacing::xs},   {"sm", AppSpacing::sm},     {"md", AppSpacing::md},
                          {"base", AppSpacing::base}, {"lg", AppSpacing::lg},   {"xl", AppSpacing::xl},
                          {"xxl", AppSpacing::xxl}, {"xxxl", AppSpacing::xxxl}, {"x4l", AppSpacing::x4l},
                          {"x5l", AppSpacing::x5l}};
const Token kRadius[] = {{"xs", AppRadius::xs}, {"sm", AppRadius::sm},   {"md", AppRadius::md},
                         {"lg", AppRadius::lg}, {"xl", AppRadius::xl},   {"xxl", AppRadius::xxl},
                         {"pill", AppRadius::pill}};
constexpr int kScaleRow = 26;
constexpr int kRadiusCell = 88;
} // namespace

// Spacing rows do not depend on the width. Radius cells wrap: at 400 wide there are 4 columns, so
// the 7 tokens take 2 rows of 80, which is 160.
int ScaleRow::heightForWidth(int width) const
{
    if (m_kind == Kind::spacing) {
        return int(std::size(kSpacing)) * kScaleRow;
    }
    const int cols = std::max(1, width / kRadiusCell);
    const int rows = (int(std::size(kRadius)) + cols - 1) / cols;
    return rows * (kRadiusCell - 8);
}

void ScaleRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextTheme text = textTheme(this);
    const ColorScheme scheme = colorScheme(this);
    const Qt::Alignment start = startAlignment(isRtl(this));
    if (m_kind == Kind::spacing) {
        // [name 64 | bar of the token's length in primary | value]
        for (int i = 0; i < int(std::size(kSpacing)); ++i) {
            const double y = i * kScaleRow;
            drawText(p, rtlRect(QRectF(0, y, 56, kScaleRow), this), text.labelMedium(), scheme.onSurface,
                     QLatin1String(kSpacing[i].name), start);
            // The bar is three times the token's value long, so a token of 4 would draw 12 pixels.
            // The number starts 8 pixels past its end.
            const QRectF bar = rtlRect(QRectF(64, y + 7, kSpacing[i].value * 3, kScaleRow - 14), this);
            p.fillRect(bar, scheme.primary);
            drawText(p, rtlRect(QRectF(72 + kSpacing[i].value * 3, y, 60, kScaleRow), this), text.labelSmall(),
                     scheme.onSurfaceVariantOr(), QString::number(kSpacing[i].value), start);
        }
        return;
    }
    const int cols = std::max(1, width() / kRadiusCell);
    for (int i = 0; i < int(std::size(kRadius)); ++i) {
        // Each box is 76 by 58 within a pitch of 88 by 80. The caption starts 2 below it and is 18
        // high, ending at 78, inside the row. With 4 columns, token 5 lands in column 1 of row 1,
        // at (88, 80).
        const QRectF cell(i % cols * kRadiusCell, i / cols * (kRadiusCell - 8), kRadiusCell - 12, kRadiusCell - 30);
        const QRectF box = rtlRect(cell, this);
        const QPainterPath shape = AppRadius::all(kRadius[i].value).path(box);
        p.fillPath(shape, scheme.primaryContainerOr());
        p.setPen(QPen(scheme.primary, AppBorder::thick));
        p.drawPath(shape);
        drawText(p, QRectF(box.left(), box.bottom() + 2, box.width(), 18), text.labelSmall(), scheme.onSurface,
                 QLatin1String(kRadius[i].name) + u' ' + QString::number(kRadius[i].value), Qt::AlignHCenter);
    }
}

DensitySample::DensitySample(DensityPreference preference, QWidget* parent) : QWidget(parent), m_preference(preference)
{
    // The fixed vertical policy holds the sample to the height from sizeHint(), which the painting
    // relies on.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followScopes(this);
}

AppDensity DensitySample::densityHere() const
{
    // Resolves the density for this sample's own preference and not the one in force around it, so
    // samples of different preferences can stand side by side. Measuring and painting both go
    // through here and so agree.
    return AppDensity::of(windowSize(this), theme(this)->inputs.input, m_preference);
}

QSize DensitySample::sizeHint() const
{
    const AppDensity d = densityHere();
    const TextTheme text = textTheme(this);
    // The tap target is a lower bound: a label line of 20 with 16 of padding needs 36, so a target
    // of 48 would win. paintEvent() repeats this formula.
    const double button = std::max(d.minTapTarget, text.labelLarge().lineHeight() + d.buttonPadding.vertical());
    const double content = text.titleSmall().lineHeight() + AppSpacing::sm + button;
    return {220, int(std::ceil(content + d.cardPadding.vertical()))};
}

void DensitySample::paintEvent(QPaintEvent*)
{
    // ┌ card ─────────────────────────────────┐
    // │ cardPadding (tinted)                  │
    // │   name (titleSmall)                   │
    // │   [ buttonPadding | label | ]         │
    // └───────────────────────────────────────┘
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppDensity d = densityHere();
    const TextTheme text = textTheme(this);
    const ColorScheme scheme = colorScheme(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = AppRadius::shape(AppRadius::card).path(box);
    // The whole card is tinted first and the inner area then covered, so the tint left visible is
    // exactly the card padding.
    p.fillPath(outline, withAlpha(scheme.primary, 0.12));
    const QRectF inner = d.cardPadding.deflate(box);
    p.fillPath(AppRadius::shape(AppRadius::sm).path(inner), surfaces(this).card());
    const Qt::Alignment start = startAlignment(isRtl(this));
    const QRectF title(inner.left(), inner.top(), inner.width(), text.titleSmall().lineHeight());
    drawText(p, title, text.titleSmall(), scheme.onSurface, DensityPreferences::name(m_preference), start);
    const QString label = QStringLiteral("Action");
    const double labelWidth = QFontMetricsF(text.labelLarge().font()).horizontalAdvance(label);
    const double buttonHeight = std::max(d.minTapTarget, text.labelLarge().lineHeight() + d.buttonPadding.vertical());
    const double buttonWidth = labelWidth + d.buttonPadding.start + d.buttonPadding.end;
    // The button is capped at the inner width, so a long label cannot push it into the padding.
    const QRectF button = atStart(QRectF(inner.left(), title.bottom() + AppSpacing::sm, inner.width(), buttonHeight),
                                  std::min(buttonWidth, inner.width()), 0, isRtl(this));
    p.fillPath(AppRadius::shape(AppRadius::button).path(button), scheme.primary);
    drawText(p, button, text.labelLarge(), scheme.onPrimary, label, Qt::AlignHCenter);
}

// Keeps the width from WrapLayout but asks only for the height of one run: the tallest minimum
// among items that are not empty, plus the margins. Items of 20, 32 and 24 with margins of 4 above
// and below give 40; with no such items only the margins remain.
QSize SampleWrap::minimumSize() const
{
    QSize least = WrapLayout::minimumSize();
    int run = 0;
    for (int i = 0; i < count(); ++i) {
        if (!itemAt(i)->isEmpty()) {
            run = std::max(run, itemAt(i)->minimumSize().height());
        }
    }
    least.setHeight(run + contentsMargins().top() + contentsMargins().bottom());
    return least;
}

// Sets a mark that isGalleryWords() reads back under the same property name, so the two strings
// must stay equal. Only this widget is marked, not its children.
QWidget* galleryWords(QWidget* widget)
{
    widget->setProperty("zarvoGalleryWords", true);
    return widget;
}

// A widget that was never marked has no such property, and the invalid QVariant converts to false.
// The pointer must not be null.
bool isGalleryWords(const QWidget* widget) { return widget->property("zarvoGalleryWords").toBool(); }

// Returns a box without a parent, which the caller must place or delete. Adding the label and the
// sample to its layout makes them children of the box, so they are deleted with it.
QFrame* captioned(const QString& caption, QWidget* sample, bool wrap, int spacing)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // A negative spacing leaves the layout's default in place; 0 is a real value and puts the
    // sample right under the caption.
    if (spacing >= 0) {
        column->setSpacing(spacing);
    }
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(wrap);
    keepRoomForInk(label);
    column->addWidget(label);
    column->addWidget(sample);
    return box;
}

} // namespace zarvo::gallery
