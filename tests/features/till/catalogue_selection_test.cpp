// Attaching a customer to the active tab through the picker over the
// device's own customer rows: a known number in any typed form attaches
// that customer, an unknown one goes on to the form which makes (or finds)
// the customer or, when the store refuses, says so in the open form, a
// landline is refused, and closing hands the scanner back. The customers
// page's add form refuses a number already known and makes a new one once;
// on a compact window its floating add button leaves the last phone number
// in sight.
// Nothing personal reaches the log.

#include "core/components/database/app_database.h"
#include "features/till/application/pos_order_entry.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/data/pos_catalog_repository_impl.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till_catalog/view/customer_selection_flow.h"
#include "features/till_catalog/view/customers_page.h"
#include "sale_fixture.h"
#include "support/database_hold.h"
#include "support/log_capture.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_search_field.h"
#include "ui/widgets/kit_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

class CustomerSelectionTest : public SaleTest {
protected:
    CustomerSelectionTest()
    {
        AppMotion::setAnimationsDisabled(true);
        seedCustomer(41, QStringLiteral("Sara Ali"), QStringLiteral("+966 50 123 4567"));
        seedCustomer(42, QStringLiteral("Lina Fixed"), QStringLiteral("0112345678"));
        AppDatabase* database = &db();
        orders = makeHolder<PosOrdersBloc>(createOrder, [database](qint64 id) {
            return database->ordersDao().deleteDraftIfUntouched(id);
        });
        orders->add(ev::CreateNewOrder{});
        customerUseCase = std::make_shared<PosCustomerUseCase>(repository);
        customers = makeHolder<PosCustomersBloc>(customerUseCase);
        customers->add(PosCustomersEvents::Started{});
        waitUntil([&] { return customers->fullList().size() == 2 && orders->state().hasTabs(); });
        scanner = makeHolder<PosScannerBloc>(
            std::make_shared<PosOrderEntry>(orders), std::make_shared<WatchCatalogUseCase>(
                        std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(db()))));
        scanner->add(PosScannerEvents::Opened{});

        window.resize(1300, 800);
        ModalHost::install(&window, true);
        window.show();
        QApplication::setActiveWindow(&window);
        drainEvents();
    }
    ~CustomerSelectionTest() override
    {
        flow.reset();
        window.hide();
        drainEvents();
        scanner.reset();
        customers.reset();
        orders.reset();
        drainEvents();
        AppMotion::setAnimationsDisabled(false);
    }
    void seedCustomer(qint64 id, const QString& name, const QString& phone)
    {
        CustomersCompanion row = CustomersCompanion::insert(QStringLiteral("uuid-%1").arg(id), QStringLiteral("g-%1").arg(id),
                                                            name, phone);
        row.id = id;
        waitFor(db().insert(row));
    }

    // From `till` (a part of the window), else from the window itself.
    void open(QWidget* till = nullptr)
    {
        flow = std::make_unique<StartedTask<void>>(PosCustomerSelectionFlow::onSelectCustomerTap(
            till ? till : &window, {.orders = std::make_shared<PosOrderEntry>(orders), .customers = customers, .scanner = scanner, .customerSearch = customerUseCase}));
        ASSERT_TRUE(waitUntil([&] { return window.findChild<PosSelectCustomerPage*>() != nullptr; }));
        drainEvents();
    }
    PosSelectCustomerPage* firstPage() const { return window.findChild<PosSelectCustomerPage*>(); }
    PosCustomerForm* form() const { return window.findChild<PosCustomerForm*>(); }
    PagedModal* pages() const { return window.findChild<PagedModal*>(); }
    void typeAndContinue(const QString& phone)
    {
        firstPage()->field()->input()->setText(phone);
        drainEvents();
        const bool refused = firstPage()->field()->input()->validate().has_value();
        firstPage()->pressContinue();
        if (refused) {
            return; // nothing is looked up
        }
        // The lookup waits up to 400 ms for a customer still arriving.
        drainEvents();
        if (firstPage() && firstPage()->isBusy()) {
            clock.advance(PosCustomerSelectionFlow::kLookupWait);
        }
        waitUntil([&] { return flow->done() || pages()->pageIndex() == 1; });
        drainEvents();
    }
    std::optional<qint64> tabCustomer() const
    {
        const auto& customer = orders->state().activeTab().order.selectedCustomer;
        return customer ? std::optional<qint64>(customer->id) : std::nullopt;
    }
    QStringList flashTitles() const
    {
        QStringList titles;
        for (AppFlashCard* flash : AppFlash::cards()) {
            titles << flash->message()->title();
        }
        return titles;
    }

    QWidget window;
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<PosCustomerUseCase> customerUseCase;
    std::shared_ptr<PosCustomersBloc> customers;
    std::shared_ptr<PosScannerBloc> scanner;
    std::unique_ptr<StartedTask<void>> flow;
};

