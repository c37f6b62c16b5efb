#include "core/routing/app_route.h"

#include "core/routing/route_table.h"

#include <QUrl>

namespace zarvo {

QString resolvePath(AppRoute route) { return QString::fromLatin1(route.path); }

QString toString(AppRoute route) { return QStringLiteral("AppRoute.") + QLatin1String(route.name); }

bool isWithin(AppRoute route, AppRoute ancestor)
{
    const std::string_view path(route.path);
    const std::string_view above(ancestor.path);
    return path == above || (path.size() > above.size() && path.starts_with(above) && path[above.size()] == '/');
}


// ---- the table of the modules' routes ----


namespace {
QString stepName(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::start:
        return QStringLiteral("start");
    case OnboardingStep::signIn:
        return QStringLiteral("sign-in");
    case OnboardingStep::modeChoice:
        return QStringLiteral("mode choice");
    case OnboardingStep::deviceSetup:
        return QStringLiteral("device set-up");
    case OnboardingStep::home:
        return QStringLiteral("home");
    }
    return QStringLiteral("?");
}

constexpr OnboardingStep kSteps[] = {OnboardingStep::start, OnboardingStep::signIn, OnboardingStep::modeChoice,
                                     OnboardingStep::deviceSetup, OnboardingStep::home};

// "/a/b" for a well-formed path: a slash, then segments that are neither
// empty nor hold a query or a fragment.
bool isWellFormed(const QString& path)
{
    if (!path.startsWith(u'/') || path.size() < 2 || path.endsWith(u'/') || path.contains(QStringLiteral("//"))) {
        return false;
    }
    return !path.contains(u'?') && !path.contains(u'#') && !path.contains(u' ');
}

[[noreturn]] void refuse(const QString& message) { throw RouteTableError(message.toStdString()); }
} // namespace

RouteTable RouteTable::build(const std::vector<ModuleRoutes>& modules)
{
    RouteTable table;
    for (const ModuleRoutes& module : modules) {
        for (const RouteDeclaration& declaration : module.routes) {
            const QString path = resolvePath(declaration.route);
            if (!isWellFormed(path)) {
                refuse(QStringLiteral("module %1 declares route %2 with the path \"%3\", which is no full path "
                                      "(\"/segment/segment\")")
                           .arg(module.module, QLatin1String(declaration.route.name), path));
            }
            if (const auto taken = table.m_byPath.find(path); taken != table.m_byPath.end()) {
                const Entry& first = table.m_entries[taken->second];
                refuse(QStringLiteral("modules %1 and %2 both declare the path %3 (routes %4 and %5)")
                           .arg(first.module, module.module, path, QLatin1String(first.declaration.route.name),
                                QLatin1String(declaration.route.name)));
            }
            if (declaration.step) {
                if (const auto claimed = table.m_steps.find(*declaration.step); claimed != table.m_steps.end()) {
                    const Entry& first = *table.find(claimed->second);
                    refuse(QStringLiteral("modules %1 and %2 both claim the %3 step (%4 and %5)")
                               .arg(first.module, module.module, stepName(*declaration.step),
                                    resolvePath(first.declaration.route), path));
                }
                table.m_steps.emplace(*declaration.step, declaration.route);
            }
            table.m_byPath.emplace(path, table.m_entries.size());
            table.m_entries.push_back({declaration, module.module, std::nullopt});
        }
    }
    // Every route below the root hangs from a declared route, whichever
    // module declares it.
    for (Entry& entry : table.m_entries) {
        const QString path = resolvePath(entry.declaration.route);
        const qsizetype cut = path.lastIndexOf(u'/');
        if (cut == 0) {
            continue;
        }
        const QString above = path.left(cut);
        const auto parent = table.m_byPath.find(above);
        if (parent == table.m_byPath.end()) {
            refuse(QStringLiteral("module %1 declares %2 below %3, which no module declares")
                       .arg(entry.module, path, above));
        }
        entry.parent = table.m_entries[parent->second].declaration.route;
    }
    for (OnboardingStep step : kSteps) {
        if (!table.m_steps.count(step)) {
            refuse(QStringLiteral("no module claims the %1 step").arg(stepName(step)));
        }
    }
    return table;
}

const RouteTable::Entry* RouteTable::find(AppRoute route) const
{
    const auto at = m_byPath.find(resolvePath(route));
    return at == m_byPath.end() ? nullptr : &m_entries[at->second];
}

const RouteTable::Entry* RouteTable::findLocation(const QString& location) const
{
    if (location.isEmpty()) {
        return nullptr;
    }
    const auto at = m_byPath.find(QUrl(location).path());
    return at == m_byPath.end() ? nullptr : &m_entries[at->second];
}

std::optional<AppRoute> RouteTable::routeOf(const QString& location) const
{
    const Entry* entry = findLocation(location);
    return entry ? std::optional<AppRoute>(entry->declaration.route) : std::nullopt;
}

AppRoute RouteTable::step(OnboardingStep step) const { return m_steps.at(step); }

std::vector<AppRoute> RouteTable::chainOf(AppRoute route) const
{
    std::vector<AppRoute> chain;
    for (const Entry* at = find(route); at; at = at->parent ? find(*at->parent) : nullptr) {
        chain.insert(chain.begin(), at->declaration.route);
    }
    return chain;
}

bool RouteTable::isPublic(AppRoute route) const
{
    const Entry* entry = find(route);
    return entry && entry->declaration.guard.isPublic;
}

bool RouteTable::requiresMode(AppRoute route) const
{
    const Entry* entry = find(route);
    return !entry || entry->declaration.guard.requiresMode;
}

bool RouteTable::isOnboarding(AppRoute route) const
{
    const Entry* entry = find(route);
    return entry && entry->declaration.guard.onboarding;
}

RouteTransition RouteTable::transitionOf(AppRoute route) const
{
    const Entry* entry = find(route);
    return entry ? entry->declaration.transition : RouteTransition::fade;
}

} // namespace zarvo
