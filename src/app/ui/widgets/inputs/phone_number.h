#pragma once

// Phone numbers on libphonenumber: the value a phone field edits (its
// country and what was typed), parsing of local and international forms,
// formatting as typed, the mobile check and the country list.

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace zarvo {

inline constexpr auto kDefaultPhoneRegion = "SA";

struct PhoneCountry {
    QString regionCode{}; // "SA"
    int dialCode = 0;   // 966
    QString name{};       // in the asked language (ICU)
};

namespace PhoneNumbers {
// Every region libphonenumber knows, named in `languageCode`, Saudi Arabia
// first and the rest by name.
[[nodiscard]] QList<PhoneCountry> countries(const QString& languageCode);
[[nodiscard]] int dialCodeOf(const QString& regionCode);
// The digits of `text` with Arabic-Indic digits made Western, and a leading
// "+" kept; everything else dropped.
[[nodiscard]] QString dialable(const QString& text);
// `dialable` text formatted as typed for the region ("050 123 4567").
[[nodiscard]] QString formatAsTyped(const QString& dialable, const QString& regionCode);
} // namespace PhoneNumbers

// The value of a phone field: the country and the typed number. Typing an
// international form ("+971…", "00971…") moves the country to the number's.
class PhoneController : public QObject {
    Q_OBJECT
public:
    explicit PhoneController(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] const QString& regionCode() const { return m_region; }
    void setRegionCode(const QString& regionCode);
    // What was typed, as dialable text (digits and a leading "+").
    [[nodiscard]] const QString& typed() const { return m_typed; }
    // Replaces what was typed; the text is parsed into the number.
    void setNationalNumber(const QString& text);
    [[nodiscard]] bool isEmpty() const { return m_typed.isEmpty(); }
    // The national significant number, when the text parses.
    [[nodiscard]] QString nationalSignificantNumber() const;
    // The calling code of the selected country (966 for Saudi Arabia).
    [[nodiscard]] int callingCode() const;
    // What was typed after the country's calling code ("+966…", "00966…")
    // or its trunk zero, digits only; available as soon as one is typed.
    [[nodiscard]] QString nationalDigits() const;
    // "+966501234567", when the text parses.
    [[nodiscard]] std::optional<QString> e164() const;
    // A mobile (or fixed-line-or-mobile) number valid in its country.
    [[nodiscard]] bool isValidMobile() const;

Q_SIGNALS:
    void changed();

private:
    QString m_region = QString::fromLatin1(kDefaultPhoneRegion);
    QString m_typed{};
};

} // namespace zarvo
