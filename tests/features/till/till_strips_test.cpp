// The till's status strips live: a registered e-invoicing unit over the
// development back-end, the real status refresher and renewal engine, the
// till read from the database file, the signed-sale queue's own watch, and
// the virtual clock moving the hours on.

#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/renewal/db_renewal_till.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/till/application/watch_listen.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/till_labels.h"
#include "features/till/view/till_status_strips.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "online_fixture.h"
#include "support/shown_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "zatca_fixtures.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using namespace std::chrono_literals;

// The app session as the refresher reads it: a store device bound for the
// demo tenant.
class BoundStore final : public EgsSession {
public:
    [[nodiscard]] EgsSessionSnapshot snapshot() const override
    {
        return EgsSessionSnapshot{QString::fromLatin1(kTenant), DeviceMode::store, true};
    }
    Subscription registerResettable(std::function<void(bool)>) override { return Subscription([] {}); }
};

class TillStripsTest : public OnlineUnitTest {
protected:
    TillStripsTest()
    {
        refresher = std::make_shared<EgsStatusRefresher>(appSession, api, units(), keys, till, [] {});
        refresher->start();
        // The refresher registers the unit: its request, then the code.
        run(refresher->refresh());
        driver = refresher->driverFor(QString::fromLatin1(kTenant));
        EXPECT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
        EXPECT_EQ(run(driver->autoStep()).stage, OnboardingStage::ready);
        window.resize(900, 600);
        window.show();
    }
    ~TillStripsTest() override
    {
        delete strips;
        drainEvents();
    }

    TillStatusStrips* build()
    {
        TillStripServices services;
        services.refresher = refresher;
        services.unsentSignedSales = listenTo<UnsentSignedSales>([this] { return db().syncDao().watchUnsentSignedSales(); });
        services.dismissals = dismissals;
        strips = new TillStatusStrips(std::move(services), [this] { ++keptSelling; }, &window);
        strips->show();
        drainEvents();
        return strips;
    }

    // A signed sale of the till, its send queued: what the unsent strip counts.
    qint64 sellOne(const QString& order)
    {
        OrdersCompanion row = OrdersCompanion::insert(order, QStringLiteral("completed"));
        run(db().insert(row));
        SaleToSign sale;
        sale.issuedAt = clock.now();
        sale.orderUuid = order;
        sale.snapshot = saleWithLines(2);
        sale.seller = sampleSeller();
        sale.tenantId = QString::fromLatin1(kTenant);
        EXPECT_TRUE(run(signer().sign(sale)));
        OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-1"),
                                                           QStringLiteral("{}"), order);
        op.operation = QStringLiteral("create");
        op.priority = 20;
        op.nextRetryAt = clock.now();
        op.createdAt = clock.now();
        return run(db().insert(op));
    }
    // A sale waiting for its send on an open till nobody is at, and a
    // renewal offered and its code entered: the renewal counts down to its
    // start, then waits for that sale. The sale's queued send.
    qint64 renewalWaitingForASale()
    {
        const qint64 op = sellOne(QStringLiteral("SALE-1"));
        run(db().insert(PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"))));
        backend->einvoicing().offerRenewal(QString::fromLatin1(kTenant));
        EXPECT_EQ(run(driver->autoStep()).stage, OnboardingStage::renewalPending);
        const ZatcaUnit row = unitRow();
        backend->einvoicing().setKnownChain(QString::fromLatin1(kTenant), row.nextIcv - 1, row.lastIssuedHash);
        EXPECT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
        (void)run(driver->peek());
        return op;
    }
    // Lets the strip's minute re-evaluation and the watch's deliveries run.
    void after(std::chrono::seconds wait)
    {
        clock.advance(wait);
        drainEvents();
    }
    [[nodiscard]] QString unsentText() const
    {
        return strips->unsent()->isShowing() ? strips->unsent()->card()->title() : QString();
    }

    BoundStore appSession;
    TillPresence presence;
    DbRenewalTill till{db(), presence};
    std::shared_ptr<EgsStatusRefresher> refresher;
    std::shared_ptr<OnboardingDriver> driver;
    std::shared_ptr<TillStripDismissals> dismissals = std::make_shared<TillStripDismissals>();
    QWidget window;
    TillStatusStrips* strips = nullptr;
    int keptSelling = 0;
};

TEST_F(TillStripsTest, TheUnsentStripFollowsTheOldestWaitingSaleUntilItIsAccepted)
{
    const qint64 op = sellOne(QStringLiteral("SALE-1"));
    build();
    const struct {
        std::chrono::seconds at; // since the sale
        const char* text;        // empty: no card
    } steps[] = {
        {4min, ""},
        {5min, "1 invoice is waiting to be sent to the server."},
        {12h, "Invoices have waited 12 hours. Connect to the internet: ZATCA must receive them within 24 hours of the sale."},
    };
    std::chrono::seconds elapsed{0};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        after(step.at - elapsed);
        elapsed = step.at;
        ASSERT_TRUE(waitUntil([&] { return unsentText() == QString::fromUtf8(step.text); })) << unsentText().toStdString();
    }
    // The back-end answered and refused: the text says the server, not the line.
    run(db().syncDao().markFailed(op, QStringLiteral("HTTP 422")));
    ASSERT_TRUE(waitUntil([&] {
        return unsentText()
            == QStringLiteral("Invoices have waited 12 hours and the server hasn't accepted them. Tell your administrator: "
                              "ZATCA must receive them within 24 hours of the sale.");
    })) << unsentText().toStdString();
    after(11h + 30min);
    ASSERT_TRUE(waitUntil([&] { return unsentText().endsWith(QStringLiteral("Less than an hour left.")); }))
        << unsentText().toStdString();
    EXPECT_EQ(strips->unsent()->card()->status(), AppFlashStatus::error);

    run(db().syncDao().markAcked(op));
    ASSERT_TRUE(waitUntil([&] { return !strips->unsent()->isShowing(); }));
    EXPECT_FALSE(strips->unsent()->isVisible());
}