TEST_F(CustomerSelectionTest, AKnownNumberInAnyTypedFormAttachesThatCustomer)
{
    for (const QString& typed : {QStringLiteral("050-123-4567"), QStringLiteral("501234567"), QStringLiteral("966501234567")}) {
        orders->add(ev::ClearCustomer{});
        open();
        EXPECT_EQ(scanner->state(), PosScannerState(PosScannerStates::Idle{})) << "the scanner rests while the picker is up";
        typeAndContinue(typed);
        ASSERT_TRUE(flow->done()) << typed.toStdString();
        EXPECT_EQ(tabCustomer(), std::optional<qint64>(41)) << typed.toStdString();
        // A choice made: the scanner is not reopened by the picker.
        EXPECT_EQ(scanner->state(), PosScannerState(PosScannerStates::Idle{}));
        scanner->add(PosScannerEvents::Opened{});
    }
}

TEST_F(CustomerSelectionTest, AnUnknownNumberIsMadeOnTheSecondPageAndAnExistingOneIsFoundNotMadeAgain)
{
    LogCapture logs;
    open();
    typeAndContinue(QStringLiteral("055 000 1111"));
    ASSERT_FALSE(flow->done());
    ASSERT_EQ(pages()->pageIndex(), 1);
    EXPECT_EQ(form()->phoneField()->text(), QStringLiteral("055 000 1111")) << "the second page keeps the typed number";
    // Back, and another number typed: the form follows it.
    form()->backButton()->click();
    ASSERT_TRUE(waitUntil([&] { return pages()->pageIndex() == 0; }));
    EXPECT_EQ(firstPage()->field()->input()->text(), QStringLiteral("055 000 1111"));
    typeAndContinue(QStringLiteral("055 000 2222"));
    ASSERT_EQ(pages()->pageIndex(), 1);
    EXPECT_EQ(form()->phoneField()->text(), QStringLiteral("055 000 2222"));
    form()->firstNameField()->setText(QStringLiteral("Noura"));
    form()->lastNameField()->setText(QStringLiteral("Saleh"));
    form()->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return flow->done(); }));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE full_name = 'Noura Saleh'")), 1);
    // Made on the device: a local id until the back-end gives it its own.
    const qint64 made = count(QStringLiteral("SELECT id FROM customers WHERE full_name = 'Noura Saleh'"));
    EXPECT_EQ(tabCustomer(), std::optional<qint64>(made));
    EXPECT_TRUE(flashTitles().contains(QStringLiteral("Customer created successfully"))) << flashTitles().join(u'|').toStdString();

    // The form given a number the device already has: that customer is
    // attached and nothing is made.
    orders->add(ev::ClearCustomer{});
    open();
    typeAndContinue(QStringLiteral("0566666666"));
    ASSERT_EQ(pages()->pageIndex(), 1);
    form()->phoneField()->setText(QStringLiteral("+966501234567"));
    form()->firstNameField()->setText(QStringLiteral("Other"));
    form()->lastNameField()->setText(QStringLiteral("Name"));
    form()->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return flow->done(); }));
    EXPECT_EQ(tabCustomer(), std::optional<qint64>(41));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 3);
    EXPECT_TRUE(flashTitles().contains(QStringLiteral("Customer already exists"))) << flashTitles().join(u'|').toStdString();

    for (const LogMessage& record : logs.records()) {
        for (const char* personal : {"Noura", "Saleh", "0550002222", "055 000 2222", "055 000 1111", "501234567", "Sara"}) {
            EXPECT_FALSE(record.message.contains(QString::fromLatin1(personal))) << record.message.toStdString();
        }
    }
}

