/*
 * Answers questions about phone numbers through libphonenumber and sorts translated country names
 * with ICU. The controller stores just a region and the typed characters reduced to digits and a
 * leading plus; the national number, the E.164 form and validity are worked out from these two on
 * each call. Its setters signal a change only when a stored value really differs, so a view may
 * write back what it was just told without starting a loop.
 */
#include "ui/widgets/inputs/phone_number.h"

#include "ui/widgets/inputs/validators.h"

#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <set>

namespace zarvo {

namespace {

using i18n::phonenumbers::AsYouTypeFormatter;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil& util() { return *PhoneNumberUtil::GetInstance(); }

// The region serves as the default country for a number written without an international prefix.
// Success means only that the text could be read as a number, not that such a number exists, so
// validity is tested separately.
std::optional<PhoneNumber> parse(const QString& dialable, const QString& region)
{
    if (dialable.isEmpty()) {
        return std::nullopt;
    }
    PhoneNumber number;
    const auto error = util().Parse(dialable.toStdString(), region.toStdString(), &number);
    if (error != PhoneNumberUtil::NO_PARSING_ERROR) {
        return std::nullopt;
    }
    return number;
}

QString nsn(const PhoneNumber& number)
{
    std::string out;
    util().GetNationalSignificantNumber(number, &out);
    return QString::fromStdString(out);
}

// A leading 00 counts like a plus, whatever the current region.
bool international(const QString& dialable)
{
    return dialable.startsWith(u'+') || dialable.startsWith(QLatin1String("00"));
}

} // namespace

namespace PhoneNumbers {

QList<PhoneCountry> countries(const QString& languageCode)
{
    std::set<std::string> regions;
    util().GetSupportedRegions(&regions);
    const icu::Locale display(languageCode.toStdString().c_str());
    QList<PhoneCountry> out;
    out.reserve(qsizetype(regions.size()));
    for (const std::string& region : regions) {
        icu::UnicodeString name;
        // A locale with an empty language and just a region serves to ask for that country's name
        // in the display language.
        icu::Locale("", region.c_str()).getDisplayCountry(display, name);
        // The length is passed explicitly because ICU's buffer need not end in a null character.
        out.append({QString::fromStdString(region), util().GetCountryCodeForRegion(region),
                    QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length())});
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(display, status));
    std::sort(out.begin(), out.end(), [&](const PhoneCountry& a, const PhoneCountry& b) {
        // The default region comes first whatever its name; the others follow the collation of the
        // display language. Without a usable collator the names are compared by their character
        // codes.
        const bool aHome = a.regionCode == QLatin1String(kDefaultPhoneRegion);
        const bool bHome = b.regionCode == QLatin1String(kDefaultPhoneRegion);
        if (aHome != bHome) {
            return aHome;
        }
        if (collator && U_SUCCESS(status)) {
            UErrorCode cmp = U_ZERO_ERROR;
            const icu::UnicodeString ua(reinterpret_cast<const char16_t*>(a.name.utf16()), int32_t(a.name.size()));
            const icu::UnicodeString ub(reinterpret_cast<const char16_t*>(b.name.utf16()), int32_t(b.name.size()));
            return collator->compare(ua, ub, cmp) == UCOL_LESS;
        }
        return a.name < b.name;
    });
    return out;
}

int dialCodeOf(const QString& regionCode) { return util().GetCountryCodeForRegion(regionCode.toStdString()); }

// Digits are made Western first, so Arabic-Indic ones pass the range test. A plus is kept only
// before the first digit: "+966 50-123" gives "+96650123", while "50+1" gives "501".
QString dialable(const QString& text)
{
    const QString western = westernDigits(text);
    QString out;
    for (const QChar c : western) {
        if (c >= u'0' && c <= u'9') {
            out.append(c);
        } else if (c == u'+' && out.isEmpty()) {
            out.append(c);
        }
    }
    return out;
}

QString formatAsTyped(const QString& dialable, const QString& regionCode)
{
    // The formatter remembers what it was fed, so each call takes a new one and replays the whole
    // string. Every step overwrites the result with the full text so far, and the last one stands.
    std::unique_ptr<AsYouTypeFormatter> formatter(util().GetAsYouTypeFormatter(regionCode.toStdString()));
    std::string result;
    for (const QChar c : dialable) {
        formatter->InputDigit(i18n::phonenumbers::char32(c.unicode()), &result);
    }
    return QString::fromStdString(result);
}

} // namespace PhoneNumbers

