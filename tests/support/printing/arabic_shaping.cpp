/*
 * Decides whether a PDF draws an Arabic run joined and ordered as HarfBuzz does, by comparing
 * glyph numbers instead of characters. The expected numbers come from shaping the whole run; the
 * drawn ones from shaping each letter read off the page on its own and stringing the results
 * together row by row. Both sides must use the same font file, since glyph numbers mean nothing
 * across faces. The tools are started through run(), which records a failure in the test and lets
 * the code go on with empty output.
 */
#include "arabic_shaping.h"

#include "support/test_dirs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryFile>

#include <algorithm>

namespace zarvo::test::pdf {

namespace {

// Takes the presentation forms (from U+FB50 and U+FE70) besides the base letters, because joined
// letters come off the page as those: U+FE91, an initial beh, is accepted just as U+0628 is.
bool isArabic(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF)
        || (u >= 0xFE70 && u <= 0xFEFF);
}

// Text that is no JSON array, such as the empty answer of a failed run, gives no glyphs.
std::vector<ShapedGlyph> glyphsOf(const QString& json)
{
    std::vector<ShapedGlyph> out;
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject glyph = value.toObject();
        out.push_back({glyph.value(QStringLiteral("g")).toInt(), glyph.value(QStringLiteral("cl")).toInt(),
                       glyph.value(QStringLiteral("ax")).toInt()});
    }
    return out;
}

// hb-shape over a file of lines, each shaped on its own: one answer a line.
std::vector<std::vector<ShapedGlyph>> shapeLines(const QString& face, const QStringList& lines)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(lines.join(u'\n').toUtf8());
    file.write("\n");
    // hb-shape opens the file by name from another process, so nothing may stay in this one's
    // write buffer.
    file.flush();
    std::vector<std::vector<ShapedGlyph>> out;
    // The glyphs must come as numbers: toInt() would turn a glyph name into 0.
    const QString answer = run(QStringLiteral("hb-shape"), {QStringLiteral("--output-format=json"), QStringLiteral("--no-glyph-names"),
                                                            QStringLiteral("--text-file=") + file.fileName(), face});
    // Callers match answers to input lines by position.
    for (const QString& line : answer.split(u'\n', Qt::SkipEmptyParts)) {
        out.push_back(glyphsOf(line));
    }
    return out;
}

QString glyphList(const std::vector<int>& glyphs)
{
    QStringList texts;
    for (const int glyph : glyphs) {
        texts << QString::number(glyph);
    }
    return u'[' + texts.join(u',') + u']';
}

} // namespace

QString arabicFaceFile(bool bold)
{
    // Copying and unpacking happen once per weight in a process; later calls get the stored path.
    static QMap<bool, QString> decompressed;
    if (const auto found = decompressed.constFind(bold); found != decompressed.constEnd()) {
        return *found;
    }
    const QString stem = bold ? QStringLiteral("Almarai-700") : QStringLiteral("Almarai-400");
    const QDir dir(outputDir(QStringLiteral("fonts")));
    const QString woff2 = dir.filePath(stem + QStringLiteral(".woff2"));
    // QFile::copy() does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(woff2);
    EXPECT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/assets/fonts/") + stem + QStringLiteral(".woff2"), woff2));
    // The tool writes the .ttf beside its input, which is why the font is first copied to the
    // output directory.
    run(QStringLiteral("woff2_decompress"), {woff2});
    const QString ttf = dir.filePath(stem + QStringLiteral(".ttf"));
    EXPECT_TRUE(QFile::exists(ttf)) << ttf.toStdString();
    decompressed.insert(bold, ttf);
    return ttf;
}

std::vector<ShapedGlyph> shape(const QString& face, const QString& text)
{
    return glyphsOf(run(QStringLiteral("hb-shape"),
                        {QStringLiteral("--output-format=json"), QStringLiteral("--no-glyph-names"), face, text}));
}

std::optional<QString> misdrawnArabic(const QString& path, const QString& text)
{
    const std::vector<Row> lines = rows(words(path));
    QStringList pageLetters;
    for (const Row& row : lines) {
        for (const Word& word : row.words) {
            for (const QChar c : word.text) {
                // Each distinct letter is listed once; its index here is also its line in
                // hb-shape's input.
                if (isArabic(c) && !pageLetters.contains(QString(c))) {
                    pageLetters << QString(c);
                }
            }
        }
    }
    QString report = u'«' + text + QStringLiteral("» is not drawn as hb-shape shapes it.");
    // One matching face is enough: a match in regular returns before bold is tried.
    for (const bool bold : {false, true}) {
        const QString face = arabicFaceFile(bold);
        // What HarfBuzz draws for the run, its spaces left out (the page's
        // reader gives none, and they are the Latin face's).
        std::vector<int> expected;
        for (const ShapedGlyph& glyph : shape(face, text)) {
            if (glyph.cluster < text.size() && isArabic(text.at(glyph.cluster))) {
                expected.push_back(glyph.glyph);
            }
        }
        // std::search finds an empty sequence in any row, so without this exit a run with no
        // Arabic would pass.
        if (expected.empty()) {
            return QStringLiteral("«") + text + QStringLiteral("» holds no Arabic to shape");
        }
        // The page's letters back to this face's glyphs, one line each.
        QHash<QChar, std::vector<int>> glyphOf;
        const std::vector<std::vector<ShapedGlyph>> mapped = shapeLines(face, pageLetters);
        // Bounded by both lists, since a failed hb-shape gives fewer answers than letters.
        for (qsizetype i = 0; i < pageLetters.size() && i < qsizetype(mapped.size()); ++i) {
            for (const ShapedGlyph& glyph : mapped[size_t(i)]) {
                glyphOf[pageLetters[i].at(0)].push_back(glyph.glyph);
            }
        }
        std::vector<int> closest;
        QString closestText;
        // Below any real count, so the first row is taken even when it shares no letter.
        qsizetype closestShared = -1;
        for (const Row& row : lines) {
            std::vector<int> drawn;
            QString drawnText;
            for (const Word& word : row.words) {
                for (const QChar c : word.text) {
                    if (isArabic(c)) {
                        const std::vector<int>& glyphs = glyphOf.value(c);
                        drawn.insert(drawn.end(), glyphs.begin(), glyphs.end());
                        drawnText += c;
                    }
                }
            }
            // The glyphs must stand together and in order: [5,9] is found in [2,5,9,7], but not in
            // [9,5] or [5,3,9].
            if (std::search(drawn.begin(), drawn.end(), expected.begin(), expected.end()) != drawn.end()) {
                return std::nullopt;
            }
            // The nearest line: the one holding most of the run's letters.
            const QString letters = logical(drawnText);
            // Folding both sides to base letters lets the page's joined forms match the run's
            // plain ones.
            const QString wanted = logical(text);
            const qsizetype shared = std::count_if(wanted.begin(), wanted.end(),
                                                   [&](QChar c) { return c != u' ' && letters.contains(c); });
            // On a tie the earlier row stays.
            if (shared > closestShared) {
                closestShared = shared;
                closest = drawn;
                closestText = drawnText;
            }
        }
        report += (bold ? QStringLiteral(" Bold: ") : QStringLiteral(" Regular: ")) + glyphList(expected)
                  + QStringLiteral(" from the left; the nearest line draws ") + glyphList(closest) + QStringLiteral(" («")
                  + closestText + QStringLiteral("»).");
    }
    return report;
}

} // namespace zarvo::test::pdf
