// Gallery pages of the till sessions: the open page (validation errors,
// waiting, the renewal text on a 409, a refusal, opened), the close sheet's
// summary (back-end figures, local only, mismatches, a sale being paid for,
// orders still sending, a refused invoice, a cash difference, returns), its
// PIN page with a refusal, and the X-report's pages. Each sample runs a real
// gate over a demo database; the back-end's answers are given in place of
// the network.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/cache/cache_manager.h"
#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/executor/background_executor.h"
#include "core/components/database/executor/sql_value.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "core/sync/dtos/pos_session_dto.h"
#include "core/networking/http_rest_client.h"
#include "features/till_sessions/application/close_session_flow.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "features/till_sessions/view/close_session_pin_page.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "features/till_sessions/view/x_report_pdf_service.h"
#include "ui/widgets/inputs/app_input.h"
#include "in_memory_secure_storage.h"

#include <stdexcept>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPixmap>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace zarvo::gallery {

namespace {

using namespace std::chrono_literals;

// Handling one event can post others, such as layout requests and queued calls, so a single pass
// may leave a widget half laid out. Eight passes let such chains run out without waiting on
// anything that needs real time.
void tillSessionSettle()
{
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Until `busy` is over (the demo database answers on its own thread), two
// seconds at most.
void settleWhile(const std::function<bool()>& busy)
{
    // The body runs at least once, so a condition that is already false still gets its events
    // handled. `busy` is called twice a round and has to be cheap and free of side effects. The
    // sleep gives the database thread time without spinning. Reaching the limit raises no error:
    // the sample is then shown in whatever state it has.
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        tillSessionSettle();
        if (busy()) {
            QThread::msleep(5);
        }
    } while (busy() && elapsed.elapsed() < 2000);
    // The change that ended the wait may itself have posted repaints or layout work, which this
    // last round delivers.
    tillSessionSettle();
}

// How the back-end answers the gallery's gate.
struct TillSessionAnswer {
    // The default is `never`, so an empty `{}` stands for a back-end that stays silent. `status`
    // and `text` are read for `refused` alone. The samples fill these fields by position, so their
    // order matters.
    enum class Kind { opened, refused, never } kind = Kind::never;
    int status = 422;
    BilingualText text;
};

// Both overrides wait on reply() first, which either throws, stays suspended or returns. The JSON
// after it is therefore reached for `opened` alone.
class GivenBackend final : public PosSessionRemoteDataSource {
public:
    explicit GivenBackend(TillSessionAnswer answer) : PosSessionRemoteDataSource(client()), m_answer(std::move(answer)) {}

