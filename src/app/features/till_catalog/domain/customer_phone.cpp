/*
 * Normalizes phone input and searches the till's customer lists by name, email and phone. A
 * PosCustomerList shares a read-only store in which keys[i] holds the prepared search forms of
 * customers[i], so filtering, lookup and merging compare without preparing each customer again.
 * Code that builds a store must therefore fill both vectors in step.
 */
#include "features/till_catalog/domain/customer_phone.h"

#include <QRegularExpression>
#include <QSet>

namespace zarvo {

// Drops white space and hyphens and keeps the rest, including a leading plus: "+9 66-5" becomes
// "+9665".
QString normalizePhoneInput(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (!ch.isSpace() && ch != u'-') {
            out += ch;
        }
    }
    return out.trimmed();
}

bool isSaudiMobile(const QString& text)
{
    // [0-9], not \d: a number typed with Arabic-Indic digits is refused.
    static const QRegularExpression rule(QStringLiteral("^(05[0-9]{8}|5[0-9]{8}|\\+9665[0-9]{8}|9665[0-9]{8})$"));
    return rule.match(normalizePhoneInput(text)).hasMatch();
}

QString formatPosPhoneForDisplay(const std::optional<QString>& phone)
{
    if (!phone || phone->trimmed().isEmpty()) {
        return QStringLiteral("-");
    }
    const QString key = normalizePhoneKey(*phone);
    // Only a key of nine characters starting with 5 gets the 966 prefix, giving twelve; other
    // numbers are shown as stored, trimmed.
    if (key.size() == 9 && key.startsWith(u'5')) {
        return QStringLiteral("966") + key;
    }
    return phone->trimmed();
}

QString customerRemoteQuery(const QString& query)
{
    for (QChar ch : query) {
        const char16_t c = ch.unicode();
        // One Latin letter or character of the Arabic block is enough to send the query as typed.
        // That block also holds the Arabic-Indic digits, so a number typed with them is sent
        // unchanged too.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0x0600 && c <= 0x06FF)) {
            return query;
        }
    }
    return normalizePhoneKey(query);
}

// An empty list still gets a store, as the functions below read m_store without a null check.
PosCustomerList::PosCustomerList() : m_store(std::make_shared<const Store>()) {}

PosCustomerList::PosCustomerList(std::vector<PosCustomerEntity> customers)
{
    auto store = std::make_shared<Store>();
    store->keys.reserve(customers.size());
    for (const PosCustomerEntity& customer : customers) {
        store->keys.push_back(keysOf(customer));
    }
    store->customers = std::move(customers);
    m_store = std::move(store);
}

PosCustomerList::Keys PosCustomerList::keysOf(const PosCustomerEntity& customer)
{
    return {customer.fullName.toLower(), customer.email.value_or(QString()).toLower(),
            normalizePhoneKey(customer.phoneNumber.value_or(QString()))};
}

PosCustomerList filterCustomers(const PosCustomerList& customers, const QString& query)
{
    const QString lowered = query.toLower();
    const QString key = normalizePhoneKey(query);
    const auto& keys = customers.m_store->keys;
    std::vector<size_t> rows;
    rows.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const PosCustomerList::Keys& k = keys[i];
        // An empty phone key must not be compared: every string contains the empty one, so a query
        // that yields no key would match every customer.
        if (k.name.contains(lowered) || k.email.contains(lowered) || (!key.isEmpty() && k.phone.contains(key))) {
            rows.push_back(i);
        }
    }
    // When all rows match, as with an empty query, the list is returned with its store shared
    // instead of copied.
    if (rows.size() == keys.size()) {
        return customers;
    }
    auto store = std::make_shared<PosCustomerList::Store>();
    store->customers.reserve(rows.size());
    store->keys.reserve(rows.size());
    for (size_t i : rows) {
        store->customers.push_back(customers[i]);
        store->keys.push_back(keys[i]);
    }
    return PosCustomerList(std::shared_ptr<const PosCustomerList::Store>(std::move(store)));
}

// Expects a key already made by normalizePhoneKey() and returns the first match in list order. An
// empty key is refused, since it would equal the key of a customer who has none.
std::optional<PosCustomerEntity> customerWithPhoneKey(const PosCustomerList& customers, const QString& key)
{
    if (key.isEmpty()) {
        return std::nullopt;
    }
    const auto& keys = customers.m_store->keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].phone == key) {
            return customers[i];
        }
    }
    return std::nullopt;
}

// Customers in `first` lead and win over those in `rest` with the same id: 7 merged with 3, 7, 9
// gives 7, 3, 9.
PosCustomerList mergeCustomers(const std::vector<PosCustomerEntity>& first, const PosCustomerList& rest)
{
    if (first.empty()) {
        return rest;
    }
    QSet<qint64> ids;
    auto store = std::make_shared<PosCustomerList::Store>();
    store->customers.reserve(first.size() + rest.size());
    store->keys.reserve(first.size() + rest.size());
    for (const PosCustomerEntity& customer : first) {
        ids.insert(customer.id);
        store->customers.push_back(customer);
        store->keys.push_back(PosCustomerList::keysOf(customer));
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        if (!ids.contains(rest[i].id)) {
            store->customers.push_back(rest[i]);
            // Keys from `rest` are copied, not computed again, as they already belong to the same
            // customer.
            store->keys.push_back(rest.m_store->keys[i]);
        }
    }
    return PosCustomerList(std::shared_ptr<const PosCustomerList::Store>(std::move(store)));
}

} // namespace zarvo
