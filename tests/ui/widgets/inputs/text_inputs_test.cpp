// The form text field and its shared pieces: the validators in both
// languages, the left-to-right island on Arabic pages, plain-text paste, and
// caret movement through mixed Arabic and Latin text.

#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/validators.h"

#include "ui/widgets/kit_fixture.h"

#include "support/painted_text.h"

#include <QAccessible>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <set>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Checks the validators and text helpers as plain functions, and the input widgets inside English
// and Arabic windows. Widget tests send keys, clicks or a paste, then read back the text, the
// reported changes, the error or the caret. Where reading order matters, they measure the laid-out
// line or render the box into a device that records its text runs, so no pixels are compared.
// Layout and focus are read only after the window has been shown.
class TextInputsTest : public KitTest {};

// Collects the caret positions that don't split a visible character, counted in UTF-16 units like
// cursorPosition(). A letter with a vowel mark takes two units but gives only the edges 0 and 2.
// Empty text gives just 0.
std::set<int> graphemeEdges(const QString& text)
{
    std::set<int> edges;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Position 0 goes in before the finder is asked; the end of the text is its last boundary, and
    // the -1 after that ends the loop.
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) {
        edges.insert(int(at));
    }
    return edges;
}

} // namespace

TEST_F(TextInputsTest, ValidatorsAnswerWithTheirExactMessagesInBothLanguages)
{
    enum class Kind { required, email, number };
    struct Case {
        Kind kind;
        // No value and an empty value are different inputs: the number check answers "Required" to
        // the first and "Enter a valid number" to the second, while the e-mail check answers
        // "Required" to both.
        std::optional<QString> value;
        const char* en; // "" = valid
        const char* ar;
    };
    // Blanks alone count as missing for the required check, but blanks around text do not. The
    // e-mail check takes the text as it stands, so one leading space makes an otherwise good
    // address fail.
    const Case cases[] = {
        {Kind::required, std::nullopt, "Required", "مطلوب"},
        {Kind::required, QStringLiteral("   "), "Required", "مطلوب"},
        {Kind::required, QStringLiteral(" x "), "", ""},
        {Kind::email, std::nullopt, "Required", "مطلوب"},
        {Kind::email, QString(), "Required", "مطلوب"},
        {Kind::email, QStringLiteral(" a@b.co"), "Enter a valid email", "أدخل بريداً إلكترونياً صحيحاً"},
        {Kind::email, QStringLiteral("@b.co"), "Enter a valid email", "أدخل بريداً إلكترونياً صحيحاً"},
        {Kind::email, QStringLiteral("a@bco"), "Enter a valid email", "أدخل بريداً إلكترونياً صحيحاً"},
        {Kind::email, QStringLiteral("a@b.co"), "", ""},
        // Only the start is anchored: anything may follow the domain's letters.
        {Kind::email, QStringLiteral("a@b.co!!  x"), "", ""},
        {Kind::number, std::nullopt, "Required", "مطلوب"},
        {Kind::number, QString(), "Enter a valid number", "أدخل رقماً صحيحاً"},
        {Kind::number, QStringLiteral("12a"), "Enter a valid number", "أدخل رقماً صحيحاً"},
        {Kind::number, QStringLiteral("12"), "", ""},
        {Kind::number, QStringLiteral("-3.5"), "", ""},
    };
    for (const bool arabic : {false, true}) {
        for (const Case& c : cases) {
            const Validator check = c.kind == Kind::required ? Validators::required(arabic)
                : c.kind == Kind::email                      ? Validators::email(arabic)
                                                             : Validators::number(arabic);
            const QString expected = QString::fromUtf8(arabic ? c.ar : c.en);
            // A validator returns no message for a valid value; value_or turns that into an empty
            // string, which equals the "" in the table because QString comparison treats null and
            // empty alike.
            EXPECT_EQ(check(c.value).value_or(QString()), expected)
                << int(c.kind) << " " << c.value.value_or(QStringLiteral("<none>")).toStdString() << " ar=" << arabic;
        }
    }
}

