/*
 * Makes sample waybill PDFs in memory by two routes and hands them to the back-end's store. The
 * A4, A5 and Letter sheets are painted through waybillSheet, whereas the two rolls are put
 * together from PDF objects written as text. Both rolls draw the same rollContent on the same page
 * box and differ in how the objects are packed. The object-stream roll records byte offsets while
 * it appends, so its objects, offsets and cross-reference entries have to change together.
 */
#include "waybill_media.h"

#include "core/pdf/pdf_fonts.h"
#include "support/backend/print_media.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>

namespace zarvo::test {

namespace {

// Points in a millimetre, about 2.835: 210 mm becomes 595.28 points.
constexpr double kMm = 72.0 / 25.4;

// Positions count from the bottom left, so on a page 410.5 points high the first baseline lies
// 30.5 points below the top. The closing newline matters: both callers put "endstream" straight
// after this text.
QByteArray rollContent()
{
    return "BT /F1 11 Tf 20 380 Td (Waybill ORD-1042) Tj ET\n"
           "BT /F1 8 Tf 20 360 Td (Driver copy) Tj ET\n";
}

// FlateDecode expects the zlib stream from its first byte.
QByteArray zlib(const QByteArray& data)
{
    // qCompress's own 4-byte length prefix, then a zlib stream.
    return qCompress(data).mid(4);
}

} // namespace

QByteArray waybillSheet(double widthPoints, double heightPoints, int pages, const QString& title)
{
    PdfFonts::load();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One painter unit becomes one point, so the sizes below can be given in points.
    writer.setResolution(72);
    writer.setTitle(title);
    // FuzzyMatch lets a size very close to a standard one, such as A4 worked out from millimetres,
    // be taken as that standard size.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(widthPoints, heightPoints), QPageSize::Point, QString(),
                                               QPageSize::FuzzyMatch),
                                     QPageLayout::Portrait, QMarginsF(20 * kMm, 20 * kMm, 20 * kMm, 20 * kMm),
                                     QPageLayout::Point));
    QPainter painter(&writer);
    // The painter's origin is the corner inside the margins, so the area starts at 0,0 and loses
    // 20 mm on each side: 170 mm by 257 mm remain of an A4 sheet.
    const QRectF area(0, 0, widthPoints - 40 * kMm, heightPoints - 40 * kMm);
    for (int page = 0; page < pages; ++page) {
        // The painter already stands on the first page; three pages need two calls.
        if (page > 0) {
            writer.newPage();
        }
        painter.setFont(PdfFonts::font(16, true));
        painter.drawText(QRectF(area.left(), area.top(), area.width(), 30), Qt::AlignLeft, title);
        painter.setFont(PdfFonts::font(14, true));
        QTextOption rtl(Qt::AlignRight);
        rtl.setTextDirection(Qt::RightToLeft);
        painter.drawText(QRectF(area.left(), area.top() + 34, area.width(), 30), QStringLiteral("بوليصة الشحن"), rtl);
        painter.setFont(PdfFonts::font(10));
        painter.drawText(QRectF(area.left(), area.top() + 80, area.width(), 20), Qt::AlignLeft,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        painter.drawText(QRectF(area.left(), area.top() + 100, area.width(), 20), QStringLiteral("العميل: أحمد"), rtl);
    }
    // Ending the painter writes the closing parts of the PDF into bytes, so it has to come before
    // the return.
    painter.end();
    return bytes;
}

QByteArray waybillA4() { return waybillSheet(210 * kMm, 297 * kMm, 3, QStringLiteral("Waybill A4")); }
QByteArray waybillA5() { return waybillSheet(148 * kMm, 210 * kMm, 1, QStringLiteral("Waybill A5")); }
// Already in points: 8.5 by 11 inches at 72 points each.
QByteArray waybillLetter() { return waybillSheet(612, 792, 1, QStringLiteral("Waybill Letter")); }

