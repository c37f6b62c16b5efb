// The search bar's reporting rules and the search field's list: debounce,
// clear, submit on Enter and on blur, the character restriction, the trigger
// form, and the field's dropping of stale answers.

#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_search_field.h"
#include "ui/widgets/inputs/glyph_button.h"

#include "ui/widgets/kit_fixture.h"

#include <QAccessible>
#include <QTest>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

struct Reports {
    QStringList changed;
    QStringList submitted;
    int cleared = 0;
    int taps = 0;
    AppSearchBarOptions options(std::chrono::milliseconds debounce)
    {
        AppSearchBarOptions o{QStringLiteral("Search orders"), QStringLiteral("Search")};
        o.debounce = debounce;
        o.onChanged = [this](const QString& t) { changed << t; };
        o.onSubmitted = [this](const QString& t) { submitted << t; };
        o.onCleared = [this] { ++cleared; };
        return o;
    }
};

class SearchInputsTest : public KitTest {};

} // namespace

TEST_F(SearchInputsTest, DebouncedQueriesClearAndSubmit)
{
    Reports r; // outlives the window: closing it commits the query on blur
    KitWindow window;
    auto* bar = window.add(new AppSearchBar(r.options(400ms)));
    auto* other = window.add(new QLineEdit);
    window.show();
    bar->setFocus();

    // GIVEN a pending "ab" WHEN the clear button is pressed THEN one empty
    // report and one onCleared; "ab" never reported.
    QTest::keyClicks(bar, QStringLiteral("ab"));
    clock.advance(200ms);
    QTest::mouseClick(bar->clearButton(), Qt::LeftButton);
    clock.advance(1s);
    EXPECT_EQ(r.changed, QStringList{QString()});
    EXPECT_EQ(r.cleared, 1);

    // A reported query emptied by Backspace reports at once, with onCleared.
    r = {};
    QTest::keyClicks(bar, QStringLiteral("x"));
    clock.advance(400ms);
    QTest::keyClick(bar, Qt::Key_Backspace);
    EXPECT_EQ(r.changed, (QStringList{QStringLiteral("x"), QString()}));
    EXPECT_EQ(r.cleared, 1);
    // A first character deleted within the debounce: the empty query, no onCleared.
    r = {};
    QTest::keyClicks(bar, QStringLiteral("y"));
    QTest::keyClick(bar, Qt::Key_Backspace);
    clock.advance(1s);
    EXPECT_EQ(r.changed, QStringList{QString()});
    EXPECT_EQ(r.cleared, 0);

    // Enter then blur: one submit, no report of the typed text.
    r = {};
    bar->setFocus();
    QTest::keyClicks(bar, QStringLiteral("55"));
    QTest::keyClick(bar, Qt::Key_Return);
    other->setFocus();
    clock.advance(1s);
    EXPECT_EQ(r.submitted, QStringList{QStringLiteral("55")});
    EXPECT_TRUE(r.changed.isEmpty());

    // Tabbing away with a pending report flushes it, then submits once.
    r = {};
    bar->setFocus();
    QTest::keyClicks(bar, QStringLiteral("7"));
    other->setFocus();
    EXPECT_EQ(r.changed, QStringList{QStringLiteral("557")});
    EXPECT_EQ(r.submitted, QStringList{QStringLiteral("557")});
    bar->setFocus();
    other->setFocus();
    EXPECT_EQ(r.submitted, QStringList{QStringLiteral("557")});
}