TEST_F(TextInputsTest, DefaultChecksFollowTheKeyboard)
{
    KitWindow window;
    // Of the numeric keyboards only the plain number one brings a check; decimal and signed fields
    // have none unless the page supplies it.
    const std::pair<std::optional<KeyboardKind>, bool> cases[] = {
        {KeyboardKind::email, true},          {KeyboardKind::number, true},
        {KeyboardKind::decimalNumber, false}, {KeyboardKind::signedNumber, false},
        {KeyboardKind::phone, false},         {KeyboardKind::text, false},
        {std::nullopt, false},
    };
    for (const auto& [keyboard, has] : cases) {
        EXPECT_EQ(Validators::getValidator(window.window.get(), keyboard).has_value(), has);
    }
    // An integer field checks its value; a decimal one and a PIN do not.
    auto* integer = window.add(AppInput::number({.semanticLabel = QStringLiteral("Qty")}));
    // An untouched field hands over an empty string, not a missing value, so the message is the
    // number one and not "Required".
    EXPECT_EQ(integer->validate().value_or(QString()), QStringLiteral("Enter a valid number"));
    // validate() also puts the message on display; it doesn't just return it.
    EXPECT_EQ(integer->shownError(), QStringLiteral("Enter a valid number"));
    auto* decimal = window.add(AppInput::number({.semanticLabel = QStringLiteral("Price")}, true));
    EXPECT_FALSE(decimal->validate());
    // The number keyboard would normally bring the integer check. Obscured text switches it off,
    // so an empty PIN passes where the empty quantity above fails.
    AppInputArgs pin{.semanticLabel = QStringLiteral("PIN"), .keyboardType = KeyboardKind::number};
    pin.obscureText = true;
    auto* pinField = window.add(new AppInput(pin));
    EXPECT_FALSE(pinField->validate());
}

TEST_F(TextInputsTest, LtrValueReadsLeftToRightOnlyWhileThereIsText)
{
    KitWindow window(true);
    AppInputArgs args{.semanticLabel = QStringLiteral("رقم الطلب"), .hint = QStringLiteral("رقم الطلب")};
    args.ltrValue = true;
    auto* field = window.add(AppInput::text(args));
    window.show();
    QLineEdit* edit = field->lineEdit();
    // While the box is empty it follows the page, so the Arabic hint reads from the right.
    EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("A-102"));
    EXPECT_EQ(edit->layoutDirection(), Qt::LeftToRight);
    // Only the reading order changes with the value. The text stays at the right edge, where the
    // page's lines start, and doesn't jump across on the first key.
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    edit->selectAll();
    // One Backspace on the selection empties the box, and the direction has to follow that edit at
    // once.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
}