    QCoro::Task<Json> createSession(qint64, QString, Halalas openingCash, QString) override
    {
        co_await reply();
        // Echoes the opening cash the form sent, so the stored session agrees with what was typed.
        // The time is UTC: 05:00Z is 08:00 at UTC+3, the hour figures() gives as local time.
        co_return Json{{"id", 512},
                       {"opened_at", "2026-03-10T05:00:00Z"},
                       {"status", "open"},
                       {"opening_cash_amount", openingCash.toRiyals()}};
    }
    QCoro::Task<Json> closeSession(std::optional<QString>, qint64, QString, qint64, std::optional<QString>,
                                   Halalas) override
    {
        co_await reply();
        co_return Json::object();
    }

private:
    // The base class wants a client reference before any member of this class exists, hence a
    // static function with a static object inside. All instances share that one client, and the
    // two overrides here send nothing through it.
    static HttpRestClient& client()
    {
        static HttpRestClient unused;
        return unused;
    }
    // An exception thrown here is kept in the task and comes out at the caller's `co_await`, as a
    // failed network call would. For `opened` the body simply runs to its end.
    QCoro::Task<void> reply()
    {
        if (m_answer.kind == TillSessionAnswer::Kind::never) {
            co_await UntilPageGone{};
            // Without this throw, a wait that ends would fall through and count as a successful
            // answer.
            throw std::runtime_error("the page is gone");
        }
        if (m_answer.kind == TillSessionAnswer::Kind::refused) {
            throw CustomBackendException(m_answer.text, m_answer.status);
        }
    }
    TillSessionAnswer m_answer;
};

// A demo database for the gate, with the open session a close needs.
struct DemoTill {
    // Members are destroyed from the last to the first: the gate, then this reference to the
    // database, then the folder, which deletes itself from disk. Moving the folder down would
    // remove it while the database file could still be open.
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<PosSessionGateBloc> gate;
};

// Each call makes its own folder and database file, so a session stored for one sample cannot
// appear in another. The cipher has to be set before storeOpened() runs, because that call writes
// the sealed credentials.
std::shared_ptr<DemoTill> demoTill(TillSessionAnswer answer, bool withSession)
{
    auto till = std::make_shared<DemoTill>();
    till->database = std::make_shared<AppDatabase>(createExecutor(till->folder.filePath(QStringLiteral("till.sqlite"))));
    // The session's credentials are sealed with a key kept in memory.
    till->database->setColumnCipher(std::make_shared<ColumnCipher>(
        CacheManager(std::make_shared<test::InMemorySecureStorage>()), QStringLiteral("gallery-till-key")));
    if (withSession) {
        // Stored as an open answer is; the cipher's key loads on the way.
        QCoro::Task<PosSessionDto> stored = PosSessionDto::storeOpened(
            *till->database, Json{{"id", 512}, {"opened_at", "2026-03-10T05:00:00Z"}, {"status", "open"},
                                  {"opening_cash_amount", 250.75}, {"token", "gallery-session"}});
        // The task starts when it is created and finishes through the event loop, so events must
        // be pumped until it is ready. The gate is made after this, over a database that already
        // holds the session.
        settleWhile([&stored] { return !stored.isReady(); });
    }
    till->gate = makeHolder<PosSessionGateBloc>(PosSessionGateBloc::OnOpened{},
                                                std::make_shared<GivenBackend>(std::move(answer)), till->database);
    return till;
}

// Keeps a sample's till alive as long as its widget.
class TillSessionKeeper : public QObject {
public:
    TillSessionKeeper(std::shared_ptr<void> held, QObject* parent) : QObject(parent), m_held(std::move(held)) {}

private:
    // The void pointer still destroys the held object correctly, since a shared_ptr remembers the
    // deleter of the type it was created with. One keeper can thus hold any kind of sample state.
    std::shared_ptr<void> m_held;
};

// The returned box has no parent yet and owns the caption and the screen through its layout.
// `keep` can stay empty for a screen that depends on nothing outside itself.
QWidget* tillSessionFramed(const QString& caption, QWidget* screen, std::shared_ptr<void> keep = {})
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    column->addWidget(screen);
    if (keep) {
        // Owned by the box through its parent, so the raw `new` is not lost. It is added after the
        // screen, and Qt deletes children in list order, so the screen goes before the gate or
        // draft it was given.
        new TillSessionKeeper(std::move(keep), box);
    }
    return box;
}

QWidget* tillSessionColumn(const QList<QWidget*>& widgets)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    // Laying out the samples together posts new events, even though each was settled alone; they
    // are handled before the page is handed back.
    tillSessionSettle();
    return page;
}

// The sheet's width: the dialog's from 920, the window's below.
int sheetWidth(const Variant& variant) { return variant.width < 600 ? variant.width - 24 : 560; }

// ---- open ----

OpenSessionServices openServices(bool renewalBlocks)
{
    // The clock and device name are fixed, so the picture does not change with the day or the
    // machine. `openTill` does nothing, which leaves the opened sample on its own page.
    OpenSessionServices services;
    services.now = [] { return QDateTime(QDate(2026, 3, 10), QTime(9, 5)); };
    services.renewalBlocksNewSessions = [renewalBlocks] { return renewalBlocks; };
    services.deviceName = [] { return QStringLiteral("Front counter till 1"); };
    services.openTill = [] {};
    return services;
}

