// Gallery pages of the till's status surfaces, dialogs and receipt: the
// unsent-invoices strip at each of its levels (and after the back-end
// refused), the refused-sale card, the card terminal's strip ready and
// unavailable, the data reload dialog's body loading, done and given up,
// and the receipt as the roll prints it (a sale, a long sale, a
// sale without its e-invoice code, a credit note). Demo data throughout.

#include "demo_session.h"
#include "gallery.h"
#include "gallery_till.h"
#include "in_memory_secure_storage.h"
#include "sale_samples.h"

#include "core/app_session/application/app_session_egs_source.h"
#include "core/components/database/app_database.h"
#include "core/components/database/executor/background_executor.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/zatca/egs/egs_api.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/renewal/db_renewal_till.h"
#include "core/zatca/secure_identity_vault.h"
#include "core/zatca/zatca_key_store.h"
#include "core/payments/card_payment_bloc.h"
#include "features/till/domain/return_request.h"
#include "features/till/domain/zatca_tlv_encoder.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/receipt_print_widget.h"
#include "features/till/view/refusal_notices.h"
#include "features/till/view/reload_data_overlay.h"
#include "features/till/view/terminal_status_strip.h"
#include "features/till/view/till_status_strips.h"
#include "features/till/view/unsent_invoices_strip.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal_shell.h"
#include "virtual_clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <map>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace zarvo::gallery {

namespace {

QWidget* pageOf(const QList<QWidget*>& samples, int columns = 1)
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(20);
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < samples.size(); ++i) {
        if (columns == 1) {
            rows->addWidget(samples[i]);
            continue;
        }
        if (i % columns == 0) {
            row = new QHBoxLayout;
            row->setSpacing(20);
            rows->addLayout(row);
        }
        row->addWidget(samples[i], 0, Qt::AlignTop);
    }
    if (row) {
        row->addStretch(1);
    }
    rows->addStretch(1);
    settle();
    return page;
}

// ---- strips ----

UnsentInvoicesStrip* unsentAt(std::chrono::minutes waited, qint64 count, bool answered)
{
    UnsentSignedSales summary;
    summary.count = count;
    summary.oldestIssuedAtUtc = clock().nowUtc().addSecs(-60 * waited.count());
    summary.answered = answered;
    return new UnsentInvoicesStrip(constant(summary), std::make_shared<TillStripDismissals>());
}

QWidget* buildStrips(const Variant& variant)
{
    const VariantLanguage language(variant);
    using std::chrono::hours;
    using std::chrono::minutes;
    QList<QWidget*> samples;
    samples << captioned(QStringLiteral("Nothing waiting: no strip"), unsentAt(minutes(0), 0, false));
    samples << captioned(QStringLiteral("Three invoices waiting for 20 minutes"), unsentAt(minutes(20), 3, false));
    samples << captioned(QStringLiteral("Waiting 13 hours, offline"), unsentAt(hours(13), 5, false));
    samples << captioned(QStringLiteral("Waiting 13 hours, refused by the server"), unsentAt(hours(13), 5, true));
    samples << captioned(QStringLiteral("Waiting 23 hours 30, offline"), unsentAt(minutes(23 * 60 + 30), 2, false));
    samples << captioned(QStringLiteral("Past the 24 hours, refused by the server"), unsentAt(hours(26), 2, true));
    RefusedSignedSale refused;
    refused.orderId = 1204;
    refused.invoiceNumber = QStringLiteral("INV-000040");
    refused.code = QStringLiteral("BR-KSA-37");
    refused.message = QStringLiteral("The seller's VAT number does not match the certificate.");
    samples << captioned(QStringLiteral("A signed sale the back-end refused"), new SyncRefusalNotice(refused));
    RefusedSignedSale bare = refused;
    bare.message.reset();
    samples << captioned(QStringLiteral("Refused with a code only"), new SyncRefusalNotice(bare));
    // The card terminal's strip as the reader answers when it is asked to
    // come up: ready (it closes itself five seconds on), or what blocks it
    // (the notice stays until closed, with the fix the error calls for: a
    // settings page, then Retry).
    const auto terminal = [&samples](const QString& caption, std::optional<TerminalBlock> block) {
        Sale reader = sale(true, std::nullopt, std::move(block));
        auto* strip = new TerminalStatusStrip(reader.card, nullptr);
        reader.card->add(CardPaymentEvents::Connect{});
        settle();
        auto* keep = new Keeper(strip);
        keep->held.push_back(reader.orders);
        keep->held.push_back(reader.card);
        samples << captioned(caption, strip);
    };
    terminal(QStringLiteral("The card terminal is ready"), std::nullopt);
    terminal(QStringLiteral("The card terminal cannot reach the payment service"),
                TerminalBlock{TerminalError::network, std::nullopt});
    terminal(QStringLiteral("The card reader is unavailable"),
                TerminalBlock{TerminalError::readerUnavailable,
                              BilingualText{QStringLiteral("USB reader unplugged"), QStringLiteral("جهاز القراءة غير موصول")}});
    return pageOf(samples);
}

