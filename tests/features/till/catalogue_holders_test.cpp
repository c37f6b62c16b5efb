// The till's catalogue, scanner and customer holders over a real catalogue
// file: what a scanned code does to the active tab, how a search keeps and
// gives back the browsed selection, and how typed phone numbers and
// customer queries are read.

#include "features/till/application/pos_order_entry.h"
#include "features/till_catalog/domain/customer_phone.h"
#include "catalogue_fixture.h"
#include "support/database_hold.h"
#include "features/till_catalog/view/till_scan_input.h"
#include "ui/widgets/inputs/phone_number.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using namespace std::chrono_literals;
namespace ev = PosOrdersEvents;
namespace sc = PosScannerStates;

// ---- scanner ----

class ScannerHolderTest : public CatalogueFixture {
protected:
    ScannerHolderTest()
    {
        // The scanner holder gets the order holder wrapped in a `PosOrderEntry`, so a found item
        // ends up in the same `orders` the tests read quantities from.
        scanner = makeHolder<PosScannerBloc>(std::make_shared<PosOrderEntry>(orders), catalog);
        // Each state change is recorded as it happens, because a test that looked only at the
        // final state would miss the short-lived `Searching` one. `context` is the receiver, so
        // the connection ends when it is destroyed.
        QObject::connect(scanner.get(), &BlocBase::stateChanged, &context, [this] { seen.push_back(scanner->state()); });
    }
    // Sends a code and waits until the holder has left `searching`.
    void scan(const QString& code)
    {
        // The count taken before the code is sent marks where this scan's own states begin in
        // `seen`.
        const size_t before = seen.size();
        scanner->add(PosScannerEvents::BarcodeReceived{code});
        // A code that is dropped leaves the state as it was, so this condition holds at once and
        // the helper does not hang on it.
        waitUntil([&] { return !std::holds_alternative<sc::Searching>(scanner->state()); });
        drainEvents();
        // Only the states added by this scan are copied. An empty `newStates` is how the tests
        // recognise a code that was dropped without any reaction.
        newStates = std::vector<PosScannerState>(seen.begin() + std::ptrdiff_t(before), seen.end());
    }
    qint64 qtyOf(qint64 id) const { return orders->getItemQty(id); }

    QObject context;
    std::vector<PosScannerState> seen;
    std::vector<PosScannerState> newStates;
};

TEST_F(ScannerHolderTest, ACodeIsFoundOnlyOnceTheActiveTabTookIt)
{
    // No tab: the lookup succeeds but nothing can take the item.
    scan(QStringLiteral("6281000000016"));
    // Two states are expected, one while the lookup runs and one for its outcome. The assert must
    // stop the test here, since `back()` on an empty vector is undefined.
    ASSERT_EQ(newStates.size(), 2u);
    EXPECT_EQ(newStates.back(), PosScannerState(sc::Error{PosScannerBloc::noOrderText()}));
    EXPECT_EQ(PosScannerBloc::noOrderText().ar, QStringLiteral("افتح طلبًا قبل المسح"));

    // One second is longer than the 900 ms cooldown, so the same code can be sent again without
    // being dropped.
    clock.advance(1s);
    orders->add(ev::CreateNewOrder{});
    // The new tab has to be in the state before the scan, otherwise the code would meet the no-tab
    // case above again.
    ASSERT_TRUE(waitUntil([&] { return orders->state().hasTabs(); }));
    // What a wedge sends: the code with its line end and stray spaces.
    scan(QStringLiteral(" 6281000000016\r\n"));
    ASSERT_TRUE(std::holds_alternative<sc::Found>(scanner->state())) << scanner->state().index();
    EXPECT_EQ(std::get<sc::Found>(scanner->state()).item.id, 1);
    // The first state already carries the cleaned code, so the spaces and line end are gone before
    // the lookup starts.
    EXPECT_EQ(newStates.front(), PosScannerState(sc::Searching{QStringLiteral("6281000000016")}));
    EXPECT_EQ(qtyOf(1), 1);

    clock.advance(1s);
    // An unknown code reports itself in `NotFound` and leaves the sale alone: the quantity of item
    // 1 stays at 1.
    scan(QStringLiteral("0000000000000"));
    EXPECT_EQ(scanner->state(), PosScannerState(sc::NotFound{QStringLiteral("0000000000000")}));
    EXPECT_EQ(qtyOf(1), 1);
}

