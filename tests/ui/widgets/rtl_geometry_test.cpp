// Geometry by reading direction: each uneven inset of a kit widget sits at
// the same side of the reading, so the start inset in Arabic equals the one
// in English; and a back arrow points to where the reading came from.

#include "ui/dynamic_form/filter_fields.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_search_field.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "kit_fixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

namespace zarvo {
namespace {

// How far `inner` (in `ref`'s coordinates) lies from `ref`'s start edge.
int startInset(const QRect& inner, const QRect& ref, bool rtl)
{
    // With ref spanning 0 to 99, an inner left of 12 gives 12 in English, and an inner right of 87
    // gives 99 - 87 = 12 in Arabic. QRect::right() is left + width - 1 for both rectangles, so the
    // missing 1 cancels out.
    return rtl ? ref.right() - inner.right() : inner.left() - ref.left();
}

// A label's text area in `in`'s coordinates.
QRect textArea(const QLabel* label, const QWidget* in)
{
    // The contents rectangle leaves out the label's margins, so an inset made by a margin is
    // measured like one made by a layout. mapTo needs `in` to be an ancestor of the label.
    const QRect area = label->contentsRect();
    return QRect(label->mapTo(in, area.topLeft()), area.size());
}

// Compares the full text and returns the first match, or null when there is none. The probes hand
// the result straight to textArea, which dereferences it, so the text asked for must be present in
// the built widget.
KitLabel* labelShowing(const QWidget* root, const QString& text)
{
    for (KitLabel* label : root->findChildren<KitLabel*>()) {
        if (label->fullText() == text) {
            return label;
        }
    }
    return nullptr;
}

// One widget to build and one inset to measure on it. build runs once per direction, so each call
// must return a fresh widget; measure runs after the window is shown, when the geometry is
// settled.
struct Probe {
    const char* name;
    std::function<QWidget*()> build;
    // The measured piece and the rectangle it is measured in, both in the
    // built widget's coordinates.
    std::function<std::pair<QRect, QRect>(QWidget*)> measure;
};

class RtlGeometryTest : public test::KitTest {};

TEST_F(RtlGeometryTest, UnevenInsetsKeepTheirSideOfTheReading)
{
    const QString required = QStringLiteral("Required");
    const Probe probes[] = {
        {"text input: text from the box's start",
         [] { return AppInput::text({.titleLabel = QStringLiteral("Name")}); },
         [](QWidget* w) {
             // The box is the editor's direct parent. Both are mapped to the built widget, so
             // their left and right edges can be compared.
             const QWidget* editor = static_cast<AppInput*>(w)->editor();
             const QWidget* box = editor->parentWidget();
             return std::pair{QRect(editor->mapTo(w, QPoint()), editor->size()),
                              QRect(box->mapTo(w, QPoint()), box->size())};
         }},
        {"text input: its error line",
         [&] { return AppInput::text({.titleLabel = QStringLiteral("Name"), .errorText = required}); },
         [&](QWidget* w) { return std::pair{textArea(labelShowing(w, required), w), w->rect()}; }},
        {"field title",
         [] { return new FieldTitle(QStringLiteral("Name"), true); },
         [](QWidget* w) { return std::pair{textArea(labelShowing(w, QStringLiteral("Name")), w), w->rect()}; }},
        {"field frame: its error line",
         [&] { return new AppFieldFrame({.title = QStringLiteral("Name"), .child = new QWidget, .errorText = required}); },
         [&](QWidget* w) { return std::pair{textArea(labelShowing(w, required), w), w->rect()}; }},
        {"filter field shell",
         [] { return new FilterFieldShell(new QLabel(QStringLiteral("All")), [] {}); },
         [](QWidget* w) {
             const QLabel* content = w->findChild<QLabel*>();
             return std::pair{QRect(content->mapTo(w, QPoint()), content->size()), w->rect()};
         }},
        {"filter value chip",
         [] { return new FilterValueChip(QStringLiteral("Cash"), [] {}); },
         [](QWidget* w) {
             const QLabel* label = w->findChild<QLabel*>();
             return std::pair{QRect(label->mapTo(w, QPoint()), label->size()), w->rect()};
         }},
        {"phone field: its error line",
         [] {
             // The controller is made before the field that uses it and is then parented to the
             // field, so it is deleted with it. Validating "123" is what brings up the error line
             // to be measured.
             auto* controller = new PhoneController;
             controller->setNationalNumber(QStringLiteral("123"));
             auto* field = new PhoneFieldView({.controller = controller});
             controller->setParent(field);
             field->validate();
             return field;
         },
         [](QWidget* w) {
             // The error text is asked of the field itself, so the probe does not depend on its
             // wording or language.
             return std::pair{textArea(labelShowing(w, static_cast<PhoneFieldView*>(w)->shownError()), w), w->rect()};
         }},
        {"search field: the spinner's slot",
         [] { return new AppSearchField<QString>({.resultBuilder = [](const QString& r) { return AppSearchRow{r, {}}; }}); },
         [](QWidget* w) {
             // What is measured is the slot's layout margins, not the spinner: the layout's
             // contents rectangle against the slot's whole rectangle. The result is the same
             // whether or not the spinner is showing.
             const QWidget* spinner = w->findChild<QWidget*>(QStringLiteral("searchSpinner"));
             const QWidget* slot = spinner->parentWidget();
             const QRect inner = slot->layout()->contentsRect();
             return std::pair{QRect(slot->mapTo(w, inner.topLeft()), inner.size()),
                              QRect(slot->mapTo(w, QPoint()), slot->size())};
         }},
        {"filter chip: the gap before its price",
         [] { return new AppFilterChip({.label = QStringLiteral("Cash"), .trailing = new QLabel(QStringLiteral("12"))}); },
         [](QWidget* w) {
             // The gap belongs to the label's own contents margins, so the label is its own
             // reference here, not the chip around it.
             const KitLabel* label = static_cast<AppFilterChip*>(w)->labelWidget();
             return std::pair{textArea(label, w), QRect(label->mapTo(w, QPoint()), label->size())};
         }},
    };
    for (const Probe& probe : probes) {
        // Indexed by the bool below: 0 holds the English inset, 1 the Arabic one.
        int insets[2] = {0, 0};
        for (bool arabic : {false, true}) {
            test::KitWindow w(arabic, false, {480, 400});
            QWidget* widget = w.add(probe.build());
            w.column->addStretch();
            w.show();
            // Geometry is read only after show(), since the layouts have not placed the children
            // before that.
            const auto [inner, ref] = probe.measure(widget);
            insets[arabic] = startInset(inner, ref, arabic);
        }
        EXPECT_EQ(insets[1], insets[0]) << probe.name;
        // Equal insets could both be negative, with the piece sticking out of its reference at the
        // start; this rules that out.
        EXPECT_GE(insets[0], 0) << probe.name;
    }
}

// The columns of ink of `image` inside `area`: first and last.
std::optional<std::pair<int, int>> inkColumns(const QImage& image, const QColor& background)
{
    std::optional<std::pair<int, int>> cols;
    // Columns are scanned left to right and each is left at its first inked pixel, so the pair
    // ends as the outermost columns: ink at 3, 4 and 9 gives {3, 9}. Gaps between are not
    // reported, and an image without ink gives nullopt.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(x, y);
            const int d = std::abs(qRed(p) - background.red()) + std::abs(qGreen(p) - background.green())
                + std::abs(qBlue(p) - background.blue());
            // The three channel differences are summed, up to 765 in all. Against white, a grey of
            // 225 gives 3 * 30 = 90 and is ignored, while 224 gives 93 and counts as ink, which
            // keeps faint antialiasing out.
            if (d > 90) {
                cols = cols ? std::pair{cols->first, x} : std::pair{x, x};
                break;
            }
        }
    }
    return cols;
}

