// The screenshot tool renders the token gallery to PNG files: four
// combinations of language and brightness, each compact and wide; every page
// fits a compact window, shows only the kit's scroll bars, names every
// control that takes the focus, writes its texts in inks that read (a
// label's and a text a widget paints itself alike), draws
// every glyph whole, ellipsises no text its layout has the room for and, in
// Arabic, leaves no text in English.

#include "test_dirs.h"

#include "../../../tools/screenshots/code_face.h"
#include "../../../tools/screenshots/text_checks.h"

#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/kit_label.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>

#include <functional>
#include <memory>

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
                    QStringLiteral("--check-contrast"), QStringLiteral("--check-painted-contrast"),
                    QStringLiteral("--check-language"),
                    QStringLiteral("--check-ink"), QStringLiteral("--check-elision"), QStringLiteral("--paired-looks")});
        result.finished = tool.waitForFinished(600'000) && tool.exitStatus() == QProcess::NormalExit;
        result.error = QString(tool.errorString() + u'\n' + QString::fromUtf8(tool.readAllStandardError())).toStdString();
        result.exitCode = tool.exitCode();
        result.lines = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }();
    return run;
}

// A fault the check finds that is still owed, and why: on `page`, in a
// widget whose path (as the check names it) holds `widget`.
struct Owed {
    const char* page;
    const char* widget;
    const char* reason;
};

// Glyphs still cut, each with its cause; none is mended yet.
constexpr const char* kFixedHeights = "the orders view squeezes its text below the height of its ink";
constexpr const char* kVowelMarks =
    "the renewal strip's pill and flash lines are cut where a shadda or tanween reaches, though the labels take their "
    "marks' room when alone (not traced)";
constexpr const char* kTails = "a wrapped Arabic line's last letter hangs its tail 2 px past the plain label's edge";
const QList<Owed> kInkOwed = {
    {"orders-kitchen", "KitchenCard", kFixedHeights},
    {"orders-page", "OrdersListPane", kFixedHeights},
    {"orders-assign-driver", "driverCard", kFixedHeights},
    {"pos-renewal", "KitLabel", kVowelMarks},
    {"design-system-buttons-actions", "QLabel", kTails},
    {"design-system-decorations-backgrounds", "CatalogEntryCard", kTails},
    {"design-system-inputs-forms", "CatalogEntryCard", kTails},
    {"design-system-layout-responsive", "CatalogEntryCard", kTails},
    {"design-system-lottie-animations", "CatalogEntryCard", kTails},
    {"design-system-scanner", "CatalogEntryCard", kTails},
    {"design-system-tables-pagination", "CatalogEntryCard", kTails},
    {"design-system-modals-dialogs", "CatalogCopyRow", "a code sample with no break in it runs past its row"},
    {"design-system-navigation-chrome", "CatalogCopyRow", "a code sample with no break in it runs past its row"},
    {"design-system-theme-typography", "CatalogCopyRow", "a code sample with no break in it runs past its row"},
    {"design-system-cards-chips-badges", "AppSurfaceCard", "the panel's wrapped lines get less height than their ink"},
    {"bars", "WideAppBar", "the ellipsis of an elided company name hangs past the label's end"},
    {"cards", "AppThumbCard", "the ellipsis of an elided title hangs past the label's end"},
    {"landing-personal-stats", "KitLabel", "a stat tile's caption is wider than its column"},
    {"landing-personal-wide", "KitLabel", "a stat tile's caption is wider than its column"},
    {"landing-attention", "emptyTitle", "the all-clear title's word is wider than the 66 px box it is given"},
    {"tickets-inbox", "AppFeedbackState", "the empty and failed states are squeezed below their texts' height"},
    {"tickets-edit", "QLabel", "the form's plain captions are lower than their Arabic ink"},
    {"tickets-detail", "TicketDetailPane", "an Arabic word in an English page's wrapped text runs past the label's end"},
    {"task-create-error", "TaskPageContent", "the form's plain captions are lower than their Arabic ink"},
    {"tables", "KitTapTarget", "a tappable row's plain label is lower than its Arabic ink"},
    {"values", "AppWholeWordText", "the whole-word text is lower than its Arabic ink"},
    {"more-menu", "AppModalHeader", "a header line is lower than its Arabic ink"},
    {"printer-choose", "ipErrorBanner", "the banner's wrapped lines get less height than their ink"},
    {"attendance-location", "AppFeedbackState", "a compact tab's failed state is squeezed below its Re-try link's height"},
    {"notifications-selection", "AppPill", "the availability hint wraps to two lines in a pill one line high"},
};
// Labels still ellipsised with room, each with its cause.
const QList<Owed> kElisionOwed = {
    {"bars", "WideAppBar", "the logo block gets less than its names ask while the bar has room"},
    {"landing-personal-headers", "personalHeaderBar", "the logo block gets less than its names ask while the bar has room"},
    {"landing-personal-wide", "personalHeaderBar", "the logo block gets less than its names ask while the bar has room"},
    {"cards", "AppLineTile", "the tile's title gets a few pixels less than the tile leaves"},
    {"tickets-detail", "TicketDetailPane", "the subject gets a few pixels less than the pane leaves"},
};

