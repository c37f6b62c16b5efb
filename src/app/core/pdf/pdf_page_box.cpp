/*
 * Finds the first usable /MediaBox in a PDF by searching bytes instead of parsing objects.
 * firstMediaBox scans the raw bytes, and only if that finds nothing does it inflate the object
 * streams one by one and run the same scan on each result. Total inflated output is capped, so a
 * small file that expands hugely cannot exhaust memory. A malformed number throws out of either
 * stage and ends the search.
 */
#include "core/pdf/pdf_page_box.h"

#include <QRegularExpression>
#include <QString>

#include <zlib.h>

namespace zarvo {

namespace {

constexpr QByteArrayView kMediaBox("/MediaBox");
// A box with four numbers takes far fewer bytes than this.
constexpr qsizetype kBoxWindow = 256;

double number(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
        throw PdfFormatError("Page box number is not a number: " + text.toStdString());
    }
    return value;
}

// The first "/MediaBox [a b c d]" in `bytes`.
std::optional<PdfBox> scan(QByteArrayView bytes)
{
    // The anchor ties the match to the key at the start of the window, so a box further on is not
    // taken for this one. `[\d.]+` also accepts text like "1.2.3", which number() then rejects by
    // throwing.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^/MediaBox\s*\[\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s*\])"));
    // A key not followed by four direct numbers, such as the reference "/MediaBox 5 0 R", is
    // passed over and the search resumes just behind it.
    for (qsizetype at = bytes.indexOf(kMediaBox); at >= 0; at = bytes.indexOf(kMediaBox, at + kMediaBox.size())) {
        const QString window = QString::fromLatin1(bytes.sliced(at, std::min(kBoxWindow, bytes.size() - at)));
        const QRegularExpressionMatch m = pattern.match(window);
        if (m.hasMatch()) {
            return PdfBox{number(m.captured(1)), number(m.captured(2)), number(m.captured(3)), number(m.captured(4))};
        }
    }
    return std::nullopt;
}

// Inflates one zlib stream starting at `data`, at most `limit` bytes out;
// what came out before an error or the limit.
QByteArray inflateAt(QByteArrayView data, qsizetype limit)
{
    QByteArray out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return out;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
    char chunk[16384];
    int status = Z_OK;
    // inflate() returns Z_OK only while it makes progress; the end of the stream, damaged data and
    // exhausted input each give another status, so the loop ends in all those cases.
    while (status == Z_OK && out.size() < limit) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - stream.avail_out));
    }
    inflateEnd(&stream);
    // The last chunk can overshoot the limit by almost 16384 bytes, so the surplus is cut off.
    return out.left(limit);
}

// The page box inside the document's Flate-compressed object streams.
std::optional<PdfBox> scanObjectStreams(QByteArrayView pdf)
{
    // One budget is shared by all streams: each gets only what the earlier ones left, and the loop
    // stops at zero.
    qsizetype budget = kMaxInflatedBytes;
    for (qsizetype at = pdf.indexOf(QByteArrayView("/ObjStm")); at >= 0 && budget > 0;
         at = pdf.indexOf(QByteArrayView("/ObjStm"), at + 7)) {
        const qsizetype dictEnd = pdf.indexOf(QByteArrayView("stream"), at);
        if (dictEnd < 0) {
            break;
        }
        // Only Flate is read; another filter is left alone.
        const qsizetype object = std::max<qsizetype>(pdf.lastIndexOf(QByteArrayView("obj"), at), 0);
        // The slice runs from the nearest "obj" before the type name to the "stream" keyword, so
        // the filter is found whether it stands before or after /ObjStm.
        const QByteArrayView dictionary = pdf.sliced(object, dictEnd - object);
        if (!dictionary.contains(QByteArrayView("/FlateDecode"))) {
            continue;
        }
        // Skips the 6 letters of "stream" and the line end after it, CR LF or LF: with the keyword
        // at 100 and CR LF behind it, the data starts at 108.
        qsizetype start = dictEnd + 6;
        if (start < pdf.size() && pdf[start] == '\r') {
            ++start;
        }
        if (start < pdf.size() && pdf[start] == '\n') {
            ++start;
        }
        const QByteArray inflated = inflateAt(pdf.sliced(std::min(start, pdf.size())), budget);
        budget -= inflated.size();
        if (std::optional<PdfBox> box = scan(inflated)) {
            return box;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PdfBox> firstMediaBox(const QByteArray& pdf)
{
    if (std::optional<PdfBox> box = scan(pdf)) {
        return box;
    }
    return scanObjectStreams(pdf);
}

} // namespace zarvo
