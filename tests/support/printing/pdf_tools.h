#pragma once

// Independent readers of the PDFs the program writes: poppler's pdfinfo,
// pdffonts, pdftotext and pdftoppm, and zbarimg for QR codes read back from
// the rendered page. A test that lacks one skips, saying which (and fails
// under CI=true).

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace zarvo::test::pdf {

// The first of `tools` not on this machine, none when all are.
[[nodiscard]] std::optional<QString> missingTool(const QStringList& tools);

#define ZARVO_SKIP_WITHOUT_TOOLS(...)                                                                                    \
    do {                                                                                                               \
        if (const std::optional<QString> missing = ::zarvo::test::pdf::missingTool({__VA_ARGS__})) {                  \
            if (qEnvironmentVariable("CI") == u"true") {                                                              \
                FAIL() << missing->toStdString() << " is not installed (scripts/setup.sh installs it)";               \
            }                                                                                                          \
            GTEST_SKIP() << missing->toStdString() << " is not installed (scripts/setup.sh installs it)";             \
        }                                                                                                              \
    } while (false)

// Writes `bytes` as <build>/test-output/printing/<name>.pdf; its path.
QString keep(const QString& name, const QByteArray& bytes);

// The program's standard output; fails the test (empty answer) on a non-zero exit.
QString run(const QString& program, const QStringList& arguments);

struct Info {
    int pages = 0;
    double width = 0;
    double height = 0;
};
[[nodiscard]] Info info(const QString& path);

struct Font {
    QString name; // without the subset prefix ("ABCDEF+")
    bool embedded = false;
};
[[nodiscard]] std::vector<Font> fonts(const QString& path);

// The text in reading order.
[[nodiscard]] QString text(const QString& path);
// Compatibility forms folded (NFKC: Arabic presentation forms become
// letters) and bidirectional marks dropped.
[[nodiscard]] QString logical(const QString& text);

struct Word {
    QString text;
    QRectF box; // points, from the top left of the page
    int page = 0; // from 0
};
[[nodiscard]] std::vector<Word> words(const QString& path);
// The first word whose logical form is `text`, none when there is none.
[[nodiscard]] std::optional<Word> findWord(const std::vector<Word>& words, const QString& text);

// The words of one printed line, from the left: words of a page whose
// vertical centres lie within two points of each other (a Latin and an
// Arabic face on one line have different boxes, the same centre).
struct Row {
    int page = 0;
    std::vector<Word> words;
    // The words' texts from the left, joined by spaces.
    [[nodiscard]] QString text() const;
};
[[nodiscard]] std::vector<Row> rows(const std::vector<Word>& words);
// The first row holding the word `first` followed, anywhere after it on
// the row, by `value`; none when no row does.
[[nodiscard]] std::optional<Row> rowWith(const std::vector<Row>& rows, const QString& first, const QString& value);

// The page rendered at `dpi`, then every QR code zbarimg reads on it.
[[nodiscard]] QStringList qrCodes(const QString& path, int dpi = 300);
// The first page as a PNG beside the PDF; its path.
QString renderPng(const QString& path, int dpi = 150);

} // namespace zarvo::test::pdf