TEST_F(TextInputsTest, MultiLineParagraphsRunByTheirOwnTextFromThePageStart)
{
    // A sentence typed into the multi-line box keeps its full stop after its
    // last word whatever the window's language, and the box still starts
    // its lines on the page's start side.
    struct Case {
        bool arabicWindow;
        QString typed;
        bool rightToLeft;
    };
    // Both scripts in both windows: the expected direction follows the text alone, while the side
    // checked further down follows the window alone.
    const Case cases[] = {
        {true, QStringLiteral("Hello."), false},
        {true, QStringLiteral(u"مرحبا."), true},
        {false, QStringLiteral(u"مرحبا."), true},
        {false, QStringLiteral("Hello."), false},
    };
    for (const Case& c : cases) {
        const QString what = (c.arabicWindow ? QStringLiteral("ar window: ") : QStringLiteral("en window: ")) + c.typed;
        KitWindow window(c.arabicWindow);
        auto* notes = window.add(AppInput::multiline({.semanticLabel = QStringLiteral("Notes"), .maxLines = 4}));
        window.show();
        AppTextEdit* edit = notes->textEdit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Key by key, as a keyboard in either layout types it.
        for (const QChar ch : c.typed) {
            // The character travels as the event's text with an unknown key code, so Arabic
            // letters can be sent the same way as Latin ones.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        drainEvents();
        // The caret positions below are counted from the typed string, so they mean nothing if the
        // box holds other text.
        ASSERT_EQ(notes->text(), c.typed) << what.toStdString();

        QTextDocument* document = edit->document();
        const QTextBlock block = document->firstBlock();
        // Unless the block format sets a direction, Qt takes it from the first strongly
        // directional letter of the block.
        EXPECT_EQ(block.textDirection(), c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight) << what.toStdString();
        // What was laid out: the stop (the last character) on the far side
        // of the word it ends.
        const QRectF bounds = document->documentLayout()->blockBoundingRect(block);
        ASSERT_GT(bounds.width(), 0) << what.toStdString();
        // Asking for the block's rectangle above makes the document lay the block out; without
        // that the layout might hold no lines yet.
        QTextLayout* layout = block.layout();
        ASSERT_GE(layout->lineCount(), 1);
        const QTextLine line = layout->lineAt(0);
        // For "Hello." the stop has index 5, so the caret stands at 5 before it and at 6 after it.
        // Read left to right, 6 lies further right. In a right-to-left paragraph the stop would be
        // drawn before the H and the comparison would fail.
        const int stop = int(c.typed.size()) - 1;
        const qreal beforeStop = line.cursorToX(stop);
        const qreal afterStop = line.cursorToX(stop + 1);
        if (c.rightToLeft) {
            EXPECT_LT(afterStop, beforeStop) << what.toStdString();
        } else {
            EXPECT_GT(afterStop, beforeStop) << what.toStdString();
        }
        // Lines start on the page's start side (right in Arabic).
        const QRectF ink = line.naturalTextRect();
        const qreal width = line.width();
        // The half-width checks below need room to tell the sides apart: text 60 wide in a line of
        // 100 would start at 40 even when set flush right, which is left of the middle.
        ASSERT_GT(width, ink.width() * 2) << what.toStdString();
        if (c.arabicWindow) {
            // Even the left end of the text lies in the right half, so the line starts at the
            // right edge and isn't centred.
            EXPECT_GT(ink.left(), width / 2) << what.toStdString();
        } else {
            EXPECT_LT(ink.right(), width / 2) << what.toStdString();
        }
    }
}

TEST_F(TextInputsTest, TheEmptyMultiLineBoxPaintsItsHintFromThePageStartInItsOwnOrder)
{
    // The hint starts on the page's start side (right in Arabic), and one in
    // the other script (a Latin one on an Arabic page) keeps its full stop
    // at its own end.
    struct Case {
        bool arabicWindow;
        QString hint;
        // Follows the hint's script and not the window: an Arabic hint ends at its left on either
        // page.
        bool stopAtTheLeft;
    };
    const Case cases[] = {
        {true, QStringLiteral("Add a note."), false},
        {false, QStringLiteral(u"أضف ملاحظة."), true},
        {true, QStringLiteral(u"أضف ملاحظة."), true},
        {false, QStringLiteral("Add a note."), false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.arabicWindow ? "ar window: " : "en window: ") + c.hint.toStdString();
        KitWindow window(c.arabicWindow);
        auto* notes = window.add(AppInput::multiline({.semanticLabel = QStringLiteral("Notes"), .hint = c.hint}));
        window.show();
        QWidget* viewport = notes->textEdit()->viewport();
        // The device has the size of the viewport, so the boxes of the recorded runs can be
        // compared with the viewport's width.
        PaintedTextDevice device(viewport->size());
        viewport->render(&device);
        // The joined runs must have as many characters as the hint, so a hint drawn twice or cut
        // short ends the test before the stop is looked for.
        QString painted;
        for (const PaintedRun& run : device.lineLeftToRight(0, viewport->height())) {
            painted += run.text;
        }
        // Runs as the eye meets them, left to right.
        ASSERT_EQ(painted.size(), c.hint.size()) << what;
        // The runs are joined from left to right, so front() is the leftmost character and back()
        // the rightmost.
        EXPECT_EQ(c.stopAtTheLeft ? painted.front() : painted.back(), u'.') << what;
        const std::vector<PaintedRun> line = device.lineLeftToRight(0, viewport->height());
        ASSERT_FALSE(line.empty()) << what;
        if (c.arabicWindow) {
            // The first run is the leftmost one; if it starts past the middle, the whole hint is
            // in the right half. The other branch uses the last run in the same way.
            EXPECT_GT(line.front().box.left(), viewport->width() / 2) << what;
        } else {
            EXPECT_LT(line.back().box.right(), viewport->width() / 2) << what;
        }
    }
}

TEST_F(TextInputsTest, APlaceholderSetOnTheMultiLineBoxIsItsOneHint)
{
    // A page that sets the box's placeholder after building it (a hint that
    // follows the form's state) gets that text alone in the empty box, never
    // drawn beside the label's.
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        // The box gets a label but no hint, so the label is the text that could show up beside the
        // placeholder set below.
        auto* notes = window.add(AppInput::multiline({.semanticLabel = QStringLiteral("Notes"),
                                                      .label = arabic ? QStringLiteral(u"ملاحظات الإغلاق")
                                                                      : QStringLiteral("Closing notes"),
                                                      .minLines = 2}));
        const QString hint = arabic ? QStringLiteral(u"أضف ملاحظات حول جلسة اليوم...")
                                    : QStringLiteral("Add notes about today's session...");
        notes->textEdit()->setPlaceholderText(hint);
        window.show();
        QWidget* viewport = notes->textEdit()->viewport();
        PaintedTextDevice device(viewport->size());
        viewport->render(&device);
        QString painted;
        for (const PaintedRun& run : device.runs()) {
            painted += run.text;
        }
        // The runs come in the order they are drawn: compared as letters.
        QString wanted = hint;
        // Sorting drops the order but keeps how often each letter occurs. Label letters drawn as
        // well would make the painted string longer than the wanted one.
        std::sort(painted.begin(), painted.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(painted.toStdString(), wanted.toStdString()) << (arabic ? "ar" : "en");
        // The box's own hint has to follow the placeholder too, not just what is painted.
        EXPECT_EQ(notes->textEdit()->hint(), hint);
    }
}

TEST_F(TextInputsTest, PasteTakesPlainTextOnly)
{
    KitWindow window;
    QStringList changes;
    AppInputArgs single{.semanticLabel = QStringLiteral("Name")};
    single.onChanged = [&](const QString& t) { changes << t; };
    auto* line = window.add(AppInput::text(single));
    auto* notes = window.add(AppInput::multiline({.semanticLabel = QStringLiteral("Notes")}));
    window.show();
    // One clipboard content with the result expected in each kind of box. They differ only for
    // paragraphs: the multi-line box keeps the break as a newline, the single-line box turns it
    // into a space.
    struct Case {
        const char* html;
        const char* text; // "" = HTML only
        const char* line;
        const char* notes;
    };
    // The last case offers both formats: the plain text wins over the HTML "x", and the direction
    // override inside it is dropped, which leaves "plaintxt".
    const Case cases[] = {
        {"<b>Order</b> <i>12</i>", "", "Order 12", "Order 12"},
        {"<p>one</p><p>two</p>", "", "one two", "one\ntwo"},
        {"<b>x</b>", "plain\u202Etxt", "plaintxt", "plaintxt"},
    };
    for (const Case& c : cases) {
        // The clipboard takes ownership of the object, so each case makes a new one and doesn't
        // delete it.
        auto* mime = new QMimeData;
        mime->setHtml(QString::fromUtf8(c.html));
        if (*c.text) {
            mime->setText(QString::fromUtf8(c.text));
        }
        QApplication::clipboard()->setMimeData(mime);
        // Emptied first, so the paste is the only text in the box and not an addition to the
        // previous case.
        line->setText(QString());
        line->lineEdit()->setFocus();
        QTest::keyClick(line->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.line)) << c.html;
        notes->setText(QString());
        notes->textEdit()->setFocus();
        QTest::keyClick(notes->textEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(notes->text(), QString::fromUtf8(c.notes)) << c.html;
    }
    // The paste is reported to onChanged in its cleaned form, not as it came from the clipboard.
    EXPECT_EQ(changes.last(), QStringLiteral("plaintxt"));
}

TEST_F(TextInputsTest, ArrowsMoveVisuallyThroughMixedTextStoppingAtGraphemeEdges)
{
    // Latin letters, Arabic letters with vowel marks, and digits that run left to right inside the
    // Arabic part, so the visual order differs from the stored one.
    const QString text = QStringLiteral("Order رَقْم ١٠٢");
    // The text has 15 units. Positions 7 and 9 would part a letter from its vowel mark, so they
    // are missing from the set, and the other 14 of 0 to 15 are in it.
    const std::set<int> edges = graphemeEdges(text);
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        auto* field = window.add(AppInput::text({.semanticLabel = QStringLiteral("Ref")}));
        window.show();
        AppLineEdit* edit = field->lineEdit();
        edit->setText(text);
        edit->setFocus();
        // From the visual left edge, Right walks to the visual right edge.
        const Qt::Key toLeft = Qt::Key_Left;
        // With 17 presses for 14 stops the caret reaches the left edge from wherever setText left
        // it; the spare presses have nowhere to go.
        for (int i = 0; i < text.size() + 2; ++i) {
            QTest::keyClick(edit, toLeft);
        }
        std::set<int> visited;
        int lastX = edit->caretRect().center().x();
        // The starting position counts as visited; otherwise the leftmost edge would be missing
        // from the comparison at the end.
        visited.insert(edit->cursorPosition());
        for (int i = 0; i < text.size() + 2; ++i) {
            QTest::keyClick(edit, Qt::Key_Right);
            const int at = edit->cursorPosition();
            const int x = edit->caretRect().center().x();
            EXPECT_TRUE(edges.count(at)) << "stopped inside a grapheme at " << at << " ar=" << arabic;
            // An equal x is allowed because the spare presses at the right edge leave the caret
            // where it is.
            EXPECT_GE(x, lastX) << "moved left at " << at << " ar=" << arabic;
            lastX = x;
            visited.insert(at);
        }
        // Every grapheme edge is reachable; none is skipped.
        EXPECT_EQ(visited, edges) << "ar=" << arabic;
    }
}

