#pragma once

#include "core/helpers/json.h"
#include "core/helpers/keypad_keys.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zarvo {

// The till configuration of the opened session.
struct PosConfigurationEntity {
    qint64 id = 0;
    QStringList paymentMethods;

    [[nodiscard]] bool acceptsCard() const;
    // Strict: a value of the wrong type (also among the checked, unkept
    // members) throws PosDecodeException.
    static PosConfigurationEntity fromJson(const Json& json);
    static PosConfigurationEntity fromJsonString(const QString& text);
    friend bool operator==(const PosConfigurationEntity&, const PosConfigurationEntity&) = default;
};

// A user listed in the configuration; only its id is kept.
struct AdvancedRightsUser {
    qint64 id = 0;
    friend bool operator==(const AdvancedRightsUser&, const AdvancedRightsUser&) = default;
};

// The card-terminal configuration of the opened session. `jwt` is the
// provider's access token for this terminal: it never appears in a text
// form or a log line.
struct PaymentConfigEntity {
    QString provider;
    QString jwt;
    QString environment;
    std::optional<qint64> terminalRecordId;
    std::optional<QString> terminalId;
    std::optional<QString> terminalRemoteId;
    std::optional<QString> terminalName;
    std::optional<QString> terminalCode;
    std::optional<QString> merchantId;
    std::optional<QString> merchantName;
    std::optional<QString> merchantNameAr;

    static PaymentConfigEntity fromJson(const Json& json);
    static PaymentConfigEntity fromJsonString(const QString& text);
    [[nodiscard]] std::optional<QString> merchantNameFor(const QString& languageCode) const;
    // The token masked.
    [[nodiscard]] QString toString() const;
    friend bool operator==(const PaymentConfigEntity&, const PaymentConfigEntity&) = default;
};

} // namespace zarvo
