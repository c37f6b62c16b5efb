#pragma once

// The rules a feature keeps for its routes that the session's snapshot does
// not answer (whether the store holds an open till session, …). Core knows
// each by its name only: the feature's routes name the check in their guard
// (RouteGuard::needs), and its module supplies the answer while it registers.
//
//     RouteChecks::of(locator)->supply(TillRouteChecks::openSession, [&locator] {
//         return hasOpenTillSession(locator.get<AppDatabase>());
//     });
//
// The shell hands the container's checks to the router (AppRouter::Seams).

#include "core/helpers/service_locator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <qcoro/qcorotask.h>

namespace zarvo {

class RouteChecks {
public:
    // Whether a navigation may stand on the routes that need the check.
    using Answer = std::function<QCoro::Task<bool>()>;

    // The answer for `name`; a later one replaces it.
    void supply(std::string_view name, Answer answer) { m_answers[std::string(name)] = std::move(answer); }
    // The answer for `name`; null when nobody supplied one.
    [[nodiscard]] const Answer* find(std::string_view name) const
    {
        const auto found = m_answers.find(name);
        return found == m_answers.end() || !found->second ? nullptr : &found->second;
    }

    // The container's checks, made on first use.
    [[nodiscard]] static std::shared_ptr<RouteChecks> of(ServiceLocator& locator)
    {
        if (!locator.isRegistered<RouteChecks>()) {
            locator.registerSingleton<RouteChecks>(std::make_shared<RouteChecks>());
        }
        return locator.get<RouteChecks>();
    }

private:
    std::map<std::string, Answer, std::less<>> m_answers;
};

} // namespace zarvo
