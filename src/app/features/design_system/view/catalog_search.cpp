#include "features/design_system/view/catalog_search.h"

namespace zarvo {

bool CatalogSearch::isSearching(const QString& query)
{
    return query.trimmed().size() >= 2;
}

std::vector<CatalogSection> CatalogSearch::visibleSections(const std::vector<CatalogSection>& sections,
                                                           const QString& query)
{
    if (!isSearching(query)) {
        return sections;
    }
    const QString needle = query.trimmed().toLower();
    std::vector<CatalogSection> visible;
    for (const CatalogSection& section : sections) {
        CatalogSection kept{section.title, section.icon, section.description, {}};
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

QString CatalogSearch::countLine(const QString& query, int visible, int total)
{
    if (isSearching(query)) {
        return QStringLiteral("%1 of %2 entries match").arg(visible).arg(total);
    }
    return QStringLiteral("%1 entries · everything under lib/core/utils/ · if it is here, do not rebuild it").arg(total);
}

} // namespace zarvo
