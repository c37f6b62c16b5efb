/*
 * Attaches themes, locales and densities to widgets and tells widgets when what they read may have
 * changed. Each scope enters itself in a registry under its host, and a lookup climbs
 * parentWidget() from the asking widget, falling back to the application's values. A change is
 * stored, set on the host where Qt has a matching property, then sent through the subtree, watch
 * callbacks before the event. An application-wide filter covers widgets that move to another
 * parent. The registries are unguarded statics, so this belongs on the GUI thread.
 */
#include "ui/layout/scopes.h"

#include "core/constant/app_localizations.h"
#include "core/logging/invariant.h"
#include "ui/layout/app_fonts.h"
#include "ui/layout/theme_builder.h"

#include <QApplication>
#include <QTimer>
#include <QVarLengthArray>
#include <algorithm>

namespace zarvo {

namespace {

// host → the scopes placed on it.
QHash<const QWidget*, QVarLengthArray<InheritedScope*, 2>>& scopeRegistry()
{
    static QHash<const QWidget*, QVarLengthArray<InheritedScope*, 2>> r;
    return r;
}

struct AppState {
    ThemePtr theme;
    QLocale locale{QLocale::English};
};

AppState& appState()
{
    static AppState s;
    return s;
}

class ScopeWatcher;

// widget → the watches on it, oldest first. Watches are called directly
// rather than as event filters: a filter on every kit widget sits in the
// path of every event it gets (a first show sends each one a dozen), only
// to wait for the one kind that comes from here.
QHash<const QWidget*, QVarLengthArray<ScopeWatcher*, 1>>& watchers()
{
    static QHash<const QWidget*, QVarLengthArray<ScopeWatcher*, 1>> w;
    return w;
}

void callWatchers(QWidget* widget, int kinds);

// The callbacks and the event handler may each delete the widget, so the QPointer is tested after
// both before the pointer is used again.
void sendScopeChanged(QWidget* widget, int kinds, int aspect)
{
    QPointer<QWidget> alive(widget);
    callWatchers(widget, kinds);
    if (!alive) {
        return;
    }
    ScopeChangedEvent event(kinds, aspect);
    QCoreApplication::sendEvent(widget, &event);
    if (alive) {
        widget->update();
    }
}

void notifyAllWidgets(int kinds)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return;
    }
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        sendScopeChanged(w, kinds, 0);
    }
}

bool isArabic(const QLocale& locale) { return locale.language() == QLocale::Arabic; }

// The scopes a widget reads: the nearest one of each kind above it (itself
// included), in a fixed order.
using ScopeSet = QVarLengthArray<const InheritedScope*, 6>;
// Climbs to the root and keeps the first scope met of each exact class, so an outer theme behind
// an inner one is left out. parentWidget() also leads from a dialog to its owner, so a dialog
// reads its owner's scopes.
ScopeSet resolvedScopes(const QWidget* widget)
{
    ScopeSet out;
    const auto& r = scopeRegistry();
    if (r.isEmpty()) {
        return out;
    }
    QVarLengthArray<const QMetaObject*, 6> kinds;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const auto it = r.constFind(w);
        if (it == r.constEnd()) {
            continue;
        }
        for (const InheritedScope* scope : *it) {
            if (!kinds.contains(scope->metaObject())) {
                kinds.append(scope->metaObject());
                out.append(scope);
            }
        }
    }
    // Sorted by address, so that two results with the same scopes compare equal even when the
    // climb met them in a different order.
    std::sort(out.begin(), out.end());
    return out;
}

