#pragma once

#include <QString>
#include <optional>
#include <span>

namespace zarvo {

// The VAT categories of the Saudi e-invoicing rules, in this order.
enum class VatCategory {
    standard,
    zeroRated,
    exempt,
    outOfScope,
};

// The UN/ECE 5305 code of a category: "S", "Z", "E" or "O".
[[nodiscard]] QString codeOf(VatCategory category);
// "standard", "zeroRated", …
[[nodiscard]] QString nameOf(VatCategory category);

struct VatCategories {
    // The category whose code equals the trimmed, upper-cased text; none for
    // a null text or an unknown code. A member's name is not a code.
    [[nodiscard]] static std::optional<VatCategory> parse(const std::optional<QString>& text);
};

// A line's VAT category with its exemption reason.
struct VatClass {
    VatCategory category = VatCategory::standard;
    std::optional<QString> reasonCode;
    std::optional<QString> reasonText;

    // The class of every ordinary line: standard, no reason.
    [[nodiscard]] static VatClass standardClass() { return {}; }

    // From the texts the catalogue stores. Unknown or missing categories are
    // standard; a standard class never carries a reason.
    [[nodiscard]] static VatClass fromCatalogue(const std::optional<QString>& categoryCode,
                                                const std::optional<QString>& reasonCode,
                                                const std::optional<QString>& reasonText);

    bool operator==(const VatClass&) const = default;
};

// The fixed table of exemption reason codes (codes match exactly,
// case-sensitively, untrimmed).
struct VatExemptions {
    struct Row {
        const char* code;
        VatCategory category;
        const char* text; // null when the authority gives none
    };

    [[nodiscard]] static std::span<const Row> rows();
    [[nodiscard]] static const Row* find(const QString& reasonCode);
    // The row's text, or none when the code is unknown or has no text.
    [[nodiscard]] static std::optional<QString> textOf(const QString& reasonCode);
};

} // namespace zarvo