TEST_F(CustomerSelectionTest, ALandlineIsRefusedAndClosingHandsTheScannerBack)
{
    open();
    typeAndContinue(QStringLiteral("0112345678"));
    EXPECT_FALSE(flow->done());
    EXPECT_EQ(pages()->pageIndex(), 0) << "a refused number goes nowhere";
    EXPECT_FALSE(tabCustomer().has_value());

    // The header's close mark: no choice, so the scanner is open again.
    AppModalHeader* header = firstPage()->findChild<AppModalHeader*>();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->closeButton(), nullptr);
    header->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return flow->done(); }));
    EXPECT_FALSE(tabCustomer().has_value());
    EXPECT_EQ(scanner->state(), PosScannerState(PosScannerStates::Waiting{}));
}

TEST_F(CustomerSelectionTest, AMakingTheStoreRefusesIsToldInTheOpenFormInItsLanguageKeepsWhatWasTypedAndIsTriedOnce)
{
    struct Case {
        const char* name;
        QLocale::Language language;
        const char* refusal; // the store's own words; empty: none
        QString shown;       // the store's words are never shown
    };
    const QString en = QStringLiteral("Something went wrong!");
    const QString ar = QStringLiteral("حدث خطأ ما !");
    for (const Case& c : {Case{"a refusal with words, English", QLocale::English, "customers are read only", en},
                          Case{"a refusal with words, Arabic", QLocale::Arabic, "customers are read only", ar},
                          Case{"a refusal without words, English", QLocale::English, "", en},
                          Case{"a refusal without words, Arabic", QLocale::Arabic, "", ar}}) {
        SCOPED_TRACE(c.name);
        LocaleScope::install(&window, QLocale(c.language));
        waitFor(db().execute(db::Statement(QStringLiteral("CREATE TRIGGER refuse_customers BEFORE INSERT ON customers "
                                                          "BEGIN SELECT RAISE(ABORT, '%1'); END")
                                               .arg(QString::fromLatin1(c.refusal)))));
        LogCapture logs;
        open();
        typeAndContinue(QStringLiteral("055 000 1111"));
        ASSERT_EQ(pages()->pageIndex(), 1);
        form()->firstNameField()->setText(QStringLiteral("Noura"));
        form()->lastNameField()->setText(QStringLiteral("Saleh"));
        form()->emailField()->setText(QStringLiteral("noura@example.test"));
        // A second tap, and Enter in a field, while the first is under way send nothing more.
        form()->submitButton()->click();
        form()->submitButton()->click();
        form()->submit();
        ASSERT_TRUE(waitUntil([&] { return !form()->errorText().isEmpty(); }));
        // The store works in order: a second try sent with the first has met
        // the refusal by the time a later statement is answered.
        waitFor(db().execute(db::Statement(QStringLiteral("SELECT 1"))));
        drainEvents();
        EXPECT_EQ(form()->errorText(), c.shown);
        EXPECT_FALSE(flow->done()) << "the form stays open";
        EXPECT_FALSE(form()->isBusy());
        EXPECT_EQ(form()->phoneField()->text(), QStringLiteral("055 000 1111"));
        EXPECT_EQ(form()->firstNameField()->text(), QStringLiteral("Noura"));
        EXPECT_EQ(form()->lastNameField()->text(), QStringLiteral("Saleh"));
        EXPECT_EQ(form()->emailField()->text(), QStringLiteral("noura@example.test"));
        EXPECT_FALSE(tabCustomer().has_value());
        EXPECT_FALSE(flashTitles().contains(QStringLiteral("Customer created successfully")));
        // Once, not once a tap; the log keeps the store's own words, which
        // the screen never shows.
        int tries = 0;
        for (const LogMessage& record : logs.records()) {
            if (record.message.startsWith(QStringLiteral("[Customers] making a customer failed (internal): "))) {
                ++tries;
                EXPECT_EQ(record.level, LoggerLevel::error);
                EXPECT_TRUE(record.message.contains(QString::fromLatin1(c.refusal))) << record.message.toStdString();
                EXPECT_FALSE(record.message.contains(c.shown)) << record.message.toStdString();
            }
        }
        EXPECT_EQ(tries, 1) << "made once, not once a tap";

        // Closed, with the store able again: nothing was half made.
        waitFor(db().execute(db::Statement(QStringLiteral("DROP TRIGGER refuse_customers"))));
        AppModalHeader* header = form()->window()->findChild<AppModalHeader*>();
        ASSERT_NE(header, nullptr);
        header->closeButton()->click();
        ASSERT_TRUE(waitUntil([&] { return flow->done(); }));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0);
        scanner->add(PosScannerEvents::Opened{});
    }
}

