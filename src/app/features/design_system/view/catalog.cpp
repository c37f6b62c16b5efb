#include "features/design_system/view/catalog.h"

#include "features/design_system/view/catalog_sections.h"

#include <algorithm>

namespace zarvo {

QString CatalogEntry::searchBlob() const
{
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(variants.size()));
    for (const CatalogVariant& variant : variants) {
        labels.append(variant.label);
    }
    // Joined first, lower-cased after: the four parts always stand, empty or not.
    const QStringList parts{name, description, tags.join(QLatin1Char(' ')), labels.join(QLatin1Char(' '))};
    return parts.join(QLatin1Char(' ')).toLower();
}

bool CatalogEntry::isDeprecated() const
{
    QStringView text(description);
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) {
        ++start;
    }
    return text.mid(start).toString().toUpper().startsWith(QLatin1String("DEPRECATED"));
}

QString CatalogEntry::importStatement() const
{
    return QStringLiteral("#include \"%1\"").arg(path);
}

namespace {

const QString& inLanguage(bool arabic, const QString& english, const QString& arabicText)
{
    return arabic && !arabicText.isEmpty() ? arabicText : english;
}

} // namespace

QString CatalogEntry::shownDescription(bool arabic) const
{
    return inLanguage(arabic, description, arabicDescription);
}

QString CatalogSection::shownTitle(bool arabic) const
{
    return inLanguage(arabic, title, arabicTitle);
}

QString CatalogSection::shownDescription(bool arabic) const
{
    return inLanguage(arabic, description, arabicDescription);
}

std::vector<CatalogSection> catalogSections()
{
    return {tokensSection(),     themeSection(),       layoutSection(),    buttonsSection(),
            inputsSection(),     contentSection(),     cardsSection(),     feedbackSection(),
            overlaysSection(),   navigationSection(),  tableSection(),     skeletonSection(),
            decorationsSection(), lottieSection(),     scannerSection(),   helpersSection()};
}

int catalogEntryCount(const std::vector<CatalogSection>& sections)
{
    int count = 0;
    for (const CatalogSection& section : sections) {
        count += static_cast<int>(section.entries.size());
    }
    return count;
}

std::vector<CatalogEntry> withArabicDescriptions(std::vector<CatalogEntry> entries,
                                                 const std::vector<std::pair<QString, QString>>& arabic)
{
    for (const auto& [name, description] : arabic) {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&name](const CatalogEntry& e) { return e.name == name; });
        Q_ASSERT_X(entry != entries.end(), "withArabicDescriptions", qPrintable(name));
        if (entry != entries.end()) {
            entry->arabicDescription = description;
        }
    }
    return entries;
}

} // namespace zarvo