// ---- dialogs ----

std::vector<DatasetProgress> progress(bool complete)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(11, 30), Qt::UTC);
    return {DatasetProgress{QStringLiteral("items"), 1200, complete ? 1200 : 740, complete, now},
            DatasetProgress{QStringLiteral("categories"), 48, 48, true, now},
            DatasetProgress{QStringLiteral("customers"), 5300, complete ? 5300 : 0, complete, now}};
}

QCoro::Task<void> reloadForever()
{
    co_await UntilPageGone{};
}

QWidget* overlay(std::function<QCoro::Task<void>()> reload, const QString& phase, bool complete, int width)
{
    ReloadServices services;
    services.reloadAll = std::move(reload);
    services.bootstrapPhase = constant(phase);
    services.datasetProgress = constant(progress(complete));
    auto* body = new ReloadDataOverlay(std::move(services));
    body->setFixedWidth(width);
    body->startReload();
    return body;
}

QCoro::Task<void> reloadRefused()
{
    throw std::runtime_error("the back-end did not answer");
    co_return;
}

// A reload that fails every time, on a clock of its own moved past the five
// retries (5, 10, 20, 30 and 60 s later): what the cashier finds 125 s on.
// The program's clock is back once the sample is made.
QWidget* givenUp(int width)
{
    test::VirtualClock stopped(QDateTime::currentDateTimeUtc());
    QWidget* body = overlay(&reloadRefused, QStringLiteral("in_progress"), false, width);
    for (int second = 0; second < 125; ++second) {
        stopped.advance(std::chrono::seconds(1));
        settle();
    }
    return body;
}

QWidget* tillStatusBuildDialogs(const Variant& variant)
{
    const VariantLanguage language(variant);
    const int width = std::min(460, variant.width - 24);
    QList<QWidget*> samples;
    samples << captioned(QStringLiteral("Reloading the data"),
                         overlay(&reloadForever, QStringLiteral("in_progress"), false, width));
    samples << captioned(QStringLiteral("Every dataset loaded"),
                         overlay(&reloadForever, QStringLiteral("completed"), true, width));
    samples << captioned(QStringLiteral("Five retries over 125 s, then given up"), givenUp(width));
    QWidget* terminal = terminalInfoBody(std::nullopt, CardPaymentStates::Offline{});
    terminal->setFixedWidth(width);
    samples << captioned(QStringLiteral("Terminal details, card payments not set up"), terminal);
    return pageOf(samples, variant.width < 600 ? 1 : 2);
}

// ---- renewal ----

// The gallery never reaches the back-end: every unit call fails as on a till
// that is offline, and the refresher keeps the answer on record. A sample
// may have the next status held (the renewal stays where it was while its
// page is drawn) or every status from then on answered with a renewed unit.
class OfflineEgsApi final : public EgsApi {
public:
    void holdNextStatus() { m_hold = true; }
    void answerWith(EgsStatus status) { m_answer = std::move(status); }

