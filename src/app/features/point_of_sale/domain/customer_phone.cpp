/*
 * Cleans, checks and displays phone numbers, and searches customer lists by them. Comparisons put
 * both sides through normalizePhoneKey, while isSaudiMobile tests the cleaned input itself. List
 * results are copies that keep the order of the input.
 */
#include "features/point_of_sale/domain/customer_phone.h"

#include <QRegularExpression>
#include <QSet>

namespace zarvo {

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
    // "+966 50-123 4567" is cleaned to "+966501234567" and passes by the third form; one digit
    // more or less fails, as the rule is anchored at both ends.
    return rule.match(normalizePhoneInput(text)).hasMatch();
}

QString formatPosPhoneForDisplay(const std::optional<QString>& phone)
{
    if (!phone || phone->trimmed().isEmpty()) {
        return QStringLiteral("-");
    }
    const QString key = normalizePhoneKey(*phone);
    if (key.size() == 9 && key.startsWith(u'5')) {
        return QStringLiteral("966") + key;
    }
    return phone->trimmed();
}

QString customerRemoteQuery(const QString& query)
{
    for (QChar ch : query) {
        const char16_t c = ch.unicode();
        // The range from 0x0600 also holds the Arabic-Indic digits, so a query typed with them is
        // returned as typed.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0x0600 && c <= 0x06FF)) {
            return query;
        }
    }
    return normalizePhoneKey(query);
}

std::vector<PosCustomerEntity> filterCustomers(const std::vector<PosCustomerEntity>& customers, const QString& query)
{
    const QString lowered = query.toLower();
    const QString key = normalizePhoneKey(query);
    std::vector<PosCustomerEntity> matches;
    for (const PosCustomerEntity& customer : customers) {
        // Every string contains the empty text, so an empty query returns all customers.
        const bool byName = customer.fullName.toLower().contains(lowered);
        const bool byEmail = customer.email.value_or(QString()).toLower().contains(lowered);
        // Without the check for an empty key, a query that has no phone key would match everyone.
        const bool byPhone = !key.isEmpty() && normalizePhoneKey(customer.phoneNumber.value_or(QString())).contains(key);
        if (byName || byEmail || byPhone) {
            matches.push_back(customer);
        }
    }
    return matches;
}

std::optional<PosCustomerEntity> customerWithPhoneKey(const std::vector<PosCustomerEntity>& customers, const QString& key)
{
    // A customer without a number may have an empty key too, and must not be found by one.
    if (key.isEmpty()) {
        return std::nullopt;
    }
    for (const PosCustomerEntity& customer : customers) {
        if (normalizePhoneKey(customer.phoneNumber.value_or(QString())) == key) {
            return customer;
        }
    }
    return std::nullopt;
}

std::vector<PosCustomerEntity> mergeCustomers(std::vector<PosCustomerEntity> first, const std::vector<PosCustomerEntity>& rest)
{
    QSet<qint64> ids;
    for (const PosCustomerEntity& customer : first) {
        ids.insert(customer.id);
    }
    for (const PosCustomerEntity& customer : rest) {
        // ids holds only the ids of first, so entries of rest that share an id with each other are
        // all kept.
        if (!ids.contains(customer.id)) {
            first.push_back(customer);
        }
    }
    return first;
}

} // namespace zarvo
