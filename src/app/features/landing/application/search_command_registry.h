#pragma once

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/search_command.h"

#include <QString>
#include <memory>
#include <vector>

namespace zarvo {

class SearchVerifiers;

// The palette's commands: all of them in the active language, and those a
// session may use.
class SearchCommandRegistry {
public:
    // The five jump commands, in the palette's order: orders, customers,
    // inventory, tasks, attendance. `languageCode` is "ar" or "en"; the
    // checks are the verifiers' (none without them).
    [[nodiscard]] static std::vector<SearchCommand> forLocale(const QString& languageCode,
                                                              std::shared_ptr<const SearchVerifiers> verifiers);
    // Those of forLocale the device mode searches and the session may open
    // (a store terminal: orders; a personal device: tasks), then on a
    // personal device the quick actions its rights allow. No snapshot, or
    // another mode: none.
    [[nodiscard]] static std::vector<SearchCommand> forSession(const QString& languageCode,
                                                               const AppSessionSnapshot* snapshot,
                                                               std::shared_ptr<const SearchVerifiers> verifiers);
};

} // namespace zarvo