TEST_F(TillStripsTest, AClosedUnsentWarningStaysClosedUntilItChangesAndOutlivesItsStrip)
{
    sellOne(QStringLiteral("SALE-1"));
    build();
    after(6min);
    ASSERT_TRUE(waitUntil([&] { return strips->unsent()->isShowing(); }));
    strips->unsent()->close();
    EXPECT_FALSE(strips->unsent()->isShowing());
    ASSERT_TRUE(dismissals->unsent);
    EXPECT_EQ(dismissals->unsent->level, UnsentInvoicesLevel::info);

    // Another sale: the same level and answer, still closed; a strip built
    // again (the window's set of closings) agrees.
    sellOne(QStringLiteral("SALE-2"));
    after(1h);
    EXPECT_FALSE(strips->unsent()->isShowing());
    delete strips;
    build();
    after(60s);
    EXPECT_FALSE(strips->unsent()->isShowing());

    // The level moves on: the warning comes back, the old closing dropped.
    after(11h);
    ASSERT_TRUE(waitUntil([&] { return strips->unsent()->isShowing(); }));
    EXPECT_EQ(strips->unsent()->warning()->level, UnsentInvoicesLevel::warning);
    EXPECT_FALSE(dismissals->unsent);
}

TEST_F(TillStripsTest, TheRenewalCountsDownHoldsCheckoutWhileItRunsAndSaysWhenItIsDone)
{
    // One sale waits for its send: the renewal waits for it, holding checkout.
    const qint64 op = renewalWaitingForASale();
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::startingSoon; }));

    build();
    ZatcaCheckoutGate gate(refresher, [](bool paused) {
        auto* pay = new QPushButton(QStringLiteral("Pay"));
        pay->setEnabled(!paused);
        return pay;
    });
    EXPECT_EQ(strips->renewal()->shownKind(), RenewalStrip::startingSoon);
    EXPECT_TRUE(gate.control()->isEnabled());
    // With the till open the cashier may put it off.
    ASSERT_TRUE(refresher->renewal().canDefer);
    EXPECT_TRUE(strips->renewal()->pressLink(QStringLiteral("Keep selling")));
    EXPECT_EQ(keptSelling, 1);

    clock.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::running; }));
    drainEvents();
    EXPECT_EQ(strips->renewal()->shownKind(), RenewalStrip::running);
    EXPECT_TRUE(gate.isPaused());
    EXPECT_FALSE(gate.control()->isEnabled());
    EXPECT_FALSE(gate.bannerText().isEmpty());
    // The details name each step under its node, in the language shown.
    const struct {
        QLocale::Language language;
        QStringList names;
    } languages[] = {
        {QLocale::English, {QStringLiteral("Send invoices"), QStringLiteral("Check setup"), QStringLiteral("Activate")}},
        {QLocale::Arabic, {QStringLiteral("إرسال الفواتير"), QStringLiteral("التحقق من الإعداد"), QStringLiteral("التفعيل")}},
    };
    for (const auto& shown : languages) {
        SCOPED_TRACE(shown.names.front().toStdString());
        QWidget host;
        LocaleScope::install(&host, QLocale(shown.language));
        QWidget* details = ZatcaUpdateDetails::body(refresher);
        details->setParent(&host);
        // Its second's redraw reads the host's language.
        after(1s);
        const auto* progress = details->findChild<AppStepper*>(QStringLiteral("detailsProgress"));
        ASSERT_TRUE(progress);
        for (int step = 0; step < 3; ++step) {
            EXPECT_EQ(progress->secondLine(step), shown.names[step]) << step;
        }
    }

    // The sale reached the authority: the next tick renews.
    run(db().syncDao().markAcked(op));
    clock.advance(EgsStatusRefresher::kTickEvery);
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::done; }));
    drainEvents();
    EXPECT_FALSE(gate.isPaused());
    EXPECT_TRUE(gate.control()->isEnabled());
    EXPECT_TRUE(gate.bannerText().isEmpty());
    ASSERT_TRUE(strips->renewal()->isShowing());
    EXPECT_EQ(strips->renewal()->card()->title(), QStringLiteral("Update complete. Checkout is ready."));
    clock.advance(ZatcaRenewalStrip::kCompletionNotice);
    drainEvents();
    EXPECT_FALSE(strips->renewal()->isShowing());
}

