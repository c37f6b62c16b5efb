// Text drawn whole: in every text style of both scripts and tiers, and in the
// widgets that show text in tight rows, the ink of Arabic tails and dots
// (ي ل ح ق) and of Latin descenders is never cut by the label's, the row's or
// a parent's clip.

#include "ui/extensions/context_extension.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_search_field.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ink_rows.h"
#include "kit_fixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTableView>
#include <QTest>

namespace zarvo {
namespace {

const QString kArabic = QStringLiteral(u"نقدي الحربي قلح إلى جيب");
const QString kLatin = QStringLiteral("Typography jumps gq");

using test::inkRows;

// `w` alone on a clear image: its own painting and its children's, no
// window background.
QImage renderAlone(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The height of `text`'s ink in `font`, drawn with nothing to cut it.
int freeInkHeight(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() * 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, metrics.height() * 2), text);
    painter.end();
    const auto rows = inkRows(image);
    return rows ? rows->second - rows->first + 1 : 0;
}

// Every label under `root` that shows text: its ink clear of its own edges
// and inside each parent up to `root`.
void expectLabelsWhole(QWidget* root, const QString& what)
{
    int seen = 0;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().trimmed().isEmpty() || label->width() <= 0) {
            continue;
        }
        ++seen;
        const QImage image = renderAlone(label);
        const auto rows = inkRows(image);
        if (!rows) {
            continue;
        }
        const QString where = what + u" / \"" + label->text() + u'"';
        EXPECT_GT(rows->first, 0) << "ink cut at the top of " << where.toStdString();
        EXPECT_LT(rows->second, image.height() - 1) << "ink cut at the bottom of " << where.toStdString();
        const QRect ink(0, rows->first, label->width(), rows->second - rows->first + 1);
        for (QWidget* p = label->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget()) {
            const QRect inParent(label->mapTo(p, ink.topLeft()), ink.size());
            EXPECT_GE(inParent.top(), 0) << where.toStdString() << " rises out of " << p->metaObject()->className();
            EXPECT_LE(inParent.bottom(), p->height() - 1)
                << where.toStdString() << " hangs out of " << p->metaObject()->className();
        }
    }
    EXPECT_GT(seen, 0) << what.toStdString() << " shows no label";
}

// The pixels where `a` and `b` (two grabs of one size) differ, as ink.
QImage inkDifference(const QImage& a, const QImage& b)
{
    QImage diff(a.size(), QImage::Format_ARGB32);
    diff.fill(Qt::transparent);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            if (d > 60) {
                diff.setPixel(x, y, qRgba(0, 0, 0, 255));
            }
        }
    }
    return diff;
}

