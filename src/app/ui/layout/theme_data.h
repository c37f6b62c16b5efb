#pragma once

// A complete theme: the colour scheme generated from the brand's primary
// colour, the text theme, the token extensions and the component look. Built
// by the theme builder, immutable, shared between every widget that reads it.

#include "ui/layout/app_colors.h"
#include "ui/layout/app_density.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/hct.h"
#include "ui/layout/text_theme.h"

#include <QPalette>
#include <memory>
#include <optional>

namespace zarvo {

// The brand key colours a theme is generated from. Only the primary seeds
// the scheme; the others feed nothing this builder derives.
struct SchemeColors {
    QColor primary;
    QColor secondary;
    std::optional<QColor> tertiary;
    std::optional<QColor> primaryContainer;
    std::optional<QColor> secondaryContainer;
    std::optional<QColor> error;
    Brightness brightness = Brightness::light;

    bool operator==(const SchemeColors&) const = default;
};

// The tonal palettes a scheme's roles are taken from.
struct SchemePalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    bool operator==(const SchemePalettes&) const = default;
};

// The inputs of one theme; equal inputs give an equal theme.
struct ThemeInputs {
    SchemeColors colors;
    DensityPreference density = DensityPreference::comfortable;
    QString fontFamily;
    QStringList fontFallback;
    InputKind input = InputKind::pointer;
    bool isAr = false;
    WindowSize window = WindowSize::large;

    bool operator==(const ThemeInputs&) const = default;
};

enum class VisualDensity { standard, compact };
enum class PageTransition { zoom, horizontalSlide, fadeUpwards };

struct ButtonLook {
    double minWidth = 0;
    double minHeight = 0;
    DirectionalInsets padding;
    double radius = 8;
    QColor background;          // invalid: none
    QColor foreground;
    QColor border;              // invalid: none
    double borderWidth = 0;
    QColor disabledForeground;
    QColor disabledBackground;  // invalid: none
    QColor overlay;             // hover and press tint
    TextStyle label;
    bool operator==(const ButtonLook&) const = default;
};

struct InputLook {
    DirectionalInsets contentPadding;
    bool dense = false;
    double minHeight = 56;
    double radius = 8;
    bool filled = true;
    QColor fill;                // opaque: the fill blended over the surface
    QColor disabledFill;
    QColor border;
    double borderWidth = 1.0;
    double focusedBorderWidth = 1.5;
    QColor focusedBorder;
    QColor disabledBorder;
    TextStyle hint;
    TextStyle helper;
    TextStyle errorText;
    bool operator==(const InputLook&) const = default;
};

struct ComponentLook {
    double defaultRadius = 12;
    double thinBorderWidth = 1.0;
    double thickBorderWidth = 1.5;

    // cards
    double cardRadius = 12;
    double cardElevation = 0;
    double cardMargin = 0;

    // dialogs (date and time pickers too)
    QColor dialogBackground;
    QColor barrier;
    double dialogRadius = 24;
    double dialogElevation = 3;

    // bottom sheets
    QColor sheetBackground;
    CornerRadii sheetShape;
    double sheetElevation = 3;
    bool sheetDragHandle = false;

    // Quiet text: a placeholder, a day or a value a picker shows faded. It
    // stands back from typed text and still reads at 4.5:1 on the grounds
    // fields and pickers sit on.
    QColor quietText;

    // text selection
    QColor cursor;
    QColor selection;
    QColor selectionHandle;

    InputLook input;
    ButtonLook filledButton;
    ButtonLook elevatedButton;
    ButtonLook outlinedButton;
    ButtonLook textButton;

    // icon buttons
    double iconButtonMinSize = 32;
    double iconButtonPadding = 8;
    double iconButtonRadius = 8;
    QColor iconButtonForeground;
    QColor iconButtonDisabledForeground;

    // list rows
    DirectionalInsets listTilePadding;
    double listTileRadius = 8;
    VisualDensity listTileDensity = VisualDensity::compact;
    double listTileMinVerticalPadding = 4;

    // chips
    EdgeInsets chipPadding;
    double chipRadius = AppRadius::pill;
    QColor chipBackground;      // transparent
    QColor chipSelected;

    // app bars
    double appBarElevation = 0;
    double appBarScrolledUnderElevation = 1;
    bool appBarCenterTitle = false;
    double toolbarHeight = 48;

    // snack bars
    double snackBarRadius = 8;
    double snackBarElevation = 3;
    bool snackBarFloating = true;
    double snackBarInset = 16;
    QColor snackBarBackground;

    // tooltips
    double tooltipRadius = 4;
    bool tooltipPreferBelow = true;
    int tooltipWaitMs = 500;
    int tooltipShowMs = 2000;

    // dividers
    QColor dividerColor;
    double dividerSpace = 1;
    double dividerThickness = 1;

    // menus, floating button, navigation
    double menuRadius = 8;
    double fabRadius = 16;
    double navigationIndicatorRadius = 12;
    QColor bottomNavigationBackground;
    QColor bottomNavigationSelected;

    // the paged modal-sheet presenter
    QColor modalSheetBackground;
    double modalSheetElevation = 6;
    QColor modalSheetBarrier;
    QColor modalSheetShadow;

    bool operator==(const ComponentLook&) const = default;
};

struct AppThemeData {
    ThemeInputs inputs;
    Brightness brightness = Brightness::light;
    ColorScheme colorScheme;
    SchemePalettes palettes;
    TextTheme textTheme;
    TextTheme primaryTextTheme;
    AppColors colors;
    AppDensity density;
    ComponentLook components;
    QColor scaffoldBackground;
    VisualDensity visualDensity = VisualDensity::compact;
    PageTransition pageTransition = PageTransition::fadeUpwards;

    [[nodiscard]] bool isDark() const { return brightness == Brightness::dark; }
    // The palette stock widgets draw with.
    [[nodiscard]] QPalette palette() const;
    // The default text font (body medium).
    [[nodiscard]] QFont font() const;

    bool operator==(const AppThemeData&) const = default;
};

using ThemePtr = std::shared_ptr<const AppThemeData>;

} // namespace zarvo