// A widget moved under another parent may read other scopes: then it and
// everything below it re-render, as on a scope change. A move that leaves
// every scope it reads the same (a card built bottom-up, piece by piece,
// before it reaches a themed window) tells nobody: a screen of two hundred
// cards would otherwise restyle each label once per level it is lifted.
class ReparentWatcher : public QObject {
protected:
    // Qt sends ParentAboutToChange while the old parent still holds and ParentChange once the new
    // one does, so the pair brackets the move. The result is false throughout: the events are only
    // observed and still reach the widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ParentAboutToChange && type != QEvent::ParentChange) {
            return false;
        }
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::ParentAboutToChange) {
            m_before.insert(widget, resolvedScopes(widget));
            return false;
        }
        const auto before = m_before.find(widget);
        const bool known = before != m_before.end();
        // Comparing the moved widget alone covers its subtree: a descendant reads either a scope
        // inside the subtree, which moved along, or one the widget itself reads. With no earlier
        // snapshot the move counts as a change.
        const bool same = known && *before == resolvedScopes(widget);
        if (known) {
            // Erased before anyone is notified, since a callback may move widgets and so change
            // this hash.
            m_before.erase(before);
        }
        if (same) {
            return false;
        }
        const int all = ScopeChangedEvent::theme | ScopeChangedEvent::locale | ScopeChangedEvent::density;
        sendScopeChanged(widget, all, 0);
        for (QWidget* below : widget->findChildren<QWidget*>()) {
            sendScopeChanged(below, all, 0);
        }
        return false;
    }

private:
    QHash<const QObject*, ScopeSet> m_before;
};

void ensureReparentWatcher()
{
    static QPointer<ReparentWatcher> watcher;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new ReparentWatcher;
        watcher->moveToThread(QCoreApplication::instance()->thread());
        watcher->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
}

// One callback on one widget, which owns it as a child object.
class ScopeWatcher : public QObject {
public:
    ScopeWatcher(QWidget* widget, std::function<void(int)> onChange)
        : QObject(widget), m_widget(widget), m_onChange(std::move(onChange))
    {
        watchers()[widget].append(this);
    }

    ~ScopeWatcher() override
    {
        // m_widget serves only as a key here, as the widget may itself be under destruction. An
        // emptied entry goes too, so a new widget at the same address starts clear.
        auto& all = watchers();
        const auto it = all.find(m_widget);
        if (it != all.end()) {
            it->removeAll(this);
            if (it->isEmpty()) {
                all.erase(it);
            }
        }
    }

    void changed(int kinds) { m_onChange(kinds); }

private:
    const QWidget* m_widget;
    std::function<void(int)> m_onChange;
};

void callWatchers(QWidget* widget, int kinds)
{
    const auto& all = watchers();
    const auto it = all.constFind(widget);
    if (it == all.constEnd()) {
        return;
    }
    // Newest first, as event filters were; a callback may end other watches
    // (or the widget) under way.
    QVarLengthArray<QPointer<ScopeWatcher>, 2> now;
    // Copied into QPointers first, because a callback that adds or ends a watch changes the list
    // itself. With watches A, B and C, C runs first; if it deletes A, only B follows. A watch
    // added meanwhile waits for the next change.
    for (ScopeWatcher* watcher : *it) {
        now.append(watcher);
    }
    for (auto i = now.size(); i-- > 0;) {
        if (now[i]) {
            now[i]->changed(kinds);
        }
    }
}

} // namespace

QEvent::Type ScopeChangedEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

InheritedScope::InheritedScope(QWidget* host) : QObject(host), m_host(host)
{
    ZARVO_INVARIANT(host, "an inherited scope has a host widget");
    // The derived constructor has yet to run, so metaObject() still names the base class here;
    // notifying has to wait for install(), after construction.
    scopeRegistry()[host].append(this);
    ensureReparentWatcher();
}

InheritedScope::~InheritedScope()
{
    auto& r = scopeRegistry();
    auto it = r.find(m_host);
    if (it != r.end()) {
        it->removeAll(this);
        if (it->isEmpty()) {
            r.erase(it);
        }
    }
}

