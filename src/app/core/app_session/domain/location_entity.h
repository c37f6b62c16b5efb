#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// A location (branch or store) as the session keeps it. The sign-in answer
// fills the first fourteen fields; a device binding adds the account's id
// and e-mail.
struct LocationEntity {
    qint64 id = 0;
    QString nameAr;
    QString nameEn;
    std::optional<QString> storeCode;
    std::optional<QString> telephone;
    std::optional<qint64> cityId;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<qint64> districtId;
    std::optional<qint64> streetId;
    bool isActive = true;
    std::optional<QString> type;
    QString code;
    std::optional<QString> addressText;
    std::optional<qint64> locationUserId;
    std::optional<QString> email;

    // Keyed by the field names; absent values as null.
    [[nodiscard]] Json toJson() const;
    // Throws JsonMappingException when `id`, `nameAr` or `nameEn` is missing
    // or a value does not convert; `isActive` true and `code` empty when absent.
    static LocationEntity fromJson(const Json& json);
    [[nodiscard]] QString toString() const;
    // The name in the asked language, else the other one, as stored; none
    // when both hold nothing but white space.
    [[nodiscard]] std::optional<QString> localizedName(bool arabic) const;
    friend bool operator==(const LocationEntity&, const LocationEntity&) = default;
};

size_t qHash(const LocationEntity& value, size_t seed = 0);

} // namespace zarvo
