#include "core/logging/redact.h"

#include <QRegularExpression>
#include <QStringList>

namespace zarvo {

namespace {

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
        if (words.at(i) == u"api" && i + 1 < words.size() && words.at(i + 1) == u"key") {
            return true;
        }
    }
    return false;
}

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
    if (last == 0) {
        return text;
    }
    out += QStringView(text).mid(last);
    return out;
}

QString cutText(const QString& text, int length) { return text.size() <= length ? text : text.left(length); }

} // namespace zarvo
