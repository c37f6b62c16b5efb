/*
 * Builds small PDF files in memory and registers three bodies with the backend's media store.
 * onePagePdf hands its numbered objects to pdfOfObjects, which writes them out with a
 * cross-reference table; addPrintMedia serves that page as it is and once more padded, beside an
 * HTML body under the PDF type.
 */
#include "print_media.h"

#include <QList>

namespace zarvo::devbackend {

QByteArray pdfOfObjects(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the table must give the byte where "N 0
        // obj" begins.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 heads the free list, hence the extra one: five objects give "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        // A table entry has to be exactly 20 bytes: ten padded digits plus these ten.
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray onePagePdf()
{
    return pdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 226 300] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length 44 >>\nstream\nBT /F1 12 Tf 20 260 Td (Receipt) Tj ET\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

void addPrintMedia(BackendStore& store, qint64 oversize)
{
    store.setMedia(QString::fromLatin1(kPrintReceipt), QStringLiteral("application/pdf"), onePagePdf());
    store.setMedia(QString::fromLatin1(kPrintNotAPdf), QStringLiteral("application/pdf"),
                   "<html><body>Sign in to continue</body></html>");
    QByteArray big = onePagePdf();
    // Trailing spaces bring the body to exactly one byte over the limit.
    big.append(QByteArray(oversize + 1 - big.size(), ' '));
    store.setMedia(QString::fromLatin1(kPrintOversize), QStringLiteral("application/pdf"), big);
}

} // namespace zarvo::devbackend
