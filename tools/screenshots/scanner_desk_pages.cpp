// Gallery pages of the code scanner desk: the desk itself (ready and empty,
// with a feed, paused after a single scan, failed), the card body (a pass with
// every block and contact line, a request, long Arabic, a hostile card shown
// as typed), the feed (loading, a card, each failure kind, empty), the
// single-scan modal's three faces and the settings sheet. Each sample runs a
// holder over a demo repository whose cards pass through the real decoder.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/error/rest_client_exception.h"
#include "core/scanner/scanner_input_adapter.h"
#include "core/scanner/scanner_prefs.h"
#include "core/state/bloc.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/data/scan_wire_models.h"
#include "features/employee_scanner/domain/employee_scanner_repository.h"
#include "features/employee_scanner/view/employee_scanner_page.h"
#include "features/employee_scanner/view/widgets/scan_feed.h"
#include "features/employee_scanner/view/widgets/scan_sheets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

// Makes the form a card uses for a text in both languages. Some titles and values in the samples
// are bare strings instead, so the mapper is taken through both forms.
Json galleryScanText(const char* en, const char* ar) { return Json{{"en", en}, {"ar", ar}}; }

// A bare card, with no envelope around it. Its colours are spelt three ways, with a leading #,
// with 0x and as eight plain digits, and its contact lines cover call, email, view_map and none.
// Making them alike would take those cases out of the pictures.
Json galleryScanPass()
{
    // Nested braces turn into an object when each element is a pair that starts with a string, and
    // into an array otherwise. Json::array() says outright that a list is meant, which matters
    // most for a list with a single element.
    return Json{
        {"type", "loyalty_pass"},
        {"id", 501},
        {"header",
         {{"badge", {{"label", galleryScanText("Loyalty pass", "بطاقة ولاء")}, {"color", "#1E88E5"}}},
          {"title", "Huda Salem"},
          {"status", {{"label", galleryScanText("Active", "نشطة")}, {"color", "0x2E7D32"}}}}},
        {"blocks",
         Json::array({{{"kind", "metric"},
                       {"title", galleryScanText("Points balance", "رصيد النقاط")},
                       {"value", "1,250"},
                       {"metric", galleryScanText("pts", "نقطة")},
                       {"badge", {{"label", galleryScanText("Gold", "ذهبي")}, {"color", "FFB98A1F"}}}},
                      {{"kind", "fields"},
                       {"title", galleryScanText("Customer", "العميل")},
                       {"fields", Json::array({{{"label", galleryScanText("Name", "الاسم")}, {"value", galleryScanText("Huda Salem", "هدى سالم")}},
                                               {{"label", galleryScanText("Member since", "عضو منذ")}, {"value", "2023"}}})},
                       {"intents", Json::array({{{"intent", "call"}, {"label", galleryScanText("Phone", "الهاتف")}, {"value", "+966 50 000 0101"}},
                                                {{"intent", "email"}, {"label", galleryScanText("E-mail", "البريد")}, {"value", "huda@example.test"}},
                                                {{"intent", "view_map"}, {"label", galleryScanText("Address", "العنوان")}, {"value", "King Fahd Road, Riyadh"}},
                                                {{"intent", "none"}, {"label", galleryScanText("Reference", "المرجع")}, {"value", "C-501"}}})}}})},
        {"actions", Json::array({{{"kind", "open_record"}, {"label", galleryScanText("Open record", "فتح السجل")}, {"style", "primary"},
                                  {"target", "customer"}, {"id", 501}}})}};
}

// The card sits under "data" next to a "status", so it has to be unwrapped before its type and
// header can be read. It also does without things the pass has: a badge colour, a block title and
// an action style.
Json galleryScanRequest()
{
    return Json{{"status", "success"},
                {"data",
                 {{"type", "service_request"},
                  {"id", 2001},
                  {"header", {{"badge", {{"label", galleryScanText("Request", "طلب")}}}, {"title", "Gift wrapping request"}}},
                  {"blocks", Json::array({{{"kind", "fields"},
                                           {"fields", Json::array({{{"label", galleryScanText("Requested by", "مقدم الطلب")},
                                                                    {"value", galleryScanText("Omar Nasser", "عمر ناصر")}}})}}})},
                  {"actions", Json::array({{{"kind", "open_record"}, {"label", galleryScanText("Open record", "فتح السجل")},
                                            {"target", "request"}, {"id", 2001}}})}}}};
}