TEST_F(SearchInputsTest, RestrictionRefusesTheLastCharacterAndSaysSo)
{
    Reports r; // outlives the window: closing it commits the query on blur
    KitWindow window;
    AppSearchBarOptions o = r.options(0ms);
    o.allowedPattern = QRegularExpression(QStringLiteral("^[0-9]$"));
    o.restrictionMessage = QStringLiteral("Digits only");
    auto* bar = window.add(new AppSearchBar(o));
    window.show();
    bar->setFocus();
    QTest::keyClicks(bar, QStringLiteral("12a"));
    EXPECT_EQ(bar->text(), QStringLiteral("12"));
    EXPECT_TRUE(bar->isRefused());
    EXPECT_EQ(r.changed.last(), QStringLiteral("12"));
    QTest::keyClicks(bar, QStringLiteral("3"));
    EXPECT_FALSE(bar->isRefused());
    EXPECT_EQ(bar->text(), QStringLiteral("123"));
    // A paste whose last character is allowed stays whole.
    bar->clear();
    bar->insert(QStringLiteral("4x5"));
    Q_EMIT bar->textEdited(bar->text());
    EXPECT_EQ(bar->text(), QStringLiteral("4x5"));
}

TEST_F(SearchInputsTest, ATapOnlyBarIsATrigger)
{
    KitWindow window;
    int taps = 0;
    AppSearchBarOptions o{QStringLiteral("Command palette"), QStringLiteral("Search everything")};
    o.onTap = [&] { ++taps; };
    o.shortcutHint = QStringLiteral("Ctrl K");
    auto* trigger = window.add(new AppSearchBar(o));
    o.autofocus = true;
    auto* box = window.add(new AppSearchBar(o));
    window.show();
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_FALSE(box->isTrigger());
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(trigger);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::EditableText);
    QTest::mouseClick(trigger, Qt::LeftButton);
    trigger->setFocus();
    QTest::keyClick(trigger, Qt::Key_Return);
    QTest::keyClicks(trigger, QStringLiteral("abc"));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(trigger->text(), QString());
}

namespace {

struct Customer {
    QString phone;
};

// A remote search whose answers take their time on the virtual clock.
struct SlowSearch {
    std::map<QString, std::chrono::milliseconds> delays;
    std::map<QString, QList<Customer>> answers;
    std::set<QString> failing;
    QStringList asked;
    QCoro::Task<QList<Customer>> operator()(QString query)
    {
        asked << query;
        const auto delay = delays.count(query) ? delays[query] : 10ms;
        const bool fail = failing.count(query) > 0;
        QList<Customer> answer = answers.count(query) ? answers[query] : QList<Customer>{};
        co_await zarvo::clock().sleep(delay);
        if (fail) {
            throw std::runtime_error("offline");
        }
        co_return answer;
    }
};

QList<Customer> numbered(int n, const QString& prefix)
{
    QList<Customer> out;
    for (int i = 0; i < n; ++i) {
        out.append({prefix + QString::number(i)});
    }
    return out;
}

} // namespace