    QCoro::Task<EgsStatus> status(QString, std::shared_ptr<CancelToken>) override
    {
        if (std::exchange(m_hold, false)) {
            return held();
        }
        if (m_answer) {
            return answered(*m_answer);
        }
        return refused();
    }
    QCoro::Task<EgsStatus> submitCsr(QString, CsrSubmission, std::shared_ptr<CancelToken>) override { return refused(); }
    QCoro::Task<EgsStatus> submitProbes(QString, QList<SignedProbe>, std::optional<RenewalChain>,
                                        std::shared_ptr<CancelToken>) override
    {
        return refused();
    }
    QCoro::Task<void> acknowledgeDecommission(QString, std::shared_ptr<CancelToken>) override
    {
        (void)co_await refused();
    }

private:
    static QCoro::Task<EgsStatus> refused()
    {
        throw std::runtime_error("the gallery is offline");
        co_return EgsStatus{};
    }
    // Static: once the page is gone the stand-in is not touched again.
    static QCoro::Task<EgsStatus> held()
    {
        co_await UntilPageGone{};
        throw std::runtime_error("the gallery is offline");
    }
    static QCoro::Task<EgsStatus> answered(EgsStatus status) { co_return status; }

    bool m_hold = false;
    std::optional<EgsStatus> m_answer;
};

// A store till of the demo tenant whose e-invoicing unit stands where the
// back-end's last answer put it: the real status refresher, renewal engine,
// unit store and till over a database of its own, reaching the renewal's
// phase as a till does when it reads that answer back.
struct RenewalTillSample {
    RenewalTillSample(const EgsStatus& lastAnswer, std::optional<QDateTime> checksSentAt)
    {
        QCoro::waitFor(database->ensureOpen());
        (void)QCoro::waitFor(units.applyStatus(lastAnswer, clock().now(), QStringLiteral("demo")));
        if (checksSentAt) {
            QCoro::waitFor(units.recordRenewalChecksSent(*checksSentAt, lastAnswer.environment, QStringLiteral("demo")));
        }
        till = std::make_unique<DbRenewalTill>(*database, presence);
        refresher = std::make_shared<EgsStatusRefresher>(source, api, units, keys, *till, [] {});
        refresher->start();
        // The start reads the answer back and the engine takes its phase.
        waitUntil([this] { return refresher->renewal().phase != RenewalPhase::none; });
    }