// The references inside count the objects in list order from 1: the catalog is 1 and the font 5.
// Moving one means renumbering them.
QByteArray waybillRoll()
{
    const QByteArray content = rollContent();
    return devbackend::pdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 226.77 410.5] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

QByteArray waybillRollInObjectStream()
{
    // Objects 1, 2, 3 and 5 in the object stream 6; the content stream 4
    // stands alone (streams never go into object streams); 7 is the
    // cross-reference stream.
    const QList<std::pair<int, QByteArray>> packed = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 226.77 410.5] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    // The header pairs each object number with where its body starts, counted from the first body.
    // The catalog body takes 34 bytes with its newline and the page tree 42, so the header begins
    // "1 0 2 34 3 76".
    QByteArray header;
    QByteArray bodies;
    for (const auto& [number, body] : packed) {
        header += QByteArray::number(number) + ' ' + QByteArray::number(bodies.size()) + ' ';
        bodies += body + '\n';
    }
    // Header and bodies are compressed together; /First below is the header's length before
    // compression, /Length the size after it.
    const QByteArray objects = zlib(header + bodies);
    const QByteArray content = rollContent();

    // Object streams came with PDF 1.5; the four bytes above 127 mark the file as binary.
    QByteArray pdf = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    // Each offset is taken just before its object is appended, so it points at the object's
    // number.
    const qsizetype contentAt = pdf.size();
    pdf += "4 0 obj\n<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
        + "endstream\nendobj\n";
    const qsizetype streamAt = pdf.size();
    // Compressed data need not end in a newline, so one is added before "endstream" and left out
    // of /Length.
    pdf += "6 0 obj\n<< /Type /ObjStm /N " + QByteArray::number(packed.size()) + " /First "
        + QByteArray::number(header.size()) + " /Filter /FlateDecode /Length " + QByteArray::number(objects.size())
        + " >>\nstream\n" + objects + "\nendstream\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    // Entries of 1 + 4 + 2 bytes: type, offset or stream number, generation or index.
    QByteArray entries;
    // Appends seven bytes with no separator, high byte first as the format requires, whatever the
    // machine's own order.
    const auto entry = [&entries](quint8 type, quint32 field, quint16 extra) {
        entries += char(type);
        char wide[4];
        qToBigEndian(field, wide);
        entries.append(wide, 4);
        char narrow[2];
        qToBigEndian(extra, narrow);
        entries.append(narrow, 2);
    };
    // One entry for each object from 0 to 7, in that order, since the position is the object
    // number. Type 0 is the free object 0, type 1 gives a byte offset, and type 2 gives stream 6
    // and the index in packed: object 5 is there at index 3. The eight entries make 56 bytes.
    entry(0, 0, 0xFFFF);
    entry(2, 6, 0);
    entry(2, 6, 1);
    entry(2, 6, 2);
    entry(1, quint32(contentAt), 0);
    entry(2, 6, 3);
    entry(1, quint32(streamAt), 0);
    entry(1, quint32(xrefAt), 0);
    // This dictionary also does the trailer's work, so /Root stands here. The stream has an entry
    // for itself, object 7, at the same offset that startxref gives.
    pdf += "7 0 obj\n<< /Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R /Length " + QByteArray::number(entries.size())
        + " >>\nstream\n" + entries + "\nendstream\nendobj\n";
    pdf += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

// Builds all five documents anew on each call.
void addWaybillMedia(devbackend::BackendStore& store)
{
    const QString pdf = QStringLiteral("application/pdf");
    store.setMedia(QString::fromLatin1(kWaybillA4), pdf, waybillA4());
    store.setMedia(QString::fromLatin1(kWaybillA5), pdf, waybillA5());
    store.setMedia(QString::fromLatin1(kWaybillLetter), pdf, waybillLetter());
    store.setMedia(QString::fromLatin1(kWaybillRoll), pdf, waybillRoll());
    store.setMedia(QString::fromLatin1(kWaybillRollObjectStream), pdf, waybillRollInObjectStream());
}

} // namespace zarvo::test