TEST_F(ScannerHolderTest, TheCooldownDropsCodesAndPaymentRefusesThemCountingEachRefusal)
{
    orders->add(ev::CreateNewOrder{});
    ASSERT_TRUE(waitUntil([&] { return orders->state().hasTabs(); }));
    // This accepted scan starts the cooldown that the first rows of the table are measured
    // against.
    scan(QStringLiteral("6281000000016"));
    ASSERT_EQ(qtyOf(1), 1);

    struct Step {
        // The time to advance since the row before, not since the start of the test.
        std::chrono::milliseconds after;
        const char* code;
        qint64 colaQty;
        qint64 chipsQty;
        // Whether the scan gives any state at all; a code dropped by the cooldown gives none.
        bool anyState;
    };
    // Times from the accepted scan before; the cooldown is 900 ms.
    for (const Step& step : {Step{899ms, "6281000000030", 1, 0, false}, Step{1ms, "6281000000030", 1, 1, true},
                             Step{300ms, "6281000000016", 1, 1, false}, Step{900ms, "6281000000016", 2, 1, true}}) {
        clock.advance(step.after);
        scan(QString::fromLatin1(step.code));
        EXPECT_EQ(qtyOf(1), step.colaQty) << step.code << " after " << step.after.count();
        EXPECT_EQ(qtyOf(3), step.chipsQty) << step.code << " after " << step.after.count();
        EXPECT_EQ(!newStates.empty(), step.anyState) << step.code << " after " << step.after.count();
    }

    clock.advance(1s);
    orders->add(ev::SwitchView{PosViewMode::payment});
    // The scan must wait until the tab is really in payment mode, or the code would be added as a
    // normal sale.
    ASSERT_TRUE(waitUntil([&] { return orders->state().activeTab().viewMode == PosViewMode::payment; }));
    scan(QStringLiteral("6281000000030"));
    // The refusal holds the code and a running count. The count makes a second refusal of the same
    // code a different state value from the first.
    EXPECT_EQ(scanner->state(), PosScannerState(sc::RejectedDuringPayment{QStringLiteral("6281000000030"), 1}));
    // A refusal starts the cooldown too: an immediate retry is dropped.
    scan(QStringLiteral("6281000000030"));
    EXPECT_TRUE(newStates.empty());
    // This is 901 ms after the first refusal. The retry dropped in between was not counted, so the
    // next refusal is number 2 and not 3.
    clock.advance(901ms);
    scan(QStringLiteral("6281000000030"));
    EXPECT_EQ(scanner->state(), PosScannerState(sc::RejectedDuringPayment{QStringLiteral("6281000000030"), 2}));
    // The one piece comes from the table above; none of the scans made during payment added to it.
    EXPECT_EQ(qtyOf(3), 1);
}

TEST_F(ScannerHolderTest, CodesAreCleanedOfControlCharactersAndBlanksAreIgnored)
{
    struct Case {
        QString raw;
        QString clean;
    };
    for (const Case& c : {Case{QStringLiteral("\x02" "628\t100 0\n"), QStringLiteral("6281000")},
                          Case{QStringLiteral("\uFEFF628\uFEFF"), QStringLiteral("628")},
                          Case{QStringLiteral(" \r\n"), QString()}}) {
        EXPECT_EQ(PosScannerBloc::normalizeBarcode(c.raw), c.clean) << c.raw.toStdString();
    }
    // A code that is empty after cleaning gives no state, not even `NotFound`.
    scan(QStringLiteral("\r\n"));
    EXPECT_TRUE(newStates.empty());
}