TEST_F(RtlGeometryTest, PaintedTitlesAndTheNumberOfAPhoneFieldKeepTheirSides)
{
    // The scanner strip paints its title itself: the same words start at the
    // right in Arabic as far in as they start at the left in English.
    int insets[2] = {-1, -1};
    for (bool arabic : {false, true}) {
        test::KitWindow w(arabic, false, {480, 400});
        AppScannerLabels labels;
        labels.hardwareListening = QStringLiteral("Listening");
        auto* panel = w.add(new AppHardwareScannerPanel(
            {.labels = labels, .variant = AppHardwareScannerVariant::strip, .live = true, .showPauseResume = false}));
        w.column->addStretch();
        w.show();
        QLabel* title = nullptr;
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Listening")) {
                title = label;
            }
        }
        ASSERT_NE(title, nullptr);
        QImage image(title->size(), QImage::Format_ARGB32);
        // The image is filled white and rendered with DrawChildren alone, without
        // DrawWindowBackground, so the ink is compared with a background known here and not with
        // the window's colour.
        image.fill(Qt::white);
        title->render(&image, {}, {}, QWidget::DrawChildren);
        const auto cols = inkColumns(image, Qt::white);
        ASSERT_TRUE(cols);
        // Both are distances from the start edge. In an image 100 wide, ink ending at column 95 is
        // 99 - 95 = 4 in from the right, equal to ink starting at column 4 in English.
        insets[arabic] = arabic ? image.width() - 1 - cols->second : cols->first;
    }
    // The English pass measures the edge of the first letter and the Arabic pass that of the last,
    // and letters differ in the blank space at their sides, so 2 pixels of difference are allowed.
    EXPECT_LE(std::abs(insets[1] - insets[0]), 2) << "strip title: " << insets[0] << " vs " << insets[1];

    // A phone number reads left to right on an Arabic page: the dial code
    // stands at its left.
    test::KitWindow w(true);
    auto* field = w.add(new PhoneFieldView({}));
    w.show();
    EXPECT_EQ(field->numberEdit()->layoutDirection(), Qt::LeftToRight);
    // Both positions are mapped to the field, so they compare correctly even if the two widgets
    // have different parents.
    EXPECT_LT(field->countryButton()->mapTo(field, QPoint()).x(), field->numberEdit()->mapTo(field, QPoint()).x());
}