void PhoneController::setRegionCode(const QString& regionCode)
{
    if (regionCode != m_region) {
        m_region = regionCode;
        Q_EMIT changed();
    }
}

// A number with an international prefix can switch the region: "+44" followed by enough digits
// moves it to a region of that calling code. While the digits are too few to parse, the region
// stays.
void PhoneController::setNationalNumber(const QString& text)
{
    const QString typed = PhoneNumbers::dialable(text);
    QString region = m_region;
    if (international(typed)) {
        // The number names its own country.
        if (const std::optional<PhoneNumber> number = parse(typed, m_region)) {
            std::string found;
            util().GetRegionCodeForNumber(*number, &found);
            // Digits that fit no region's pattern, as in a half-typed number, yield no region or
            // "ZZ". The calling code's main region is used then, such as US for +1. "001" stands
            // for codes tied to no country and leaves the region alone.
            if (found.empty() || found == "ZZ") {
                util().GetRegionCodeForCountryCode(number->country_code(), &found);
            }
            if (!found.empty() && found != "ZZ" && found != "001") {
                region = QString::fromStdString(found);
            }
        }
    }
    if (typed == m_typed && region == m_region) {
        return;
    }
    m_typed = typed;
    m_region = region;
    Q_EMIT changed();
}

int PhoneController::callingCode() const { return util().GetCountryCodeForRegion(m_region.toStdString()); }

// Works on the characters instead of parsing, so it also answers for a number too short to parse.
// With calling code 966, "+96650", "0096650" and "050" all give "50"; a plus followed by another
// code gives an empty string.
QString PhoneController::nationalDigits() const
{
    QString digits;
    for (const QChar c : m_typed) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    const QString code = QString::number(callingCode());
    if (m_typed.startsWith(u'+')) {
        if (!digits.startsWith(code)) {
            return {};
        }
        // The 00 form is tested before the single zero, which would match it too and strip just
        // one character.
        digits.remove(0, code.size());
    } else if (digits.startsWith(QStringLiteral("00") + code)) {
        digits.remove(0, 2 + code.size());
    } else if (digits.startsWith(u'0')) {
        digits.remove(0, 1);
    }
    return digits;
}

QString PhoneController::nationalSignificantNumber() const
{
    const std::optional<PhoneNumber> number = parse(m_typed, m_region);
    return number ? nsn(*number) : QString();
}

// Empty only when parsing fails. A number can have an E.164 form and still not pass
// isValidMobile().
std::optional<QString> PhoneController::e164() const
{
    const std::optional<PhoneNumber> number = parse(m_typed, m_region);
    if (!number) {
        return std::nullopt;
    }
    std::string out;
    util().Format(*number, PhoneNumberUtil::E164, &out);
    return QString::fromStdString(out);
}

bool PhoneController::isValidMobile() const
{
    const std::optional<PhoneNumber> number = parse(m_typed, m_region);
    // The number must belong to the selected region, so a valid number of another country fails
    // here.
    if (!number || !util().IsValidNumberForRegion(*number, m_region.toStdString())) {
        return false;
    }
    const PhoneNumberUtil::PhoneNumberType type = util().GetNumberType(*number);
    // In some countries, such as the US, mobile and fixed numbers share ranges and the library
    // cannot tell them apart, so the combined type is accepted too.
    return type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
}

} // namespace zarvo
