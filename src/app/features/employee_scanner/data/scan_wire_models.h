#pragma once

// The scan card and the signed-link answer as the back-end sends them, and
// their reading into the desk's values (domain/scan_entry.h).
//
// Reading rules, for every field: a text field takes the text form of any
// JSON value there (12 reads "12"); an integer field takes a number rounded
// half away from zero, or a numeric text rounded so; anything else there,
// a number past 64 bits (1e30) included, is a ScanDecodeError, as is a
// nested model or list whose value is not an object or a list. Null is
// missing. Keys not listed are ignored.
//
// The card comes from outside and is drawn as it is, so it is bounded before
// anything is built from it; past any bound the card is refused whole:
// nesting deeper than kMaxScanCardDepth, more than kMaxScanBlocks blocks,
// kMaxScanBlockLines rows or contact lines in a block, or kMaxScanActions
// actions. The answer itself is at most kMaxScanAnswerBytes on the wire.
// Texts lose control and direction-override characters and are cut at
// kMaxScanTextLength.

#include "core/helpers/json.h"
#include "features/employee_scanner/domain/scan_entry.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zarvo {

inline constexpr qint64 kMaxScanAnswerBytes = 256 * 1024;
inline constexpr int kMaxScanCardDepth = 16;
inline constexpr int kMaxScanBlocks = 32;
inline constexpr int kMaxScanBlockLines = 64;
inline constexpr int kMaxScanActions = 8;
inline constexpr int kMaxScanTextLength = 1000;

// A value of the wrong shape, or a card past its bounds.
class ScanDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An envelope whose "status" is not "success" or whose "data" is no object.
class ScanFormatError : public ScanDecodeError {
public:
    ScanFormatError(QString source);
    // The envelope's "status", as text.
    [[nodiscard]] const QString& source() const { return m_source; }

private:
    QString m_source;
};

// The answer envelope: a value that is no object, or has no "status", is
// read as it is; {"status": "success", "data": {…}} is read as its "data";
// anything else is a ScanFormatError.
struct ResponseDataResolver {
    [[nodiscard]] static const Json& resolve(const Json& answer);
};

[[nodiscard]] L10nText l10nTextFromRaw(const Json* raw);
// The card text cleaning: control and direction characters removed, cut at
// kMaxScanTextLength (never inside a surrogate pair).
[[nodiscard]] QString cleanCardText(const QString& text);

struct ScanBadgeModel {
    std::optional<Json> label;
    std::optional<QString> color;
    bool operator==(const ScanBadgeModel&) const = default;
    [[nodiscard]] Json toJson() const;
    // None when the label is empty in both languages.
    [[nodiscard]] std::optional<ScanBadge> toEntity() const;
};

struct ScanHeaderModel {
    std::optional<ScanBadgeModel> badge;
    std::optional<QString> title;
    std::optional<ScanBadgeModel> status;
    bool operator==(const ScanHeaderModel&) const = default;
    [[nodiscard]] Json toJson() const;
};

struct ScanRowModel {
    std::optional<Json> label;
    std::optional<Json> value;
    bool operator==(const ScanRowModel&) const = default;
    [[nodiscard]] Json toJson() const;
};

struct ScanIntentModel {
    QString intent;
    std::optional<Json> label;
    std::optional<QString> uri;
    std::optional<QString> value;
    bool operator==(const ScanIntentModel&) const = default;
    [[nodiscard]] Json toJson() const;
};

struct ScanBlockModel {
    QString kind;
    std::optional<Json> title;
    std::optional<QString> value;
    std::optional<Json> metric;
    std::optional<ScanBadgeModel> badge;
    std::vector<ScanRowModel> fields;
    std::vector<ScanIntentModel> intents;
    bool operator==(const ScanBlockModel&) const = default;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] ScanBlock toEntity() const;
};

struct ScanActionModel {
    QString kind;
    std::optional<Json> label;
    std::optional<QString> style;
    std::optional<QString> target;
    std::optional<qint64> id;
    std::optional<QString> webUrl;
    bool operator==(const ScanActionModel&) const = default;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] ScanAction toEntity() const;
};

struct ScanEntryModel {
    qint64 version = 1;
    QString type;
    std::optional<qint64> id;
    std::optional<ScanHeaderModel> header;
    std::vector<ScanBlockModel> blocks;
    std::vector<ScanActionModel> actions;
    bool operator==(const ScanEntryModel&) const = default;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] ScanEntry toEntity() const;
    // The shape only (version, type, id, counts): a card's texts stay out of logs.
    [[nodiscard]] QString toString() const;
};

struct SignedUrlModel {
    QString webUrl;
    std::optional<QString> expiresAt;
    bool operator==(const SignedUrlModel&) const = default;
    [[nodiscard]] Json toJson() const;
    // The link's host only: a signed link is a bearer of access.
    [[nodiscard]] QString toString() const;
};

struct ScanEntryModelMapper {
    [[nodiscard]] static ScanEntryModel fromMap(const Json& answer);
};

struct SignedUrlModelMapper {
    [[nodiscard]] static SignedUrlModel fromMap(const Json& answer);
};

} // namespace zarvo