// A surface made after the refresher has looked again (the strip, chip,
// gate and details all start from `renewal()`) sees the renewal as it was
// last shown, its dates and texts whole: the renewal's own read-back must
// not use up the view it hands out. The details, opened then, show the
// certificate's date.
TEST_F(TillStripsTest, ASurfaceMadeAfterALookSeesTheRenewalAsItWasLastShown)
{
    run(db().insert(PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"))));
    backend->einvoicing().offerRenewal(QString::fromLatin1(kTenant));
    EXPECT_EQ(run(driver->autoStep()).stage, OnboardingStage::renewalPending);
    EXPECT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
    (void)run(driver->peek());
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::startingSoon; }));
    std::optional<RenewalView> shown;
    QObject::connect(refresher.get(), &EgsStatusRefresher::renewalChanged, &window,
                     [&shown](const RenewalView& view) { shown = view; });
    clock.advance(1s);
    run(refresher->refresh());
    drainEvents();
    const RenewalView now = refresher->renewal();
    ASSERT_TRUE(now.expiresAt && now.startsAt);
    EXPECT_TRUE(now.expiresAt->isValid());
    EXPECT_TRUE(now.startsAt->isValid());
    if (shown) {
        EXPECT_EQ(now, *shown);
    }
    ASSERT_TRUE(now.expiresAt->isValid()) << "the details would format a date that is not there";
    std::unique_ptr<QWidget> details(ZatcaUpdateDetails::body(refresher));
    QStringList values;
    for (const AppLabeledValue* fact : details->findChildren<AppLabeledValue*>()) {
        if (fact->valueWidget()) {
            values << fact->valueWidget()->text();
        }
    }
    EXPECT_TRUE(values.contains(tillZatcaLabels(details.get()).date(*now.expiresAt))) << values.join(u'|').toStdString();
}