void fill(OpenSessionBody* body)
{
    body->employeeInput()->setText(QStringLiteral("1001"));
    body->pinInput()->setText(QStringLiteral("1234"));
    body->cashInput()->setText(QStringLiteral("250.75"));
}

// Builds a till with no session, then optionally types and submits. Submitting with `filled` false
// is how the validation errors are brought up.
QWidget* openSample(const Variant& variant, const QString& caption, const TillSessionAnswer& answer, bool submit, bool filled,
                    bool renewalBlocks = false)
{
    std::shared_ptr<DemoTill> till = demoTill(answer, false);
    auto* body = new OpenSessionBody(till->gate, openServices(renewalBlocks));
    body->setFixedSize(sheetWidth(variant), 700);
    if (filled) {
        fill(body);
    }
    if (submit) {
        body->submit();
        // For a silent back-end `waits` is false, so the loop ends after one round and the page is
        // caught while still submitting. Waiting on isSubmitting() there would use up the full two
        // seconds.
        settleWhile([body, waits = answer.kind != TillSessionAnswer::Kind::never] { return waits && body->isSubmitting(); });
    }
    return tillSessionFramed(caption, body, till);
}

QWidget* buildOpenSession(const Variant& variant)
{
    // A named object, so it lives until the samples below are built; an unnamed temporary would be
    // gone at the end of this line.
    const VariantLanguage language(variant);
    const BilingualText wrongPin{QStringLiteral("Wrong employee ID or PIN"), QStringLiteral("رقم الموظف أو رمز PIN غير صحيح")};
    const BilingualText alreadyOpen{QStringLiteral("This device already has an open session"),
                                    QStringLiteral("يوجد جلسة مفتوحة على هذا الجهاز")};
    // The braces evaluate left to right, so each sample finishes its wait before the next begins.
    // The 409 sample supplies both a back-end text and `renewalBlocks` true, while the 422 one
    // leaves that flag false.
    return tillSessionColumn({
        openSample(variant, QStringLiteral("Errors"), {}, true, false),
        openSample(variant, QStringLiteral("Opening"), TillSessionAnswer{.kind = TillSessionAnswer::Kind::never}, true, true),
        openSample(variant, QStringLiteral("Refused: renewal"), {TillSessionAnswer::Kind::refused, 409, alreadyOpen}, true, true, true),
        openSample(variant, QStringLiteral("Refused: back-end text"), {TillSessionAnswer::Kind::refused, 422, wrongPin}, true, true),
        openSample(variant, QStringLiteral("Opened"), TillSessionAnswer{.kind = TillSessionAnswer::Kind::opened}, true, true),
    });
}

// ---- close: summary ----

CloseSessionData figures()
{
    // Amounts are in halalas, 100 to the riyal, and they agree with each other: cash 184350 plus
    // card 296020 makes the gross 480370. Change one and the others need to follow, or the sheet
    // shows sums that do not add up.
    CloseSessionData data;
    data.sessionId = 512;
    data.openingCashAmount = Halalas(25075);
    data.cashPaymentsTotal = Halalas(184350);
    data.cardPaymentsTotal = Halalas(296020);
    data.totalSalesCount = 38;
    data.grossSalesAmount = Halalas(480370);
    data.cashierName = QStringLiteral("Sara Al-Harbi");
    data.employeeId = QStringLiteral("1001");
    data.openedAt = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    data.isLocalOnly = false;
    return data;
}