// A keyboard wedge typing into the till: bursts of keys at scanner speed
// through the real adapter and arbiter, into the holder and the sale.
class WedgeScanTest : public ScannerHolderTest {
protected:
    WedgeScanTest()
    {
        // Keys sent without a target widget go to the one with focus, so a shown, active and
        // focused field is needed before the first burst.
        field.show();
        QApplication::setActiveWindow(&field);
        field.setFocus();
        input = std::make_unique<TillScanInput>(scanner);
        drainEvents();
        orders->add(ev::CreateNewOrder{});
        waitUntil([&] { return orders->state().hasTabs(); });
    }
    ~WedgeScanTest() override
    {
        // The adapter goes first and the events are drained here, while the base class and its
        // scanner holder still exist; base members are destroyed only after this body has run.
        input.reset();
        drainEvents();
    }
    // Types `code` with `gap` between keys, then Return unless told not to,
    // and lets the lookup finish.
    void burst(const QString& code, std::chrono::milliseconds gap = 6ms, bool enter = true)
    {
        // Works for digits only: the key is `Key_0` plus the digit's value, so '6' becomes
        // `Key_6`. The clock moves before each key, so a 13-digit code with Return takes 14 × 6 =
        // 84 ms of test time by default.
        for (const QChar c : code) {
            clock.advance(gap);
            QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key(Qt::Key_0 + c.digitValue()), QString(c),
                                Qt::NoModifier);
        }
        if (enter) {
            clock.advance(gap);
            QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"),
                                Qt::NoModifier);
        }
        // Skipped while a test holds the database, since a held lookup cannot leave `Searching`
        // and the wait would only run out.
        if (waitForLookup) {
            waitUntil([&] { return !std::holds_alternative<sc::Searching>(scanner->state()); });
            drainEvents();
        }
    }

    QLineEdit field;
    // Cleared by a test that wants to send further codes while the first lookup is still pending.
    bool waitForLookup = true;
    std::unique_ptr<TillScanInput> input;
};

TEST_F(WedgeScanTest, ABurstAddsItsItemAnUnknownCodeIsNotFoundAndTypingIsNoScan)
{
    burst(QStringLiteral("6281000000030"));
    EXPECT_EQ(qtyOf(3), 1);
    EXPECT_EQ(std::get<sc::Found>(scanner->state()).item.id, 3);

    clock.advance(1s);
    burst(QStringLiteral("6281999999999"));
    EXPECT_EQ(scanner->state(), PosScannerState(sc::NotFound{QStringLiteral("6281999999999")}));

    // A person typing the same digits, slower than any scanner.
    clock.advance(1s);
    // The last result is still `NotFound`, so the state alone could not show whether a scan
    // happened; the number of recorded states can.
    const size_t before = seen.size();
    // At 200 ms between keys the digits are not taken as a burst, so even the Return at the end
    // submits nothing.
    burst(QStringLiteral("6281000000016"), 200ms);
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(seen.size(), before);
    EXPECT_EQ(qtyOf(1), 0);

    // Return alone submits nothing.
    burst(QString());
    EXPECT_EQ(seen.size(), before);
}

TEST_F(WedgeScanTest, TheSameCodeThreeTimesWithin900MsIsOneItemThenCountsAgain)
{
    for (int i = 0; i < 3; ++i) {
        burst(QStringLiteral("6281000000016"));
        // A burst uses 84 ms itself, so the rest is cut to make each round exactly 300 ms. The
        // Returns fall at 84, 384 and 684 ms, which puts the third code 600 ms after the first and
        // inside the cooldown.
        clock.advance(300ms - 14 * 6ms);
    }
    EXPECT_EQ(qtyOf(1), 1);
    clock.advance(1s);
    burst(QStringLiteral("6281000000016"));
    EXPECT_EQ(qtyOf(1), 2) << "once the cooldown is over the same code is a new scan";
}