TEST_F(TextInputsTest, ClearAndRevealButtons)
{
    KitWindow window;
    QStringList changes;
    AppInputArgs args{.semanticLabel = QStringLiteral("Name")};
    args.showClearButton = true;
    args.onChanged = [&](const QString& t) { changes << t; };
    auto* field = window.add(AppInput::text(args));
    AppInputArgs secret{.semanticLabel = QStringLiteral("Password")};
    // The password field is asked for a clear button as well, to show below that it doesn't create
    // one: clearButton() stays null, so callers must check it.
    secret.showClearButton = true;
    auto* password = window.add(AppInput::password(secret));
    window.show();
    // The button exists from the start but stays hidden while the field is empty.
    EXPECT_FALSE(field->clearButton()->isVisible());
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
    EXPECT_TRUE(field->clearButton()->isVisible());
    // Typing has already reported its own changes; dropping them leaves the click's report alone
    // in the list.
    changes.clear();
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    // Clearing reports once, with the empty text.
    EXPECT_EQ(changes, QStringList{QString()});
    EXPECT_EQ(field->text(), QString());

    EXPECT_EQ(password->clearButton(), nullptr);
    EXPECT_EQ(password->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->revealButton()->toolTip(), QStringLiteral("Show"));
    QTest::mouseClick(password->revealButton(), Qt::LeftButton);
    // Revealing changes only the echo mode, and the button's tooltip then names the opposite
    // action.
    EXPECT_EQ(password->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->revealButton()->toolTip(), QStringLiteral("Hide"));
}

