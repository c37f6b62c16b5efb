/*
 * Turns five sale values into numbered UTF-8 records and returns them as Base64 text, passing the
 * seller name and VAT number through the length cut first.
 */
#include "features/till/domain/zatca_tlv_encoder.h"

#include "core/zatca/zatca_qr.h"

namespace zarvo {

namespace {

QByteArray recordValue(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= 255) {
        return bytes;
    }
    // Byte 255 is the first one dropped. If a two-byte character fills bytes 254 and 255, cut
    // steps to 254 and that character goes whole.
    int cut = 255;
    // Step back over UTF-8 continuation bytes.
    while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return bytes.left(cut);
}

} // namespace

QString ZatcaTlvEncoder::encode(const QString& sellerName, const QDateTime& time, Halalas total, Halalas vatTotal,
                                const QString& vatNumber)
{
    const ZatcaQr::Entries entries = {
        {1, recordValue(sellerName)},
        {2, recordValue(vatNumber)},
        {3, time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8()},
        {4, total.text().toUtf8()},
        {5, vatTotal.text().toUtf8()},
    };
    return QString::fromLatin1(ZatcaQr::encode(entries).toBase64());
}

} // namespace zarvo
