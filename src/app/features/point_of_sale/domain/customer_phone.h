#pragma once

// How the till reads, checks, shows and compares customers' phone numbers.
// Numbers are compared by their phone key (normalizePhoneKey): "+966 50 123
// 4567", "00966501234567" and "050 123-4567" are one number.

#include "core/helpers/phone_key.h"
#include "features/point_of_sale/domain/entities/pos_order_entity.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// The typed number without white space and dashes, trimmed.
[[nodiscard]] QString normalizePhoneInput(const QString& text);
// A Saudi mobile number in one of its four typed forms (05XXXXXXXX,
// 5XXXXXXXX, +9665XXXXXXXX, 9665XXXXXXXX), ASCII digits only, after
// normalizePhoneInput.
[[nodiscard]] bool isSaudiMobile(const QString& text);
// "-" for none or blanks; 966 and the key for a Saudi mobile key of 9 digits
// starting with 5; otherwise the stored number, trimmed.
[[nodiscard]] QString formatPosPhoneForDisplay(const std::optional<QString>& phone);
// What a customer search sends the back-end: text with a Latin or Arabic
// letter as typed, anything else as its phone key (so "+966 50 123" asks
// for 50123, and punctuation alone asks for nothing).
[[nodiscard]] QString customerRemoteQuery(const QString& query);
// The customers whose name or e-mail holds the query (any letter case), or
// whose phone key holds its phone key, in the list's order.
[[nodiscard]] std::vector<PosCustomerEntity> filterCustomers(const std::vector<PosCustomerEntity>& customers,
                                                             const QString& query);
// The first customer whose phone key is `key` (none for an empty key).
[[nodiscard]] std::optional<PosCustomerEntity> customerWithPhoneKey(const std::vector<PosCustomerEntity>& customers,
                                                                    const QString& key);
// `first` followed by those of `rest` whose id is not among first's.
[[nodiscard]] std::vector<PosCustomerEntity> mergeCustomers(std::vector<PosCustomerEntity> first,
                                                            const std::vector<PosCustomerEntity>& rest);

} // namespace zarvo