TEST_F(RtlGeometryTest, APaintedArabicSentenceEndingInALatinWordEndsAtTheLeft)
{
    // The dock paints its device line itself: "ماسح عبر USB" reads from the
    // right, so "USB" closes it at the left, past the Arabic words.
    test::KitWindow w(true, false, {480, 400});
    // Makes docks that differ only in the device name. They stand in one window's column, so any
    // difference between their pictures comes from the painted name.
    auto dock = [&](const QString& name) {
        AppScannerDock::Inputs in;
        in.surface = ScannerInputSurface::hardware;
        in.hardwareLabel = name;
        in.onPauseResume = [] {};
        return w.add(new AppScannerDock(std::move(in)));
    };
    const QString arabic = QStringLiteral(u"ماسح عبر");
    auto* both = dock(arabic + QStringLiteral(" USB"));
    // Four spaces take the place of " USB", so both names have the same number of characters and
    // the Latin word is the only ink missing here.
    auto* arabicOnly = dock(arabic + QStringLiteral("    "));
    // Spaces alone leave everything of the dock except the words, which makes this picture the
    // base to subtract.
    auto* blank = dock(QString(arabic.size() + 4, u' '));
    w.column->addStretch();
    w.show();
    auto grab = [](QWidget* d) { return d->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    // Columns where two renderings differ.
    auto differing = [](const QImage& a, const QImage& b) {
        // Walks the size of a and reads b at the same points, so b must be at least as large. A
        // grey difference of 60 or less, out of 255, is taken as noise.
        std::optional<std::pair<int, int>> cols;
        for (int x = 0; x < a.width(); ++x) {
            for (int y = 0; y < a.height(); ++y) {
                if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60) {
                    cols = cols ? std::pair{cols->first, x} : std::pair{x, x};
                    break;
                }
            }
        }
        return cols;
    };
    const auto words = differing(grab(arabicOnly), grab(blank));
    // This holds USB alone only if the Arabic words are painted at the same place in both docks.
    // Had they moved, their columns would differ too, and the comparison below would likely see
    // them as part of USB.
    const auto latin = differing(grab(both), grab(arabicOnly));
    ASSERT_TRUE(words && latin);
    EXPECT_LT(latin->second, words->first) << "USB at " << latin->first << ".." << latin->second << ", the words at "
                                           << words->first << ".." << words->second;
}