    void waitUntil(const std::function<bool()>& reached) const
    {
        QElapsedTimer waited;
        waited.start();
        while (!reached() && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        settle();
    }

    // "Start now", as the strip's link runs it, until the engine publishes
    // `phase`.
    void startNowUntil(RenewalPhase phase)
    {
        fireAndForget(refresher->renewNow());
        waitUntil([this, phase] { return refresher->renewal().phase == phase; });
    }

    // One till per answer for the gallery's run, as a till's refresher lives
    // for the program's: its timers keep evaluating the stored unit, so the
    // unit's database must outlive every page that shows it. They go while
    // the application object ends, as a till's go with its container.
    static std::shared_ptr<RenewalTillSample> of(const QString& key, const EgsStatus& lastAnswer,
                                                 std::optional<QDateTime> checksSentAt)
    {
        static std::map<QString, std::shared_ptr<RenewalTillSample>> kept;
        if (kept.empty()) {
            qAddPostRoutine([] { kept.clear(); });
        }
        std::shared_ptr<RenewalTillSample>& made = kept[key];
        if (!made) {
            made = std::make_shared<RenewalTillSample>(lastAnswer, checksSentAt);
        }
        return made;
    }

    QTemporaryDir folder;
    std::unique_ptr<AppDatabase> database =
        std::make_unique<AppDatabase>(createExecutor(folder.filePath(QStringLiteral("unit.sqlite"))));
    AppSessionEgsSource source{demoSession(DemoDevice::store)};
    OfflineEgsApi api;
    EgsUnitStore units{*database};
    ZatcaKeyStore keys{SecureIdentityVault(std::make_shared<test::InMemorySecureStorage>())};
    TillPresence presence;
    std::unique_ptr<DbRenewalTill> till;
    std::shared_ptr<EgsStatusRefresher> refresher;
};

EgsStatus unitAnswer(EgsPendingAction action, bool renewal, qint64 daysLeft)
{
    EgsStatus status;
    status.state = daysLeft > 30 ? EgsState::active : EgsState::expiring;
    status.stateText = egs_state::wire(status.state);
    status.pendingAction = action;
    status.zatcaEnabled = true;
    status.deviceCode = QStringLiteral("DEV-7f3a");
    status.unitKey = QStringLiteral("unit-demo-1");
    status.renewal = renewal;
    status.certificateExpiresAt = clock().nowUtc().addDays(daysLeft);
    return status;
}

// "Invoice update" as its dialog frames it.
QWidget* detailsDialog(const std::shared_ptr<EgsStatusRefresher>& refresher, const Variant& variant)
{
    AppModalHeaderOptions header;
    header.title = variant.locale.language() == QLocale::Arabic ? QStringLiteral("تحديث الفواتير") : QStringLiteral("Invoice update");
    header.titleHighlightWords = 1;
    AppModalShellOptions options;
    options.header = header;
    options.content = ZatcaUpdateDetails::body(refresher);
    options.fitContent = true;
    // A still shows the whole dialog: a scroll area would cut it at its own
    // preferred height, which the window's modal does not use.
    options.scrollable = false;
    auto* dialog = new AppModalShell(std::move(options));
    const int width = std::min(500, variant.width - 24);
    dialog->setFixedWidth(width);
    // As tall as its wrapped texts need at that width, as the window's
    // modal makes it: a sample row would give it only its preferred height.
    if (dialog->layout() && dialog->layout()->hasHeightForWidth()) {
        dialog->setFixedHeight(dialog->layout()->totalHeightForWidth(width));
    }
    return dialog;
}

// A sample's column in `cell`, the renewal strip at its head.
QVBoxLayout* stripColumn(QWidget* cell, const std::shared_ptr<EgsStatusRefresher>& refresher)
{
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ZatcaRenewalStrip(refresher, std::make_shared<TillStripDismissals>(), ExpiryClosedStore{}, [] {}));
    return column;
}

QWidget* renewalSample(const QString& caption, const EgsStatus& lastAnswer, bool withDetails, const Variant& variant,
                       std::optional<QDateTime> checksSentAt = std::nullopt)
{
    const std::shared_ptr<RenewalTillSample> sample = RenewalTillSample::of(caption, lastAnswer, checksSentAt);
    auto* cell = new QWidget;
    QVBoxLayout* column = stripColumn(cell, sample->refresher);
    if (withDetails) {
        column->addWidget(detailsDialog(sample->refresher, variant), 0, Qt::AlignLeading);
    }
    settle();
    return captioned(caption, cell);
}

// The renewal under way, from "Start now" to the back-end's answer that
// does not come while the page is drawn: the strip, the pay control the
// gate holds with its banner, and the dialog's progress.
QWidget* runningSample(const Variant& variant)
{
    const QString caption = QStringLiteral("The renewal is running: checkout paused");
    const std::shared_ptr<RenewalTillSample> sample = RenewalTillSample::of(
        caption + variant.suffix(), unitAnswer(EgsPendingAction::signProbes, true, 12), std::nullopt);
    sample->api.holdNextStatus();
    sample->startNowUntil(RenewalPhase::running);
    auto* cell = new QWidget;
    QVBoxLayout* column = stripColumn(cell, sample->refresher);
    Sale s = sale();
    basket(s);
    const std::shared_ptr<EgsStatusRefresher> refresher = sample->refresher;
    s.services.checkoutGate = [refresher](QWidget* context, std::function<QWidget*(bool)> button) -> QWidget* {
        return new ZatcaCheckoutGate(refresher, std::move(button), context);
    };
    auto* pane = new OrderPane(s.services.orderPane(), false);
    pane->setFixedSize(std::min(420, variant.width - 24), 780);
    auto* keep = new Keeper(pane);
    keep->held.push_back(s.orders);
    keep->held.push_back(s.card);
    if (variant.width < 600) {
        column->addWidget(pane, 0, Qt::AlignLeading);
        column->addWidget(detailsDialog(sample->refresher, variant), 0, Qt::AlignLeading);
    } else {
        auto* panes = new QHBoxLayout;
        panes->setSpacing(20);
        panes->addWidget(pane, 0, Qt::AlignTop);
        panes->addWidget(detailsDialog(sample->refresher, variant), 0, Qt::AlignTop);
        panes->addStretch(1);
        column->addLayout(panes);
    }
    settle();
    return captioned(caption, cell);
}

