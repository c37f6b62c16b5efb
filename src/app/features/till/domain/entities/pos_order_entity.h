#pragma once

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

namespace zarvo {

struct PosCustomerEntity {
    qint64 id = 0;
    QString fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;

    // "id" must be an integer; "full_name" (empty when absent),
    // "phone_number" and "email" texts. Throws PosDecodeException.
    static PosCustomerEntity fromJson(const Json& json);
    friend bool operator==(const PosCustomerEntity&, const PosCustomerEntity&) = default;
    [[nodiscard]] QString toString() const;
};

// A stored order, or one found on the back-end.
struct PosOrderEntity {
    qint64 id = 0;
    QString status;
    std::optional<QString> paymentMethod;
    Halalas subtotal;
    Halalas taxAmount;
    Halalas discountAmount;
    Halalas totalPrice;
    Halalas totalDue;
    QDateTime createdAt;
    std::optional<PosCustomerEntity> customer;
    std::optional<QString> qrCodeData;
    std::optional<qint64> posSessionId;
    std::optional<QString> referenceNumber;
    std::optional<QString> uuid;

    friend bool operator==(const PosOrderEntity&, const PosOrderEntity&) = default;
};

// One line of such an order.
struct PosOrderDetailsEntity {
    qint64 id = 0;
    QMap<QString, QString> name; // language code → text
    qint64 quantity = 0;
    double price = 0; // unit price without VAT, as recorded
    double priceInclTax = 0;
    double taxPercent = 0;
    Halalas taxAmount;
    Halalas taxableAmount;
    Halalas rowTotalInclTax;

    friend bool operator==(const PosOrderDetailsEntity&, const PosOrderDetailsEntity&) = default;
};

} // namespace zarvo
