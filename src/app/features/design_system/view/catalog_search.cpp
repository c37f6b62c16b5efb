/*
 * Filters the catalogue by a typed query and words the count line. Both jobs ask isSearching()
 * first, so the list and its count switch to search mode at the same query length.
 */
#include "features/design_system/view/catalog_search.h"

#include "core/error/bilingual_text.h"

namespace zarvo {

bool CatalogSearch::isSearching(const QString& query)
{
    // Blanks around the query do not count: " a " trims to one character and shows everything,
    // while "ab" searches.
    return query.trimmed().size() >= 2;
}

std::vector<CatalogSection> CatalogSearch::visibleSections(const std::vector<CatalogSection>& sections,
                                                           const QString& query)
{
    if (!isSearching(query)) {
        return sections;
    }
    // contains() is case-sensitive by default, so this matches regardless of case only while
    // searchBlob() returns lower-case text.
    const QString needle = query.trimmed().toLower();
    std::vector<CatalogSection> visible;
    for (const CatalogSection& section : sections) {
        // Copying keeps the title, icon and descriptions; only the entries are refilled.
        CatalogSection kept = section;
        kept.entries.clear();
        for (const CatalogEntry& entry : section.entries) {
            if (entry.searchBlob().contains(needle)) {
                kept.entries.push_back(entry);
            }
        }
        if (!kept.entries.empty()) {
            visible.push_back(std::move(kept));
        }
    }
    return visible;
}

QString CatalogSearch::countLine(const QString& query, int visible, int total, bool arabic)
{
    if (isSearching(query)) {
        return pick(arabic, "%1 of %2 entries match", "%1 من %2 مدخلًا تطابق البحث").arg(visible).arg(total);
    }
    return pick(arabic, "%1 entries · everything under lib/core/utils/ · if it is here, do not rebuild it",
                "%1 مدخلًا · كل ما في \u2066lib/core/utils/\u2069 · ما دام هنا فلا تبنِه من جديد")
        .arg(total);
}

} // namespace zarvo
