/*
 * Turns stored category and reason texts into a VatClass and looks reasons up in a fixed table.
 * codeOf is the single source of the category codes: parse finds a category by comparing the text
 * with codeOf of each entry in kCategories, and fromCatalogue builds on parse. The lookups in
 * VatExemptions stand apart from this path, so fromCatalogue keeps a reason code without checking
 * it against the table.
 */
#include "core/helpers/money/vat_class.h"

#include <array>

namespace zarvo {

namespace {

// parse searches only this list, so a new category must be added here as well as in codeOf, or its
// code would be read as unknown.
constexpr std::array<VatCategory, 4> kCategories{VatCategory::standard, VatCategory::zeroRated, VatCategory::exempt,
                                                 VatCategory::outOfScope};

// The size must follow the number of rows: one row too many does not compile, but one too few
// would leave a last row with a null code. find returns the first match, so codes must stay
// unique.
constexpr std::array<VatExemptions::Row, 20> kExemptions{{
    {"VATEX-SA-29", VatCategory::exempt, "Financial services mentioned in Article 29 of the VAT Regulations"},
    {"VATEX-SA-29-7", VatCategory::exempt, "Life insurance services mentioned in Article 29 of the VAT Regulations"},
    {"VATEX-SA-30", VatCategory::exempt, "Real estate transactions mentioned in Article 30 of the VAT Regulations"},
    {"VATEX-SA-32", VatCategory::zeroRated, "Export of goods"},
    {"VATEX-SA-33", VatCategory::zeroRated, "Export of services"},
    {"VATEX-SA-34-1", VatCategory::zeroRated, "The international transport of Goods"},
    {"VATEX-SA-34-2", VatCategory::zeroRated, "international transport of passengers"},
    {"VATEX-SA-34-3", VatCategory::zeroRated,
     "services directly connected and incidental to a Supply of international passenger transport"},
    {"VATEX-SA-34-4", VatCategory::zeroRated, "Supply of a qualifying means of transport"},
    {"VATEX-SA-34-5", VatCategory::zeroRated,
     "Any services relating to Goods or passenger transportation, as defined in article twenty five of these "
     "Regulations"},
    {"VATEX-SA-35", VatCategory::zeroRated, "Medicines and medical equipment"},
    {"VATEX-SA-36", VatCategory::zeroRated, "Qualifying metals"},
    {"VATEX-SA-EDU", VatCategory::zeroRated, "Private education to citizen"},
    {"VATEX-SA-HEA", VatCategory::zeroRated, "Private healthcare to citizen"},
    {"VATEX-SA-MLTRY", VatCategory::zeroRated, "supply of qualified military goods"},
    {"VATEX-SA-DIPLOMAT", VatCategory::zeroRated, "Qualified Supplies to Diplomatic Missions"},
    {"VATEX-SA-DUTYFREE", VatCategory::zeroRated, "Qualified Supply of Goods in Duty Free area"},
    {"VATEX-SA-ROYALDECREE", VatCategory::zeroRated, "Supply on which the Government bears the VAT"},
    {"VATEX-SA-32(bis)", VatCategory::zeroRated, "Supply under Customs Suspension Arrangement"},
    {"VATEX-SA-OOS", VatCategory::outOfScope, nullptr},
}};

// Makes null, empty and blank texts the same missing value, so that classes which differ only in
// this way compare equal.
std::optional<QString> trimmedOrNull(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

} // namespace

QString codeOf(VatCategory category)
{
    switch (category) {
    case VatCategory::standard:
        return QStringLiteral("S");
    case VatCategory::zeroRated:
        return QStringLiteral("Z");
    case VatCategory::exempt:
        return QStringLiteral("E");
    case VatCategory::outOfScope:
        return QStringLiteral("O");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

QString nameOf(VatCategory category)
{
    switch (category) {
    case VatCategory::standard:
        return QStringLiteral("standard");
    case VatCategory::zeroRated:
        return QStringLiteral("zeroRated");
    case VatCategory::exempt:
        return QStringLiteral("exempt");
    case VatCategory::outOfScope:
        return QStringLiteral("outOfScope");
    }
    return {};
}

std::optional<VatCategory> VatCategories::parse(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    // " z " becomes "Z" and gives zeroRated. A blank text becomes empty, which matches no code.
    const QString code = text->trimmed().toUpper();
    for (VatCategory category : kCategories) {
        if (codeOf(category) == code) {
            return category;
        }
    }
    return std::nullopt;
}

VatClass VatClass::fromCatalogue(const std::optional<QString>& categoryCode, const std::optional<QString>& reasonCode,
                                 const std::optional<QString>& reasonText)
{
    // "Z" with " VATEX-SA-35 " and a blank text gives zeroRated with the code "VATEX-SA-35" and no
    // text. "S", or a code parse does not know, returns before the reasons are looked at, so they
    // are dropped.
    const VatCategory category = VatCategories::parse(categoryCode).value_or(VatCategory::standard);
    if (category == VatCategory::standard) {
        return standardClass();
    }
    return VatClass{category, trimmedOrNull(reasonCode), trimmedOrNull(reasonText)};
}

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const VatExemptions::Row> VatExemptions::rows()
{
    return kExemptions;
}

// The pointer leads into the static table: it never dangles, and the caller must not delete it.
// Null means that no row has this code.
const VatExemptions::Row* VatExemptions::find(const QString& reasonCode)
{
    for (const Row& row : kExemptions) {
        if (reasonCode == QLatin1String(row.code)) {
            return &row;
        }
    }
    return nullptr;
}

std::optional<QString> VatExemptions::textOf(const QString& reasonCode)
{
    const Row* row = find(reasonCode);
    // A known code can still have no text, as "VATEX-SA-OOS" does, so both pointers are checked
    // before the conversion.
    if (!row || !row->text) {
        return std::nullopt;
    }
    return QString::fromUtf8(row->text);
}

} // namespace zarvo