TEST_F(WedgeScanTest, CodesASecondApartBehindAHeldLookupAreEachAddedInTheOrderTheyCame)
{
    // The catalogue file is held, so every lookup waits and the later codes
    // queue up behind the first.
    waitForLookup = false;
    // Must be in place before the first burst, so that no lookup can finish until `hold` is reset.
    auto hold = std::make_unique<DatabaseHold>(db());
    for (const char* code : {"6281000000016", "6281000000030", "6281000000016"}) {
        burst(QString::fromLatin1(code));
        // The Returns are 1000 + 84 = 1084 ms apart, past the cooldown, although no lookup has
        // finished yet.
        clock.advance(1s);
    }
    // Confirms that the hold works; without it the codes would be handled one at a time and no
    // queue would form.
    ASSERT_TRUE(std::holds_alternative<sc::Searching>(scanner->state()));
    ASSERT_EQ(qtyOf(1), 0) << "the first lookup is still held";
    const size_t before = seen.size();
    hold.reset();
    waitForLookup = true;
    // The test clock is not advanced after the release, so the codes are handled with no test time
    // between them. All three count only if the cooldown goes by when a code arrived, not by when
    // its lookup ran.
    waitUntil([&] { return qtyOf(1) == 2 && qtyOf(3) == 1; }, 5s);
    drainEvents();
    EXPECT_EQ(qtyOf(1), 2) << "the third code came a second after the second: no cooldown covers it";
    EXPECT_EQ(qtyOf(3), 1);
    // The quantities would be the same for the order 1, 1, 3, so the order is read from the
    // `Found` states recorded since the release.
    QList<qint64> foundOrder;
    for (size_t i = before; i < seen.size(); ++i) {
        if (const auto* found = std::get_if<sc::Found>(&seen[i])) {
            foundOrder << found->item.id;
        }
    }
    EXPECT_EQ(foundOrder, QList<qint64>({1, 3, 1}));
}

// ---- catalogue holder ----

class CatalogHolderTest : public CatalogueFixture {
protected:
    CatalogHolderTest() { catalogBloc = makeHolder<PosCatalogBloc>(catalog); }
    void send(PosCatalogEvent event) { catalogBloc->add(std::move(event)); }
    // Waits until the items shown are `expected` and the queue is quiet.
    ::testing::AssertionResult showsItems(const QList<qint64>& expected)
    {
        // The result of the wait is ignored on purpose of the second look below: the events are
        // drained and the items read again, so a late event that changes the list still fails the
        // check. When the expected items are already showing, the wait ends at once and the drain
        // is what lets the sent event run.
        waitUntil([&] { return ids(catalogBloc->state().items) == expected; }, 5s);
        drainEvents();
        const QList<qint64> now = ids(catalogBloc->state().items);
        if (now == expected) {
            return ::testing::AssertionSuccess();
        }
        QStringList text;
        for (qint64 id : now) {
            text << QString::number(id);
        }
        return ::testing::AssertionFailure() << "items shown: " << text.join(u',').toStdString();
    }
};

TEST_F(CatalogHolderTest, ASearchKeepsTheSelectionFromBeforeItAndClearingGivesItBack)
{
    send(PosCatalogEvents::Started{});
    ASSERT_TRUE(showsItems({1, 2, 3}));
    send(PosCatalogEvents::CategorySelected{10});
    ASSERT_TRUE(showsItems({1, 2}));
    send(PosCatalogEvents::SubcategorySelected{11});
    ASSERT_TRUE(showsItems({2}));

    // Each keystroke is a search; only the first saves the selection.
    send(PosCatalogEvents::Searched{QStringLiteral("C")});
    ASSERT_TRUE(showsItems({1, 2, 3}));
    EXPECT_EQ(catalogBloc->state().searchQuery, QStringLiteral("c"));
    EXPECT_FALSE(catalogBloc->state().selectedCategoryId.has_value());
    send(PosCatalogEvents::Searched{QStringLiteral("Ch")});
    ASSERT_TRUE(showsItems({3}));
    // Had the second search saved the selection again, it would have stored the cleared one and
    // lost 10 and 11.
    EXPECT_EQ(catalogBloc->preSearchCategoryId(), std::optional<qint64>(10));
    EXPECT_EQ(catalogBloc->preSearchSubCategoryId(), std::optional<qint64>(11));

    send(PosCatalogEvents::SearchCleared{});
    ASSERT_TRUE(showsItems({2}));
    EXPECT_EQ(catalogBloc->state().selectedCategoryId, std::optional<qint64>(10));
    EXPECT_EQ(catalogBloc->state().selectedSubcategoryId, std::optional<qint64>(11));
    // The saved selection is emptied once it has been given back, so the next search can save a
    // fresh one.
    EXPECT_FALSE(catalogBloc->preSearchCategoryId().has_value());
}

