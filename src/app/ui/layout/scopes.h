#pragma once

// Scopes: values placed on a widget for everything below it. A widget reads
// the nearest theme, locale-and-direction or density scope among its
// ancestors and falls back to the application's, so a subtree can be dark or
// Arabic inside a light English page.
//
// When a scope changes, every widget below it gets a ScopeChangedEvent (and a
// repaint); stock widgets also follow through Qt's own palette, font, locale
// and layout-direction propagation, which the theme and locale scopes set on
// their host. Generic scopes (settings, session) notify only the widgets that
// looked them up with `listen`.

#include "ui/layout/app_density.h"
#include "ui/layout/theme_data.h"

#include <QEvent>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zarvo {

class AppLocalizations;

// What changed above a widget.
class ScopeChangedEvent : public QEvent {
public:
    enum Kind { theme = 0x1, locale = 0x2, density = 0x4, other = 0x8 };

    explicit ScopeChangedEvent(int kinds, int aspect = 0) : QEvent(eventType()), m_kinds(kinds), m_aspect(aspect) {}
    [[nodiscard]] int kinds() const { return m_kinds; }
    // For generic scopes, the aspect that changed.
    [[nodiscard]] int aspect() const { return m_aspect; }

    static QEvent::Type eventType();

private:
    int m_kinds;
    int m_aspect;
};

// A value placed on one widget (its host) for the host's subtree. Lives as a
// child object of the host and dies with it.
class InheritedScope : public QObject {
    Q_OBJECT
public:
    ~InheritedScope() override;

    [[nodiscard]] QWidget* host() const { return m_host; }

    // The scope of exactly `type` nearest to `widget` (the widget itself
    // included), or null.
    [[nodiscard]] static InheritedScope* nearest(const QWidget* widget, const QMetaObject& type);
    template <class T>
    [[nodiscard]] static T* nearest(const QWidget* widget)
    {
        return static_cast<T*>(nearest(widget, T::staticMetaObject));
    }
    // The nearest scope of `type` or a class derived from it.
    [[nodiscard]] static InheritedScope* nearestKindOf(const QWidget* widget, const QMetaObject& type);
    // The scope of exactly `type` placed on `host` itself, or null.
    [[nodiscard]] static InheritedScope* on(const QWidget* host, const QMetaObject& type);

    // Makes `dependent` re-render when this scope changes `aspect` (0: any).
    void addDependent(const QWidget* dependent, int aspect = 0);
    [[nodiscard]] bool hasDependent(const QWidget* dependent) const;

protected:
    explicit InheritedScope(QWidget* host);

    // Sends a ScopeChangedEvent to the host and every widget below it.
    void notifySubtree(int kinds, int aspect = 0);
    // Sends a ScopeChangedEvent to the dependents still below the host for
    // which `shouldNotify` (given their aspects, a bit set) says so.
    void notifyDependents(int aspect, const std::function<bool(int aspects)>& shouldNotify);

private:
    QWidget* m_host;
    struct Dependent {
        QPointer<QWidget> widget;
        int aspects = 0;
    };
    QHash<const QWidget*, Dependent> m_dependents;
};

// The theme of a subtree.
class ThemeScope : public InheritedScope {
    Q_OBJECT
public:
    // Places (or replaces) the theme on `host`.
    static ThemeScope* install(QWidget* host, ThemePtr theme);
    [[nodiscard]] static ThemeScope* on(const QWidget* host);

    [[nodiscard]] const ThemePtr& theme() const { return m_theme; }
    void setTheme(ThemePtr theme);

private:
    ThemeScope(QWidget* host, ThemePtr theme);
    void apply();
    ThemePtr m_theme;
};

// The language and reading direction of a subtree.
class LocaleScope : public InheritedScope {
    Q_OBJECT
public:
    static LocaleScope* install(QWidget* host, const QLocale& locale);
    [[nodiscard]] static LocaleScope* on(const QWidget* host);

    [[nodiscard]] const QLocale& locale() const { return m_locale; }
    [[nodiscard]] const AppLocalizations& localizations() const;
    void setLocale(const QLocale& locale);

private:
    LocaleScope(QWidget* host, const QLocale& locale);
    void apply();
    QLocale m_locale;
};

// A density that overrides the theme's for a subtree.
class DensityScope : public InheritedScope {
    Q_OBJECT
public:
    static DensityScope* install(QWidget* host, const AppDensity& density);
    [[nodiscard]] static DensityScope* on(const QWidget* host);

    [[nodiscard]] const AppDensity& density() const { return m_density; }
    void setDensity(const AppDensity& density);

private:
    DensityScope(QWidget* host, const AppDensity& density);
    AppDensity m_density;
};

// The application's own theme and locale: what a widget outside every scope
// reads. Setting them also sets the application's palette, font and layout
// direction, and re-renders every widget.
class ApplicationScopes {
public:
    [[nodiscard]] static ThemePtr theme();
    static void setTheme(ThemePtr theme);
    [[nodiscard]] static QLocale locale();
    static void setLocale(const QLocale& locale);
    [[nodiscard]] static const AppLocalizations& localizations();

    // The theme used before the application sets one: the brand's light
    // theme for an English wide window.
    [[nodiscard]] static ThemePtr defaultTheme();
};

// Lookups through the nearest scope, falling back to the application's.
struct Scopes {
    [[nodiscard]] static ThemePtr themeOf(const QWidget* widget);
    [[nodiscard]] static QLocale localeOf(const QWidget* widget);
    [[nodiscard]] static const AppLocalizations& localizationsOf(const QWidget* widget);
    // The nearest density scope, or the density of the nearest theme when
    // that lies closer.
    [[nodiscard]] static AppDensity densityOf(const QWidget* widget);
};

// The locale stock widgets format with: Arabic keeps the Western digits.
[[nodiscard]] QLocale widgetLocaleFor(const QLocale& locale);

// Calls `onChange` (with the ScopeChangedEvent kinds) whenever a scope above
// `widget` changes, and with every kind when it or one of its ancestors moves
// to another parent (it may read other scopes there). The watch ends with the
// widget.
void watchScopes(QWidget* widget, std::function<void(int kinds)> onChange);

// Runs `rebuild` once after the scopes around `widget` changed (language,
// theme, a new parent), on a later turn: a change reaches every widget of a
// moved tree in turn, and a rebuild must not pull widgets out from under it.
// Changes that come before it runs are one rebuild.
void onScopesChanged(QWidget* widget, std::function<void()> rebuild);

// Tells `widget` alone that scopes of `kinds` changed, as a scope tells its
// subtree: its watches and then the widget itself.
void notifyScopeChanged(QWidget* widget, int kinds);

} // namespace zarvo
