// zarvo_screenshots --out DIR [--variant en-light-wide …] [page ...]
//
// Renders gallery pages offscreen to PNG files in English and Arabic, light
// and dark, compact (480 px) and wide (1400 px). With no page it renders them
// all; --list names them.

#include "gallery.h"
#include "text_checks.h"

#include "core/logging/logger.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <algorithm>
#include <functional>

// Runs in one of three ways, tried in this order: list the pages, check them, or render them to
// files. The checks come before the test for an output folder, since they write their findings to
// standard output and need no folder. Checking lays pages out at the compact width and hands each
// layout to all the checks that want it; rendering goes through the standard variants of both
// widths. The exit code is 0 for success, 1 when a check found something or a rendering failed,
// and 2 for a wrong command line.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Keeps log lines out of standard error, which carries this tool's own messages.
    zarvo::logger().setEchoToStandardError(false);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders gallery pages to PNG files."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("Lists the pages and exits.")});
    parser.addOption({QStringLiteral("check-fit"),
                      QStringLiteral("Renders nothing; names each page wider than the compact width in either "
                                     "language, and fails when there is one.")});
    parser.addOption({QStringLiteral("check-scroll-bars"),
                      QStringLiteral("Renders nothing; names each scroll bar that can show without the kit's look, "
                                     "and fails when there is one.")});
    parser.addOption({QStringLiteral("check-names"),
                      QStringLiteral("Renders nothing; names each control that takes the focus without a name, in "
                                     "either language, and fails when there is one.")});
    parser.addOption({QStringLiteral("check-contrast"),
                      QStringLiteral("Renders nothing; names each text label that reads below 4.5:1 on its ground "
                                     "(3:1 when large), light and dark, in either language, and fails when there "
                                     "is one.")});
    parser.addOption({QStringLiteral("check-painted-contrast"),
                      QStringLiteral("Renders nothing; names each text a widget paints itself (not a label) whose "
                                     "pen reads below 4.5:1 on the ground drawn under it (3:1 when large), light "
                                     "and dark, in either language, and fails when there is one.")});
    parser.addOption({QStringLiteral("check-elision"),
                      QStringLiteral("Renders nothing; names each label that shows its text ellipsised while the "
                                     "whole text fits the width its layout offers, in either language, and fails "
                                     "when there is one.")});
    parser.addOption({QStringLiteral("check-ink"),
                      QStringLiteral("Renders nothing; names each widget whose glyphs' ink is cut by its own "
                                     "bounds or the clip it paints in, in either language, and fails when there "
                                     "is one.")});
    parser.addOption({QStringLiteral("check-language"),
                      QStringLiteral("Renders nothing; names each text and accessible name on an Arabic page that "
                                     "is in Latin letters only, outside the allowed codes, numbers, units, "
                                     "addresses and brand names, and fails when there is one.")});
    parser.addOption({QStringLiteral("paired-looks"),
                      QStringLiteral("With the checks: lays each page out twice, English in the light theme and "
                                     "Arabic in the dark, instead of in all four looks. The layout, the names and "
                                     "the scroll bars do not change with the theme, so every check still sees "
                                     "both languages, and the contrast check both themes.")});
    parser.addOption({QStringLiteral("compact-width"), QStringLiteral("Width of the compact renderings."),
                      QStringLiteral("px"), QStringLiteral("480")});
    parser.addOption({QStringLiteral("wide-width"), QStringLiteral("Width of the wide renderings."),
                      QStringLiteral("px"), QStringLiteral("1400")});
    parser.addOption({QStringLiteral("variant"),
                      QStringLiteral("Renders only this variant (en-light-wide …); may be given more than once."),
                      QStringLiteral("suffix")});
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("Pages to render (all when none)."),
                                 QStringLiteral("[page ...]"));
    // Ends the process itself for --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(app);

    const QList<zarvo::gallery::Page>& all = zarvo::gallery::pages();
    if (parser.isSet(QStringLiteral("list"))) {
        for (const auto& page : all) {
            out << page.name << "\t" << page.title << "\n";
        }
        return 0;
    }
    // Serves the checks as well as the compact renderings. Text that is not a number becomes 0.
    const int compactWidth = parser.value(QStringLiteral("compact-width")).toInt();
    // A check renders nothing: it names each fault it finds on a page, one
    // line each ("<check> <page> <variant> <fault>", tab-separated), and
    // fails when it names any. The checks asked for share one layout of each
    // page in each language.
    struct Check {
        QString name;
        // Leaves out the English layouts, for checks where the Arabic page is enough.
        bool arabicOnly;
        // Asks for the dark theme too, for checks whose result depends on colours.
        bool inDarkToo;
        // Returns one text for each fault; an empty list means the page passes.
        std::function<QStringList(const QWidget& host)> find;
    };
    QList<Check> checks;
    if (parser.isSet(QStringLiteral("check-fit"))) {
        // The fault is the width itself: at a limit of 480, a page laid out at 512 yields "512",
        // and one at exactly 480 passes.
        checks << Check{QStringLiteral("check-fit"), false, false, [compactWidth](const QWidget& host) {
                            const int width = zarvo::gallery::laidOutWidth(host);
                            return width > compactWidth ? QStringList{QString::number(width)} : QStringList{};
                        }};
    }
    if (parser.isSet(QStringLiteral("check-scroll-bars"))) {
        checks << Check{QStringLiteral("check-scroll-bars"), true, false, &zarvo::gallery::foreignScrollBars};
    }
    if (parser.isSet(QStringLiteral("check-names"))) {
        checks << Check{QStringLiteral("check-names"), false, false, &zarvo::gallery::unnamedControls};
    }
    if (parser.isSet(QStringLiteral("check-contrast"))) {
        // Colours differ between the themes, so this check asks for the dark layouts as well.
        checks << Check{QStringLiteral("check-contrast"), false, true, &zarvo::gallery::lowContrastLabels};
    }
    if (parser.isSet(QStringLiteral("check-language"))) {
        checks << Check{QStringLiteral("check-language"), true, false, &zarvo::gallery::latinOnlyTexts};
    }
    if (parser.isSet(QStringLiteral("check-painted-contrast"))) {
        checks << Check{QStringLiteral("check-painted-contrast"), false, true, &zarvo::gallery::lowContrastPaintedTexts};
    }
    if (parser.isSet(QStringLiteral("check-elision"))) {
        checks << Check{QStringLiteral("check-elision"), false, false, &zarvo::gallery::elidedWithRoom};
    }
    if (parser.isSet(QStringLiteral("check-ink"))) {
        checks << Check{QStringLiteral("check-ink"), false, false, &zarvo::gallery::clippedInk};
    }
    if (!checks.isEmpty()) {
        const bool paired = parser.isSet(QStringLiteral("paired-looks"));
        int faults = 0;
        for (const auto& page : all) {
            // Without page names, all pages are checked.
            if (!parser.positionalArguments().isEmpty() && !parser.positionalArguments().contains(page.name)) {
                continue;
            }
            for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Arabic)}) {
                const bool arabic = locale.language() == QLocale::Arabic;
                for (const bool dark : {false, true}) {
                    // Keeps the looks where dark and Arabic agree: English light and Arabic dark.
                    if (paired && dark != arabic) {
                        continue;
                    }
                    // The checks a layout of this page serves; a page is laid
                    // out again in the dark theme only for those that ask.
                    QList<const Check*> served;
                    for (const Check& c : checks) {
                        // Normally a check without `inDarkToo` skips dark layouts, so check-fit
                        // sees two looks and check-contrast four. With paired looks the only
                        // Arabic layout is a dark one, and `paired` lets light-only checks use it;
                        // without that they would lose Arabic altogether. check-language then runs
                        // once, on Arabic dark.
                        if ((!c.arabicOnly || arabic) && (paired || !dark || c.inDarkToo)) {
                            // Points into `checks`, which gains no more entries from here on, so
                            // the pointers stay valid.
                            served << &c;
                        }
                    }
                    // Laying a page out is the costly part, so a look no check wants is skipped.
                    // With check-names alone, unpaired, that drops both dark ones.
                    if (served.isEmpty()) {
                        continue;
                    }
                    // The width is the compact one for all checks; the wide layout is not
                    // inspected.
                    const zarvo::gallery::Variant variant{locale, dark, compactWidth};
                    // The callback captures by reference, the fault counter included, so its work
                    // has to be done within this call.
                    zarvo::gallery::inspectLaidOut(page, variant, [&](const QWidget& host) {
                        for (const Check* c : served) {
                            for (const QString& fault : c->find(host)) {
                                out << c->name << "\t" << page.name << "\t" << variant.suffix() << "\t" << fault << "\n";
                                ++faults;
                            }
                        }
                    });
                }
            }
        }
        return faults == 0 ? 0 : 1;
    }
    if (!parser.isSet(QStringLiteral("out"))) {
        err << "--out DIR is required\n";
        return 2;
    }
    QList<zarvo::gallery::Page> chosen;
    // All names are resolved before anything is rendered, so a misspelt one ends the run with 2
    // before a file is written. Pages come out in the order given, and a name given twice is
    // rendered twice.
    for (const QString& name : parser.positionalArguments()) {
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.name == name; });
        if (it == all.end()) {
            err << "Unknown page: " << name << "\n";
            return 2;
        }
        chosen << *it;
    }
    // Empty only when no names were given, as an unknown one has already returned.
    if (chosen.isEmpty()) {
        chosen = all;
    }
    const int compact = compactWidth;
    const int wide = parser.value(QStringLiteral("wide-width")).toInt();
    const QStringList onlyVariants = parser.values(QStringLiteral("variant"));
    int failures = 0;
    for (const auto& page : chosen) {
        for (const auto& variant : zarvo::gallery::standardVariants(compact, wide)) {
            // With no --variant all standard variants pass; otherwise the suffix must equal one of
            // the given values exactly.
            if (!onlyVariants.isEmpty() && !onlyVariants.contains(variant.suffix())) {
                continue;
            }
            const QString file = zarvo::gallery::renderToFile(page, variant, parser.value(QStringLiteral("out")));
            // An empty path means the page could not be written. The loop goes on, so one run
            // reports all failures and still produces the other files.
            if (file.isEmpty()) {
                err << "Failed: " << page.name << " " << variant.suffix() << "\n";
                ++failures;
            } else {
                out << file << "\n";
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
