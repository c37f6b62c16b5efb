/*
 * Builds the small widgets that previews are assembled from: labels, bars, chips, swatches, pills
 * and the containers that hold them. Colours travel through the code as ColorOf functions, and
 * PillBox calls its pair with itself as the argument in every paint, so a theme colour is looked
 * up then and not when the piece is made. codeLabel() is the shared base of the pieces with
 * fixed-pitch text. Each builder returns a new widget without a parent; placing it in a layout of
 * wrapped(), stacked() or panel() hands it to that host, otherwise the caller owns it.
 */
#include "features/design_system/view/catalog_token_pieces.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/panel_box.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace zarvo::token_pieces {

using namespace Qt::Literals::StringLiterals;

namespace {

// A panel whose ends are half circles whatever its size (a radius of 999
// handed to a rounded rectangle draws an ellipse instead).
class PillBox : public QWidget {
public:
    PillBox(ColorOf fill, ColorOf border) : m_fill(std::move(fill)), m_border(std::move(border))
    {
        // The pill has no size hint of its own, so its size comes from the layout a caller
        // installs in it. The fixed policy keeps a wider parent from stretching it beyond its
        // label.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Half the shorter side gives the round ends: a 60 by 25 pill gets 12.5, and dividing by
        // 2.0 keeps that half. An empty colour function must not be called, so it becomes an
        // invalid QColor instead.
        paintPanel(painter, QRectF(rect()), std::min(width(), height()) / 2.0, m_fill ? m_fill(this) : QColor(),
                   m_border ? m_border(this) : QColor());
    }

private:
    ColorOf m_fill;
    ColorOf m_border;
};

} // namespace

double shapeRadius(double radius, QSizeF size)
{
    // A radius of 999 on a 72 by 44 box comes out as 22, while 12 passes unchanged.
    return std::min(radius, std::min(size.width(), size.height()) / 2);
}

QString numberText(double value)
{
    // All three tests have to pass before the cast, because converting a NaN, an infinity or a
    // value outside qint64 is undefined. 16.0 becomes "16"; 0.5 fails the trunc test and falls
    // through to the general format.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    // 'g' with the round-trip precision drops the trailing zeros.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

ColorOf quietInk()
{
    return [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
}

ColorOf outlineVariant()
{
    return [](const QWidget* w) { return colorScheme(w).outlineVariant; };
}

// The role's size and weight in the system's fixed-pitch face.
KitLabel* codeLabel(const QString& text, TextRole role, ColorOf color)
{
    // Returns a KitLabel and not a plain QWidget so that callers here can go on to elide it or fix
    // its width. The style is a copy of the role's, so clearing the fallback families touches this
    // label alone.
    auto* label = new KitLabel(text, role, std::move(color));
    TextStyle style = textTheme(label)[role];
    style.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    style.fallback.clear();
    label->setStyleOverride(style);
    return label;
}

QWidget* code(const QString& text, TextRole role, ColorOf color)
{
    // The widget behind the returned pointer is a KitLabel, and callers that need eliding cast it
    // back. Returning another type from here would break those casts.
    return codeLabel(text, role, std::move(color));
}

QString words(const QWidget* stage, const char* english, const char* arabic)
{
    return bilingualText(stage, english, arabic);
}

QWidget* text(const QString& text, TextRole role, ColorOf color)
{
    return new KitLabel(text, role, std::move(color));
}

QWidget* caption(const QString& words)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    // The caption brings its own space above and below, since stacked() puts no gap between items
    // by default.
    column->setContentsMargins(0, 12, 0, 8);
    column->addWidget(new KitLabel(words, TextRole::labelSmall, quietInk()));
    return host;
}

QWidget* scaleBar(const QWidget*, const QString& label, double value, std::optional<double> barLength,
                  const QString& unit)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 4);
    line->setSpacing(0);
    auto* name = codeLabel(label, TextRole::labelSmall, {});
    name->setElided(true);
    // A fixed name column makes the bars of stacked rows start at the same place, so their lengths
    // can be compared.
    name->setFixedWidth(124);
    line->addWidget(name);
    // The value alone decides on the stub; a barLength passed along with a value of 0 is ignored.
    const bool empty = value <= 0;
    auto* bar = new PanelBox(4, empty ? outlineVariant() : ColorOf([](const QWidget* w) { return colorScheme(w).primary; }),
                             {});
    // Lengths are rounded to whole pixels: a barLength of 33.6 draws 34, and a value of 16 without
    // one draws 16.
    bar->setFixedSize(empty ? 2 : static_cast<int>(std::lround(barLength.value_or(value))), 12);
    line->addWidget(bar, 0, Qt::AlignVCenter);
    line->addSpacing(8);
    // The code face's figures are all one width already.
    line->addWidget(codeLabel(numberText(value) + unit, TextRole::labelSmall, quietInk()));
    line->addStretch(1);
    return row;
}

