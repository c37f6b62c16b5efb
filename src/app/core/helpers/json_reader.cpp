#include "core/helpers/json_reader.h"

#include "core/helpers/money/money.h"

#include <cmath>
#include <limits>

namespace zarvo::json_reader {

namespace {

// 2^63: the first double above every qint64.
constexpr double kTwoTo63 = 9223372036854775808.0;

bool fitsInt64(double whole) { return whole >= -kTwoTo63 && whole < kTwoTo63; }

// Digits, an optional sign, at most one point, an optional exponent.
bool isDecimalText(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        int exponent = 0;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            ++i;
            ++exponent;
        }
        if (exponent == 0) {
            return false;
        }
    }
    return i == n;
}

} // namespace

bool withinDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth) {
                return false;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

Json parse(std::string_view text)
{
    if (!withinDepth(text)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

Json parse(const QByteArray& bytes) { return parse(std::string_view(bytes.constData(), size_t(bytes.size()))); }

namespace {

bool isJsonSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// The JSON text at text[at] (just past its opening quote) up to its closing
// quote; `at` ends past the quote. None for a control character, a bad escape
// or a lone surrogate.
std::optional<QString> textAt(QStringView text, qsizetype& at)
{
    const qsizetype n = text.size();
    const qsizetype start = at;
    const char16_t* units = text.utf16();
    while (at < n && units[at] != u'"' && units[at] != u'\\') {
        if (units[at] < 0x20) {
            return std::nullopt;
        }
        ++at;
    }
    if (at >= n) {
        return std::nullopt;
    }
    QString value = text.sliced(start, at - start).toString();
    while (text[at] != u'"') {
        const QChar c = text[at++];
        if (c.unicode() < 0x20) {
            return std::nullopt;
        }
        if (c != u'\\') {
            value.append(c);
        } else {
            if (at >= n) {
                return std::nullopt;
            }
            switch (text[at++].unicode()) {
            case u'"': value.append(u'"'); break;
            case u'\\': value.append(u'\\'); break;
            case u'/': value.append(u'/'); break;
            case u'b': value.append(u'\b'); break;
            case u'f': value.append(u'\f'); break;
            case u'n': value.append(u'\n'); break;
            case u'r': value.append(u'\r'); break;
            case u't': value.append(u'\t'); break;
            case u'u': {
                if (at + 4 > n) {
                    return std::nullopt;
                }
                int unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = hexValue(text[at++]);
                    if (digit < 0) {
                        return std::nullopt;
                    }
                    unit = unit * 16 + digit;
                }
                value.append(QChar(char16_t(unit)));
                break;
            }
            default:
                return std::nullopt;
            }
        }
        if (at >= n) {
            return std::nullopt;
        }
    }
    ++at;
    // Escaped halves must pair up, as the full parser demands.
    for (qsizetype k = 0; k < value.size(); ++k) {
        if (value[k].isHighSurrogate() && k + 1 < value.size() && value[k + 1].isLowSurrogate()) {
            ++k;
        } else if (value[k].isSurrogate()) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::optional<QStringList> textList(QStringView text)
{
    qsizetype at = 0;
    const qsizetype n = text.size();
    const char16_t* units = text.utf16();
    const auto skipSpace = [&] {
        while (at < n && isJsonSpace(QChar(units[at]))) {
            ++at;
        }
    };
    skipSpace();
    if (at >= n || text[at] != u'[') {
        return std::nullopt;
    }
    ++at;
    skipSpace();
    QStringList list;
    if (at < n && text[at] == u']') {
        ++at;
    } else {
        for (;;) {
            skipSpace();
            if (at >= n || text[at] != u'"') {
                return std::nullopt;
            }
            ++at;
            std::optional<QString> element = textAt(text, at);
            if (!element) {
                return std::nullopt;
            }
            list.append(std::move(*element));
            skipSpace();
            if (at < n && text[at] == u',') {
                ++at;
                continue;
            }
            if (at < n && text[at] == u']') {
                ++at;
                break;
            }
            return std::nullopt;
        }
    }
    skipSpace();
    return at == n ? std::optional<QStringList>(std::move(list)) : std::nullopt;
}

const Json* find(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json* present(const Json& object, const char* key)
{
    const Json* value = find(object, key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<qint64> integralOf(const Json& value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number <= quint64(std::numeric_limits<qint64>::max()) ? std::optional<qint64>(qint64(number))
                                                                       : std::nullopt;
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && fitsInt64(number)) {
            return qint64(number);
        }
    }
    return std::nullopt;
}

std::optional<double> finiteOf(const Json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<double> numberOfText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!isDecimalText(trimmed)) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<qint64> integerOfText(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<qint64> roundedOf(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);
    return fitsInt64(rounded) ? std::optional<qint64>(qint64(rounded)) : std::nullopt;
}

std::optional<qint64> truncatedOf(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double whole = std::trunc(value);
    return fitsInt64(whole) ? std::optional<qint64>(qint64(whole)) : std::nullopt;
}

std::optional<double> lenientNumber(const Json& value)
{
    if (value.is_number()) {
        return finiteOf(value);
    }
    if (value.is_string()) {
        return numberOfText(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    return std::nullopt;
}

QString numberText(const Json& number)
{
    if (number.is_number_unsigned()) {
        return QString::number(number.get<quint64>());
    }
    if (number.is_number_integer()) {
        return QString::number(number.get<qint64>());
    }
    return shortestText(number.get<double>());
}

} // namespace zarvo::json_reader
