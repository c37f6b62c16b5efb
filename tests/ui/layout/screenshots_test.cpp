// The screenshot tool renders the token gallery to PNG files: four
// combinations of language and brightness, each compact and wide; every page
// fits a compact window, shows only the kit's scroll bars, names every
// control that takes the focus, writes its labels in inks that read and, in
// Arabic, leaves no text in English.

#include "test_dirs.h"

#include "../../../tools/screenshots/code_face.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(ScreenshotsTool, RendersTheTokenGalleryInEveryVariant)
{
    const QString out = test::outputDir(QStringLiteral("ui/screenshots"));
    for (const QString& old : QDir(out).entryList({QStringLiteral("*.png")})) {
        QFile::remove(QDir(out).filePath(old));
    }
    QProcess tool;
    tool.start(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_screenshots")),
               {QStringLiteral("--out"), out, QStringLiteral("tokens")});
    ASSERT_TRUE(tool.waitForFinished(120'000)) << tool.errorString().toStdString();
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    auto corner = [](const QImage& image) { return image.pixelColor(2, 2); };
    for (const char* language : {"en", "ar"}) {
        for (const char* width : {"compact", "wide"}) {
            const QString base = QDir(out).filePath(QStringLiteral("tokens-%1-%2-%3.png"));
            const QImage light(base.arg(QLatin1String(language), QStringLiteral("light"), QLatin1String(width)));
            const QImage dark(base.arg(QLatin1String(language), QStringLiteral("dark"), QLatin1String(width)));
            ASSERT_FALSE(light.isNull()) << language << " " << width;
            ASSERT_FALSE(dark.isNull()) << language << " " << width;
            EXPECT_EQ(light.width(), QLatin1String(width) == u"compact" ? 480 : 1400);
            EXPECT_GT(light.height(), light.width());
            // The dark page really is dark and the light one light.
            EXPECT_LT(corner(dark).lightnessF(), 0.3) << language << " " << width;
            EXPECT_GT(corner(light).lightnessF(), 0.8) << language << " " << width;
        }
    }
    QProcess unknown;
    unknown.start(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_screenshots")),
                  {QStringLiteral("--out"), out, QStringLiteral("no-such-page")});
    ASSERT_TRUE(unknown.waitForFinished(60'000));
    EXPECT_EQ(unknown.exitCode(), 2);
}

// The tool's checks render nothing and name each fault they find on a line
// of its own: the check, the page, its variant and the fault. They
// run in one call, which lays each page out once for all of them, and the
// cases below read its lines. Each page is laid out in English in the light
// theme and in Arabic in the dark (--paired-looks): what the layout, the
// names and the scroll bars checks see does not change with the theme, and
// the contrast check's faults come with the theme, not the language, so
// both languages and both themes are still seen, at half the layouts.
struct CheckRun {
    bool finished = false;
    int exitCode = -1;
    QStringList lines;
    std::string error;
};

const CheckRun& checkRun()
{
    static const CheckRun run = [] {
        CheckRun result;
        QProcess tool;
        tool.start(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_screenshots")),
                   {QStringLiteral("--check-fit"), QStringLiteral("--check-scroll-bars"), QStringLiteral("--check-names"),
                    QStringLiteral("--check-contrast"), QStringLiteral("--check-language"),
                    QStringLiteral("--paired-looks")});
        result.finished = tool.waitForFinished(600'000) && tool.exitStatus() == QProcess::NormalExit;
        result.error = QString(tool.errorString() + u'\n' + QString::fromUtf8(tool.readAllStandardError())).toStdString();
        result.exitCode = tool.exitCode();
        result.lines = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }();
    return run;
}

void expectTheCheckNamesNothing(const char* check, const QStringList& pagesStillOwed = {})
{
    const CheckRun& run = checkRun();
    ASSERT_TRUE(run.finished) << run.error;
    const QString prefix = QString::fromLatin1(check) + u'\t';
    QStringList named;
    for (const QString& line : run.lines) {
        if (line.startsWith(prefix)) {
            if (!pagesStillOwed.contains(line.section(u'\t', 1, 1))) {
                named << line;
            }
        } else if (!line.startsWith(u"check-")) {
            ADD_FAILURE() << "a line that names no check: " << line.toStdString();
        }
    }
    EXPECT_EQ(named.join(u'\n').toStdString(), "");
    // A failed run names what failed.
    EXPECT_TRUE(run.exitCode == 0 || !run.lines.isEmpty()) << "exit " << run.exitCode << ": " << run.error;
}

TEST(ScreenshotsTool, EveryGalleryPageFitsACompactWindowInBothLanguages)
{
    // Each line names a page, its variant and the width it took.
    expectTheCheckNamesNothing("check-fit");
}

TEST(ScreenshotsTool, EveryScrollBarThatCanShowOnAGalleryPageIsTheKits)
{
    // Each line names a page and the widgets a bar with Qt's own look sits in.
    expectTheCheckNamesNothing("check-scroll-bars");
}

TEST(ScreenshotsTool, EveryControlThatTakesTheFocusOnAGalleryPageHasANameInBothLanguages)
{
    // Each line names a page, its variant and the widgets the control sits in.
    expectTheCheckNamesNothing("check-names");
}

TEST(ScreenshotsTool, EveryLabelOnAGalleryPageReadsOnItsGroundInBothThemesAndLanguages)
{
    // Each line names a page, its variant, the label, its text and the ratio
    // its ink makes with the ground drawn under it.
    expectTheCheckNamesNothing("check-contrast");
}

TEST(ScreenshotsTool, NoArabicGalleryPageShowsOrNamesATextLeftInEnglish)
{
    // Each line names a page, its Arabic variant, the widget and its text:
    // a shown text or an accessible name in Latin letters and no Arabic
    // letter, once the Latin every Arabic page may show (codes, numbers,
    // units, addresses, brand names) and the demo data's own names are taken
    // out. Every page is held to the rule; the design-system catalogue's
    // code (names, paths and samples in a fixed-pitch face) is shown as typed.
    expectTheCheckNamesNothing("check-language");
    // The check reads only the Arabic variants.
    for (const QString& line : checkRun().lines) {
        if (line.startsWith(u"check-language\t")) {
            EXPECT_TRUE(line.section(u'\t', 2, 2).startsWith(u"ar-")) << line.toStdString();
        }
    }
}

// The language check passes over a text drawn in a fixed-pitch face, code
// shown as typed (the design-system catalogue's names, paths and samples);
// words in the page's own face, a button's or a description's, are read.
TEST(ScreenshotsTool, TheLanguageCheckTakesOnlyAFixedPitchFaceForCode)
{
    QLabel code(QStringLiteral("AppSpacing::all(AppSpacing::base)"));
    code.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    EXPECT_TRUE(gallery::showsCode(code));
    for (const QFont& face : {QFont(), QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        QLabel words(QStringLiteral("Copy usage"));
        words.setFont(face);
        EXPECT_FALSE(gallery::showsCode(words)) << face.family().toStdString();
    }
}

TEST(ScreenshotsTool, PagesOfLoopsStandStillSoEveryRunDrawsTheSameBytes)
{
    // The scanner's loops (focus ring, laser, pulse) run while a page is
    // drawn; a still that moves on with the real clock differs run to run.
    const QStringList pages = {QStringLiteral("scanner-camera"), QStringLiteral("scanner-hardware")};
    const QString variant = QStringLiteral("ar-light-compact");
    QList<QString> outs;
    for (const char* run : {"first", "second"}) {
        const QString out = test::outputDir(QStringLiteral("ui/screenshots-still-") + QLatin1String(run));
        QProcess tool;
        tool.start(QDir(test::buildDir()).filePath(QStringLiteral("zarvo_screenshots")),
                   QStringList{QStringLiteral("--out"), out, QStringLiteral("--variant"), variant} + pages);
        ASSERT_TRUE(tool.waitForFinished(120'000)) << tool.errorString().toStdString();
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        outs << out;
    }
    for (const QString& page : pages) {
        const QString name = page + u'-' + variant + QStringLiteral(".png");
        QFile first(QDir(outs[0]).filePath(name));
        QFile second(QDir(outs[1]).filePath(name));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(first.readAll() == second.readAll()) << name.toStdString() << " differs between runs";
    }
}

} // namespace
} // namespace zarvo