// Starts from the plain figures, so a case states just what differs. `blocking` is ignored when
// `blockingFails` is set. Designated initialisers must keep to the order of these fields.
struct SummaryCase {
    QString caption;
    CloseSessionData data = figures();
    qint64 held = 0;
    qint64 blocking = 0;
    std::vector<RefusedSignedSale> refused;
    // The count of orders still to be sent could not be read.
    bool blockingFails = false;
    // The count typed; none keeps the prefilled expected cash.
    std::optional<QString> counted;
};

// A stream that delivers its one value at once, during the subscribing call, and never again. The
// owner object is ignored because there is no subscription to end.
template <class T>
ValueStream<T> tillSessionConstant(T value)
{
    return [value](QObject*, std::function<void(const T&)> onValue) { onValue(value); };
}

// Holds what the page is given from outside, for as long as the framed box lives.
struct SummaryKeep {
    std::shared_ptr<CloseSessionFigures> figures;
    std::unique_ptr<CloseSessionDraft> draft = std::make_unique<CloseSessionDraft>();
};

QWidget* summarySample(const Variant& variant, SummaryCase c)
{
    auto keep = std::make_shared<SummaryKeep>();
    keep->figures = std::make_shared<CloseSessionFigures>(c.data);
    // Read from the case's own data, so a case must finish changing `c.data` before it calls this
    // function.
    keep->draft->setClosingCash(c.data.expectedCash());
    CloseSessionSummaryPage::Inputs inputs;
    inputs.figures = keep->figures;
    inputs.heldSaleCount = [held = c.held](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(held); };
    inputs.blockingCount = [blocking = c.blocking, fails = c.blockingFails](QObject*, std::function<void(const qint64&)> onValue,
                                                                          std::function<void(const Failure&)> onFailure) {
        // Exactly one of the two callbacks runs, once. The failure is built from a real exception
        // pointer, so it passes through the same conversion as a thrown error, with no database
        // involved.
        if (fails) {
            onFailure(Failure::fromException(std::make_exception_ptr(std::runtime_error("no such table: outbox_ops"))));
        } else {
            onValue(blocking);
        }
    };
    inputs.refusedSales = tillSessionConstant(c.refused);
    // These two coroutines capture nothing, and should stay that way: captures live in the lambda
    // object, which may be gone when a suspended coroutine resumes.
    inputs.xReportPdf = [](QString, CloseSessionData) -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    inputs.print = [](QByteArray, QString) -> QCoro::Task<void> { co_return; };
    auto* page = new CloseSessionSummaryPage(std::move(inputs), *keep->draft);
    page->setFixedSize(sheetWidth(variant), variant.width < 600 ? 1180 : 1000);
    if (c.counted) {
        // The field exists once the page is built, so the typed count replaces the prefilled one
        // here, and the settling below lets the page react to it.
        page->cashInput()->setText(*c.counted);
    }
    tillSessionSettle();
    return tillSessionFramed(c.caption, page, keep);
}

QWidget* buildCloseSummary(const Variant& variant)
{
    const VariantLanguage language(variant);
    QList<QWidget*> samples;
    samples << summarySample(variant, {.caption = QStringLiteral("Back-end figures, counted as expected")});
    {
        SummaryCase c{.caption = QStringLiteral("Local only, one order still sending, a held sale")};
        c.data.isLocalOnly = true;
        c.blocking = 1;
        c.held = 1;
        samples << summarySample(variant, c);
    }
    {
        SummaryCase c{.caption = QStringLiteral("The orders still to be sent could not be counted")};
        c.blockingFails = true;
        samples << summarySample(variant, c);
    }
    {
        SummaryCase c{.caption = QStringLiteral("Mismatches with the server, a refused invoice")};
        c.data.mismatches = {{SessionFigure::openingCash, 25075, 25000}, {SessionFigure::orderCount, 39, 38}};
        c.refused = {{1042, QStringLiteral("INV-000381"), QStringLiteral("BR-KSA-37"),
                      QStringLiteral("The seller's VAT number is not valid")}};
        samples << summarySample(variant, c);
    }
    {
        SummaryCase c{.caption = QStringLiteral("Cash difference, returns")};
        c.data.returnCount = 2;
        // Net 4000 plus VAT 600 gives 4600 gross, refunded half in cash and half by card, 2300
        // each.
        c.data.returnsNet = Halalas(4000);
        c.data.returnsVat = Halalas(600);
        c.data.returnsGross = Halalas(4600);
        c.data.cashRefundsTotal = Halalas(2300);
        c.data.cardRefundsTotal = Halalas(2300);
        // Typed as a cashier would, in riyals: 2000 is 200000 halalas.
        c.counted = QStringLiteral("2000");
        samples << summarySample(variant, c);
    }
    return tillSessionColumn(samples);
}

