#pragma once

// Small painted widgets the gallery pages are built from. Each reads its
// tokens from the scopes above it and re-renders when they change.

#include "ui/layout/app_tokens.h"
#include "ui/layout/text_theme.h"
#include "ui/layout/theme_data.h"
#include "ui/widgets/app_bar/wrap_layout.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QWidget>
#include <functional>

class QFrame;

namespace zarvo::gallery {

// Marks `widget` as the gallery's own words about a sample (a caption, a
// card's title): the language check reads the samples, not what the gallery
// says of them. Returns it.
QWidget* galleryWords(QWidget* widget);
[[nodiscard]] bool isGalleryWords(const QWidget* widget);

// A label in one text role, coloured from the scheme: the gallery's words.
class RoleLabel : public QLabel {
public:
    RoleLabel(const QString& text, TextRole role, std::function<QColor(const ColorScheme&)> color = {},
              QWidget* parent = nullptr);

private:
    void restyle();
    TextRole m_role;
    std::function<QColor(const ColorScheme&)> m_color;
};

// A sample under its caption in bold (wrapped when `wrap`), `spacing` apart
// (below 0: the style's); returns the pair.
QFrame* captioned(const QString& caption, QWidget* sample, bool wrap = true, int spacing = 6);

// Marks `widget` (and every tap target in it) to paint its keyboard-focus
// ring, as if it held the focus; returns it.
QWidget* showingFocus(QWidget* widget);

// A card: surface fill, hairline edge, card radius, density padding.
class Card : public QWidget {
public:
    explicit Card(const QString& title, const QString& caption = {}, QWidget* parent = nullptr);
    [[nodiscard]] QLayout* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    QLayout* m_body;
};

struct Swatch {
    QString label;
    QColor color;
    QColor onColor; // invalid: chosen by contrast
};

// Chips of colour in a grid that wraps in reading order.
class SwatchGrid : public QWidget {
public:
    explicit SwatchGrid(std::function<QList<Swatch>(const QWidget*)> swatches, QWidget* parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int columns(int width) const;
    std::function<QList<Swatch>(const QWidget*)> m_swatches;
};

// The tones 0–100 of tonal palettes, one strip per palette.
class PaletteStrips : public QWidget {
public:
    explicit PaletteStrips(std::function<QList<std::pair<QString, TonalPalette>>(const QWidget*)> palettes,
                           QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {200, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QList<std::pair<QString, TonalPalette>>(const QWidget*)> m_palettes;
};

// The spacing scale as bars and the radius scale as boxes.
class ScaleRow : public QWidget {
public:
    enum class Kind { spacing, radius };
    explicit ScaleRow(Kind kind, QWidget* parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

// One density preference: a card with its padding shown and a button.
class DensitySample : public QWidget {
public:
    explicit DensitySample(DensityPreference preference, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {140, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] AppDensity densityHere() const;
    DensityPreference m_preference;
};

// Samples in runs that wrap. Its least height is one run's, not every
// sample stacked at the narrowest width: a page is as tall as the runs at its
// width need, where that least height would leave blank space under it.
class SampleWrap : public WrapLayout {
public:
    using WrapLayout::WrapLayout;
    [[nodiscard]] QSize minimumSize() const override;
};

// A readable text colour on `fill` laid over `ground` (a see-through fill
// reads as the mix of the two).
[[nodiscard]] QColor onColorFor(const QColor& fill, const QColor& ground);

} // namespace zarvo::gallery
