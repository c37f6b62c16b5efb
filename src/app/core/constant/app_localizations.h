#pragma once

// The message table: every text the screens show, in English and Arabic,
// read from assets/i18n/<language>.json. Plain messages map a key to a text;
// messages with a count map CLDR plural categories to texts. Placeholders are
// written {name}; counts are written with the Western digits in both
// languages.

#include "core/constant/plural_rules.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace zarvo {

class AppLocalizations {
public:
    // The English and Arabic tables, loaded once.
    static const AppLocalizations& english();
    static const AppLocalizations& arabic();

    // Builds a table from the text of a JSON file (for tests of the machinery).
    static AppLocalizations fromJson(const QString& localeName, const QByteArray& json);

    // "en" or "ar": selects the plural rules.
    [[nodiscard]] const QString& localeName() const { return m_localeName; }
    [[nodiscard]] bool isEnglish() const { return m_localeName == u"en"; }

    [[nodiscard]] bool contains(const QString& key) const { return m_entries.contains(key); }
    [[nodiscard]] QStringList keys() const { return m_entries.keys(); }
    [[nodiscard]] bool isPlural(const QString& key) const;
    // The categories a plural message has.
    [[nodiscard]] QList<PluralCategory> formsOf(const QString& key) const;

    using Args = std::initializer_list<std::pair<const char*, QString>>;
    // A plain message with its placeholders filled. A missing key gives the
    // key itself in brackets, so a gap shows on screen instead of nothing.
    [[nodiscard]] QString text(const QString& key, Args args = {}) const;
    // A plural message for `count`: an explicit zero, one or two form wins for
    // exactly 0, 1 or 2; otherwise the language's category, else "other".
    [[nodiscard]] QString plural(const QString& key, std::int64_t count, Args args = {}) const;
    // The category `plural` picks for the key and count.
    [[nodiscard]] PluralCategory formFor(const QString& key, std::int64_t count) const;

    // Messages read by name.
    [[nodiscard]] QString title() const { return text(QStringLiteral("title")); }
    [[nodiscard]] QString add() const { return text(QStringLiteral("add")); }
    [[nodiscard]] QString search() const { return text(QStringLiteral("search")); }

    // Messages with arguments.
    [[nodiscard]] QString order_line_note(const QString& note) const;
    [[nodiscard]] QString receipt_options_add(const QString& options) const;
    [[nodiscard]] QString receipt_options_without(const QString& options) const;
    [[nodiscard]] QString task_overdue_days(std::int64_t count) const;
    [[nodiscard]] QString task_days_left(std::int64_t count) const;
    [[nodiscard]] QString zatca_invoice_tries(std::int64_t count) const;
    [[nodiscard]] QString zatca_row_expires_in(std::int64_t count) const;
    [[nodiscard]] QString zatca_update_step_send(std::int64_t count) const;
    [[nodiscard]] QString zatca_renewal_expires_urgent(std::int64_t count) const;
    [[nodiscard]] QString zatca_renewal_expires_soon(std::int64_t count) const;
    [[nodiscard]] QString pos_unsent_invoices_info(std::int64_t count) const;
    [[nodiscard]] QString delivery_items_count(std::int64_t count) const;
    [[nodiscard]] QString delivery_sub_orders_count(std::int64_t count) const;
    [[nodiscard]] QString kitchen_more_items(std::int64_t count) const;
    [[nodiscard]] QString pos_return_summary(std::int64_t count, const QString& amount) const;

    // Dates and relative times.
    [[nodiscard]] QString day_today() const { return text(QStringLiteral("day_today")); }
    [[nodiscard]] QString day_yesterday() const { return text(QStringLiteral("day_yesterday")); }
    [[nodiscard]] QString relative_now() const { return text(QStringLiteral("relative_now")); }
    [[nodiscard]] QString relative_minutes_ago(std::int64_t minutes) const;
    [[nodiscard]] QString relative_hours_ago(std::int64_t hours) const;

    // Order references.
    [[nodiscard]] QString order_prefix_short() const { return text(QStringLiteral("order_prefix_short")); }
    [[nodiscard]] QString sub_order_prefix_short() const { return text(QStringLiteral("sub_order_prefix_short")); }
    [[nodiscard]] QString order_prefix_title() const { return text(QStringLiteral("order_prefix_title")); }
    [[nodiscard]] QString sub_order_prefix_title() const { return text(QStringLiteral("sub_order_prefix_title")); }

    // The screen a second copy of the program shows.
    [[nodiscard]] QString second_copy_title() const { return text(QStringLiteral("second_copy_title")); }
    [[nodiscard]] QString second_copy_message() const { return text(QStringLiteral("second_copy_message")); }
    [[nodiscard]] QString second_copy_quit() const { return text(QStringLiteral("second_copy_quit")); }

private:
    struct Entry {
        QString text;
        QMap<PluralCategory, QString> forms;
        bool plural = false;
    };
    AppLocalizations() = default;
    static AppLocalizations load(const QString& localeName);
    static QString fill(QString text, std::int64_t* count, Args args);

    QString m_localeName;
    QHash<QString, Entry> m_entries;
};

class UnsupportedLocaleError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The table for a locale by its language: "ar" Arabic, "en" English; any
// other language throws UnsupportedLocaleError naming the locale.
[[nodiscard]] const AppLocalizations& lookupAppLocalizations(const QLocale& locale);
// The same, with English for an unsupported language.
[[nodiscard]] const AppLocalizations& lookupAppLocalizationsOrEnglish(const QLocale& locale);

namespace Localization {
// Arabic and English, in this order.
[[nodiscard]] QList<QLocale> supportedLocales();
[[nodiscard]] bool isSupported(const QLocale& locale);
// The platform's locale when it is Arabic or English, else English.
[[nodiscard]] QLocale computeDefaultLocale(const QLocale& platform = QLocale::system());
} // namespace Localization

} // namespace zarvo