// The renewal the back-end answered with a new certificate, seen by a strip
// that was on screen when it ended: the completion notice of its first ten
// seconds.
QWidget* doneSample(const Variant& variant)
{
    const QString caption = QStringLiteral("The renewal is done: the first ten seconds");
    const std::shared_ptr<RenewalTillSample> sample = RenewalTillSample::of(
        caption + variant.suffix(), unitAnswer(EgsPendingAction::signProbes, true, 12), std::nullopt);
    EgsStatus renewed = unitAnswer(EgsPendingAction::none, false, 365);
    renewed.certificate = QStringLiteral("MIIB-renewed-demo-certificate");
    sample->api.answerWith(renewed);
    auto* cell = new QWidget;
    stripColumn(cell, sample->refresher);
    sample->startNowUntil(RenewalPhase::done);
    return captioned(caption, cell);
}

QWidget* buildRenewal(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> samples;
    samples << renewalSample(QStringLiteral("A renewal is offered, 20 days before the certificate ends"),
                             unitAnswer(EgsPendingAction::renewalAvailable, false, 20), false, variant);
    samples << renewalSample(QStringLiteral("The renewal waits for a new code"),
                             unitAnswer(EgsPendingAction::awaitOtp, true, 12), true, variant,
                             clock().now().addSecs(-90));
    samples << renewalSample(QStringLiteral("The renewal is set to run"),
                             unitAnswer(EgsPendingAction::signProbes, true, 12), true, variant);
    samples << runningSample(variant);
    samples << doneSample(variant);
    samples << renewalSample(QStringLiteral("The tax authority has not answered"),
                             unitAnswer(EgsPendingAction::renewalOutcomeUnknown, true, 12), false, variant);
    return pageOf(samples);
}

// ---- receipt ----

ReceiptLineItem tillStatusLine(const char* en, const char* ar, qint64 quantity, double unit)
{
    ReceiptLineItem item;
    item.nameEn = QString::fromUtf8(en);
    item.nameAr = QString::fromUtf8(ar);
    item.quantity = quantity;
    item.unitPrice = Halalas::fromRiyals(unit);
    item.vatRate = 15;
    item.lineTotal = Halalas::fromRiyals(unit * double(quantity));
    item.lineVat = Halalas::fromRiyals(unit * double(quantity) * 15.0 / 115.0);
    return item;
}

