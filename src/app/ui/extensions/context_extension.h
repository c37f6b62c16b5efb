#pragma once

// What every screen reads from the widget it draws: texts, language, theme,
// colours, tokens and window size. Each helper takes the widget and resolves
// the nearest scope above it, falling back to the application's.

#include "core/error/argument_error.h"
#include "core/error/bilingual_text.h"
#include "ui/layout/app_surfaces.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"

#include <QPalette>
#include <QString>
#include <QWidget>
#include <functional>

namespace zarvo {

class AppLocalizations;

// The message table of the widget's locale.
[[nodiscard]] const AppLocalizations& loc(const QWidget* context);
// The language code of the widget's locale, canonical ("en", "ar"). Inside a
// widget's own member functions write zarvo::locale(this): QWidget::locale()
// hides it.
[[nodiscard]] QString locale(const QWidget* context);
// True when the widget's locale is written in Arabic script.
[[nodiscard]] bool isAr(const QWidget* context);
// `english` or `arabic` (UTF-8), by the language around `context`.
[[nodiscard]] QString bilingualText(const QWidget* context, const char* english, const char* arabic);
// The side of `text` in the language around `context`.
[[nodiscard]] QString textIn(const QWidget* context, const BilingualText& text);

[[nodiscard]] ThemePtr theme(const QWidget* context);
[[nodiscard]] TextTheme textTheme(const QWidget* context);
[[nodiscard]] TextTheme primaryTextTheme(const QWidget* context);
[[nodiscard]] ColorScheme colorScheme(const QWidget* context);
[[nodiscard]] bool isDark(const QWidget* context);
// `ink` as a text colour around `context`: opaque, and a shade darker (light
// theme) or lighter (dark) where it would read below 4.5:1 on the theme's
// deepest container, the least readable of the kit's grounds.
[[nodiscard]] QColor readableInk(const QWidget* context, const QColor& ink);
// Writes `widget`'s text in `ink`, read from the theme around it now and
// again whenever the scopes above it change or it moves to another parent:
// a colour read once, while a widget is built apart from its page, is the
// colour of the theme it was built under. The ink goes to the palette's
// `role` (a button's text is ButtonText); a later call for the same widget
// and role replaces the ink it keeps.
void keepInk(QWidget* widget, std::function<QColor(const QWidget*)> ink, QPalette::ColorRole role = QPalette::WindowText);
// The opaque page colour: 0xFF13151B dark, 0xFFF7FAFC light, whatever the
// tenant's colours.
[[nodiscard]] QColor pageBackground(const QWidget* context);
[[nodiscard]] QColor pageBackgroundFor(bool dark);

// The theme's semantic colours; the light set when the theme carries none.
[[nodiscard]] AppColors colors(const QWidget* context);
[[nodiscard]] AppSurfaces surfaces(const QWidget* context);
[[nodiscard]] AppDensity density(const QWidget* context);
[[nodiscard]] ChipColors colorsForTone(const QWidget* context, OrderChipTone tone);
// The brand key colours of the widget's brightness.
[[nodiscard]] const SchemeColors& zarvoScheme(const QWidget* context);

// Window size.
[[nodiscard]] double deviceSizeHeight(const QWidget* context);
[[nodiscard]] double deviceSizeWidth(const QWidget* context);
[[nodiscard]] double dynamicWidth(const QWidget* context);
[[nodiscard]] double dynamicHeight(const QWidget* context);

// Takes the focus from whatever holds it in the whole application (which
// closes any keyboard); nothing happens when nothing is focused.
void closeKeyboard();

// The type name a scope error reports ("SettingsScope").
[[nodiscard]] QString scopeTypeName(const QMetaObject& type);

// The nearest scope of exactly type T; the caller re-renders when the scope
// changes `aspect`. Throws ArgumentError "out_of_scope" when there is none.
template <class T>
T& inheritFrom(const QWidget* context, int aspect)
{
    T* scope = InheritedScope::nearest<T>(context);
    if (!scope) {
        throw ArgumentError(QStringLiteral("Out of scope, not found inherited model a ")
                                + scopeTypeName(T::staticMetaObject) + QStringLiteral(" of the exact type"),
                            QStringLiteral("out_of_scope"));
    }
    scope->addDependent(context, aspect);
    return *scope;
}

// The nearest scope of exactly type T, or null; with `listen` the caller
// re-renders when it changes.
template <class T>
T* inhMaybeOf(const QWidget* context, bool listen = true)
{
    T* scope = InheritedScope::nearest<T>(context);
    if (scope && listen) {
        scope->addDependent(context, 0);
    }
    return scope;
}

// As inhMaybeOf, but throws ArgumentError "out_of_scope" when there is none.
template <class T>
T& inhOf(const QWidget* context, bool listen = true)
{
    T* scope = inhMaybeOf<T>(context, listen);
    if (!scope) {
        throw ArgumentError(QStringLiteral("Out of scope, not found inherited widget a ")
                                + scopeTypeName(T::staticMetaObject) + QStringLiteral(" of the exact type"),
                            QStringLiteral("out_of_scope"));
    }
    return *scope;
}

} // namespace zarvo
