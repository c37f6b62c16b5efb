#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// The signed-in user.
struct UserInfo {
    qint64 id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;

    // Keyed by the field names.
    [[nodiscard]] Json toJson() const;
    static UserInfo fromJson(const Json& json);
    // "UserInfo(id: …, name: …, email: …, phoneNumber: …)"
    [[nodiscard]] QString toString() const;
    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

size_t qHash(const UserInfo& value, size_t seed = 0);

} // namespace zarvo