TEST_F(CatalogHolderTest, StartingAgainReopensTheKeptSelectionAndSearchNotTheWholeCatalogue)
{
    send(PosCatalogEvents::Started{});
    ASSERT_TRUE(showsItems({1, 2, 3}));
    send(PosCatalogEvents::CategorySelected{20});
    ASSERT_TRUE(showsItems({3}));
    // Item 3 was already showing, so the proof is that it stays: a start that forgot category 20
    // would bring back 1, 2 and 3.
    send(PosCatalogEvents::Started{});
    ASSERT_TRUE(showsItems({3}));

    send(PosCatalogEvents::Searched{QStringLiteral("عصير")});
    ASSERT_TRUE(showsItems({2}));
    send(PosCatalogEvents::Started{});
    ASSERT_TRUE(showsItems({2}));

    // A tab's saved selection comes back with its own search.
    send(PosCatalogEvents::RestoredFromTab{.selectedCategoryId = 10, .searchQuery = QStringLiteral("cola")});
    ASSERT_TRUE(showsItems({1}));
    EXPECT_EQ(catalogBloc->state().selectedCategoryId, std::optional<qint64>(10));
}

TEST_F(CatalogHolderTest, ADisplayNameIsTheLanguagesTextElseEnglish)
{
    struct Case {
        QString stored;
        const char* language;
        QString shown;
    };
    // A missing or null Arabic text falls back to English, and a number is shown as its digits. An
    // object with neither language gives an empty name, while text that is not a JSON object, such
    // as a plain name, an array or broken JSON, is shown as stored.
    for (const Case& c : {Case{names("Cola", "كولا"), "ar", QStringLiteral("كولا")},
                          Case{names("Cola", "كولا"), "en", QStringLiteral("Cola")},
                          Case{QStringLiteral(R"({"en":"Cola"})"), "ar", QStringLiteral("Cola")},
                          Case{QStringLiteral(R"({"en":"Cola","ar":null})"), "ar", QStringLiteral("Cola")},
                          Case{QStringLiteral(R"({"fr":"Cola"})"), "ar", QString()},
                          Case{QStringLiteral(R"({"en":42})"), "en", QStringLiteral("42")},
                          Case{QStringLiteral("Plain name"), "ar", QStringLiteral("Plain name")},
                          Case{QStringLiteral("[1,2]"), "en", QStringLiteral("[1,2]")},
                          Case{QStringLiteral("{broken"), "en", QStringLiteral("{broken")}}) {
        EXPECT_EQ(PosCatalogBloc::displayName(c.stored, QString::fromLatin1(c.language)), c.shown)
            << c.stored.toStdString() << " in " << c.language;
    }
}

// ---- phones and customer queries ----

TEST(CustomerPhones, AcceptedMobilesGiveOneNumberAndKeyWhileLandlinesAndOtherDigitsFail)
{
    struct Case {
        QString typed;
        bool accepted;
    };
    // The accepted rows are all the same number in different forms, so one expected E.164 value
    // and one key serve them all. The rule wants nine digits starting with 5, after an optional 0,
    // 966 or +966, and ignores spaces and hyphens. Arabic-Indic digits and the 00966 prefix are
    // refused.
    const Case cases[] = {
        {QStringLiteral("0501234567"), true},      {QStringLiteral("501234567"), true},
        {QStringLiteral("+966501234567"), true},   {QStringLiteral("966501234567"), true},
        {QStringLiteral("050 123-4567"), true},    {QStringLiteral("+966 50 123 4567"), true},
        {QStringLiteral("0112345678"), false},     {QStringLiteral("+966112345678"), false},
        {QStringLiteral("05012345678"), false},    {QStringLiteral("050123456"), false},
        {QStringLiteral("٠٥٠١٢٣٤٥٦٧"), false},     {QStringLiteral("00966501234567"), false},
        {QStringLiteral("+971501234567"), false},  {QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSaudiMobile(c.typed), c.accepted) << c.typed.toStdString();
        // The phone library, asked about the same text for Saudi Arabia,
        // agrees on every form the rule reads as a number at all.
        PhoneController phone;
        phone.setRegionCode(QStringLiteral("SA"));
        phone.setNationalNumber(c.typed);
        if (c.accepted) {
            EXPECT_TRUE(phone.isValidMobile()) << c.typed.toStdString();
            EXPECT_EQ(phone.e164(), std::optional<QString>(QStringLiteral("+966501234567"))) << c.typed.toStdString();
            // The key is the number without country code or leading zero, which lets differently
            // typed forms be compared as equal text.
            EXPECT_EQ(normalizePhoneKey(c.typed), QStringLiteral("501234567")) << c.typed.toStdString();
        } else if (c.typed.startsWith(QStringLiteral("011")) || c.typed.startsWith(QStringLiteral("+9661"))) {
            EXPECT_FALSE(phone.isValidMobile()) << c.typed.toStdString();
        }
    }
}