Json galleryScanLongArabic()
{
    std::string plan;
    // Six copies make one value far too long for a single line of a card. The space at the end of
    // the literal keeps the copies apart.
    for (int i = 0; i < 6; ++i) {
        plan += "بطاقة عضوية العائلة الممتدة مع مزايا الشحن المجاني والخصومات الموسمية ";
    }
    return Json{{"type", "loyalty_pass"},
                {"id", 503},
                {"header", {{"badge", {{"label", {{"en", ""}, {"ar", "بطاقة ولاء"}}}, {"color", "#2E7D32"}}},
                            {"title", "عبدالرحمن بن عبدالعزيز — بطاقة العائلة الذهبية"}}},
                {"blocks", Json::array({{{"kind", "fields"},
                                         {"fields", Json::array({{{"label", galleryScanText("Plan", "الخطة")},
                                                                  {"value", {{"en", "Extended family"}, {"ar", plan}}}}})}}})}};
}

// Texts that would act if they were taken for more than text: tags in the title, the badge and a
// label, a script address on a call, plain http addresses on a map line and an action. The
// character U+202E turns the drawing order around, so the "gnp.exe" behind it would be drawn as
// "exe.png".
Json galleryScanHostile()
{
    return Json{{"type", "loyalty_pass"},
                {"id", 666},
                {"header", {{"title", "<img src=file:///x>\u202Egnp.exe"}, {"badge", {{"label", "<b>VIP</b>"}, {"color", "blue"}}}}},
                {"blocks", Json::array({{{"kind", "fields"},
                                         {"fields", Json::array({{{"label", "<a href=\"https://evil.test\">x</a>"}, {"value", "\u0007bell"}}})},
                                         {"intents", Json::array({{{"intent", "call"}, {"label", "Script"}, {"value", "12"}, {"uri", "javascript:alert(1)"}},
                                                                  {{"intent", "view_map"}, {"label", "Map"}, {"value", "http://maps.evil.test/x"}}})}}})},
                {"actions", Json::array({{{"kind", "open_record"}, {"label", "Plain link"}, {"web_url", "http://evil.test/open"}}})}};
}

// Goes through the mapper and its model as a received card does. An entity filled in by hand would
// not show how odd colours, envelopes and addresses come out.
ScanEntry galleryScanEntry(const Json& raw) { return ScanEntryModelMapper::fromMap(raw).toEntity(); }

// Answers each code at once (as the back-end would), or never for "LOADING".
class GalleryScanRepository final : public EmployeeScannerRepository {
public:
    QCoro::Task<Result<ScanEntry>> resolveScan(ResolveScanParams params) override
    {
        const QString code = params.result.value;
        // Nothing is returned after the wait. Should it end, the code matches no branch below and
        // gets the loyalty pass.
        if (code == QLatin1String("LOADING")) {
            co_await UntilPageGone{};
        }
        // Builds the failure for a given status; the texts stay the same, so the status is all
        // that tells one refusal from another.
        const auto refused = [](int status) {
            return Failure(CustomBackendException(BilingualText{QStringLiteral("Refused"), QStringLiteral("مرفوض")}, status),
                           Failure::Icon::error);
        };
        if (code == QLatin1String("REQ-2001")) {
            co_return galleryScanEntry(galleryScanRequest());
        }
        if (code == QLatin1String("PASS-1003")) {
            co_return galleryScanEntry(galleryScanLongArabic());
        }
        if (code == QLatin1String("HOSTILE-0001")) {
            co_return galleryScanEntry(galleryScanHostile());
        }
        if (code.startsWith(QLatin1String("FAIL-"))) {
            // The number behind the prefix picks the case: "FAIL-422" leaves "422" and so status
            // 422. toInt() gives 0 for text that is no number, so "FAIL-X" would count as offline
            // just like "FAIL-0".
            const int status = code.mid(5).toInt();
            if (status == 0) {
                co_return Failure(ConnectionException(BilingualText{QStringLiteral("Offline"), QStringLiteral("غير متصل")},
                                                      std::nullopt, QStringLiteral("gallery")),
                                  Failure::Icon::network);
            }
            if (status == 2) {
                // Returned as a success that sets only the version. Turning it into the
                // newer-version message is left to the code that receives the entry.
                ScanEntry newer;
                newer.version = 2;
                co_return newer;
            }
            co_return refused(status);
        }
        // The fallback for codes without a branch, PASS-1001 among them, so a mistyped code in a
        // sample shows the pass and no error.
        co_return galleryScanEntry(galleryScanPass());
    }
    QCoro::Task<Result<QUrl>> actionUrl(CodeActionParams) override { co_return QUrl(QStringLiteral("https://demo.example.test/r")); }
};