// The till the picker was opened from goes while the form's customer is
// being made: the open form still hears its answer (a refusal in English,
// with no till to tell the language), and neither the sale nor a flash
// hears of it.
TEST_F(CustomerSelectionTest, TheFormHearsItsAnswerWhenTheTillWentWhileTheCustomerWasMade)
{
    struct Case {
        const char* name;
        bool refused;
        const char* phone;
    };
    for (const Case& c : {Case{"the store refuses", true, "055 000 2222"}, Case{"the customer is made", false, "055 000 3333"}}) {
        SCOPED_TRACE(c.name);
        LocaleScope::install(&window, QLocale(QLocale::Arabic));
        if (c.refused) {
            waitFor(db().execute(db::Statement(
                QStringLiteral("CREATE TRIGGER refuse_customers BEFORE INSERT ON customers BEGIN SELECT RAISE(ABORT, 'no'); END"))));
        }
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM customers"));
        auto* till = new QWidget(&window);
        till->show();
        open(till);
        typeAndContinue(QString::fromLatin1(c.phone));
        ASSERT_EQ(pages()->pageIndex(), 1);
        form()->firstNameField()->setText(QStringLiteral("Noura"));
        form()->lastNameField()->setText(QStringLiteral("Saleh"));
        {
            DatabaseHold hold(db());
            form()->submitButton()->click();
            drainEvents();
            ASSERT_TRUE(form()->isBusy());
            delete till;
            drainEvents();
        }
        if (c.refused) {
            ASSERT_TRUE(waitUntil([&] { return form() && !form()->isBusy(); }));
            ASSERT_EQ(form()->errorText(), QStringLiteral("Something went wrong!")) << "the form stays open with the refusal";
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), before);
        } else {
            ASSERT_TRUE(waitUntil([&] { return flow->done(); })) << "the form closed on its answer";
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), before + 1);
        }
        drainEvents();
        EXPECT_FALSE(tabCustomer().has_value()) << "the sale hears of it only through the till";
        EXPECT_TRUE(flashTitles().isEmpty()) << flashTitles().join(u'|').toStdString();
        if (c.refused) {
            waitFor(db().execute(db::Statement(QStringLiteral("DROP TRIGGER refuse_customers"))));
            AppModalHeader* header = form()->window()->findChild<AppModalHeader*>();
            ASSERT_NE(header, nullptr);
            header->closeButton()->click();
            ASSERT_TRUE(waitUntil([&] { return flow->done(); }));
        }
        scanner->add(PosScannerEvents::Opened{});
    }
}

