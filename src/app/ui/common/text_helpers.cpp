#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/outside_text.h"
#include "ui/common/text_helpers.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPointerEvent>
#include <QRegularExpression>
#include <random>

namespace zarvo {

QString keepWhole(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch == u' ') {
            out += QChar(0x00A0);
        } else if (ch == u'-') {
            out += ch;
            out += QChar(0x2060);
        } else {
            out += ch;
        }
    }
    return out;
}

QString ltrIsolate(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

QString phoneText(const QString& phone)
{
    const QString number = phone.trimmed();
    return number.isEmpty() ? QString() : ltrIsolate(number);
}

QString phoneText(const std::optional<QString>& phone) { return phone ? phoneText(*phone) : QString(); }

namespace {

struct RoleWords {
    const char* key;
    const char* english;
    const char* arabic;
};

constexpr RoleWords kRoles[] = {
    {"driver", "Driver", "سائق"},
    {"cashier", "Cashier", "كاشير"},
    {"manager", "Manager", "مدير"},
    {"supervisor", "Supervisor", "مشرف"},
    {"employee", "Employee", "موظف"},
    {"staff", "Staff", "موظف"},
    {"admin", "Admin", "مسؤول"},
    {"administrator", "Administrator", "مسؤول"},
    {"accountant", "Accountant", "محاسب"},
    {"waiter", "Waiter", "نادل"},
    {"chef", "Chef", "طاهٍ"},
    {"cook", "Cook", "طاهٍ"},
    {"owner", "Owner", "المالك"},
    {"storekeeper", "Storekeeper", "أمين المستودع"},
    {"stock clerk", "Stock Clerk", "أمين المخزون"},
    {"courier", "Courier", "مندوب توصيل"},
    {"hr manager", "HR Manager", "مدير الموارد البشرية"},
    {"team lead", "Team Lead", "قائد الفريق"},
    {"helpdesk", "Helpdesk", "الدعم الفني"},
};

} // namespace

QString roleText(const QWidget* context, const QString& role)
{
    const QString key = role.trimmed().toLower();
    if (key.isEmpty()) {
        return {};
    }
    for (const RoleWords& words : kRoles) {
        if (key == QLatin1String(words.key)) {
            return bilingualText(context, words.english, words.arabic);
        }
    }
    return isAr(context) ? isolated(role.trimmed()) : role.trimmed();
}

QString currencyText(bool arabic) { return arabic ? QStringLiteral("ر.س") : QStringLiteral("SAR"); }

QString moneyInText(bool arabic, const QString& amount) { return ltrIsolate(amount) + u' ' + currencyText(arabic); }

QString moneyInText(bool arabic, Halalas amount) { return moneyInText(arabic, amount.text()); }

QString moneyInText(const QWidget* context, Halalas amount) { return moneyInText(isAr(context), amount); }

BilingualText moneyInTexts(Halalas amount) { return {moneyInText(false, amount), moneyInText(true, amount)}; }

std::optional<Qt::LayoutDirection> firstStrongDirection(const QString& text)
{
    for (char32_t cp : text.toUcs4()) {
        if (!QChar::isLetter(cp)) {
            continue;
        }
        const QChar::Direction dir = QChar::direction(cp);
        return dir == QChar::DirR || dir == QChar::DirAL ? Qt::RightToLeft : Qt::LeftToRight;
    }
    return std::nullopt;
}

QSizeF StringUtils::measure(const QString& text, const TextStyle& style)
{
    const QFontMetricsF metrics(style.font());
    return QSizeF(metrics.horizontalAdvance(text), std::max(metrics.height(), style.lineHeight()));
}

QString StringUtils::getNameInitials(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = trimmed.split(spaces, Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        initials += words[i].left(1);
    }
    return initials.toUpper();
}

QString StringUtils::capitalize(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString StringUtils::truncateWithEllipsis(int maxLength, const QString& text)
{
    if (text.size() <= maxLength) {
        return text;
    }
    return text.left(std::max(0, maxLength)) + QStringLiteral("...");
}

bool StringUtils::isLink(const QString& text)
{
    static const QRegularExpression pattern(
        QString::fromUtf8(R"(^(https?:\/\/)?([\w\d_-]+)\.([\w\d_\.-]+)\/?\??([^#\n\r]*)?#?([^\n\r]*))"));
    return pattern.match(text).hasMatch();
}

QString StringUtils::safeGet(const std::optional<QString>& value, const QString& separator)
{
    return value ? *value + separator : QString();
}

namespace StringExtension {

bool isValidEmail(const QString& text)
{
    // The character class keeps its "+-/" range (which also admits ",").
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return pattern.match(text).hasMatch();
}

bool validatePhoneNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(05[0-9]{8}|966[0-9]{9})\\z"));
    return pattern.match(text).hasMatch();
}

QString limit(const QString& text, int n) { return text.size() > n ? text.left(std::max(0, n)) : text; }

} // namespace StringExtension

namespace {

std::optional<QString> mapValue(const Json& map, const char* key, bool skipBlank)
{
    std::optional<QString> text = json_reader::textOf(map, key);
    if (text && skipBlank && text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

QString localizedMap(bool arabic, const Json* map, const QString& fallback, bool skipBlank)
{
    if (!map || !map->is_object()) {
        return fallback;
    }
    const char* current = arabic ? "ar" : "en";
    const char* other = arabic ? "en" : "ar";
    if (auto value = mapValue(*map, current, skipBlank)) {
        return *value;
    }
    if (auto value = mapValue(*map, other, skipBlank)) {
        return *value;
    }
    return fallback;
}

QString localizedMap(const QWidget* context, const Json* map, const QString& fallback,
                     bool skipBlank)
{
    return localizedMap(isAr(context), map, fallback, skipBlank);
}

QString orderNumberText(qint64 number, bool isSubOrder, const QString& prefix, const QString& subOrderPrefix,
                        const std::optional<QString>& referenceNumber)
{
    if (isSubOrder) {
        return subOrderPrefix + u'-' + QString::number(number);
    }
    if (referenceNumber) {
        const QString trimmed = referenceNumber->trimmed();
        if (!trimmed.isEmpty()) {
            return trimmed;
        }
    }
    return prefix + u'-' + QString::number(number);
}

QString subOrderRef(const QWidget* context, qint64 number)
{
    const AppLocalizations& texts = loc(context);
    return u'#' + orderNumberText(number, true, texts.order_prefix_short(), texts.sub_order_prefix_short());
}

QColor getRandomLightColor(bool dark, const QString& seed)
{
    // A fixed hash seed, so a name gets the same colour on every run.
    std::mt19937 generator(std::uint32_t(qHash(seed, 0)));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double r = unit(generator);
    return QColor::fromHslF(float(r), 0.5f, dark ? 0.3f : 0.8f, 1.0f).toRgb();
}

QColor getRandomLightColor(const QWidget* context, const QString& seed)
{
    return getRandomLightColor(isDark(context), seed);
}

bool shouldUnfocusOnTapOutside(QInputDevice::DeviceType device) { return device != QInputDevice::DeviceType::TouchScreen; }

bool shouldUnfocusOnTapOutside(const QPointerEvent* event)
{
    if (!event || !event->device()) {
        return true;
    }
    return shouldUnfocusOnTapOutside(event->device()->type());
}

} // namespace zarvo
