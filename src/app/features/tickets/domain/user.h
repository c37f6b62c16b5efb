#pragma once

#include <QString>
#include <optional>

namespace zarvo {

// A person as tickets and tasks show them: the id the back-end knows them
// by (absent when it sent none) and the name ("--" when it sent none).
struct User {
    std::optional<qint64> id;
    QString name;

    bool operator==(const User&) const = default;
};

} // namespace zarvo
