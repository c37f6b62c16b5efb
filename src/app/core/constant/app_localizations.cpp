/*
 * Turns message keys into display text in English or Arabic. A JSON table is read from the
 * resources into m_entries, where an entry holds either one text or a set of plural forms. The
 * lookup functions pick a table by the language of a locale. Methods named after a message pass
 * that name as the key to text() or plural(), which choose the wording and let fill() put the
 * values into its {name} places. A load that fails gives a table with no entries, so its messages
 * show as their keys in square brackets.
 */
#include "core/constant/app_localizations.h"

#include "core/logging/logger.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace zarvo {

namespace {
// QString::number ignores the locale: 1234 reads "1234" in the Arabic table too, with no grouping.
QString count(std::int64_t n) { return QString::number(n); }
} // namespace

AppLocalizations AppLocalizations::fromJson(const QString& localeName, const QByteArray& json)
{
    AppLocalizations table;
    table.m_localeName = localeName;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject()) {
        logger().error(QStringLiteral("Message table ") + localeName + QStringLiteral(" unreadable: ")
                       + error.errorString());
        return table;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        Entry entry;
        if (it->isString()) {
            entry.text = it->toString();
        } else if (it->isObject()) {
            entry.plural = true;
            const QJsonObject forms = it->toObject();
            for (auto f = forms.begin(); f != forms.end(); ++f) {
                // A form whose name is no plural category, or whose value is not a string, is
                // dropped without a log line; formFor() then works with the forms that remain.
                if (const auto category = PluralRules::fromName(f.key()); category && f->isString()) {
                    entry.forms.insert(*category, f->toString());
                }
            }
        } else {
            // A number, array, boolean or null is no message; its key is left out and later reads
            // as missing.
            continue;
        }
        table.m_entries.insert(it.key(), entry);
    }
    return table;
}

AppLocalizations AppLocalizations::load(const QString& localeName)
{
    QFile file(QStringLiteral(":/i18n/") + localeName + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        logger().error(QStringLiteral("Message table missing: ") + file.fileName());
        AppLocalizations empty;
        empty.m_localeName = localeName;
        return empty;
    }
    return fromJson(localeName, file.readAll());
}

const AppLocalizations& AppLocalizations::english()
{
    // Loaded on the first call and kept until the program ends, so callers may hold the reference.
    // An empty table from a failed load is kept as well and not tried again.
    static const AppLocalizations table = load(QStringLiteral("en"));
    return table;
}

const AppLocalizations& AppLocalizations::arabic()
{
    static const AppLocalizations table = load(QStringLiteral("ar"));
    return table;
}

bool AppLocalizations::isPlural(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    return it != m_entries.constEnd() && it->plural;
}

QList<PluralCategory> AppLocalizations::formsOf(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    // An unknown key gives an empty list, and so does a plain text, whose forms were left unset.
    return it == m_entries.constEnd() ? QList<PluralCategory>() : it->forms.keys();
}

QString AppLocalizations::fill(QString text, std::int64_t* n, Args args)
{
    if (n) {
        // Done before the named values, so a value that happens to contain {n}, such as an order
        // note, keeps it. A null `n` leaves {n} in the text.
        text.replace(QStringLiteral("{n}"), count(*n));
    }
    for (const auto& [name, value] : args) {
        text.replace(QStringLiteral("{") + QLatin1String(name) + QStringLiteral("}"), value);
    }
    return text;
}

QString AppLocalizations::text(const QString& key, Args args) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) {
        return QStringLiteral("[") + key + QStringLiteral("]");
    }
    if (it->plural) {
        // With no count to choose by, the general form is used, and a {n} in it stays as written.
        return fill(it->forms.value(PluralCategory::other), nullptr, args);
    }
    return fill(it->text, nullptr, args);
}

PluralCategory AppLocalizations::formFor(const QString& key, std::int64_t n) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) {
        return PluralCategory::other;
    }
    const QMap<PluralCategory, QString>& forms = it->forms;
    // Explicit forms for exactly 0, 1 and 2 come first (English has no zero
    // category, yet "Expires today" is its text for 0).
    if (n == 0 && forms.contains(PluralCategory::zero)) {
        return PluralCategory::zero;
    }
    if (n == 1 && forms.contains(PluralCategory::one)) {
        return PluralCategory::one;
    }
    if (n == 2 && forms.contains(PluralCategory::two)) {
        return PluralCategory::two;
    }
    // The form the rules pick may be absent from the table: with only one and other present, a
    // pick of few ends as other.
    const PluralCategory category = PluralRules::select(m_localeName, n);
    return forms.contains(category) ? category : PluralCategory::other;
}