TEST_F(RtlGeometryTest, AnArabicFieldStartsItsValueAndPlaceholderOnTheRight)
{
    struct Case {
        const char* name;
        // Built inside the window, as a page builds its fields: the field
        // never sees its direction change.
        std::function<AppInput*(QWidget*)> build;
        QString typed;
    };
    const Case cases[] = {
        {"password", [](QWidget* in) { return AppInput::password({.hint = QStringLiteral("Password")}, in); },
         QStringLiteral("secret")},
        {"number", [](QWidget* in) { return AppInput::number({.hint = QStringLiteral("0")}, false, in); },
         QStringLiteral("42")},
        {"multi-line", [](QWidget* in) { return AppInput::multiline({.hint = QStringLiteral("Note")}, in); },
         QStringLiteral(u"ملاحظة")},
        {"text", [](QWidget* in) { return AppInput::text({.hint = QStringLiteral("Name")}, in); },
         QStringLiteral("Sara")},
    };
    for (const Case& c : cases) {
        for (bool arabic : {false, true}) {
            // Each field is checked empty and filled, in both directions, each time in a new
            // window: 4 fields make 16 combinations. Empty stands for the placeholder, filled for
            // the value.
            for (bool typed : {false, true}) {
                test::KitWindow w(arabic);
                AppInput* input = w.add(c.build(w.window.get()));
                w.show();
                if (typed) {
                    input->setText(c.typed);
                }
                test::drainEvents();
                Qt::Alignment align;
                // The single-line editors carry their own alignment. visualAlignment turns it into
                // the side seen on screen: AlignLeft becomes AlignRight in a right-to-left widget
                // unless AlignAbsolute is set.
                if (auto* line = qobject_cast<QLineEdit*>(input->editor())) {
                    align = QStyle::visualAlignment(line->layoutDirection(), line->alignment());
                } else {
                    auto* edit = qobject_cast<QPlainTextEdit*>(input->editor());
                    ASSERT_NE(edit, nullptr);
                    // For the multi-line editor the direction and alignment come from the
                    // document's text option. visualAlignment swaps sides only for
                    // Qt::RightToLeft, so a document left at automatic direction with AlignLeft
                    // would count as left-aligned and fail in Arabic.
                    const QTextOption option = edit->document()->defaultTextOption();
                    align = QStyle::visualAlignment(option.textDirection(), option.alignment());
                }
                const Qt::Alignment start = arabic ? Qt::AlignRight : Qt::AlignLeft;
                // Tested with & because the value also carries other flags, such as AlignAbsolute
                // or a vertical alignment.
                EXPECT_TRUE(align & start) << c.name << (arabic ? " ar" : " en") << (typed ? " typed" : " empty");
            }
        }
    }
}

// Ink columns of a glyph painted on a clear square.
QImage glyphImage(const StrokeIcon& icon)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it to transparent makes alpha the measure of
    // ink for the two helpers below.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintStrokeIcon(painter, QRectF(0, 0, 48, 48), icon, Qt::black, 2);
    return image;
}

// Whether two glyph images match but for antialiasing at a few pixels.
bool sameInk(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 64 ? 1 : 0;
        }
    }
    // Integer division: a 48 by 48 image has 2304 pixels, so up to 23 may differ by more than 64
    // in alpha. Both images must have the same size, since b is read at the points of a.
    return differing <= a.width() * a.height() / 100;
}

// The share of ink in the image's left half.
double leftShare(const QImage& image)
{
    double left = 0;
    double all = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel counts by its alpha, so half-covered edges add half. In an image 48 wide
            // the left half is columns 0 to 23; an image without ink gives 0 instead of dividing
            // by zero.
            const int a = qAlpha(image.pixel(x, y));
            all += a;
            left += x < image.width() / 2 ? a : 0;
        }
    }
    return all > 0 ? left / all : 0;
}

TEST_F(RtlGeometryTest, AMirroredBackArrowPointsTheOtherWay)
{
    // The back glyph points left (its head on the left); mirrored for
    // Arabic it points right, and mirroring twice gives it back.
    for (const StrokeIcon& back : {BarGlyphs::back(), AppGlyphs::close()}) {
        const QImage plain = glyphImage(back);
        const QImage flipped = glyphImage(mirrored(back));
        // The mirrored glyph is compared with the plain picture flipped pixel by pixel, so the
        // strokes themselves must be mirrored, not merely moved.
        EXPECT_TRUE(sameInk(flipped, plain.mirrored(true, false))) << back.name.toStdString();
        EXPECT_TRUE(sameInk(glyphImage(mirrored(mirrored(back))), plain)) << back.name.toStdString();
    }
    // The arrow's head holds more ink than its tail, so the half with more than 0.5 of the ink is
    // the side it points to. Only the back glyph is asked this; the close glyph goes through the
    // mirroring checks alone.
    EXPECT_GT(leftShare(glyphImage(BarGlyphs::back())), 0.5);
    EXPECT_LT(leftShare(glyphImage(mirrored(BarGlyphs::back()))), 0.5);
}

} // namespace
} // namespace zarvo