// The strips, the checkout gate and the invoice update's details, shown
// while the language changes, say what the same surfaces opened in the new
// language say, in both directions: a renewal running while a sale waits,
// and that sale's unsent notice.
TEST_F(TillStripsTest, TheStripsTheGateAndTheDetailsFollowALanguageChangeWhileShown)
{
    const qint64 op = renewalWaitingForASale();
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::startingSoon; }));
    after(5min);
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::running; }));

    // The application's language changes with the window's, as the
    // settings change both; it is English again after the test.
    const auto speak = [this](bool arabic) {
        const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
        ApplicationScopes::setLocale(locale);
        LocaleScope::install(&window, locale);
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        drainEvents();
    };
    const std::shared_ptr<void> english(nullptr, [speak](void*) { speak(false); });
    const auto place = [this](QWidget* surface) {
        surface->setParent(&window);
        surface->setGeometry(window.rect());
        surface->show();
        return surface;
    };
    struct Row {
        const char* surface;
        std::function<QWidget*()> open;
        // What it must say in the language shown.
        std::function<QStringList()> says;
    };
    const Row rows[] = {
        {"the status strips", [this] { return static_cast<QWidget*>(build()); },
         [this] {
             return QStringList{tillZatcaLabels(&window).tillStrip(RenewalStrip::running, refresher->renewal(), clock.now()).title,
                                textIn(&window, {QStringLiteral("1 invoice is waiting to be sent to the server."),
                                                 QStringLiteral("فاتورة واحدة بانتظار الإرسال إلى الخادم.")})};
         }},
        {"the checkout gate, paused",
         [this, place] {
             return place(new ZatcaCheckoutGate(refresher, [](bool) { return new QPushButton(QStringLiteral("Pay")); }));
         },
         [this] { return QStringList{tillZatcaLabels(&window).payNote(refresher->renewal())}; }},
        {"the invoice update's details", [this, place] { return place(ZatcaUpdateDetails::body(refresher)); },
         [this] { return QStringList{textIn(&window, {QStringLiteral("Progress"), QStringLiteral("التقدم")})}; }},
    };
    for (const Row& shown : rows) {
        for (const bool toArabic : {true, false}) {
            SCOPED_TRACE(std::string(shown.surface) + (toArabic ? ", English to Arabic" : ", Arabic to English"));
            speak(!toArabic);
            const QStringList before = shown.says();
            // The unsent strip's first read arrives from the database.
            const auto saysAll = [&shown](const QWidget* widget) {
                const QStringList texts = shownTexts(widget);
                const QStringList wanted = shown.says();
                return std::all_of(wanted.begin(), wanted.end(), [&texts](const QString& t) { return texts.contains(t); });
            };
            std::unique_ptr<QWidget> surface(shown.open());
            ASSERT_TRUE(waitUntil([&] { return saysAll(surface.get()); }));
            speak(toArabic);
            const QStringList switched = shownTexts(surface.get());
            for (const QString& text : shown.says()) {
                EXPECT_TRUE(switched.contains(text)) << "not said: " << text.toStdString();
            }
            for (const QString& text : before) {
                EXPECT_FALSE(switched.contains(text)) << "still said: " << text.toStdString();
            }
            surface.reset();
            strips = nullptr;
            drainEvents();
            surface.reset(shown.open());
            EXPECT_TRUE(waitUntil([&] { return saysAll(surface.get()); }));
            const QStringList opened = shownTexts(surface.get());
            surface.reset();
            strips = nullptr;
            drainEvents();
            EXPECT_FALSE(opened.isEmpty());
            EXPECT_EQ(differences(switched, opened).toStdString(), "");
        }
    }
    // The sale reaches the authority and the renewal ends: no read of the
    // renewal is still on its way when the till goes.
    run(db().syncDao().markAcked(op));
    clock.advance(EgsStatusRefresher::kTickEvery);
    ASSERT_TRUE(waitUntil([&] { return refresher->renewal().phase == RenewalPhase::done; }));
    waitFor(refresher->refresh());
}

} // namespace
} // namespace zarvo
