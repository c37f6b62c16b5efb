#include "core/zatca/pem.h"

#include "core/zatca/zatca_errors.h"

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

QList<QByteArray> Pem::derBlocks(const QString& text, const QString& label)
{
    const QString begin = QStringLiteral("-----BEGIN ") + label + QStringLiteral("-----");
    const QString end = QStringLiteral("-----END ") + label + QStringLiteral("-----");
    QList<QByteArray> blocks;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(begin, from);
        if (start < 0) {
            break;
        }
        const qsizetype bodyStart = start + begin.size();
        const qsizetype stop = text.indexOf(end, bodyStart);
        if (stop < 0) {
            throw ZatcaFormatException(QStringLiteral("PEM block ") + label + QStringLiteral(" has no end line"));
        }
        QByteArray body;
        for (QChar c : QStringView(text).mid(bodyStart, stop - bodyStart)) {
            if (!c.isSpace()) {
                body += char(c.unicode() < 0x80 ? c.unicode() : '!');
            }
        }
        auto decoded = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw ZatcaFormatException(QStringLiteral("PEM block ") + label + QStringLiteral(" is not Base64"));
        }
        blocks.append(decoded.decoded);
        from = stop + end.size();
    }
    return blocks;
}

} // namespace zarvo