// Painted text: the widget built with `text` against the same widget with a
// blank text; the difference is the text's ink, which must not touch the
// widget's top or bottom row and must be as tall as the text drawn freely.
// `below`: only the rows from there down hold the text (a stepper's nodes
// above its captions move with the captions' widths).
void expectPaintedWhole(const std::function<QWidget*(const QString&)>& build, bool arabic, const QString& text,
                        std::optional<QFont> font, const QString& what, int below = 0)
{
    test::KitWindow w(arabic);
    auto* shown = w.add(build(text));
    auto* blank = w.add(build(QString(text.size(), u' ')));
    w.column->addStretch();
    w.show();
    ASSERT_EQ(shown->size(), blank->size()) << what.toStdString();
    const QImage whole = inkDifference(shown->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                                       blank->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    const QImage diff = whole.copy(0, below, whole.width(), whole.height() - below);
    const auto rows = inkRows(diff);
    ASSERT_TRUE(rows) << what.toStdString() << " drew no text";
    EXPECT_GT(rows->first, 0) << "ink cut at the top of " << what.toStdString();
    EXPECT_LT(rows->second, diff.height() - 1) << "ink cut at the bottom of " << what.toStdString();
    if (font) {
        EXPECT_GE(rows->second - rows->first + 1, freeInkHeight(*font, text) - 1)
            << what.toStdString() << ": part of the ink is cut";
    }
}

// Rows painted inside one widget (a table's heading and rows, a result
// list): `build` makes it showing `text` or blanks; `bands` names each row's
// rectangle and the font that draws it. Within each band the text's ink
// stays clear of the band's edges and is as tall as the text drawn freely.
struct Band {
    QString name;
    QRect rect;
    QFont font;
};
void expectBandsWhole(const std::function<QWidget*(const QString&)>& build,
                      const std::function<QList<Band>(QWidget*)>& bands, bool arabic, const QString& text,
                      const QString& what)
{
    test::KitWindow w(arabic, false, {480, 700});
    auto* shown = w.add(build(text));
    auto* blank = w.add(build(QString(text.size(), u' ')));
    w.column->addStretch();
    w.show();
    test::drainEvents();
    ASSERT_EQ(shown->size(), blank->size()) << what.toStdString();
    const QImage diff = inkDifference(shown->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                                      blank->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    for (const Band& band : bands(shown)) {
        const std::string where = QString(what + u" / " + band.name + (arabic ? u" ar" : u" en")).toStdString();
        const auto rows = inkRows(diff, band.rect.intersected(diff.rect()));
        ASSERT_TRUE(rows) << where << " drew no text";
        EXPECT_GT(rows->first, band.rect.top()) << "ink cut at the top of " << where;
        EXPECT_LT(rows->second, band.rect.bottom()) << "ink cut at the bottom of " << where;
        EXPECT_GE(rows->second - rows->first + 1, freeInkHeight(band.font, text) - 1) << where << ": ink cut";
    }
}

class TextInkTest : public test::KitTest {};

TEST_F(TextInkTest, EveryTextStyleShowsArabicAndLatinInkWhole)
{
    for (bool arabic : {false, true}) {
        const FontChoice choice = FontChoice::forScript(arabic);
        for (WindowSize tier : {WindowSize::compact, WindowSize::expanded}) {
            const TextTheme theme = buildTextTheme(choice.family, choice.fallback, arabic, tier);
            test::KitWindow w(arabic);
            QList<std::pair<KitLabel*, QString>> labels;
            for (int role = 0; role < kTextRoleCount; ++role) {
                for (const QString& sample : {kArabic, kLatin}) {
                    auto* label = w.add(new KitLabel(sample, TextRole(role)));
                    label->setStyleOverride(theme[TextRole(role)]);
                    labels.append({label, textRoleName(TextRole(role))});
                    // The weights the kit asks for beside the role's own.
                    for (int weight : {300, 600, 800}) {
                        auto* heavier = w.add(new KitLabel(sample, TextRole(role)));
                        heavier->setStyleOverride(theme[TextRole(role)].withWeight(weight));
                        labels.append({heavier, textRoleName(TextRole(role)) + u" w" + QString::number(weight)});
                    }
                }
            }
            w.window->resize(2400, 4000);
            w.show();
            for (const auto& [label, name] : labels) {
                const QString what = name + (arabic ? u" ar " : u" en ") + label->fullText();
                const QImage image = renderAlone(label);
                const auto rows = inkRows(image);
                ASSERT_TRUE(rows) << what.toStdString();
                EXPECT_GT(rows->first, 0) << "cut at the top: " << what.toStdString();
                EXPECT_LT(rows->second, image.height() - 1) << "cut at the bottom: " << what.toStdString()
                    << " height " << label->height() << " margins " << label->contentsMargins().top() << "/"
                    << label->contentsMargins().bottom() << " asc " << label->fontMetrics().ascent() << " desc "
                    << label->fontMetrics().descent() << " rows " << rows->first << "-" << rows->second
                    << " families " << label->font().families().join(u',').toStdString() << " px "
                    << label->font().pixelSize();
                EXPECT_GE(rows->second - rows->first + 1, freeInkHeight(label->font(), label->fullText()) - 1)
                    << what.toStdString();
            }
        }
    }
}

// A text with vowel marks (a damma over hamza, a shadda, tanween under the
// last letter) gets the room its own marks need, in every style and weight;
// a text without them keeps the font's room, so plain labels do not grow.
TEST_F(TextInkTest, ATextWithVowelMarksShowsItsMarksWholeAndAPlainOneKeepsItsHeight)
{
    const QString marked = QStringLiteral(u"\u0623\u064F\u0631\u0633\u0650\u0644 \u062C\u0627\u0631\u064D \u0645\u0639\u0644\u0651\u064E\u0642");
    const FontChoice choice = FontChoice::forScript(true);
    const TextTheme theme = buildTextTheme(choice.family, choice.fallback, true, WindowSize::compact);
    test::KitWindow w(true);
    struct Pair {
        KitLabel* withMarks;
        KitLabel* plain;
        std::string what;
    };
    QList<Pair> pairs;
    for (int role = 0; role < kTextRoleCount; ++role) {
        for (int weight : {400, 700, 800}) {
            auto* withMarks = w.add(new KitLabel(marked, TextRole(role)));
            withMarks->setStyleOverride(theme[TextRole(role)].withWeight(weight));
            auto* plain = w.add(new KitLabel(kArabic, TextRole(role)));
            plain->setStyleOverride(theme[TextRole(role)].withWeight(weight));
            pairs.append({withMarks, plain, textRoleName(TextRole(role)).toStdString() + " w" + std::to_string(weight)});
        }
    }
    w.window->resize(2400, 4000);
    w.show();
    for (const auto& [withMarks, plain, what] : pairs) {
        const QImage image = renderAlone(withMarks);
        const auto rows = inkRows(image);
        ASSERT_TRUE(rows) << what;
        EXPECT_GT(rows->first, 0) << "marks cut at the top: " << what;
        EXPECT_LT(rows->second, image.height() - 1) << "marks cut at the bottom: " << what;
        EXPECT_EQ(plain->contentsMargins(), QMargins(0, inkOverflow(plain->font()).above, 0, inkOverflow(plain->font()).below))
            << "a plain text keeps the font's room: " << what;
    }
    // Set later, the marked text gets its room too; taken away, the room goes.
    auto* later = w.add(new KitLabel(kArabic, TextRole::bodyMedium));
    const QMargins plainRoom = later->contentsMargins();
    later->setText(marked);
    EXPECT_GE(later->contentsMargins().top(), plainRoom.top());
    EXPECT_EQ(later->contentsMargins().top(), inkOverflowOf(later->font(), marked).above);
    later->setText(kArabic);
    EXPECT_EQ(later->contentsMargins(), plainRoom);
}

TEST_F(TextInkTest, InkOverflowCoversTheRegularArabicFaceOnly)
{
    // Almarai's regular face declares a short descent; its bold one and the
    // Latin face cover their ink.
    const FontChoice ar = FontChoice::forScript(true);
    TextStyle style{.family = ar.family, .fallback = ar.fallback, .size = 100, .weight = 400};
    EXPECT_GT(inkOverflow(style.font()).below, 10);
    EXPECT_GE(inkLineHeight(style.font()), QFontMetrics(style.font()).height() + inkOverflow(style.font()).below);
    style.weight = 700;
    EXPECT_EQ(inkOverflow(style.font()).below, 0);
}

TEST_F(TextInkTest, LabelledRowsValuesAndHeadersShowTheirInkWhole)
{
    for (bool arabic : {false, true}) {
        for (const QString& sample : {kArabic, kLatin}) {
            test::KitWindow w(arabic, false, {480, 900});
            QList<std::pair<QWidget*, QString>> widgets;
            widgets.append({w.add(new AppCheckboxRow({.label = sample, .value = true, .onChanged = [](bool) {},
                                                      .subtitle = sample})),
                            QStringLiteral("checkbox row")});
            widgets.append({w.add(new AppCheckboxRow({.label = sample, .onChanged = [](bool) {}, .radio = true})),
                            QStringLiteral("radio row")});
            widgets.append({w.add(new AppCheckboxRow({.label = sample, .onChanged = [](bool) {},
                                                      .labelRole = TextRole::labelSmall})),
                            QStringLiteral("small checkbox row")});
            widgets.append({w.add(new FieldTitle(sample, true)), QStringLiteral("field title")});
            widgets.append({w.add(new AppFieldFrame({.title = sample, .child = new QWidget, .errorText = sample})),
                            QStringLiteral("field frame")});
            widgets.append({w.add(new AppLabeledValue({.label = sample, .value = sample})),
                            QStringLiteral("labelled value")});
            widgets.append({w.add(new AppFieldCell({.label = sample, .value = sample})), QStringLiteral("field cell")});
            w.column->addStretch();
            w.show();
            for (const auto& [widget, name] : widgets) {
                expectLabelsWhole(widget, name + (arabic ? u" ar" : u" en"));
            }
        }
    }
}

// The height of the ink `label`'s shown text has when nothing cuts it: the
// same font and width, with room to spare above and below.
int uncutInkHeight(const QLabel* label)
{
    QLabel free(label->text());
    free.setFont(label->font());
    free.setWordWrap(label->wordWrap());
    free.setLayoutDirection(label->layoutDirection());
    free.setContentsMargins(0, 20, 0, 20);
    free.resize(label->width(), free.heightForWidth(label->width()) + 40);
    const auto rows = inkRows(renderAlone(&free));
    return rows ? rows->second - rows->first + 1 : 0;
}

TEST_F(TextInkTest, AnInPageSheetShowsItsTitleAndTwoLineSubtitleWhole)
{
    for (bool arabic : {false, true}) {
        for (const QString& sample : {kArabic, kLatin}) {
            test::KitWindow w(arabic, false, {480, 700});
            auto* page = w.add(new QWidget);
            w.show();
            AppPersistentSheetOptions o;
            o.title = sample;
            // One line, and long enough to be cut short on its second.
            for (const QString& subtitle : {sample, QStringList(12, sample).join(u' ')}) {
                o.subtitle = subtitle;
                AppPersistentSheet* sheet = AppModal::persistentSheet(o, page);
                sheet->show();
                sheet->jumpTo(0.85);
                test::drainEvents();
                const QString what = QStringLiteral("in-page sheet") + (arabic ? u" ar" : u" en");
                expectLabelsWhole(sheet->header(), what);
                for (KitLabel* label : sheet->header()->findChildren<KitLabel*>()) {
                    if (label->fullText() != subtitle) {
                        continue;
                    }
                    // A wrapped label clips its text to its box, so cut ink
                    // ends inside it: compare with the same text uncut.
                    const auto rows = inkRows(renderAlone(label));
                    ASSERT_TRUE(rows) << what.toStdString();
                    EXPECT_GE(rows->second - rows->first + 1, uncutInkHeight(label) - 1)
                        << what.toStdString() << ": the subtitle's ink is cut";
                }
                delete sheet;
            }
        }
    }
}

TEST_F(TextInkTest, PaintedTitlesAndStepLabelsShowTheirInkWhole)
{
    for (bool arabic : {false, true}) {
        test::KitWindow probe(arabic);
        const TextTheme text = textTheme(probe.window.get());
        const QString sample = arabic ? kArabic : kLatin;
        for (int weight : {500, 700}) {
            const TextStyle style = text.titleMedium().withWeight(weight);
            expectPaintedWhole([&](const QString& t) { return new AppTwoToneHeading({.title = t, .style = style}); },
                               arabic, sample, style.font(), QStringLiteral("two-tone heading"));
        }
        expectPaintedWhole(
            [](const QString& t) {
                return new AppModalHeader({.title = t, .leading = ModalHeaderLeading::none, .subtitle = t});
            },
            arabic, sample, std::nullopt, QStringLiteral("modal header"));
        expectPaintedWhole(
            [](const QString& t) {
                return new AppStepper({.steps = {{AppGlyphs::check(), QStringLiteral("x"), t}, {AppGlyphs::check(), QStringLiteral("y"), t}}});
            },
            arabic, sample, text.labelSmall().withWeight(600).font(), QStringLiteral("step captions"), 34 + 2);
    }
}

// A header given the height it asks for at a width (as a sample row or a
// shell's column gives it) holds its wrapped title, its subtitle and the
// whole of its close control.
TEST_F(TextInkTest, AModalHeaderAtTheHeightItAsksForHoldsItsWrappedTitleAndCloseControl)
{
    for (bool arabic : {false, true}) {
        for (const QString& sample : {kArabic, kLatin}) {
            test::KitWindow w(arabic, false, {480, 700});
            auto* holder = w.add(new QWidget);
            w.show();
            struct Case {
                QString name;
                AppModalHeaderOptions options;
            };
            QList<Case> cases;
            AppModalHeaderOptions wrapped;
            wrapped.title = QStringList(4, sample).join(u' ');
            wrapped.subtitle = sample;
            wrapped.maxLines = 2;
            cases.append({QStringLiteral("a two-line title and a subtitle"), wrapped});
            for (ModalCloseStyle style : {ModalCloseStyle::frameCircle, ModalCloseStyle::glyph, ModalCloseStyle::boxed}) {
                AppModalHeaderOptions closing;
                closing.title = sample;
                closing.closeStyle = style;
                closing.divider = true;
                cases.append({QStringLiteral("the ") + toString(style) + QStringLiteral(" close control"), closing});
            }
            for (const Case& c : cases) {
                for (int width : {220, 300, 460}) {
                    auto* header = new AppModalHeader(c.options, holder);
                    header->show();
                    test::drainEvents();
                    const int asked =
                        header->hasHeightForWidth() ? header->heightForWidth(width) : header->sizeHint().height();
                    header->setGeometry(0, 0, width, std::max(asked, header->minimumSizeHint().height()));
                    test::drainEvents();
                    const QString what = c.name + u" at " + QString::number(width) + (arabic ? u" ar" : u" en");
                    expectLabelsWhole(header, what);
                    if (QLabel* title = header->titleLabel(); title && c.options.maxLines) {
                        const auto rows = inkRows(renderAlone(title));
                        ASSERT_TRUE(rows) << what.toStdString();
                        EXPECT_GE(rows->second - rows->first + 1, uncutInkHeight(title) - 1)
                            << what.toStdString() << ": the title's ink is cut";
                    }
                    const QRect close = header->closeButton()->geometry();
                    EXPECT_TRUE(header->rect().contains(close)) << what.toStdString() << ": the close control is cut";
                    EXPECT_GE(close.height(), header->closeButton()->sizeHint().height())
                        << what.toStdString() << ": the close control is squeezed";
                    if (c.options.closeStyle == ModalCloseStyle::boxed) {
                        delete header;
                        continue; // its box is stroked inside its edges
                    }
                    // A ring clear of the control's edges: one drawn to the
                    // edge loses its top and bottom.
                    const auto ring = inkRows(renderAlone(header->closeButton()));
                    ASSERT_TRUE(ring) << what.toStdString();
                    EXPECT_GT(ring->first, 0) << what.toStdString() << ": the close control's top is cut";
                    EXPECT_LT(ring->second, close.height() - 1) << what.toStdString() << ": the close control's bottom is cut";
                    delete header;
                }
            }
        }
    }
}

TEST_F(TextInkTest, TableHeadingsTableRowsResultRowsAndScannerCaptionsShowTheirInkWhole)
{
    for (bool arabic : {false, true}) {
        test::KitWindow probe(arabic);
        const TextTheme theme = textTheme(probe.window.get());
        const QString sample = arabic ? kArabic : kLatin;
        expectBandsWhole(
            [](const QString& t) {
                AppDataGridOptions options;
                options.columns = {AppDataColumn::createTextColumn(QStringLiteral("name"), t)};
                options.rows = {AppGridRow{{QStringLiteral("_id"), 1}, {QStringLiteral("name"), t}}};
                auto* grid = new AppDataGrid(std::move(options));
                grid->setFixedHeight(200);
                return grid;
            },
            [](QWidget* w) {
                auto* grid = static_cast<AppDataGrid*>(w);
                QTableView* view = grid->view();
                const AppDataGridStyle& st = grid->gridStyle();
                QHeaderView* header = view->horizontalHeader();
                const QRect cell = view->visualRect(view->model()->index(0, 0));
                return QList<Band>{
                    {QStringLiteral("heading"), QRect(header->mapTo(w, QPoint()), header->size()), st.titleFont},
                    {QStringLiteral("row"), QRect(view->viewport()->mapTo(w, cell.topLeft()), cell.size()),
                     st.cellFont}};
            },
            arabic, sample, QStringLiteral("data grid"));
        expectBandsWhole(
            [](const QString& t) {
                auto cellOf = [](const QString& text) -> QWidget* { return new KitLabel(text, TextRole::bodySmall); };
                return new AppDetailItemsTable({.columns = {{.label = t}, {.label = t}},
                                                .rows = {{cellOf(t), cellOf(t)}, {cellOf(t), cellOf(t)}}});
            },
            [&](QWidget* w) {
                auto* table = static_cast<AppDetailItemsTable*>(w);
                QList<Band> out;
                for (int i : {0, 1}) {
                    QWidget* row = table->rowWidget(i);
                    out.append({QStringLiteral("row %1").arg(i), QRect(row->mapTo(w, QPoint()), row->size()),
                                theme.bodySmall().font()});
                }
                return out;
            },
            arabic, sample, QStringLiteral("detail items"));
        expectBandsWhole(
            [](const QString& t) {
                // The local matches show at once; the remote search waits
                // for a debounce the test never lets pass.
                auto* field = new AppSearchField<QString>(
                    {.localResults = [t](const QString&) { return std::optional<QList<QString>>(QList<QString>{t, t}); },
                     .resultBuilder = [](const QString& r) { return AppSearchRow{r, r}; }});
                QTest::keyClicks(field->input()->lineEdit(), QStringLiteral("a"));
                return field;
            },
            [&](QWidget* w) {
                auto* field = static_cast<AppSearchFieldBase*>(w);
                QList<Band> out;
                for (int i : {0, 1}) {
                    const QRect r = field->list()->visualRect(field->list()->model()->index(i, 0));
                    out.append({QStringLiteral("result %1").arg(i),
                                QRect(field->list()->viewport()->mapTo(w, r.topLeft()), r.size()),
                                theme.bodyMedium().font()});
                }
                return out;
            },
            arabic, sample, QStringLiteral("search results"));
        expectPaintedWhole(
            [](const QString& t) {
                AppScannerDock::Inputs in;
                in.labels.continuousCaption = t;
                in.continuous = true;
                in.isLive = true;
                in.onPauseResume = [] {};
                auto* dock = new AppScannerDock(std::move(in));
                dock->setFixedHeight(dock->heightForWidth(440));
                return dock;
            },
            arabic, sample, theme.labelSmall().font(), QStringLiteral("scanner dock caption"));
    }
}

TEST_F(TextInkTest, AnElidedLabelEndsWithAnEllipsisAndNeverCutsANumber)
{
    for (bool arabic : {false, true}) {
        test::KitWindow w(arabic);
        const QString full = arabic ? QStringLiteral(u"عرض 1 إلى 10 من 420 نتيجة")
                                    : QStringLiteral("Showing 1 to 10 of 420 results");
        auto* label = w.add(new KitLabel(full, TextRole::bodySmall));
        label->setElided(true);
        w.show();
        bool elidedOnce = false;
        for (int width = label->sizeHint().width(); width > 20; width -= 3) {
            label->setFixedWidth(width);
            test::drainEvents();
            const QString shown = label->text();
            if (shown == full) {
                continue;
            }
            elidedOnce = true;
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            QString kept = shown.chopped(1);
            // A cut Arabic letter stays joined through a zero-width joiner.
            if (kept.endsWith(QChar(0x200D))) {
                kept.chop(1);
            }
            ASSERT_TRUE(full.startsWith(kept)) << shown.toStdString();
            EXPECT_FALSE(!kept.isEmpty() && kept.back().isDigit() && full.at(kept.size()).isDigit())
                << "a number cut at width " << width << ": " << shown.toStdString();
        }
        EXPECT_TRUE(elidedOnce);
    }
}

// An ellipsised label laid out at the height it asks for draws its text as
// whole as a wrapping one: the lam's stroke and the descenders stand in the
// room it keeps for ink above and below the line, and the label must not cut
// its painting back to the line itself.
TEST_F(TextInkTest, AnElidedLabelAtItsOwnHeightShowsItsInkWhole)
{
    for (bool arabic : {false, true}) {
        const FontChoice choice = FontChoice::forScript(arabic);
        const TextTheme theme = buildTextTheme(choice.family, choice.fallback, arabic, WindowSize::expanded);
        test::KitWindow w(arabic);
        const QStringList samples = arabic ? QStringList{QStringLiteral(u"مكتمل"), QStringLiteral(u"تسجيل خروج مفقود"), kArabic}
                                           : QStringList{kLatin};
        QList<KitLabel*> labels;
        for (const TextRole role : {TextRole::bodySmall, TextRole::bodyMedium, TextRole::labelLarge, TextRole::titleMedium}) {
            for (const QString& sample : samples) {
                auto* label = w.add(new KitLabel(sample, role));
                label->setStyleOverride(theme[role]);
                label->setElided(true);
                labels << label;
            }
        }
        w.window->resize(1200, 2400);
        w.show();
        for (KitLabel* label : labels) {
            // As a row's layout gives it: the height it asks for, room to spare across.
            label->setFixedSize(label->sizeHint().width() + 40, label->sizeHint().height());
        }
        test::drainEvents();
        for (KitLabel* label : labels) {
            const std::string what = QString(label->fullText() + u' ' + QString::number(label->font().pixelSize())).toStdString();
            ASSERT_EQ(label->text(), label->fullText()) << "wide enough: " << what;
            const QImage image = renderAlone(label);
            const auto rows = inkRows(image);
            ASSERT_TRUE(rows) << what;
            EXPECT_GE(rows->second - rows->first + 1, freeInkHeight(label->font(), label->fullText()) - 1) << "cut: " << what;
        }
    }
}

TEST_F(TextInkTest, SetTextGoesThroughTheStoredTextLikeTheConstructor)
{
    // Whatever a caller sets shows as a text given at construction would:
    // ellipsised at the width the label has, in the page's direction, and
    // kept whole for the next resize.
    const QString longText = QStringLiteral("Showing 1 to 10 of 420 results in the Riyadh branch");
    const QString mixed = QStringLiteral(u"Zarvo Desk مفتوح بالفعل");
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "arabic" : "english");
        test::KitWindow w(arabic);
        auto* label = w.add(new KitLabel(QStringLiteral("Short"), TextRole::bodySmall));
        label->setElided(true);
        label->setFixedWidth(120);
        w.show();
        label->setText(longText);
        test::drainEvents();
        EXPECT_EQ(label->fullText(), longText);
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
        label->setFixedWidth(label->sizeHint().width() + 4);
        test::drainEvents();
        EXPECT_EQ(label->text(), longText) << "widened: the whole text again";

        auto* plain = w.add(new KitLabel(QString(), TextRole::bodySmall));
        test::drainEvents();
        plain->setText(mixed);
        auto* built = new KitLabel(mixed, TextRole::bodySmall, {}, w.window.get());
        EXPECT_EQ(plain->text(), built->text()) << "the base direction is the page's";
        EXPECT_EQ(plain->fullText(), mixed);
    }
}

} // namespace
} // namespace zarvo