// ---- close: PIN ----

QWidget* pinSample(const Variant& variant, const QString& caption, std::optional<BilingualText> refusal)
{
    // `refusal` decides two things: how the back-end answers and whether the form is submitted at
    // all. The session is stored in both cases because a close needs one.
    std::shared_ptr<DemoTill> till =
        demoTill(refusal ? TillSessionAnswer{TillSessionAnswer::Kind::refused, 422, *refusal} : TillSessionAnswer{.kind = TillSessionAnswer::Kind::never}, true);
    auto draft = std::make_shared<CloseSessionDraft>();
    // The expected cash of figures(): opening 25075 plus cash payments 184350 makes 209425
    // halalas.
    draft->setClosingCash(Halalas(209425));
    auto* page = new CloseSessionPinPage(till->gate, *draft, [] {});
    page->setFixedSize(sheetWidth(variant), 420);
    if (refusal) {
        page->employeeInput()->setText(QStringLiteral("1003"));
        page->pinInput()->setText(QStringLiteral("4321"));
        page->submit();
        // The gate reads the session and the drafts before its answer.
        settleWhile([page] { return page->isSubmitting(); });
    }
    // The frame keeps a single pointer, so the till and the draft are bundled. The page is given
    // the draft by dereferencing it, and this keeps the object alive after the function returns.
    struct Both {
        std::shared_ptr<DemoTill> till;
        std::shared_ptr<CloseSessionDraft> draft;
    };
    return tillSessionFramed(caption, page, std::make_shared<Both>(Both{till, draft}));
}

QWidget* buildClosePin(const Variant& variant)
{
    const VariantLanguage language(variant);
    return tillSessionColumn({
        pinSample(variant, QStringLiteral("Empty"), std::nullopt),
        pinSample(variant, QStringLiteral("Refused"),
                  BilingualText{QStringLiteral("You are not allowed to close a till session"),
                                QStringLiteral("لا تملك صلاحية إغلاق الجلسة")}),
    });
}

// ---- X-report ----