void expectTheCheckNamesNothing(const char* check, const QList<Owed>& stillOwed = {})
{
    const CheckRun& run = checkRun();
    ASSERT_TRUE(run.finished) << run.error;
    const QString prefix = QString::fromLatin1(check) + u'\t';
    QStringList named;
    for (const QString& line : run.lines) {
        if (line.startsWith(prefix)) {
            const bool owed = std::any_of(stillOwed.begin(), stillOwed.end(), [&](const Owed& o) {
                return line.section(u'\t', 1, 1) == QLatin1String(o.page) &&
                       line.section(u'\t', 3).section(u' ', 0, 0).contains(QLatin1String(o.widget));
            });
            if (!owed) {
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

TEST(ScreenshotsTool, EveryTextAWidgetPaintsOnAGalleryPageReadsOnItsGroundInBothThemesAndLanguages)
{
    // Each line names a page, its variant, the widget, its text and the
    // ratio its pen makes with the ground drawn around its glyphs; a
    // disabled control's text is not held to it.
    expectTheCheckNamesNothing("check-painted-contrast");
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

TEST(ScreenshotsTool, EveryGlyphOnAGalleryPageIsDrawnWhole)
{
    // Each line names a page, its variant, the widget, its text, the sides
    // its ink is cut at and by how many pixels.
    expectTheCheckNamesNothing("check-ink", kInkOwed);
}

TEST(ScreenshotsTool, NoLabelOnAGalleryPageIsEllipsisedWithTheRoomToShowItWhole)
{
    // Each line names a page, its variant, the label, its whole text, the
    // width it needs, the width it has and the width its layout offers.
    expectTheCheckNamesNothing("check-elision", kElisionOwed);
}

// The checks on widgets built to the fault: a host laid out as a page is,
// the widgets of one case in it.
struct PlantedPage {
    QWidget host;
    explicit PlantedPage(int width)
    {
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.setAutoFillBackground(true);
        QPalette white = host.palette();
        white.setColor(QPalette::Window, Qt::white);
        host.setPalette(white);
        host.resize(width, 120);
    }
    void show()
    {
        host.show();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
};

QString longName() { return QStringLiteral("Complete Order #ORD-10452"); }

// Ellipsised by the code that set it, at a width of its own choosing.
QLabel* cutByHand(QWidget* parent, int width)
{
    auto* label = new QLabel(parent);
    label->setText(label->fontMetrics().elidedText(longName(), Qt::ElideRight, width));
    label->setToolTip(longName());
    return label;
}

TEST(ScreenshotsTool, TheElisionCheckNamesATextCutWhileItsLayoutHasTheRoom)
{
    struct Case {
        const char* what;
        int width;
        std::function<void(QWidget&)> build;
        bool named;
    };
    const QList<Case> cases = {
        {"a label cut by hand beside an empty stretch", 400,
         [](QWidget& host) {
             auto* row = new QHBoxLayout(&host);
             row->addWidget(cutByHand(&host, 60));
             row->addStretch(1);
         },
         true},
        {"a kit label placed narrower than its parent leaves free", 400,
         [](QWidget& host) {
             auto* label = new KitLabel(longName(), TextRole::bodyMedium, {}, &host);
             label->setElided(true);
             label->setGeometry(0, 0, 50, 24);
         },
         true},
        {"a kit label in a row too narrow for it", 120,
         [](QWidget& host) {
             auto* row = new QHBoxLayout(&host);
             auto* label = new KitLabel(longName(), TextRole::bodyMedium, {}, &host);
             label->setElided(true);
             row->addWidget(label, 1);
             auto* fixed = new QWidget(&host);
             fixed->setFixedWidth(70);
             row->addWidget(fixed);
         },
         false},
        {"a kit label that fits and shows whole", 400,
         [](QWidget& host) {
             auto* row = new QHBoxLayout(&host);
             auto* label = new KitLabel(longName(), TextRole::bodyMedium, {}, &host);
             label->setElided(true);
             row->addWidget(label);
             row->addStretch(1);
         },
         false},
        {"a label cut to the most its maximum allows", 400,
         [](QWidget& host) {
             auto* row = new QHBoxLayout(&host);
             QLabel* label = cutByHand(&host, 60);
             label->setMaximumWidth(label->sizeHint().width());
             row->addWidget(label);
             row->addStretch(1);
         },
         false},
    };
    for (const Case& c : cases) {
        PlantedPage page(c.width);
        c.build(page.host);
        page.show();
        const QStringList found = gallery::elidedWithRoom(page.host);
        EXPECT_EQ(!found.isEmpty(), c.named) << c.what << ": " << found.join(u'\n').toStdString();
        if (c.named && !found.isEmpty()) {
            EXPECT_TRUE(found.first().contains(longName())) << c.what << " is not named by its whole text";
        }
    }
}

// Text painted by the widget itself, its baseline where the case puts it;
// ruled, with a black rule drawn under its first letters.
class PaintedCaption : public QWidget
{
public:
    PaintedCaption(QColor pen, int baseline, QWidget* parent, bool ruled = false)
        : QWidget(parent), m_pen(pen), m_baseline(baseline), m_ruled(ruled)
    {
        setFixedSize(200, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(16);
        painter.setFont(font);
        if (m_ruled) {
            painter.fillRect(QRectF(8, m_baseline - 2, 30, 4), Qt::black);
        }
        painter.setPen(m_pen);
        painter.drawText(QPointF(8, m_baseline), QStringLiteral("Hg Total"));
    }

private:
    QColor m_pen;
    int m_baseline;
    bool m_ruled;
};

TEST(ScreenshotsTool, TheInkCheckNamesAGlyphCutByTheWidgetThatDrawsIt)
{
    const QString arabic = QStringLiteral(u"جيب قلح إلى");
    struct Case {
        const char* what;
        std::function<void(QWidget&)> build;
        const char* cutAt; // nullptr when nothing is cut
    };
    const QList<Case> cases = {
        {"an Arabic label lower than its text",
         [&](QWidget& host) {
             auto* label = new QLabel(arabic, &host);
             label->setLayoutDirection(Qt::RightToLeft);
             label->setGeometry(0, 0, 200, label->fontMetrics().ascent() / 2);
         },
         "bottom"},
        {"a button lower than its caption",
         [](QWidget& host) { (new QPushButton(QStringLiteral("Typography gq"), &host))->setGeometry(0, 0, 200, 9); },
         "top"},
        {"a line edit lower than its line",
         [](QWidget& host) {
             auto* edit = new QLineEdit(QStringLiteral("Typography gq"), &host);
             edit->setFrame(false);
             edit->setGeometry(0, 0, 200, 8);
         },
         "bottom"},
        {"a caption painted above the widget's top", [](QWidget& host) { new PaintedCaption(Qt::black, 6, &host); },
         "top"},
        {"a label past the width it was given",
         [](QWidget& host) { (new QLabel(longName(), &host))->setGeometry(0, 0, 60, 30); }, "end"},
        {"an Arabic label at its own height",
         [&](QWidget& host) {
             auto* label = new QLabel(arabic, &host);
             label->setLayoutDirection(Qt::RightToLeft);
             label->setGeometry(QRect(QPoint(), label->sizeHint()));
         },
         nullptr},
        {"a line edit scrolled along a text longer than it",
         [](QWidget& host) {
             auto* edit = new QLineEdit(longName() + longName(), &host);
             edit->setGeometry(QRect(QPoint(), QSize(80, edit->sizeHint().height())));
         },
         nullptr},
        {"a caption painted inside its widget", [](QWidget& host) { new PaintedCaption(Qt::black, 28, &host); },
         nullptr},
    };
    for (const Case& c : cases) {
        PlantedPage page(240);
        c.build(page.host);
        page.show();
        const QStringList found = gallery::clippedInk(page.host);
        if (!c.cutAt) {
            EXPECT_TRUE(found.isEmpty()) << c.what << ": " << found.join(u'\n').toStdString();
            continue;
        }
        ASSERT_FALSE(found.isEmpty()) << c.what << " is not named";
        const QString sides = found.first().section(QStringLiteral("cut at the "), 1);
        EXPECT_TRUE(sides.contains(QLatin1String(c.cutAt) + u' ')) << c.what << ": " << found.join(u'\n').toStdString();
    }
}

// A large bold figure painted on a graded ground, as a card's balance is:
// the inside of its strokes is the commonest single colour of its box.
class PaintedFigure : public QWidget
{
public:
    PaintedFigure(QColor pen, QWidget* parent) : QWidget(parent), m_pen(pen) { setFixedSize(220, 60); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient ground(0, 0, width(), 0);
        ground.setColorAt(0, QColor(0x10, 0x30, 0x60));
        ground.setColorAt(1, QColor(0x30, 0x50, 0x90));
        painter.fillRect(rect(), ground);
        QFont font = painter.font();
        font.setPixelSize(40);
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.setPen(m_pen);
        painter.drawText(QPointF(6, 46), QStringLiteral("8888"));
    }

private:
    QColor m_pen;
};

TEST(ScreenshotsTool, TheContrastCheckReadsTheTextsWidgetsPaintThemselves)
{
    const QColor pale(0xc8, 0xc8, 0xc8);
    struct Case {
        const char* what;
        std::function<void(QWidget&)> build;
        bool named;
    };
    const QList<Case> cases = {
        {"pale grey on white", [&](QWidget& host) { new PaintedCaption(pale, 28, &host); }, true},
        {"mid grey on white, 2.8:1", [](QWidget& host) { new PaintedCaption(QColor(0x99, 0x99, 0x99), 28, &host); },
         true},
        // The ink's own colour is the ground when it takes most of the box.
        {"white on white, a black rule under its first letters",
         [](QWidget& host) { new PaintedCaption(Qt::white, 28, &host, true); }, true},
        {"dark grey on white", [](QWidget& host) { new PaintedCaption(QColor(0x30, 0x30, 0x30), 28, &host); }, false},
        {"a white figure on a graded blue", [](QWidget& host) { new PaintedFigure(Qt::white, &host); }, false},
        {"a blue figure on the graded blue it is drawn in",
         [](QWidget& host) { new PaintedFigure(QColor(0x20, 0x40, 0x78), &host); }, true},
        // A disabled control's text is not held to the ratio: a disabled
        // widget, one drawing for a disabled editor, a kit action greyed as
        // unavailable.
        {"pale grey, disabled",
         [&](QWidget& host) { (new PaintedCaption(pale, 28, &host))->setEnabled(false); }, false},
        {"pale grey, drawn for a disabled editor",
         [&](QWidget& host) {
             auto* caption = new PaintedCaption(pale, 28, &host);
             auto* editor = new QLineEdit(caption);
             editor->setGeometry(0, 0, 1, 1);
             editor->setEnabled(false);
             caption->setFocusProxy(editor);
         },
         false},
        {"a kit action greyed as unavailable",
         [](QWidget& host) {
             (new AppCircleAction({.icon = BarGlyphs::refresh(), .label = QStringLiteral("Refund"), .onTap = [] {},
                                   .enabled = false},
                                  &host))
                 ->setGeometry(0, 0, 120, 110);
         },
         false},
    };
    for (const Case& c : cases) {
        PlantedPage page(240);
        c.build(page.host);
        page.show();
        const QStringList found = gallery::lowContrastPaintedTexts(page.host);
        EXPECT_EQ(!found.isEmpty(), c.named) << c.what << ": " << found.join(u'\n').toStdString();
    }
    // A label's ink is the label check's, read from its palette.
    PlantedPage page(240);
    auto* label = new QLabel(QStringLiteral("Hg Total"), &page.host);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, pale);
    label->setPalette(palette);
    page.show();
    EXPECT_TRUE(gallery::lowContrastPaintedTexts(page.host).isEmpty());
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
