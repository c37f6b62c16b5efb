#pragma once

// The small pieces the token and theme previews draw their values with:
// captions, scale bars, token chips, role swatches and tone pills. Colours
// given as functions are read from the widget's theme whenever it paints, so
// a piece follows the stage's light or dark theme.

#include "ui/layout/app_colors.h"
#include "ui/layout/text_theme.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace zarvo::token_pieces {

using ColorOf = std::function<QColor(const QWidget*)>;

// Whole numbers without decimals ("0", "16", "999"), others in their
// shortest decimal form ("0.5", "1.5", "0.8").
[[nodiscard]] QString numberText(double value);

// Theme roles, read on the widget that asks.
[[nodiscard]] ColorOf quietInk();       // on-surface-variant
[[nodiscard]] ColorOf outlineVariant(); // the hairline of chips and swatches

// A label in `role` drawn in the fixed-pitch face: token names, values and
// other code, which stay as typed on an Arabic page.
[[nodiscard]] QWidget* code(const QString& text, TextRole role, ColorOf color = {});
// Words in the stage's language.
[[nodiscard]] QString words(const QWidget* stage, const char* english, const char* arabic);
[[nodiscard]] QWidget* caption(const QString& text);
// A labelled bar `barLength` long (the value when absent; a short grey stub
// at 0 or below) and the value with its unit.
// The figures are tabular, in `context`'s text theme.
[[nodiscard]] QWidget* scaleBar(const QWidget* context, const QString& label, double value,
                                std::optional<double> barLength, const QString& unit);
[[nodiscard]] QWidget* tokenChip(const QString& name, const QString& value);
// A filled box with "Aa" in `onColor` (none: no sample text) over its label.
[[nodiscard]] QWidget* roleSwatch(const QString& label, ColorOf color, std::optional<ColorOf> onColor = {},
                                  int width = 92);
// `asCode`: the label is a name (a tone's), drawn in the code face.
[[nodiscard]] QWidget* tonePill(const QString& label, std::function<ToneColors(const QWidget*)> tone,
                                bool asCode = false);
// The seven status tones of the theme, each a pill named after it.
[[nodiscard]] QWidget* tonesStrip();

// Items flowing onto further lines, `gap` apart across and down.
[[nodiscard]] QWidget* wrapped(const std::vector<QWidget*>& items, int gap = 8, int runGap = 8);
// Items one under another, touching (each piece keeps its own spacing).
[[nodiscard]] QWidget* stacked(const std::vector<QWidget*>& items, int gap = 0);
// A rounded box of `fill`, with `border` when given, around `child`.
[[nodiscard]] QWidget* panel(QWidget* child, double radius, ColorOf fill, ColorOf border, int padding);
// `radius` as a box of `size` can show it: at most half its shorter side.
[[nodiscard]] double shapeRadius(double radius, QSizeF size);
[[nodiscard]] QWidget* text(const QString& text, TextRole role, ColorOf color = {});

} // namespace zarvo::token_pieces