ReceiptData saleReceipt(int extraLines)
{
    ReceiptData receipt;
    receipt.sellerNameEn = QStringLiteral("Zarvo Coffee Roasters");
    receipt.sellerNameAr = QStringLiteral("محمصة زارفو للقهوة");
    receipt.vatNumber = QStringLiteral("399999999900003");
    receipt.crNumber = QStringLiteral("1010010000");
    receipt.branchAddress = QStringLiteral("King Fahd Road, Riyadh");
    receipt.branchPhone = QStringLiteral("0112345678");
    receipt.reference = QStringLiteral("20261219-RYD01D00000007-000043");
    receipt.completedAt = QDateTime(QDate(2026, 12, 19), QTime(8, 30), Qt::UTC);
    receipt.lines = {tillStatusLine("Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ", 2, 40.25), tillStatusLine("Dates box", "علبة تمر", 1, 14.74)};
    for (int i = 0; i < extraLines; ++i) {
        receipt.lines.push_back(tillStatusLine("Cardamom sachet", "كيس هيل", 1 + i % 3, 3.5));
    }
    Halalas total;
    Halalas vat;
    for (const ReceiptLineItem& item : receipt.lines) {
        total = total + item.lineTotal;
        vat = vat + item.lineVat;
    }
    receipt.total = total;
    receipt.vatAmount = vat;
    receipt.subtotal = total - vat;
    receipt.taxableAmount = total - vat;
    ReceiptTender cash;
    cash.method = QStringLiteral("Cash");
    cash.amount = Halalas::fromRiyals(20);
    ReceiptTender card;
    card.method = QStringLiteral("Card");
    card.amount = total - cash.amount;
    card.cardScheme = QStringLiteral("mada");
    card.approvalCode = QStringLiteral("A1B2C3");
    card.last4 = QStringLiteral("4242");
    receipt.tenders = {cash, card};
    receipt.zatcaInvoiceNumber = QStringLiteral("INV-000043");
    receipt.cashierName = QStringLiteral("Noura Al-Harbi");
    receipt.qrPayload = ZatcaTlvEncoder::encode(receipt.sellerNameAr, receipt.completedAt, total, vat, *receipt.vatNumber);
    return receipt;
}

ReceiptData creditNote()
{
    ReceiptData receipt = saleReceipt(0);
    receipt.documentType = ReceiptDocumentType::creditNote;
    receipt.reference = QStringLiteral("CRN-RYD01-000003");
    receipt.creditedInvoiceNumber = QStringLiteral("INV-000043");
    receipt.reason = QStringLiteral("Damaged");
    receipt.lines = {tillStatusLine("Dates box", "علبة تمر", 1, 14.74)};
    receipt.total = receipt.lines.front().lineTotal;
    receipt.vatAmount = receipt.lines.front().lineVat;
    receipt.taxableAmount = receipt.total - receipt.vatAmount;
    receipt.tenders.clear();
    receipt.refunds = {{RefundMethod::card, receipt.total}};
    receipt.zatcaInvoiceNumber = QStringLiteral("CRN-000003");
    return receipt;
}

QWidget* buildReceipt(const Variant& variant)
{
    const VariantLanguage language(variant);
    ReceiptData unsigned_ = saleReceipt(0);
    unsigned_.qrPayload.clear();
    unsigned_.zatcaInvoiceNumber.reset();
    unsigned_.cashierName = QStringLiteral("<b>Noura</b> <img src=file:///etc/passwd>");
    QList<QWidget*> samples;
    samples << captioned(QStringLiteral("A sale, cash and card"), new ReceiptPrintWidget(saleReceipt(0)));
    samples << captioned(QStringLiteral("A credit note"), new ReceiptPrintWidget(creditNote()));
    samples << captioned(QStringLiteral("No e-invoice code yet; markup in a name prints as typed"),
                         new ReceiptPrintWidget(unsigned_));
    samples << captioned(QStringLiteral("A long sale"), new ReceiptPrintWidget(saleReceipt(24)));
    return pageOf(samples, variant.width < 600 ? 1 : 4);
}

} // namespace

QList<Page> tillStatusPages()
{
    return {
        {QStringLiteral("pos-strips"), QStringLiteral("Till status strips"), {}, &buildStrips},
        {QStringLiteral("pos-dialogs"), QStringLiteral("Till dialogs"), {}, &tillStatusBuildDialogs},
        {QStringLiteral("pos-receipt"), QStringLiteral("Till receipt"), {}, &buildReceipt},
        {QStringLiteral("pos-renewal"), QStringLiteral("Till certificate renewal"), {}, &buildRenewal},
    };
}

} // namespace zarvo::gallery
