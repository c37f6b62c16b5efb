#pragma once

// How the till reads, checks, shows and compares customers' phone numbers.
// Numbers are compared by their phone key (normalizePhoneKey): "+966 50 123
// 4567", "00966501234567" and "050 123-4567" are one number.

#include "core/helpers/phone_key.h"
#include "features/till/domain/entities/pos_order_entity.h"

#include <QString>
#include <memory>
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
// A list of customers that copies in constant time: every copy shares one
// immutable store, so holder states, pages and search results hand the
// device's tens of thousands of customers around without copying them. Each
// customer's compared texts (lowered name and e-mail, phone key) are worked
// out once, when the list is made, so searching it is only the comparing.
class PosCustomerList {
public:
    using const_iterator = std::vector<PosCustomerEntity>::const_iterator;

    PosCustomerList();
    // Implicit: a plain list of customers is a customer list.
    PosCustomerList(std::vector<PosCustomerEntity> customers); // NOLINT(google-explicit-constructor)

    [[nodiscard]] size_t size() const { return m_store->customers.size(); }
    [[nodiscard]] bool empty() const { return m_store->customers.empty(); }
    [[nodiscard]] const_iterator begin() const { return m_store->customers.begin(); }
    [[nodiscard]] const_iterator end() const { return m_store->customers.end(); }
    [[nodiscard]] const PosCustomerEntity& operator[](size_t i) const { return m_store->customers[i]; }
    [[nodiscard]] const PosCustomerEntity& front() const { return m_store->customers.front(); }
    [[nodiscard]] const std::vector<PosCustomerEntity>& entities() const { return m_store->customers; }

    // Lists sharing a store are equal without comparing their customers.
    friend bool operator==(const PosCustomerList& a, const PosCustomerList& b)
    {
        return a.m_store == b.m_store || a.m_store->customers == b.m_store->customers;
    }

private:
    friend PosCustomerList filterCustomers(const PosCustomerList&, const QString&);
    friend std::optional<PosCustomerEntity> customerWithPhoneKey(const PosCustomerList&, const QString&);
    friend PosCustomerList mergeCustomers(const std::vector<PosCustomerEntity>&, const PosCustomerList&);

    struct Keys {
        QString name;  // lowered
        QString email; // lowered, empty for none
        QString phone; // phone key, empty for none
    };
    struct Store {
        std::vector<PosCustomerEntity> customers;
        std::vector<Keys> keys; // one per customer
    };
    static Keys keysOf(const PosCustomerEntity& customer);
    explicit PosCustomerList(std::shared_ptr<const Store> store) : m_store(std::move(store)) {}

    std::shared_ptr<const Store> m_store;
};

// The customers whose name or e-mail holds the query (any letter case), or
// whose phone key holds its phone key, in the list's order. When every
// customer matches, the answer shares the list's store.
[[nodiscard]] PosCustomerList filterCustomers(const PosCustomerList& customers, const QString& query);
// The first customer whose phone key is `key` (none for an empty key).
[[nodiscard]] std::optional<PosCustomerEntity> customerWithPhoneKey(const PosCustomerList& customers, const QString& key);
// `first` followed by those of `rest` whose id is not among first's.
[[nodiscard]] PosCustomerList mergeCustomers(const std::vector<PosCustomerEntity>& first, const PosCustomerList& rest);

} // namespace zarvo