// Ties the holder and its settings folder to a widget's lifetime. QTemporaryDir deletes its folder
// when it is destroyed, so it cannot be a local of galleryScanHolder(): the preferences file has
// to outlast that call.
class GalleryScanKeeper : public QObject {
public:
    using QObject::QObject;
    std::shared_ptr<EmployeeScannerBloc> bloc;
    std::shared_ptr<QTemporaryDir> dir;
};

// Works like returnsSettle() with 16 rounds. Since the count is fixed, it also returns while a
// "LOADING" scan stays unanswered.
void galleryScanSettle()
{
    for (int i = 0; i < 16; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Makes a holder with a preferences file of its own, so the scan mode of one sample does not reach
// the next. The owner has to outlive the use of the holder, because the keeper goes with it.
std::shared_ptr<EmployeeScannerBloc> galleryScanHolder(QObject* owner, bool continuous)
{
    auto* keeper = new GalleryScanKeeper(owner);
    keeper->dir = std::make_shared<QTemporaryDir>();
    // waitFor() runs the coroutine to its end before going on, which lets this plain function use
    // the store right away.
    auto dao = std::make_shared<PreferencesDao>(
        QCoro::waitFor(PreferencesStore::open(keeper->dir->filePath(QStringLiteral("preferences.json")))));
    auto prefs = std::make_shared<ScannerPrefs>(dao, QStringLiteral("emp_scanner"));
    // Written before the holder is made, so the holder finds the wanted mode from its first read
    // on.
    QCoro::waitFor(prefs->continuous().set(continuous));
    auto repo = std::make_shared<GalleryScanRepository>();
    keeper->bloc = makeHolder<EmployeeScannerBloc>(std::make_shared<ResolveScanUseCase>(repo), prefs);
    return keeper->bloc;
}

// A second repository beside the one in the holder does no harm, as the class keeps no state.
ScanEntryBody::Deps galleryScanDeps()
{
    auto repo = std::make_shared<GalleryScanRepository>();
    return ScanEntryBody::Deps{std::make_shared<CodeActionUrlUseCase>(repo), QStringLiteral("maps.example.test")};
}

// Plays the codes one after the other as if a reader had sent them, each worked off before the
// next. On return the holder is not left paused by a scan.
void galleryScanFeed(const std::shared_ptr<EmployeeScannerBloc>& bloc, const QStringList& codes)
{
    for (const QString& code : codes) {
        ScannerResult scan;
        scan.value = code;
        scan.at = QDateTime::currentDateTime();
        bloc->add(EmployeeScannerEvents::ScanDetected{scan});
        galleryScanSettle();
        // Asked only after the rounds, because the pause comes from handling the scan. Without the
        // resume, a further code would meet a paused desk.
        if (bloc->state().paused) {
            bloc->add(EmployeeScannerEvents::ScanningResumed{});
            galleryScanSettle();
        }
    }
}


// `sample` exactly `width` wide, at the start of a row. A vertical layout
// asks a fixed-width child its height for the layout's whole width, and a
// sample of wrapped texts set straight in one would be given the height of
// fewer lines than it draws.
QWidget* galleryScanAtWidth(QWidget* sample, int width)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    sample->setFixedWidth(width);
    line->addWidget(sample);
    // The stretch takes up the rest of the row and so keeps the sample at its start.
    line->addStretch(1);
    return row;
}

// Returns the page empty, with its layout installed. The builders add to it through layout(), and
// each widget added that way gets the page as its parent.
QWidget* galleryScanColumn()
{
    auto* out = new QWidget;
    auto* layout = new QVBoxLayout(out);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    return out;
}

// The desk in one state: its page at the variant's width, 760 high.
QWidget* galleryScanDesk(const Variant& variant, const QString& caption, bool continuous, const QStringList& codes, bool pause)
{
    // Comes first because the holder's keeper needs an owner; the page is laid into it at the end.
    auto* holder = new QWidget;
    auto bloc = galleryScanHolder(holder, continuous);
    // No input adapters are made, so the only scans that reach the desk are the events sent below.
    auto* page = new EmployeeScannerPage(EmployeeScannerPage::Deps{
        .bloc = bloc,
        .card = galleryScanDeps(),
        .makeAdapters = [] { return std::vector<std::shared_ptr<ScannerInputAdapter>>{}; },
    });
    page->setFixedSize(std::min(1376, variant.width - 24), 760);
    // The page is up and settled before the first scan, so it takes in the codes as live changes.
    galleryScanSettle();
    galleryScanFeed(bloc, codes);
    // Has to follow the codes: galleryScanFeed() resumes a paused holder and would undo an earlier
    // pause.
    if (pause) {
        bloc->add(EmployeeScannerEvents::ScanningPaused{});
        galleryScanSettle();
    }
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(captioned(caption, page, false, -1));
    return holder;
}

QWidget* buildScannerDesk(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = galleryScanColumn();
    out->layout()->addWidget(galleryScanDesk(variant, QStringLiteral("Ready, nothing scanned"), true, {}, false));
    // The codes run in the opposite order to the caption, which names the latest scan first.
    out->layout()->addWidget(galleryScanDesk(variant, QStringLiteral("A pass, a request, a failure"), true,
                                             {QStringLiteral("FAIL-500"), QStringLiteral("REQ-2001"), QStringLiteral("PASS-1001")}, false));
    out->layout()->addWidget(galleryScanDesk(variant, QStringLiteral("Paused"), true, {QStringLiteral("PASS-1001")}, true));
    out->layout()->addWidget(galleryScanDesk(variant, QStringLiteral("A failed scan: not recognized"), true, {QStringLiteral("FAIL-422")}, false));
    galleryScanSettle();
    return out;
}

QWidget* buildScanCard(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = galleryScanColumn();
    // The margins of the column take 24 and another 24 stay free: a variant of 390 gives 342, and
    // from 768 on the width stays at 720.
    const int width = std::min(720, variant.width - 48);
    const auto add = [&](const QString& caption, const Json& raw) {
        // A set time text keeps the card the same from one run to the next.
        auto* body = new ScanEntryBody(galleryScanEntry(raw), QStringLiteral("9:41"), galleryScanDeps());
        out->layout()->addWidget(captioned(caption, galleryScanAtWidth(body, width), false, -1));
    };
    add(QStringLiteral("A pass: every block and contact line"), galleryScanPass());
    add(QStringLiteral("A request, read out of its envelope"), galleryScanRequest());
    add(QStringLiteral("Long Arabic"), galleryScanLongArabic());
    add(QStringLiteral("Hostile: shown as typed, no link"), galleryScanHostile());
    galleryScanSettle();
    return out;
}

// Fills the list directly, without a holder. Loading and failed items can so stand side by side in
// one feed, with no scan having to be played for each.
QWidget* buildScanFeed(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = galleryScanColumn();
    const int width = std::min(720, variant.width - 48);
    const auto list = [&](const QString& caption, const std::vector<ScanFeedItem>& feed) {
        // The actions do nothing, as there is no holder behind this list to answer them.
        auto* feedList = new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, galleryScanDeps()});
        feedList->setFeed(feed);
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        // The heading stands as far in as the cards, past their shadows' room.
        auto* heading = new QHBoxLayout;
        heading->setContentsMargins(ScanFeedList::kShadowRoom.left(), 0, ScanFeedList::kShadowRoom.right(), 0);
        heading->addWidget(new ScanFeedHeader(int(feed.size()), [] {}));
        column->addLayout(heading);
        column->addWidget(feedList);
        out->layout()->addWidget(captioned(caption, galleryScanAtWidth(box, width), false, -1));
    };
    // All the items share this one scan and one time; they differ in their id and their content.
    ScannerResult scan;
    scan.value = QStringLiteral("PASS-1001");
    const QDateTime now = QDateTime::currentDateTime();
    list(QStringLiteral("Empty"), {});
    std::vector<ScanFeedItem> mixed{ScanFeedItems::Loading{9, scan, now}, ScanFeedItems::Success{8, scan, now, galleryScanEntry(galleryScanPass())},
                                    ScanFeedItems::Success{7, scan, now, galleryScanEntry(galleryScanRequest())}};
    // Goes on below the ids 9, 8 and 7 used above. The seven failure kinds take 6 down to 0, so
    // each id stays unique. An eighth kind would need higher starting ids to keep them from going
    // below zero.
    int id = 6;
    // The kinds are written out by hand, so a new one has to be added here to get its picture.
    for (const ScanFailureKind kind : {ScanFailureKind::unrecognized, ScanFailureKind::notFound, ScanFailureKind::integrity,
                                       ScanFailureKind::permission, ScanFailureKind::network, ScanFailureKind::unsupportedVersion,
                                       ScanFailureKind::unknown}) {
        mixed.push_back(ScanFeedItems::Error{id--, scan, now, kind});
    }
    list(QStringLiteral("Loading, cards, each failure kind"), mixed);
    galleryScanSettle();
    return out;
}

