#pragma once

#include "support/backend/backend_store.h"
#include "support/backend/dev_backend.h"

#include <QString>

#include <string_view>

#include <nlohmann/json.hpp>

namespace zarvo::test {

// Leaves the back-end's data folder as a back-end from before an account
// existed left it: the user and its memberships are taken out of the stored
// accounts, so that a back-end started on the folder again has to add them.
inline void forgetAccount(devbackend::DevBackend& backend, qint64 userId)
{
    const QString key = QStringLiteral("accounts.v1");
    nlohmann::json data = nlohmann::json::parse(backend.store().value(key)->toStdString());
    for (const char* list : {"users", "members"}) {
        const char* idKey = std::string_view(list) == "users" ? "id" : "user_id";
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& entry : data[list]) {
            if (entry.value(idKey, qint64(0)) != userId) {
                kept.push_back(entry);
            }
        }
        data[list] = std::move(kept);
    }
    backend.store().setValue(key, QByteArray::fromStdString(data.dump()));
}

} // namespace zarvo::test