TEST_F(SearchInputsTest, SearchFieldShowsOnlyTheNewestAnswer)
{
    KitWindow window;
    auto search = std::make_shared<SlowSearch>();
    search->delays = {{QStringLiteral("05"), 900ms}, {QStringLiteral("055"), 100ms}};
    search->answers = {{QStringLiteral("05"), {{QStringLiteral("old")}}},
                       {QStringLiteral("055"), {{QStringLiteral("0551")}}},
                       {QStringLiteral("1"), numbered(25, QStringLiteral("r"))}};
    search->failing = {QStringLiteral("9")};
    int errors = 0;
    QStringList selected;
    AppSearchField<Customer>::Args args;
    args.common.semanticLabel = QStringLiteral("Phone");
    args.common.onSearchError = [&](std::exception_ptr) { ++errors; };
    args.localResults = [](const QString& q) -> std::optional<QList<Customer>> {
        if (q == QStringLiteral("9")) {
            return QList<Customer>{{QStringLiteral("local9")}};
        }
        return std::nullopt;
    };
    args.onSearch = [search](const QString& q) { return (*search)(q); };
    args.resultBuilder = [](const Customer& c) { return AppSearchRow{c.phone, {}}; };
    args.onSelected = [&](const Customer& c) { selected << c.phone; };
    auto* field = window.add(new AppSearchField<Customer>(std::move(args)));
    window.show();
    QLineEdit* edit = field->input()->lineEdit();
    edit->setFocus();

    // "05" is asked, then "055" typed; the late "05" answer is dropped.
    QTest::keyClicks(edit, QStringLiteral("05"));
    clock.advance(400ms);
    QTest::keyClicks(edit, QStringLiteral("5"));
    clock.advance(400ms);
    clock.advance(100ms);
    EXPECT_EQ(field->rowTitle(0), QStringLiteral("0551"));
    clock.advance(1s);
    ASSERT_EQ(field->results().size(), 1);
    EXPECT_EQ(field->results().first().phone, QStringLiteral("0551"));
    EXPECT_FALSE(field->isLoading());

    // 25 answers → 10 rows.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1"));
    clock.advance(1s);
    EXPECT_EQ(field->results().size(), 10);
    EXPECT_TRUE(field->list()->isVisible());

    // A failure keeps the local rows and stops the spinner.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_TRUE(field->isLoading());
    EXPECT_EQ(field->rowTitle(0), QStringLiteral("local9"));
    clock.advance(1s);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(field->isLoading());
    EXPECT_EQ(field->rowTitle(0), QStringLiteral("local9"));

    // Choosing a row empties the list; an answer in flight does not bring it back.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("05"));
    clock.advance(400ms);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1"));
    clock.advance(410ms);
    field->choose(0);
    EXPECT_EQ(selected, QStringList{QStringLiteral("r0")});
    clock.advance(2s);
    EXPECT_TRUE(field->results().isEmpty());
    EXPECT_FALSE(field->list()->isVisible());

    // Spaces only: empty list, no spinner, no search.
    search->asked.clear();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("   "));
    clock.advance(1s);
    EXPECT_TRUE(search->asked.isEmpty());
    EXPECT_FALSE(field->isLoading());
}

namespace {

// Left-to-right spans of inked columns in one band of `image`, split where at
// least `gap` blank columns stand between them.
QList<std::pair<int, int>> inkGroups(const QImage& image, int top, int bottom, int gap)
{
    const QRgb background = image.pixel(image.width() / 2, top);
    QList<std::pair<int, int>> groups;
    int blank = gap;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const QColor c = image.pixelColor(x, y);
            const QColor b = QColor::fromRgb(background);
            ink = std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) > 90;
        }
        if (!ink) {
            ++blank;
            continue;
        }
        if (blank >= gap || groups.isEmpty()) {
            groups.append({x, x});
        }
        groups.last().second = x;
        blank = 0;
    }
    return groups;
}

} // namespace

// A phone number under an Arabic name keeps its own reading order: on an
// Arabic page the row reads "1    4444" from the left, not "4444    1".
TEST_F(SearchInputsTest, NumberSubtitlesReadLeftToRightInArabicRows)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        KitWindow window(arabic);
        AppSearchField<Customer>::Args args;
        args.common.semanticLabel = QStringLiteral("Phone");
        args.localResults = [](const QString&) -> std::optional<QList<Customer>> {
            return QList<Customer>{{QStringLiteral("1      4444")}};
        };
        args.resultBuilder = [](const Customer& c) { return AppSearchRow{QStringLiteral("نورة"), c.phone}; };
        auto* field = window.add(new AppSearchField<Customer>(std::move(args)));
        window.show();
        QTest::keyClicks(field->input()->lineEdit(), QStringLiteral("1"));
        clock.advance(1s);
        ASSERT_TRUE(field->list()->isVisible());

        QWidget* viewport = field->list()->viewport();
        const QRect row = field->list()->visualRect(field->list()->model()->index(0, 0));
        const QImage image = viewport->grab(row).toImage();
        // The subtitle sits in the lower half of the row, inside its padding.
        const auto groups = inkGroups(image.copy(16, 0, image.width() - 32, image.height()),
                                      image.height() / 2 + 2, image.height() - 4, 12);
        ASSERT_EQ(groups.size(), 2);
        const int left = groups[0].second - groups[0].first;
        const int right = groups[1].second - groups[1].first;
        EXPECT_LT(left * 2, right) << "the single digit belongs on the left";
    }
}