QWidget* tokenChip(const QString& name, const QString& value)
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // The line has no spacing, so the two trailing blanks are the gap between name and value.
    line->addWidget(codeLabel(name + u"  "_s, TextRole::labelSmall, {}));
    line->addWidget(codeLabel(value, TextRole::labelSmall, quietInk()));
    auto* chip = new PillBox([](const QWidget*) { return QColor(Qt::transparent); }, outlineVariant());
    auto* pad = new QHBoxLayout(chip);
    pad->setContentsMargins(8, 4, 8, 4);
    pad->addWidget(inner);
    return chip;
}

QWidget* roleSwatch(const QString& label, ColorOf color, std::optional<ColorOf> onColor, int width)
{
    auto* column = new QWidget;
    column->setFixedWidth(width);
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    // The outline keeps a swatch visible when its fill is the same colour as the page behind it.
    auto* box = new PanelBox(8, std::move(color), [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.8); });
    box->setFixedHeight(40);
    auto* sample = new QHBoxLayout(box);
    sample->setContentsMargins(0, 0, 0, 0);
    if (onColor) {
        sample->addWidget(codeLabel(u"Aa"_s, TextRole::labelMedium, *onColor), 0, Qt::AlignCenter);
    }
    lines->addWidget(box);
    auto* name = codeLabel(label, TextRole::labelSmall, quietInk());
    // The column width is fixed, so a long token name is elided instead of widening the swatch.
    name->setElided(true);
    lines->addWidget(name);
    return column;
}

QWidget* tonePill(const QString& label, std::function<ToneColors(const QWidget*)> tone, bool asCode)
{
    // Both colour functions hold their own copy of `tone`, which they need because the parameter
    // is gone once the pill has been returned.
    auto* pill = new PillBox([tone](const QWidget* w) { return tone(w).background; }, {});
    auto* pad = new QHBoxLayout(pill);
    pad->setContentsMargins(12, 4, 12, 4);
    const ColorOf ink = [tone](const QWidget* w) { return tone(w).foreground; };
    pad->addWidget(asCode ? codeLabel(label, TextRole::labelMedium, ink) : new KitLabel(label, TextRole::labelMedium, ink));
    return pill;
}

QWidget* tonesStrip()
{
    using Member = ToneColors AppStatusTones::*;
    const std::vector<std::pair<QString, Member>> tones{
        {u"warning"_s, &AppStatusTones::warning}, {u"info"_s, &AppStatusTones::info},
        {u"success"_s, &AppStatusTones::success}, {u"danger"_s, &AppStatusTones::danger},
        {u"neutral"_s, &AppStatusTones::neutral}, {u"accent"_s, &AppStatusTones::accent},
        {u"brand"_s, &AppStatusTones::brand},
    };
    std::vector<QWidget*> pills;
    for (const auto& [name, member] : tones) {
        // The member pointer is captured by value, so the pill does not depend on the local table
        // and picks its tone from the theme of the widget it is asked for.
        pills.push_back(tonePill(name, [member](const QWidget* w) { return colors(w).tones.*member; }, true));
    }
    return wrapped(pills);
}

QWidget* wrapped(const std::vector<QWidget*>& items, int gap, int runGap)
{
    auto* host = new QWidget;
    auto* flow = new WrapLayout(gap, runGap, WrapLayout::Align::start, host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) {
        flow->addWidget(item);
    }
    return host;
}

QWidget* stacked(const std::vector<QWidget*>& items, int gap)
{
    auto* host = new QWidget;
    // Callers cast this host's layout to QVBoxLayout to insert extra spacing by index, so both the
    // layout type and one layout item per entry, in order, must be kept.
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    for (QWidget* item : items) {
        column->addWidget(item);
    }
    return host;
}

QWidget* panel(QWidget* child, double radius, ColorOf fill, ColorOf border, int padding)
{
    auto* box = new PanelBox(radius, std::move(fill), std::move(border));
    auto* pad = new QVBoxLayout(box);
    pad->setContentsMargins(padding, padding, padding, padding);
    pad->addWidget(child);
    return box;
}

} // namespace zarvo::token_pieces