// Compares class identity, so a scope of a derived class is no match. The static_cast in the typed
// on() functions and in nearest<T>() relies on this.
InheritedScope* InheritedScope::on(const QWidget* host, const QMetaObject& type)
{
    const auto& r = scopeRegistry();
    const auto it = r.constFind(host);
    if (it == r.constEnd()) {
        return nullptr;
    }
    for (InheritedScope* scope : *it) {
        if (scope->metaObject() == &type) {
            return scope;
        }
    }
    return nullptr;
}

InheritedScope* InheritedScope::nearest(const QWidget* widget, const QMetaObject& type)
{
    if (scopeRegistry().isEmpty()) {
        return nullptr;
    }
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (InheritedScope* scope = on(w, type)) {
            return scope;
        }
    }
    return nullptr;
}

// The same climb as nearest(), but a derived class counts. The closest host wins; on one host it
// is the scope placed there first.
InheritedScope* InheritedScope::nearestKindOf(const QWidget* widget, const QMetaObject& type)
{
    const auto& r = scopeRegistry();
    if (r.isEmpty()) {
        return nullptr;
    }
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const auto it = r.constFind(w);
        if (it == r.constEnd()) {
            continue;
        }
        for (InheritedScope* scope : *it) {
            if (scope->metaObject()->inherits(&type)) {
                return scope;
            }
        }
    }
    return nullptr;
}

void InheritedScope::addDependent(const QWidget* dependent, int aspect)
{
    if (!dependent) {
        return;
    }
    // Entries are found by address, and a new widget may get the address of a deleted one. The
    // cleared QPointer shows this, and the old aspects are dropped.
    Dependent& d = m_dependents[dependent];
    if (!d.widget) {
        d.widget = const_cast<QWidget*>(dependent);
        d.aspects = 0;
    }
    // Aspects add up as bits: 0x1 and then 0x2 gives 0x3. Aspect 0 sets every bit, and later calls
    // cannot narrow that.
    d.aspects |= aspect == 0 ? ~0 : aspect;
}

bool InheritedScope::hasDependent(const QWidget* dependent) const
{
    const auto it = m_dependents.constFind(dependent);
    return it != m_dependents.constEnd() && it->widget;
}

void InheritedScope::notifySubtree(int kinds, int aspect)
{
    sendScopeChanged(m_host, kinds, aspect);
    // Listed only after the host has been told, so children its callbacks created are included and
    // those they deleted are not. findChildren() goes through all levels, including dialogs owned
    // by a widget in the subtree.
    const QList<QWidget*> below = m_host->findChildren<QWidget*>();
    for (QWidget* w : below) {
        sendScopeChanged(w, kinds, aspect);
    }
}

void InheritedScope::notifyDependents(int aspect, const std::function<bool(int)>& shouldNotify)
{
    // Targets are collected before any is told: a dependent that re-renders may call
    // addDependent(), which would upset the iteration over m_dependents.
    QList<QPointer<QWidget>> targets;
    for (auto it = m_dependents.begin(); it != m_dependents.end();) {
        QWidget* w = it->widget.data();
        if (!w || (w != m_host && !m_host->isAncestorOf(w))) {
            // Gone, or moved out from under this scope: it depends on another now.
            it = m_dependents.erase(it);
            continue;
        }
        if (shouldNotify(it->aspects)) {
            targets << it->widget;
        }
        ++it;
    }
    for (const QPointer<QWidget>& w : targets) {
        if (w) {
            sendScopeChanged(w, ScopeChangedEvent::other, aspect);
        }
    }
}

ThemeScope::ThemeScope(QWidget* host, ThemePtr theme) : InheritedScope(host), m_theme(std::move(theme)) {}

