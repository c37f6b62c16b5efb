#pragma once

// The resolved scan card as the desk keeps and draws it: a header, blocks
// (a metric, or labelled fields with contact lines) and actions that open the
// record behind the card. Everything here came from the back-end and is
// cleaned on the way in (see data/scan_wire_models.h): texts hold no control
// or direction characters and are bounded in length.

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// A server text in English (never null, may be empty) and, optionally, Arabic.
struct L10nText {
    QString en;
    std::optional<QString> ar;

    // The Arabic text for an Arabic screen when it is there and not empty,
    // else the English one (even an empty one).
    [[nodiscard]] QString resolve(bool arabic) const
    {
        return arabic && ar && !ar->isEmpty() ? *ar : en;
    }
    // Empty in both languages.
    [[nodiscard]] bool isBlank() const { return en.isEmpty() && (!ar || ar->isEmpty()); }
    bool operator==(const L10nText&) const = default;
};

struct ScanBadge {
    L10nText label;
    // A hexadecimal RGB colour as the server wrote it.
    std::optional<QString> color;
    bool operator==(const ScanBadge&) const = default;
};

struct ScanHeader {
    QString title;
    std::optional<ScanBadge> badge;
    std::optional<ScanBadge> status;
    bool operator==(const ScanHeader&) const = default;
};

struct ScanMetricBlock {
    std::optional<L10nText> title;
    QString value;
    std::optional<L10nText> metric;
    std::optional<ScanBadge> badge;
    bool operator==(const ScanMetricBlock&) const = default;
};

struct ScanRow {
    L10nText label;
    L10nText value;
    bool operator==(const ScanRow&) const = default;
};

enum class ScanIntent { call, email, viewMap, none };

struct ScanIntentRow {
    L10nText label;
    QString value;
    ScanIntent intent = ScanIntent::none;
    std::optional<QString> uri;
    bool operator==(const ScanIntentRow&) const = default;
};

struct ScanFieldsBlock {
    std::optional<L10nText> title;
    std::vector<ScanRow> fields;
    std::vector<ScanIntentRow> intents;
    bool operator==(const ScanFieldsBlock&) const = default;
};

// A block kind this desk does not know: drawn as nothing. All are equal.
struct ScanUnknownBlock {
    bool operator==(const ScanUnknownBlock&) const = default;
};

using ScanBlock = std::variant<ScanMetricBlock, ScanFieldsBlock, ScanUnknownBlock>;

enum class ScanActionStyle { primary, secondary };

struct ScanOpenRecordAction {
    L10nText label;
    ScanActionStyle style = ScanActionStyle::secondary;
    QString target;
    std::optional<qint64> id;
    std::optional<QString> webUrl;
    bool operator==(const ScanOpenRecordAction&) const = default;
};

struct ScanUnknownAction {
    L10nText label;
    ScanActionStyle style = ScanActionStyle::secondary;
    std::optional<QString> webUrl;
    bool operator==(const ScanUnknownAction&) const = default;
};

using ScanAction = std::variant<ScanOpenRecordAction, ScanUnknownAction>;

[[nodiscard]] const L10nText& labelOf(const ScanAction& action);
[[nodiscard]] ScanActionStyle styleOf(const ScanAction& action);
[[nodiscard]] const std::optional<QString>& webUrlOf(const ScanAction& action);

// The version of the card this desk draws; a higher one is refused.
inline constexpr qint64 kSupportedScanCardVersion = 1;

struct ScanEntry {
    qint64 version = 1;
    QString type;
    std::optional<qint64> id;
    ScanHeader header;
    std::vector<ScanBlock> blocks;
    std::vector<ScanAction> actions;
    bool operator==(const ScanEntry&) const = default;
    // The shape only: the card's type, id, version and counts (never its texts).
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
