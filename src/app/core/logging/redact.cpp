/*
 * Thins out text for logs in two ways. redactSecrets() searches free text for key/value pairs,
 * lets isSecretKey() judge each key by its words, and puts "***" in place of a secret value.
 * shapeOf() reads text of the form Name(field: value, ...) and swaps values for their lengths, or
 * gives the length of the whole text when it does not have that form.
 */
#include "core/logging/redact.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

namespace zarvo {

namespace {

// Splits a key into lower-case words. Empty words are dropped, so leading or doubled separators do
// no harm: "__user--Pin" gives "user" and "pin".
QStringList wordsOf(const QString& key)
{
    QStringList words;
    QString current;
    auto flush = [&] {
        if (!current.isEmpty()) {
            words << current.toLower();
            current.clear();
        }
    };
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        if (c.isUpper() && !current.isEmpty()) {
            // A digit counts as lower case here, so "key2Token" splits into "key2" and "token".
            const bool prevLower = current.back().isLower() || current.back().isDigit();
            const bool nextLower = i + 1 < key.size() && key.at(i + 1).isLower();
            // "userToken" → user|Token ; "JWTToken" → JWT|Token
            if (prevLower || (nextLower && current.back().isUpper())) {
                flush();
            }
        }
        current += c;
    }
    flush();
    return words;
}

} // namespace

bool isSecretKey(const QString& key)
{
    static const QStringList secretWords = {
        QStringLiteral("pin"), QStringLiteral("password"), QStringLiteral("passcode"),
        QStringLiteral("secret"), QStringLiteral("token"), QStringLiteral("jwt"),
        QStringLiteral("otp"), QStringLiteral("authorization"), QStringLiteral("apikey"),
    };
    const QStringList words = wordsOf(key);
    for (int i = 0; i < words.size(); ++i) {
        if (secretWords.contains(words.at(i))) {
            return true;
        }
        // "api_key", "apiKey" and "api key" arrive as two words, so the neighbours are tested
        // together; "apikey" is one word and is found in the list.
        if (words.at(i) == u"api" && i + 1 < words.size() && words.at(i + 1) == u"key") {
            return true;
        }
    }
    return false;
}

// Scans from left to right. `last` marks the end of the text already copied and `offset` the place
// where the next search starts; they differ once a harmless key is passed over. In "url=token=abc"
// the first match takes "token=abc" as the value of "url"; the search resumes right after "url",
// finds "token" and yields "url=token=***".
QString redactSecrets(const QString& text)
{
    // prefix: optional quote, key, optional quote, separator; then the value.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w\-])(["']?)((?:api\s+key)|[A-Za-z0-9_\-]+)(["']?\s*[:=]\s*)("[^"]*"|'[^']*'|[^,})\n]+))"),
        QRegularExpression::CaseInsensitiveOption);
    if (text.isEmpty()) {
        return text;
    }
    QString out;
    qsizetype last = 0;
    qsizetype offset = 0;
    while (offset < text.size()) {
        const QRegularExpressionMatch m = pattern.match(text, offset);
        if (!m.hasMatch()) {
            break;
        }
        if (!isSecretKey(m.captured(2))) {
            // The value of a harmless key may itself hold a secret pair.
            offset = m.capturedEnd(2);
            continue;
        }
        out += QStringView(text).mid(last, m.capturedStart(4) - last);
        out += QStringLiteral("***");
        last = offset = m.capturedEnd(4);
    }
    // A masked value ends beyond position 0, so zero means that nothing was replaced.
    if (last == 0) {
        return text;
    }
    out += QStringView(text).mid(last);
    return out;
}

namespace {

bool isNameStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

// A class name as toString() writes it: names joined by "." or "::", each
// starting with a letter or "_" ("OrdersEvent.search", "zarvo::Login").
// "Pair<A, B>" is not one, nor "Search:0551234567" or "query.0551234567":
// a text that is not one is logged by its size.
bool isClassName(QStringView head)
{
    // Each pass takes one name and then a separator. A trailing separator, as in "A.", fails
    // because the next pass finds no name to start.
    qsizetype i = 0;
    while (true) {
        if (i >= head.size() || !isNameStart(head[i])) {
            return false;
        }
        while (i < head.size() && (isNameStart(head[i]) || head[i].isDigit())) {
            ++i;
        }
        if (i == head.size()) {
            return true;
        }
        if (head[i] == u'.') {
            ++i;
        } else if (head.mid(i).startsWith(u"::")) {
            i += 2;
        } else {
            return false;
        }
    }
}

QString sizeOf(QStringView value) { return u'<' + QString::number(value.size()) + u'>'; }

// "name: value" → the name; none when the item does not start with a field
// name of letters and underscores followed by ": ".
qsizetype fieldNameEnd(QStringView item)
{
    qsizetype i = 0;
    while (i < item.size() && isNameStart(item[i])) {
        ++i;
    }
    // Digits end the scan, so "item2: x" has no field name by this rule and is reduced to its
    // length as a whole.
    if (i == 0 || !item.mid(i).startsWith(u": ")) {
        return -1;
    }
    return i;
}

QString shapeOfItem(QStringView item, const QStringList& safeFields)
{
    const qsizetype nameEnd = fieldNameEnd(item);
    // Such an item also arises when a value contains ", ": in "Search(query: a, b)" the "b" stands
    // alone and becomes "<1>".
    if (nameEnd < 0) {
        return sizeOf(item);
    }
    const QStringView name = item.left(nameEnd);
    const QStringView value = item.mid(nameEnd + 2);
    const bool safe = std::any_of(safeFields.begin(), safeFields.end(),
                                  [&](const QString& field) { return field == name; });
    return name.toString() + QStringLiteral(": ") + (safe ? value.toString() : sizeOf(value));
}

} // namespace

QString shapeOf(const QString& text, const QStringList& safeFields)
{
    const qsizetype open = text.indexOf(u'(');
    if (open < 0) {
        return isClassName(text) ? text : sizeOf(text);
    }
    const QStringView head = QStringView(text).left(open);
    if (!isClassName(head) || !text.endsWith(u')')) {
        return sizeOf(text);
    }
    // Takes the text between the outer brackets: "A(x)" has size 4 and open 1, so one character is
    // taken from index 2.
    const QStringView body = QStringView(text).mid(open + 1, text.size() - open - 2);
    QString out = head.toString() + u'(';
    int depth = 0;
    qsizetype start = 0;
    bool first = true;
    const auto flush = [&](qsizetype end) {
        const QStringView item = body.mid(start, end - start);
        if (!first) {
            out += QStringLiteral(", ");
        }
        first = false;
        out += shapeOfItem(item, safeFields);
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // Commas inside nested brackets belong to the value: "A(x: [1, 2], y: 3)" splits only
        // before y and becomes "A(x: <6>, y: <1>)".
        if (c == u'(' || c == u'[' || c == u'{') {
            // The depth never goes below zero; otherwise a stray closing bracket in a value would
            // stop all later splits.
            ++depth;
        } else if ((c == u')' || c == u']' || c == u'}') && depth > 0) {
            --depth;
        } else if (depth == 0 && c == u',' && i + 1 < body.size() && body[i + 1] == u' ') {
            flush(i);
            start = i + 2;
            ++i;
        }
    }
    // Without this test "A()" would become "A(<0>)".
    if (!body.isEmpty()) {
        flush(body.size());
    }
    return out + u')';
}

QString cutText(const QString& text, int length) { return text.size() <= length ? text : text.left(length); }

} // namespace zarvo
