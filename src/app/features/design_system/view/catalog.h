#pragma once

// The kit's catalogue: sections of entries, each entry one shared component,
// token scale or helper with its source header, a usage sample to copy,
// search words, variants and, where it can be shown outside its screen, a
// live preview. Plain values: nothing relies on the identity of a section or
// an entry, only on its position and fields.

#include "ui/widgets/icon_helper.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace zarvo {

// Builds a new preview widget each time it is called, under `parent` (the
// preview stage), reading its theme and direction from there.
using CatalogPreview = std::function<QWidget*(QWidget* parent)>;

struct CatalogVariant {
    QString label;
    QString code;
    CatalogPreview preview; // empty: code only
};

struct CatalogEntry {
    QString name;
    // The header that declares it, as an include names it (from src/app/).
    QString path;
    QString description;
    // The description as an Arabic page shows it; empty: the English one.
    QString arabicDescription;
    QString code;
    CatalogPreview preview; // empty: "API only"
    QStringList tags;
    std::vector<CatalogVariant> variants;

    // The lower-cased join of the name, the description, the tags and the
    // variants' labels, one blank between the four parts, computed on each
    // read. An empty part keeps its blanks, so two words either side of it
    // never run together. Neither the path nor any code is searched.
    [[nodiscard]] QString searchBlob() const;
    // Deprecation has no flag of its own: the description says so first.
    [[nodiscard]] bool isDeprecated() const;
    [[nodiscard]] bool isApiOnly() const { return !preview; }
    // What the import row copies.
    [[nodiscard]] QString importStatement() const;
    [[nodiscard]] QString shownDescription(bool arabic) const;
};

// A section's title and description are words, in the page's language;
// the English title also names the section's page in the gallery.
struct CatalogSection {
    QString title;
    QString arabicTitle;
    StrokeIcon icon;
    QString description;
    QString arabicDescription;
    std::vector<CatalogEntry> entries;

    [[nodiscard]] QString shownTitle(bool arabic) const;
    [[nodiscard]] QString shownDescription(bool arabic) const;
};

// The sixteen sections in their fixed order, each built by its getter at the
// time of the call.
[[nodiscard]] std::vector<CatalogSection> catalogSections();

[[nodiscard]] int catalogEntryCount(const std::vector<CatalogSection>& sections);

// `entries` with the Arabic descriptions of `arabic`, each given by its
// entry's name; every name must be one of the entries'.
[[nodiscard]] std::vector<CatalogEntry> withArabicDescriptions(std::vector<CatalogEntry> entries,
                                                               const std::vector<std::pair<QString, QString>>& arabic);

} // namespace zarvo