// The constructor only stores the theme; applying and notifying happen here. A scope already on
// the host is reused, so one host holds one theme scope and its dependents stay registered.
ThemeScope* ThemeScope::install(QWidget* host, ThemePtr theme)
{
    if (ThemeScope* existing = on(host)) {
        existing->setTheme(std::move(theme));
        return existing;
    }
    auto* scope = new ThemeScope(host, std::move(theme));
    scope->apply();
    // Density goes along because densityOf() may take its answer from the theme.
    scope->notifySubtree(ScopeChangedEvent::theme | ScopeChangedEvent::density);
    return scope;
}

ThemeScope* ThemeScope::on(const QWidget* host)
{
    return static_cast<ThemeScope*>(InheritedScope::on(host, staticMetaObject));
}

void ThemeScope::setTheme(ThemePtr theme)
{
    // Equal contents behind another pointer count as no change, so a theme rebuilt with the same
    // values restyles nothing.
    if (theme == m_theme || (theme && m_theme && *theme == *m_theme)) {
        return;
    }
    m_theme = std::move(theme);
    apply();
    notifySubtree(ScopeChangedEvent::theme | ScopeChangedEvent::density);
}

void ThemeScope::apply()
{
    if (!m_theme) {
        return;
    }
    AppFonts::load();
    host()->setPalette(m_theme->palette());
    host()->setFont(m_theme->font());
    // Child windows (dialogs) follow the palette and font of their parent.
    host()->setAttribute(Qt::WA_WindowPropagation);
}

LocaleScope::LocaleScope(QWidget* host, const QLocale& locale) : InheritedScope(host), m_locale(locale) {}

LocaleScope* LocaleScope::install(QWidget* host, const QLocale& locale)
{
    if (LocaleScope* existing = on(host)) {
        existing->setLocale(locale);
        return existing;
    }
    auto* scope = new LocaleScope(host, locale);
    scope->apply();
    scope->notifySubtree(ScopeChangedEvent::locale);
    return scope;
}

LocaleScope* LocaleScope::on(const QWidget* host)
{
    return static_cast<LocaleScope*>(InheritedScope::on(host, staticMetaObject));
}

const AppLocalizations& LocaleScope::localizations() const { return lookupAppLocalizationsOrEnglish(m_locale); }

void LocaleScope::setLocale(const QLocale& locale)
{
    if (locale == m_locale) {
        return;
    }
    m_locale = locale;
    apply();
    notifySubtree(ScopeChangedEvent::locale);
}

void LocaleScope::apply()
{
    // The host gets the reduced widget locale, while m_locale, and so localizations(), keeps the
    // one asked for: with French, stock widgets format as US English.
    host()->setLocale(widgetLocaleFor(m_locale));
    host()->setLayoutDirection(isArabic(m_locale) ? Qt::RightToLeft : Qt::LeftToRight);
}

DensityScope::DensityScope(QWidget* host, const AppDensity& density) : InheritedScope(host), m_density(density) {}

// Qt has no widget property for density, so unlike the theme and locale scopes this one sets
// nothing on the host; the event is the only signal.
DensityScope* DensityScope::install(QWidget* host, const AppDensity& density)
{
    if (DensityScope* existing = on(host)) {
        existing->setDensity(density);
        return existing;
    }
    auto* scope = new DensityScope(host, density);
    scope->notifySubtree(ScopeChangedEvent::density);
    return scope;
}

DensityScope* DensityScope::on(const QWidget* host)
{
    return static_cast<DensityScope*>(InheritedScope::on(host, staticMetaObject));
}

void DensityScope::setDensity(const AppDensity& density)
{
    if (density == m_density) {
        return;
    }
    m_density = density;
    notifySubtree(ScopeChangedEvent::density);
}

ThemePtr ApplicationScopes::defaultTheme()
{
    static const ThemePtr theme = [] {
        const FontChoice font = FontChoice::forScript(false);
        return getLightTheme(schemeLight(), DensityPreference::comfortable, font.family, font.fallback,
                             InputKinds::resolve(), false, WindowSize::large);
    }();
    return theme;
}