TEST(CustomerPhones, QueriesWithLettersGoAsTypedOthersAsTheirPhoneKey)
{
    struct Case {
        QString query;
        QString sent;
    };
    // One letter in any script is enough to send the query untouched, digits included. Without
    // letters the key rules apply even to part of a number: "+966 50 123" loses 966 and becomes
    // 50123, and "050-123" loses its zero and becomes the same. Symbols or blanks alone give an
    // empty query.
    for (const Case& c : {Case{QStringLiteral("Sara"), QStringLiteral("Sara")},
                          Case{QStringLiteral("سارة 050"), QStringLiteral("سارة 050")},
                          Case{QStringLiteral("sara@example.com"), QStringLiteral("sara@example.com")},
                          Case{QStringLiteral("+966 50 123"), QStringLiteral("50123")},
                          Case{QStringLiteral("050-123"), QStringLiteral("50123")},
                          Case{QStringLiteral("00966 5"), QStringLiteral("5")},
                          Case{QStringLiteral("+-()"), QString()},
                          Case{QStringLiteral("  "), QString()}}) {
        EXPECT_EQ(customerRemoteQuery(c.query), c.sent) << c.query.toStdString();
    }
}

TEST(CustomerPhones, DisplayFormsAndLookupsByKey)
{
    struct Case {
        std::optional<QString> stored;
        QString shown;
    };
    // A missing or blank number shows as a dash. A mobile is shown as 966 and its key, whichever
    // way it was stored, while a landline is only trimmed.
    for (const Case& c : {Case{std::nullopt, QStringLiteral("-")}, Case{QStringLiteral("  "), QStringLiteral("-")},
                          Case{QStringLiteral("050 123 4567"), QStringLiteral("966501234567")},
                          Case{QStringLiteral("+966501234567"), QStringLiteral("966501234567")},
                          Case{QStringLiteral(" 0112345678 "), QStringLiteral("0112345678")}}) {
        EXPECT_EQ(formatPosPhoneForDisplay(c.stored), c.shown) << c.stored.value_or(QStringLiteral("<none>")).toStdString();
    }

    PosCustomerEntity sara;
    sara.id = 7;
    sara.fullName = QStringLiteral("Sara Ali");
    // Stored with a country code and spaces, while the other customer has the local form, so a
    // lookup succeeds only if the stored numbers are turned into keys too.
    sara.phoneNumber = QStringLiteral("+966 50 123 4567");
    PosCustomerEntity omar;
    omar.id = 8;
    omar.fullName = QStringLiteral("Omar");
    omar.phoneNumber = QStringLiteral("0551234567");
    const std::vector<PosCustomerEntity> all{sara, omar};
    EXPECT_EQ(customerWithPhoneKey(all, normalizePhoneKey(QStringLiteral("050-123-4567")))->id, 7);
    // An empty key must find nobody; otherwise a blank phone field would pick a customer.
    EXPECT_FALSE(customerWithPhoneKey(all, QString()).has_value());
    // A key that only holds another's is not that customer.
    EXPECT_FALSE(customerWithPhoneKey(all, QStringLiteral("50123456")).has_value());
    // The query is reduced to the key 55, which occurs in 551234567 but not in 501234567, so only
    // one customer is left.
    EXPECT_EQ(filterCustomers(all, QStringLiteral("+966 55")).size(), 1u);
    // Names match on any part and without regard to case: "ALI" finds "Sara Ali".
    EXPECT_EQ(filterCustomers(all, QStringLiteral("ALI")).front().id, 7);
    // The first list leads and the second adds only customers not yet present. Omar is in both, so
    // three entries become two, in the order 8, 7.
    const PosCustomerList merged = mergeCustomers({omar}, all);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].id, 8);
    EXPECT_EQ(merged[1].id, 7);
}

} // namespace
} // namespace zarvo