TEST_F(TextInputsTest, TitlesFramesAndCheckboxRows)
{
    KitWindow window;
    // label and titleLabel are separate: the title object exists only when titleLabel is set. The
    // second field is required but has no titleLabel, so its title() is null.
    AppInputArgs titled{.semanticLabel = QStringLiteral("Name"), .label = QStringLiteral("inside")};
    titled.titleLabel = QStringLiteral("Name");
    titled.isRequired = true;
    auto* field = window.add(AppInput::text(titled));
    auto* untitled = window.add(AppInput::text({.semanticLabel = QStringLiteral("x"), .isRequired = true}));
    EXPECT_TRUE(field->title()->isRequired());
    EXPECT_EQ(untitled->title(), nullptr);

    auto* frame = window.add(new AppFieldFrame({QStringLiteral("Due"), false, new QWidget, QStringLiteral("Bad date"),
                                                QStringLiteral("Pick a day")}));
    // Error and help share one line and the error wins; removing it brings the help text back.
    EXPECT_EQ(frame->lineText(), QStringLiteral("Bad date"));
    frame->setErrorText(std::nullopt);
    EXPECT_EQ(frame->lineText(), QStringLiteral("Pick a day"));

    QList<bool> reported;
    // A partly checked row with the value false reports true when clicked, so the click selects
    // everything.
    auto* row = window.add(new AppCheckboxRow({.label = QStringLiteral("All"),
                                               .value = false,
                                               .onChanged = [&](bool v) { reported << v; },
                                               .partly = true}));
    // A row without onChanged is disabled, and clicking it leaves the reported list untouched.
    auto* disabled = window.add(new AppCheckboxRow({.label = QStringLiteral("Off")}));
    window.show();
    QTest::mouseClick(row, Qt::LeftButton);
    QTest::mouseClick(disabled, Qt::LeftButton);
    EXPECT_EQ(reported, QList<bool>{true});
    EXPECT_FALSE(disabled->isEnabled());
    // Names and Tab order for assistive technology.
    EXPECT_EQ(field->lineEdit()->accessibleName(), QStringLiteral("Name"));
    field->lineEdit()->setFocus();
    // Tab follows the order in which the fields were added to the window.
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), untitled->lineEdit());
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("All"));
}

TEST_F(TextInputsTest, OutsideTextIsShownPlainWithBidiControlsRemoved)
{
    // With the override left in, the first name would be displayed as "invoiceexe.pdf"; removing
    // it shows the characters in stored order. Tags stay as literal text, invisible direction
    // marks vanish, and a line break or tab becomes one space.
    const std::pair<const char*, const char*> cases[] = {
        {"invoice\u202Efdp.exe", "invoicefdp.exe"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"a\u2066b\u2069c\u200F", "abc"},
        {"line\nbreak\ttab", "line break tab"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(plainOutsideText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
    // Arabic-Indic and Persian digits both become 0 to 9, and the space between them is kept.
    EXPECT_EQ(westernDigits(QStringLiteral("٠٥٠ ۱۲۳")), QStringLiteral("050 123"));
}
