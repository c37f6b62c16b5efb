#include "core/zatca/pem.h"

#include "core/zatca/zatca_errors.h"

#include <optional>

namespace zarvo {

QString Pem::base64Lines(const QByteArray& der)
{
    const QString base64 = QString::fromLatin1(der.toBase64());
    QString out;
    out.reserve(base64.size() + base64.size() / 64 + 1);
    for (qsizetype i = 0; i < base64.size(); i += 64) {
        if (i > 0) {
            out += QLatin1Char('\n');
        }
        out += QStringView(base64).mid(i, 64);
    }
    return out;
}

QString Pem::encode(const QByteArray& der, const QString& label)
{
    return QStringLiteral("-----BEGIN ") + label + QStringLiteral("-----\n") + base64Lines(der) +
           QStringLiteral("\n-----END ") + label + QStringLiteral("-----\n");
}

namespace {
constexpr QStringView kBegin = u"-----BEGIN ";
constexpr QStringView kEnd = u"-----END ";
constexpr QStringView kDashes = u"-----";

// White space as the textual encoding allows it between the armour and the
// body (the ECMAScript set: ASCII blanks, no-break and typographic spaces).
bool isPemSpace(QChar c)
{
    switch (c.unicode()) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

bool isLabelChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char(' ');
}

bool isBase64Char(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('/') ||
           c == QLatin1Char('=');
}

// One block found at `start` (a BEGIN line): its label, its body with the
// white space taken out, and where it ends.
struct PemBlock {
    QStringView label;
    QByteArray body;
    qsizetype end = 0;
};

// Matches a whole block at `start`, or nothing. None of the characters a
// label, a body or the white space may hold is a hyphen, so the label and the
// body each end at the first character that cannot be theirs: one pass, no
// backtracking, whatever the length of the text.
std::optional<PemBlock> blockAt(QStringView text, qsizetype start)
{
    qsizetype at = start + kBegin.size();
    const qsizetype labelStart = at;
    while (at < text.size() && isLabelChar(text[at])) {
        ++at;
    }
    if (at == labelStart || !text.mid(at).startsWith(kDashes)) {
        return std::nullopt;
    }
    PemBlock block;
    block.label = text.mid(labelStart, at - labelStart);
    at += kDashes.size();
    while (at < text.size() && (isBase64Char(text[at]) || isPemSpace(text[at]))) {
        if (!isPemSpace(text[at])) {
            block.body += char(text[at].unicode());
        }
        ++at;
    }
    const QStringView rest = text.mid(at);
    if (!rest.startsWith(kEnd) || !rest.mid(kEnd.size()).startsWith(block.label) ||
        !rest.mid(kEnd.size() + block.label.size()).startsWith(kDashes)) {
        return std::nullopt;
    }
    block.end = at + kEnd.size() + block.label.size() + kDashes.size();
    return block;
}
} // namespace

QList<QByteArray> Pem::derBlocks(const QString& text, const QString& label)
{
    QList<QByteArray> blocks;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(kBegin, from);
        if (start < 0) {
            break;
        }
        const std::optional<PemBlock> block = blockAt(text, start);
        if (!block) {
            // Not a block from here: a later BEGIN line may still start one.
            from = start + 1;
            continue;
        }
        if (block->label == label) {
            auto decoded = QByteArray::fromBase64Encoding(block->body, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                throw ZatcaFormatException(QStringLiteral("PEM block ") + label + QStringLiteral(" is not Base64"));
            }
            blocks.append(decoded.decoded);
        }
        from = block->end;
    }
    return blocks;
}

QByteArray Pem::firstCertificateDer(const QString& text)
{
    const QList<QByteArray> blocks = derBlocks(text);
    if (blocks.isEmpty()) {
        throw ZatcaFormatException(QStringLiteral("no CERTIFICATE block in PEM"));
    }
    return blocks.first();
}

} // namespace zarvo