// Each face gets its own holder in single-scan mode and one code, which the demo repository turns
// into the wanted state: "FAIL-0" is offline, "FAIL-2" a card of version 2.
QWidget* buildScanModal(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = galleryScanColumn();
    const auto face = [&](const QString& caption, const QString& code) {
        auto* holder = new QWidget;
        auto bloc = galleryScanHolder(holder, false);
        // Played before the content is built, so the content opens on the result. The "LOADING"
        // code gets none and leaves it on the fetching face.
        galleryScanFeed(bloc, {code});
        auto* content = singleScanModalContent(bloc, 0, galleryScanDeps());
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(captioned(caption, galleryScanAtWidth(content, std::min(560, variant.width - 48)), false, -1));
        out->layout()->addWidget(holder);
    };
    face(QStringLiteral("Fetching the details"), QStringLiteral("LOADING"));
    face(QStringLiteral("The card"), QStringLiteral("PASS-1001"));
    face(QStringLiteral("Long Arabic"), QStringLiteral("PASS-1003"));
    face(QStringLiteral("No connection"), QStringLiteral("FAIL-0"));
    face(QStringLiteral("A card of a newer version"), QStringLiteral("FAIL-2"));
    galleryScanSettle();
    return out;
}

// Shows the settings as a new holder has them, with single-scan mode stored and nothing scanned.
QWidget* buildScanSheets(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* out = galleryScanColumn();
    auto* holder = new QWidget;
    auto bloc = galleryScanHolder(holder, false);
    auto* content = scannerSettingsContent(bloc);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(captioned(QStringLiteral("Scanner settings"), galleryScanAtWidth(content, std::min(480, variant.width - 48)), false, -1));
    out->layout()->addWidget(holder);
    galleryScanSettle();
    return out;
}

} // namespace

// Lists the builders without running them; a holder and its temporary folder come into being only
// when a page is built.
QList<Page> scannerDeskPages()
{
    return {
        {QStringLiteral("scanner-desk"), QStringLiteral("Code scanner desk"), {}, &buildScannerDesk},
        {QStringLiteral("scan-card"), QStringLiteral("Scan card body"), {}, &buildScanCard},
        {QStringLiteral("scan-feed"), QStringLiteral("Scan feed"), {}, &buildScanFeed},
        {QStringLiteral("scan-modal"), QStringLiteral("Single-scan modal"), {}, &buildScanModal},
        {QStringLiteral("scan-sheets"), QStringLiteral("Scanner settings sheet"), {}, &buildScanSheets},
    };
}

} // namespace zarvo::gallery