QString AppLocalizations::plural(const QString& key, std::int64_t n, Args args) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) {
        return QStringLiteral("[") + key + QStringLiteral("]");
    }
    if (!it->plural) {
        // A key with a single text still gets its {n} filled, so a message can do without plural
        // forms.
        return fill(it->text, &n, args);
    }
    return fill(it->forms.value(formFor(key, n)), &n, args);
}

QString AppLocalizations::order_line_note(const QString& note) const
{
    return text(QStringLiteral("order_line_note"), {{"note", note}});
}

QString AppLocalizations::receipt_options_add(const QString& options) const
{
    return text(QStringLiteral("receipt_options_add"), {{"options", options}});
}

QString AppLocalizations::receipt_options_without(const QString& options) const
{
    return text(QStringLiteral("receipt_options_without"), {{"options", options}});
}

QString AppLocalizations::task_overdue_days(std::int64_t n) const { return plural(QStringLiteral("task_overdue_days"), n); }
QString AppLocalizations::task_days_left(std::int64_t n) const { return plural(QStringLiteral("task_days_left"), n); }
QString AppLocalizations::zatca_invoice_tries(std::int64_t n) const
{
    return plural(QStringLiteral("zatca_invoice_tries"), n);
}
QString AppLocalizations::zatca_row_expires_in(std::int64_t n) const
{
    return plural(QStringLiteral("zatca_row_expires_in"), n);
}
QString AppLocalizations::zatca_update_step_send(std::int64_t n) const
{
    return plural(QStringLiteral("zatca_update_step_send"), n);
}
QString AppLocalizations::zatca_renewal_expires_urgent(std::int64_t n) const
{
    return plural(QStringLiteral("zatca_renewal_expires_urgent"), n);
}
QString AppLocalizations::zatca_renewal_expires_soon(std::int64_t n) const
{
    return plural(QStringLiteral("zatca_renewal_expires_soon"), n);
}
QString AppLocalizations::pos_unsent_invoices_info(std::int64_t n) const
{
    return plural(QStringLiteral("pos_unsent_invoices_info"), n);
}
QString AppLocalizations::delivery_items_count(std::int64_t n) const
{
    return plural(QStringLiteral("delivery_items_count"), n);
}
QString AppLocalizations::delivery_sub_orders_count(std::int64_t n) const
{
    return plural(QStringLiteral("delivery_sub_orders_count"), n);
}
QString AppLocalizations::kitchen_more_items(std::int64_t n) const
{
    return plural(QStringLiteral("kitchen_more_items"), n);
}
QString AppLocalizations::pos_return_summary(std::int64_t n, const QString& amount) const
{
    // The count both picks the plural form and fills {n}; the amount is a finished text that goes
    // in unchanged.
    return plural(QStringLiteral("pos_return_summary"), n, {{"amount", amount}});
}
QString AppLocalizations::relative_minutes_ago(std::int64_t minutes) const
{
    return plural(QStringLiteral("relative_minutes_ago"), minutes);
}
QString AppLocalizations::relative_hours_ago(std::int64_t hours) const
{
    return plural(QStringLiteral("relative_hours_ago"), hours);
}

const AppLocalizations& lookupAppLocalizations(const QLocale& locale)
{
    // Only the language counts, so ar_EG and ar_SA share one table. A French locale throws, with
    // the code "fr" in the message.
    switch (locale.language()) {
    case QLocale::Arabic:
        return AppLocalizations::arabic();
    case QLocale::English:
        return AppLocalizations::english();
    default:
        break;
    }
    throw UnsupportedLocaleError(QStringLiteral("No message table for the unsupported locale \"%1\"")
                                     .arg(QLocale::languageToCode(locale.language()))
                                     .toStdString());
}

const AppLocalizations& lookupAppLocalizationsOrEnglish(const QLocale& locale)
{
    // Does not throw: a French locale gets the English table here.
    return locale.language() == QLocale::Arabic ? AppLocalizations::arabic() : AppLocalizations::english();
}

namespace Localization {

QList<QLocale> supportedLocales() { return {QLocale(QLocale::Arabic), QLocale(QLocale::English)}; }

bool isSupported(const QLocale& locale)
{
    // Must name the same languages as the switch in lookupAppLocalizations(), or a locale accepted
    // here would throw there.
    return locale.language() == QLocale::Arabic || locale.language() == QLocale::English;
}

QLocale computeDefaultLocale(const QLocale& platform)
{
    // A supported platform locale is kept whole, territory included: en_GB stays en_GB, while
    // fr_FR becomes plain English.
    return isSupported(platform) ? platform : QLocale(QLocale::English);
}

} // namespace Localization

} // namespace zarvo
