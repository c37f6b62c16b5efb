#pragma once

// The catalogue's search: one case-insensitive substring test of the whole
// trimmed query against each entry's search text. The query is never a
// pattern: `*`, `\`, `<b>` and blanks inside it are plain characters.

#include "features/design_system/view/catalog.h"

namespace zarvo {

struct CatalogSearch {
    // A query shorter than two characters once trimmed does not search.
    [[nodiscard]] static bool isSearching(const QString& query);
    // The sections to show for `query` (as typed): all of them while not
    // searching, else each section that keeps an entry, with only the entries
    // that match, in their order.
    [[nodiscard]] static std::vector<CatalogSection> visibleSections(const std::vector<CatalogSection>& sections,
                                                                     const QString& query);
    // The masthead's count line for the visible sections out of `total`, in
    // Arabic when `arabic`.
    [[nodiscard]] static QString countLine(const QString& query, int visible, int total, bool arabic);
};

} // namespace zarvo