XReportData xReport(bool arabic)
{
    // The numbers are tied together and have to be changed as a set. Sections of 10350 and 1261
    // make the items total 11611, one halala below total sales of 11612, which equals net 10097
    // plus VAT 1515 and also cash 4612 plus mada 7000.
    XReportData data;
    data.sessionId = 512;
    data.sessionRef = QStringLiteral("11 / 3 / 512");
    data.cashierName = QStringLiteral("Sara Al-Harbi");
    data.employeeId = QStringLiteral("1001");
    data.openedAt = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    data.generatedAt = QDateTime(QDate(2026, 3, 10), QTime(18, 0));
    const auto name = [arabic](const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); };
    XReportCategorySection drinks{name("Drinks", "مشروبات"), 5, Halalas(10350), {}};
    drinks.items = {{QStringLiteral("SKU-10042"), name("Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ"), 3, Halalas(9200),
                     QStringLiteral("Disc: 10.0%")},
                    {QStringLiteral("SKU-20017"), name("Mint tea", "شاي بالنعناع"), 2, Halalas(1150), std::nullopt}};
    XReportCategorySection misc{QStringLiteral("Misc"), 1, Halalas(1261), {}};
    // The empty first field makes this an item without a SKU, next to the two that have one.
    misc.items = {{QString(), name("Dates box", "علبة تمر"), 1, Halalas(1261), std::nullopt}};
    data.sections = {drinks, misc};
    data.totalQuantity = 6;
    data.itemsTotal = Halalas(11611);
    data.totalSales = Halalas(11612);
    data.taxBuckets = {{15, Halalas(10097), Halalas(1515)}};
    data.vatTotal = Halalas(1515);
    data.netSales = Halalas(10097);
    data.payments = {{QStringLiteral("Cash"), Halalas(4612)}, {QStringLiteral("mada"), Halalas(7000)}};
    data.paymentsTotal = Halalas(11612);
    data.discountCount = 1;
    data.discountTotal = Halalas(1020);
    data.returnCount = 1;
    data.returnsNet = Halalas(1000);
    data.returnsVat = Halalas(150);
    data.returnsGross = Halalas(1150);
    data.returnTaxBuckets = {{15, Halalas(1000), Halalas(150)}};
    data.refundLines = {{QStringLiteral("Cash (drawer)"), Halalas(1150)}};
    data.cashRefundsDrawer = Halalas(1150);
    data.sessionOrderCount = 3;
    data.sessionGrossSales = Halalas(11612);
    data.sessionVatTotal = Halalas(1515);
    data.cashPaymentsTotal = Halalas(4612);
    data.cardPaymentsTotal = Halalas(7000);
    data.openingCash = Halalas(25075);
    // Opening 25075 plus cash payments 4612 less cash refunds 1150 gives 28537.
    data.expectedCash = Halalas(28537);
    return data;
}

QWidget* buildXReport(const Variant& variant)
{
    const VariantLanguage language(variant);
    XReportPdfService writer;
    // The report takes its item names from this flag, so it has to follow the variant's locale.
    const QByteArray bytes = writer.write(xReport(variant.locale.language() == QLocale::Arabic));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    // The document reads from this buffer while pages are rendered, so the buffer is declared
    // first and outlives it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const int width = variant.width < 600 ? variant.width - 24 : 700;
    for (int i = 0; i < document.pageCount(); ++i) {
        const QSizeF points = document.pagePointSize(i);
        // Height follows the page's own proportions, cut down to whole pixels: a page of 595 by
        // 842 points at width 700 becomes 990 high.
        const QSize size(width, int(points.height() * width / points.width()));
        auto* sheet = new QLabel;
        // On paper, as a PDF viewer shows it: the page itself paints no
        // ground, and the dark theme's would show through.
        QImage paper(size, QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            // The inner block ends the painter before the image is turned into a pixmap; an image
            // should not be copied while it is still being painted on.
            QPainter ink(&paper);
            ink.drawImage(0, 0, document.render(i, size));
        }
        sheet->setPixmap(QPixmap::fromImage(paper));
        sheet->setFixedSize(size);
        // Page numbers count from 0 in the document and from 1 in the caption. No keeper is
        // needed, as the label holds its own pixmap.
        layout->addWidget(tillSessionFramed(QStringLiteral("Page %1 of %2").arg(i + 1).arg(document.pageCount()), sheet));
    }
    return page;
}

} // namespace

// Holds the addresses of the builders, so making this list creates no widget and opens no
// database; that happens when a builder is called with a variant.
QList<Page> tillSessionPages()
{
    return {
        {QStringLiteral("open-session"), QStringLiteral("Opening a till session"), {}, &buildOpenSession},
        {QStringLiteral("close-summary"), QStringLiteral("Closing a till session: summary"), {}, &buildCloseSummary},
        {QStringLiteral("close-pin"), QStringLiteral("Closing a till session: PIN"), {}, &buildClosePin},
        {QStringLiteral("x-report"), QStringLiteral("X-report pages"), {}, &buildXReport},
    };
}

} // namespace zarvo::gallery