// The customers page's add form, in either language: a number the list
// has in another form is refused in the open form and nothing is made; one
// the list has not seen yet but the store has (written there by another
// connection) is found, not made, and refused the same way; a new one is
// made once and queued once for the back-end, and the form closes.
TEST_F(CustomerSelectionTest, ThePageAddFormRefusesAKnownNumberInItsLanguageAndTellsAMadeCustomerFromAFoundOne)
{
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
        EXPECT_EQ(sqlite3_exec(other,
                               "INSERT INTO customers (id, uuid, global_id, full_name, phone_number) "
                               "VALUES (43, 'uuid-43', 'g-43', 'Huda Other', '0577777777')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    drainEvents();
    ASSERT_EQ(customers->fullList().size(), 2U) << "the list has not seen the other connection's customer";
    struct Case {
        const char* name;
        QLocale::Language language;
        const char* phone;
        QString refusal;  // empty: made
        qint64 customers; // rows after
        qint64 queued;    // outbox operations after
    };
    const QString exists = QStringLiteral("Customer already exists");
    const QString existsAr = QStringLiteral("العميل موجود مسبقًا");
    const Case cases[] = {
        {"on the list, English", QLocale::English, "050 123-4567", exists, 3, 0},
        {"on the list, Arabic", QLocale::Arabic, "+966501234567", existsAr, 3, 0},
        {"in the store only", QLocale::English, "+966 57 777 7777", exists, 3, 0},
        {"new, Arabic", QLocale::Arabic, "0551112222", QString(), 4, 1},
        {"new again, English", QLocale::English, "055 111 2222", exists, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleScope::install(&window, QLocale(c.language));
        auto* page = new CustomersPage(TillCatalogServices{.customers = customers}, std::nullopt, {}, &window);
        page->resize(window.size());
        page->show();
        page->openAddCustomer();
        ASSERT_TRUE(waitUntil([&] { return form() != nullptr; }));
        const QPointer<PosCustomerForm> shown = form();
        shown->phoneField()->setText(QString::fromUtf8(c.phone));
        shown->firstNameField()->setText(QStringLiteral("Noura"));
        shown->lastNameField()->setText(QStringLiteral("Saleh"));
        shown->submitButton()->click();
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return shown.isNull() || !shown->isVisible(); }));
            EXPECT_TRUE(flashTitles().contains(QStringLiteral("تم إنشاء العميل بنجاح"))) << flashTitles().join(u'|').toStdString();
        } else {
            ASSERT_TRUE(waitUntil([&] { return !shown->isBusy() && !shown->errorText().isEmpty(); }));
            EXPECT_EQ(shown->errorText(), c.refusal);
            EXPECT_TRUE(shown->isVisible()) << "the form stays open";
            AppModal::dismiss(shown);
            ASSERT_TRUE(waitUntil([&] { return shown.isNull() || !shown->isVisible(); }));
        }
        drainEvents();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), c.customers);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE type = 'customer'")), c.queued);
        delete page;
    }
}

// In a compact window the add button floats over the list's bottom end,
// where each card shows its phone number. Scrolled to its end, the list
// shows its last card whole and clear of the button, in both languages.
TEST_F(CustomerSelectionTest, TheFloatingAddButtonLeavesTheLastPhoneNumberInSight)
{
    for (qint64 id = 50; id < 62; ++id) {
        seedCustomer(id, QStringLiteral("Customer %1").arg(id), QStringLiteral("05000000%1").arg(id));
    }
    ASSERT_TRUE(waitUntil([&] { return customers->state().customers.size() == 14; }));
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            KitWindow compact(arabic, false, QSize(600, 700));
            auto* page = compact.add(new CustomersPage(TillCatalogServices{.customers = customers}));
            compact.show();
            ASSERT_TRUE(waitUntil([&] { return page->shown() == CustomersPage::Shown::list && page->model()->rowCount() == 14; }));
            ASSERT_TRUE(page->isCompact());
            QWidget* fab = page->floatingAddButton();
            ASSERT_TRUE(fab && fab->isVisible());
            QListView* list = page->list();
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            drainEvents();
            const QRect card = list->visualRect(page->model()->index(13, 0)).adjusted(0, 0, 0, -CustomerCard::kGap);
            EXPECT_TRUE(card.top() >= 0 && card.bottom() < list->viewport()->height())
                << "the last card is not shown whole: " << card.top() << ".." << card.bottom() << " in a viewport "
                << list->viewport()->height() << " high";
            const QRect seen(list->viewport()->mapTo(fab->parentWidget(), card.topLeft()), card.size());
            EXPECT_FALSE(seen.intersects(fab->geometry())) << "the add button lies over the last card";
        }
        ApplicationScopes::setLocale(previous);
    }
}

} // namespace
} // namespace zarvo