ThemePtr ApplicationScopes::theme()
{
    // A null theme stands for the default one, both before the first setTheme() and after
    // setTheme(nullptr).
    const ThemePtr& t = appState().theme;
    return t ? t : defaultTheme();
}

void ApplicationScopes::setTheme(ThemePtr theme)
{
    ThemePtr& current = appState().theme;
    if (theme == current || (theme && current && *theme == *current)) {
        return;
    }
    current = std::move(theme);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Read back through theme(), since the stored pointer may be null here.
        const ThemePtr applied = ApplicationScopes::theme();
        AppFonts::load();
        QApplication::setPalette(applied->palette());
        QApplication::setFont(applied->font());
    }
    notifyAllWidgets(ScopeChangedEvent::theme | ScopeChangedEvent::density);
}

QLocale ApplicationScopes::locale() { return appState().locale; }

void ApplicationScopes::setLocale(const QLocale& locale)
{
    if (locale == appState().locale) {
        return;
    }
    appState().locale = locale;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setLayoutDirection(isArabic(locale) ? Qt::RightToLeft : Qt::LeftToRight);
    }
    notifyAllWidgets(ScopeChangedEvent::locale);
}

const AppLocalizations& ApplicationScopes::localizations() { return lookupAppLocalizationsOrEnglish(locale()); }

ThemePtr Scopes::themeOf(const QWidget* widget)
{
    if (auto* scope = InheritedScope::nearest<ThemeScope>(widget)) {
        if (scope->theme()) {
            return scope->theme();
        }
    }
    return ApplicationScopes::theme();
}

QLocale Scopes::localeOf(const QWidget* widget)
{
    if (auto* scope = InheritedScope::nearest<LocaleScope>(widget)) {
        return scope->locale();
    }
    return ApplicationScopes::locale();
}

const AppLocalizations& Scopes::localizationsOf(const QWidget* widget)
{
    if (auto* scope = InheritedScope::nearest<LocaleScope>(widget)) {
        return scope->localizations();
    }
    return ApplicationScopes::localizations();
}

AppDensity Scopes::densityOf(const QWidget* widget)
{
    // Each widget is asked for a density before a theme, so on one host the DensityScope wins.
    // Otherwise the nearer scope does: with a density on a page and a theme on a card inside it,
    // the card reads its theme's density. A scope with a null theme is passed over.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* density = DensityScope::on(w)) {
            return density->density();
        }
        if (auto* theme = ThemeScope::on(w); theme && theme->theme()) {
            return theme->theme()->density;
        }
    }
    return ApplicationScopes::theme()->density;
}

QLocale widgetLocaleFor(const QLocale& locale)
{
    // The Emirates' Arabic keeps the Western digits and the month names used
    // across the product; Saudi Arabic would print Arabic-Indic digits.
    if (isArabic(locale)) {
        return QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates);
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

void notifyScopeChanged(QWidget* widget, int kinds)
{
    if (widget) {
        sendScopeChanged(widget, kinds, 0);
    }
}

void watchScopes(QWidget* widget, std::function<void(int)> onChange)
{
    if (widget && onChange) {
        ensureReparentWatcher();
        new ScopeWatcher(widget, std::move(onChange));
    }
}

void onScopesChanged(QWidget* widget, std::function<void()> rebuild)
{
    // Shared by the watch and the queued call. If one turn brings three changes, the first raises
    // the flag and queues the call, the other two return early, and rebuild runs once.
    auto pending = std::make_shared<bool>(false);
    watchScopes(widget, [widget, rebuild = std::move(rebuild), pending](int) {
        if (*pending) {
            return;
        }
        *pending = true;
        // The widget is the timer's context, so deleting it before the next turn cancels the call.
        QTimer::singleShot(0, widget, [rebuild, pending] {
            *pending = false;
            // The flag is already lowered here, so a scope change caused by the rebuild itself
            // queues one more.
            rebuild();
        });
    });
}

} // namespace zarvo
