/*
 * Reads back what a PDF holds by running poppler's command-line tools, and zbarimg for QR codes,
 * and parsing what they print. A poppler call that fails is recorded as a test failure and yields
 * an empty string, which the parsers turn into zeros or empty lists. For text, words() gives boxes
 * per page, rows() groups them into lines, and findWord() and rowWith() search the results. The
 * searches compare through logical(), so joined letter forms and direction marks make no
 * difference.
 */
#include "pdf_tools.h"

#include "support/test_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace zarvo::test::pdf {

std::optional<QString> missingTool(const QStringList& tools)
{
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            return tool;
        }
    }
    return std::nullopt;
}

QString keep(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(outputDir(QStringLiteral("printing"))).filePath(name + QStringLiteral(".pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // The file closes on return, which writes out the buffer before a tool is given the path.
    file.write(bytes);
    return path;
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not start, so a missing tool ends
    // here as well as a timeout.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Marks the test failed without ending it; callers must cope with the empty string.
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

Info info(const QString& path)
{
    Info out;
    const QString answer = run(QStringLiteral("pdfinfo"), {path});
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    // Sizes are in points: "Page size: 595.276 x 841.89 pts (A4)" gives 595.276 and 841.89.
    // Without a match the captures are empty and convert to 0.
    static const QRegularExpression size(QStringLiteral(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    out.pages = pages.match(answer).captured(1).toInt();
    const QRegularExpressionMatch m = size.match(answer);
    out.width = m.captured(1).toDouble();
    out.height = m.captured(2).toDouble();
    return out;
}

std::vector<Font> fonts(const QString& path)
{
    std::vector<Font> out;
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines; then name, type (one or two words), encoding, emb, sub, uni, object, id.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u' ', Qt::SkipEmptyParts);
        // Skipping short lines keeps the index from the end in range.
        if (cells.size() < 7) {
            continue;
        }
        QString name = cells.first();
        // An embedded subset carries a six-letter tag: "ABCDEF+Almarai-Bold" becomes
        // "Almarai-Bold".
        if (name.size() > 7 && name[6] == u'+') {
            name = name.mid(7);
        }
        // Counted from the end because the type may be two words. The last five cells are emb,
        // sub, uni and the two numbers of the object ID, so in a line of nine cells emb is cell 4.
        out.push_back({name, cells[cells.size() - 5] == u"yes"});
    }
    return out;
}

QString text(const QString& path) { return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}); }

QString logical(const QString& text)
{
    // Compatibility normalization turns presentation forms into base letters, U+FE91 into U+0628.
    // The order of the characters is not changed.
    QString folded = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    folded.remove(marks);
    return folded;
}

std::vector<Word> words(const QString& path)
{
    std::vector<Word> out;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QXmlStreamReader xml(html);
    // The first page element raises this to 0, so pages count from zero.
    int page = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"page") {
            ++page;
        } else if (token == QXmlStreamReader::StartElement && xml.name() == u"word") {
            const auto a = xml.attributes();
            const double x1 = a.value(QStringLiteral("xMin")).toDouble();
            const double y1 = a.value(QStringLiteral("yMin")).toDouble();
            const double x2 = a.value(QStringLiteral("xMax")).toDouble();
            const double y2 = a.value(QStringLiteral("yMax")).toDouble();
            // The attributes are read beforehand because readElementText() moves the reader on to
            // the closing tag.
            out.push_back({xml.readElementText(), QRectF(QPointF(x1, y1), QPointF(x2, y2)), std::max(page, 0)});
        }
    }
    return out;
}

std::optional<Word> findWord(const std::vector<Word>& all, const QString& text)
{
    for (const Word& word : all) {
        if (logical(word.text) == logical(text)) {
            return word;
        }
    }
    return std::nullopt;
}

QString Row::text() const
{
    QStringList texts;
    for (const Word& word : words) {
        texts << word.text;
    }
    return texts.join(u' ');
}

std::vector<Row> rows(const std::vector<Word>& words)
{
    std::vector<Word> sorted = words;
    // The loop below compares a word with the last row only, so words of one line must come next
    // to each other.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : a.box.center().y() < b.box.center().y();
    });
    std::vector<Row> out;
    double centre = 0;
    for (const Word& word : sorted) {
        // A row keeps the centre of its first word, so it cannot drift: with centres 100, 101.5
        // and 102.5 the second word joins the row, while the third, 2.5 away from 100, starts a
        // new one.
        if (out.empty() || out.back().page != word.page || std::abs(word.box.center().y() - centre) > 2) {
            out.push_back({word.page, {}});
            centre = word.box.center().y();
        }
        out.back().words.push_back(word);
    }
    for (Row& row : out) {
        // Sorting by height left the words of a line in no dependable horizontal order.
        std::stable_sort(row.words.begin(), row.words.end(),
                         [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    }
    return out;
}

std::optional<Row> rowWith(const std::vector<Row>& rows, const QString& first, const QString& value)
{
    for (const Row& row : rows) {
        const auto label = std::find_if(row.words.begin(), row.words.end(),
                                        [&](const Word& w) { return logical(w.text) == logical(first); });
        // The value must stand to the right of the label's first occurrence: in the row "Total
        // 12.00", "Total" then "12.00" matches, the reverse does not. Testing for end() first
        // keeps `label + 1` valid.
        if (label != row.words.end()
            && std::any_of(label + 1, row.words.end(), [&](const Word& w) { return logical(w.text) == logical(value); })) {
            return row;
        }
    }
    return std::nullopt;
}

QString renderPng(const QString& path, int dpi)
{
    // Drops ".pdf", so the path must end in a four-character suffix: "a.pdf" at 300 dpi becomes
    // "a-300.png". pdftoppm adds ".png" itself, and with -singlefile renders just the first page,
    // with no page number in the name.
    const QString base = path.chopped(4) + QStringLiteral("-") + QString::number(dpi);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), path, base});
    return base + QStringLiteral(".png");
}

QStringList qrCodes(const QString& path, int dpi)
{
    const QString png = renderPng(path, dpi);
    // Not started through run(): zbarimg exits with an error code when it finds no symbol, and
    // here that is an empty list, not a test failure.
    QProcess process;
    // Order matters: all symbologies are switched off, then QR alone is switched on.
    process.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                              QStringLiteral("-Sqrcode.enable"), png});
    process.waitForFinished(60'000);
    QStringList out;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        out << line;
    }
    return out;
}

} // namespace zarvo::test::pdf
