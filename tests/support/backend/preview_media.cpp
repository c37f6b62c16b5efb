/*
 * Builds small PNG and PDF files byte by byte in memory and loads them, with some text documents,
 * into a backend's media store. Seeding is the entry point: it calls the two builders, stores each
 * result under a fixed key with its content type, then adds two scripted GET answers for further
 * media paths. The PNG builder frames its data through the chunk and checksum helpers, while the
 * PDF builder tracks its own byte offsets. The builders keep no state, so the same arguments give
 * the same bytes.
 */
#include "preview_media.h"

#include "dev_backend.h"

#include <QList>
#include <QtEndian>

namespace zarvo::devbackend {

namespace {

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) {
            // The subtraction turns the low bit into a mask: 1 gives all ones and applies the
            // polynomial, 0 gives zero and leaves a plain shift, so no branch is needed.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

quint32 adler32(const QByteArray& bytes)
{
    // Starting at 1 makes empty input yield 1; the single byte 97 gives a = 98 and b = 98, so
    // 0x00620062.
    quint32 a = 1;
    quint32 b = 0;
    for (const char c : bytes) {
        a = (a + quint8(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

QByteArray be32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    // The length counts the data alone, but the CRC covers type and data. Empty data is valid and
    // gives 12 bytes.
    return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
}

} // namespace

QString PreviewMedia::arabicNotes()
{
    return QStringLiteral("ملاحظات الطلب رقم 102");
}

// With headerOnly the size is declared but no pixels are allocated or written, so even a 20000 by
// 20000 picture takes 45 bytes.
QByteArray PreviewMedia::png(quint32 width, quint32 height, bool headerOnly)
{
    QByteArray ihdr = be32(width) + be32(height);
    ihdr += char(8); // bit depth
    ihdr += char(2); // truecolour
    ihdr += QByteArray(3, '\0');
    QByteArray out = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr);
    if (!headerOnly) {
        QByteArray raw;
        for (quint32 y = 0; y < height; ++y) {
            // Each row starts with filter type 0 (none), so a row takes 1 + 3 * width bytes.
            raw += char(0);
            for (quint32 x = 0; x < width; ++x) {
                raw += QByteArray("\x2a\x82\xd5", 3);
            }
        }
        // One stored deflate block (the picture is tiny).
        QByteArray zlib("\x78\x01", 2);
        zlib += char(1);
        // A stored block holds at most 65535 bytes, so the rows must fit in that. A 4 by 3 picture
        // has 3 * 13 = 39: length bytes 27 00, then their complement D8 FF, low byte first.
        const quint16 len = quint16(raw.size());
        zlib += char(len & 0xFF);
        zlib += char(len >> 8);
        zlib += char(~len & 0xFF);
        zlib += char((~len >> 8) & 0xFF);
        zlib += raw + be32(adler32(raw));
        out += chunk("IDAT", zlib);
    }
    return out + chunk("IEND", {});
}

QByteArray PreviewMedia::pdf(int pages)
{
    QList<QByteArray> objects;
    QByteArray kids;
    for (int i = 0; i < pages; ++i) {
        // Page i is object 3 + 2i and its content 4 + 2i, after the catalog (1) and page tree (2).
        // Three pages use 3, 5, 7 and 4, 6, 8; the append order below must match.
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    }
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    for (int i = 0; i < pages; ++i) {
        const QByteArray content = "BT /F1 24 Tf 72 720 Td (Page " + QByteArray::number(i + 1) + ") Tj ET";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                       QByteArray::number(4 + 2 * i) +
                       " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>";
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, since the table must point at its "N 0 obj" line.
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        // Each entry must be exactly 20 bytes, so the zero padding and the space before the
        // newline matter.
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

void PreviewMedia::seed(DevBackend& backend)
{
    BackendStore& store = backend.store();
    store.setMedia(threePages, "application/pdf", pdf(3));
    store.setMedia(corruptPdf, "application/pdf", "%PDF-1.7\nthis is not a document\n%%EOF\n");
    store.setMedia(picture, "image/png", png(4, 3));
    // Header only: the full pixel data would be about 1.2 GB.
    store.setMedia(hugePicture, "image/png", png(20000, 20000, true));
    store.setMedia(utf8Text, "text/plain; charset=utf-8", QStringLiteral("Notes · ملاحظات\nline two").toUtf8());
    store.setMedia(arabicText, "text/plain; charset=windows-1256",
                   QByteArray("\xe3\xe1\xc7\xcd\xd9\xc7\xca\x20\xc7\xe1\xd8\xe1\xc8\x20\xd1\xde\xe3\x20\x31\x30\x32"));
    // One byte over the cap, the smallest size that exceeds it.
    store.setMedia(oversizeText, "text/plain; charset=utf-8", QByteArray(textCap + 1, 'x'));
    const QString host = QStringLiteral("demo.") + backend.options().tenantHostSuffix;
    backend.addFault(Fault{.kind = Fault::Kind::status,
                           .method = QStringLiteral("GET"),
                           .path = QStringLiteral("/media/") + redirectToHttp,
                           .status = 302,
                           .body = {},
                           .contentType = "text/plain",
                           .location = ("http://" + host + "/media/" + utf8Text).toUtf8(),
                           .times = -1});
    backend.addFault(Fault{.kind = Fault::Kind::status,
                           .method = QStringLiteral("GET"),
                           .path = QStringLiteral("/media/") + streamedText,
                           .status = 200,
                           .body = QByteArray(textCap * 2, 'y'),
                           .contentType = "text/plain",
                           .closeDelimited = true,
                           .times = -1});
}

} // namespace zarvo::devbackend
