// The scanner desk's screens in English and Arabic over the development
// back-end: which links a card opens and how, its badge colours, its body
// and its actions (one signed link per press, the plain link as fallback,
// the kind's words otherwise), the feed's one open card and its cards'
// identity, the single-scan modal following the item its resolution fills,
// and the page's arming, shells and lifecycle.

#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"
#include "support/scanner_fakes.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"
#include "support/wait_until.h"
#include "ui/widgets/kit_fixture.h"

#include "core/cache/preferences_store.h"
#include "core/logging/app_bloc_observer.h"
#include "core/state/bloc_observer.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/url_launcher.h"
#include "core/scanner/scan_arbiter.h"
#include "core/scanner/scanner_prefs.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/data/employee_scanner_repository_impl.h"
#include "features/employee_scanner/data/scan_wire_models.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"
#include "features/employee_scanner/view/employee_scanner_page.h"
#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "features/employee_scanner/view/widgets/scan_feed.h"
#include "features/employee_scanner/view/widgets/scan_sheets.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/modal_host.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using devbackend::Fault;
namespace DeskEv = EmployeeScannerEvents;
namespace DeskItems = ScanFeedItems;

// The desktop's link opener, recorded; it may refuse every link.
class ScanDeskLauncher final : public UrlLauncherPlugin {
public:
    // Holds every link handed over, refused ones too, because launch records before it answers. An
    // empty list therefore means the desk never tried to open anything.
    QList<QUrl> launched;
    // When true, launch still records the link but reports that nothing opened it, which sends the
    // caller down its fallback path.
    bool refuse = false;
    bool launch(const QUrl& url, LaunchMode) override
    {
        launched << url;
        return !refuse;
    }
};

// The events the desk's screens hand its holder, by class, in order.
class ScanDeskEventsSeen final : public BlocObserver {
public:
    // Keeps only the class name of the event, so the recorder says which events came and in what
    // order but nothing of their contents or of the holder they went to.
    void onEvent(const BlocBase&, const EventInfo& event) override { seen << event.className; }
    [[nodiscard]] int count(const char* name) const
    {
        // Looks for the name anywhere inside the class name, so a caller can pass the short name
        // without its namespaces. A name contained in a longer one would be counted with it.
        return int(std::count_if(seen.cbegin(), seen.cend(), [name](const QString& c) { return c.contains(QLatin1String(name)); }));
    }
    QStringList seen;
};

// Installs a recorder for its lifetime, and the application's observer again after.
struct ScanDeskEventsWatch {
    // Shared with the runtime, which receives the same object in the constructor, so a test reads
    // through this pointer what the runtime has reported so far.
    std::shared_ptr<ScanDeskEventsSeen> events = std::make_shared<ScanDeskEventsSeen>();
    ScanDeskEventsWatch() { BlocRuntime::setObserver(events); }
    ~ScanDeskEventsWatch() { BlocRuntime::setObserver(std::make_shared<AppBlocObserver>()); }
};

// Sets up what a card needs to live on a screen: a signed-in user, a recorded link opener,
// preferences in a temporary folder and a repository over the real client. Tests either build
// widgets directly from deps or, in ScanPage, open the whole page.
class ScanScreens : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        HttpClientManager::instance().setUserToken(backend->store().issueToken(3, QStringLiteral("user")));
        // The plugins are shared by the whole process, so the opener in place is remembered here
        // and put back in TearDown. Without that, later tests would go on writing to this test's
        // recorder.
        previousLauncher = PlatformPlugins::instance().urlLauncher;
        PlatformPlugins::instance().urlLauncher = launcher;
        dao = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("p.json")))));
        repository = std::make_shared<EmployeeScannerRepositoryImpl>(std::make_shared<ScannerRemoteDataSource>(client));
        // Built last because it wraps the repository created on the line before. The host name
        // given here is the one that searches for a place are sent to.
        deps = ScanEntryBody::Deps{std::make_shared<CodeActionUrlUseCase>(repository), QStringLiteral("maps.example.test")};
    }
    void TearDown() override
    {
        PlatformPlugins::instance().urlLauncher = previousLauncher;
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    ScanEntry card(const QString& code)
    {
        // The desk's raw card goes through the same wire mapper that reads answers, so a widget
        // test sees an entry as a scan would bring it. The desk must have a card for the code,
        // since its answer is dereferenced unchecked.
        return ScanEntryModelMapper::fromMap(*backend->scanDesk().cardOf(code)).toEntity();
    }
    std::shared_ptr<EmployeeScannerBloc> holder(bool continuous)
    {
        auto prefs = std::make_shared<ScannerPrefs>(dao, QStringLiteral("emp_scanner"));
        // The mode is written to the preferences before the holder is made, so the holder starts
        // in it and no toggle event is needed. The write is waited for; otherwise the holder might
        // read the older value.
        EXPECT_TRUE(test::waitFor(prefs->continuous().set(continuous)));
        return makeHolder<EmployeeScannerBloc>(std::make_shared<ResolveScanUseCase>(repository), prefs);
    }
    static QStringList labelTexts(const QWidget* root)
    {
        QStringList out;
        for (const QLabel* label : root->findChildren<QLabel*>()) {
            // Visibility is asked relative to the window, so labels count even while the window
            // itself is not shown, but not when they or a parent inside it are hidden.
            if (label->isVisibleTo(root->window())) {
                out << label->text();
            }
        }
        return out;
    }
    static QStringList barTexts(const QWidget* root)
    {
        QStringList out;
        // Searches from the window down, not from the given widget, because a bar may hang
        // anywhere in it. A test that needs to tell two bars apart therefore gives each its own
        // window.
        for (const SnackBar* bar : root->window()->findChildren<SnackBar*>()) {
            out << bar->messageLabel()->text();
        }
        return out;
    }

    // The tests move time through this clock: entrances, glows, the repeat window of a scan and
    // the bars' turns advance only as far as a test says. As the first member it is built before
    // the others and destroyed after them.
    test::VirtualClock clock;
    test::TempDir dir;
    std::shared_ptr<ScanDeskLauncher> launcher = std::make_shared<ScanDeskLauncher>();
    std::shared_ptr<UrlLauncherPlugin> previousLauncher;
    std::shared_ptr<PreferencesDao> dao;
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<EmployeeScannerRepositoryImpl> repository;
    ScanEntryBody::Deps deps;
};

TEST(ScanLinks, EachContactLineOpensOnlyASafeLink)
{
    // The label does not matter for the link and is fixed. Without a uri the link has to come from
    // the intent and the value; with one, the uri is what counts.
    const auto row = [](ScanIntent intent, const char* value, std::optional<QString> uri = std::nullopt) {
        return ScanIntentRow{L10nText{QStringLiteral("x"), std::nullopt}, QString::fromUtf8(value), intent, std::move(uri)};
    };
    // A row's own uri is judged by itself: the script row has the call intent and the value 12,
    // yet yields no link and does not fall back to tel:12. Values with additions such as ";ext="
    // or "?bcc=" are turned down whole, not trimmed to their first part.
    struct Case {
        const char* what;
        ScanIntentRow row;
        const char* link; // "" for none
    } cases[] = {
        {"a phone number", row(ScanIntent::call, "+966 50 000 0101"), "tel:+966 50 000 0101"},
        {"an e-mail address", row(ScanIntent::email, "huda@example.test"), "mailto:huda@example.test"},
        {"a place", row(ScanIntent::viewMap, "King Fahd Road"), "https://maps.example.test/?q=King Fahd Road"},
        {"a map's https address", row(ScanIntent::viewMap, "https://maps.example.test/b/11"), "https://maps.example.test/b/11"},
        {"a map's http address", row(ScanIntent::viewMap, "http://maps.evil.test/x"), ""},
        {"a line's own https uri", row(ScanIntent::none, "Site", QStringLiteral("https://demo.example.test/p")), "https://demo.example.test/p"},
        {"a script", row(ScanIntent::call, "12", QStringLiteral("javascript:alert(1)")), ""},
        {"a file", row(ScanIntent::none, "local", QStringLiteral("file:///etc/passwd")), ""},
        {"a number with a dialling suffix", row(ScanIntent::call, "+966;ext=*#"), ""},
        {"an address with a copy to another", row(ScanIntent::email, "a@x.test?bcc=b@y.test"), ""},
        {"two addresses", row(ScanIntent::none, "m", QStringLiteral("mailto:a@x.test,b@y.test")), ""},
        {"a line of no intent", row(ScanIntent::none, "C-501"), ""},
        {"https with user information", row(ScanIntent::none, "u", QStringLiteral("https://me:pw@x.test/")), ""},
    };
    for (const Case& c : cases) {
        // A missing link is compared as an empty string. toDisplayString keeps blanks readable,
        // which is why the expected map search ends in "King Fahd Road" and not in its
        // percent-encoded form.
        const std::optional<QUrl> link = scanIntentLink(c.row, QStringLiteral("maps.example.test"));
        EXPECT_EQ(link ? link->toDisplayString() : QString(), QString::fromUtf8(c.link)) << c.what;
    }
}

TEST(ScanBadges, EveryWayOfWritingAColourGivesOneColourAndTheThemeSetsItsShades)
{
    // The leading # or 0x may be missing, blanks around the value are dropped and case does not
    // matter. Eight digits are read with the alpha first, so FF1E88E5 is the same opaque blue as
    // 1E88E5.
    for (const char* same : {"#1E88E5", "0x1E88E5", "FF1E88E5", "  1e88e5 ", "#ff1E88E5"}) {
        EXPECT_EQ(parseScanHex(QString::fromLatin1(same)), std::optional<QColor>(QColor(0x1E, 0x88, 0xE5))) << same;
    }
    // The three-digit short form and colour names are turned down, and so is a prefix with no
    // digits after it.
    for (const char* none : {"#1E8", "blue", "", "#GGGGGG", "0x"}) {
        EXPECT_FALSE(parseScanHex(QString::fromLatin1(none)).has_value()) << none;
    }
    const QColor blue(0x1E, 0x88, 0xE5);
    for (const bool dark : {false, true}) {
        const ScanBadgeColors pair = tintedBadgeColors(blue, dark);
        // Only the alpha differs from the given colour, 0.14 on a light theme and 0.24 on a dark
        // one. The tolerance is a little wider than one step of an 8-bit alpha, 1/255 or about
        // 0.004.
        EXPECT_NEAR(pair.background.alphaF(), dark ? 0.24 : 0.14, 0.005);
        EXPECT_EQ(pair.background.rgb(), blue.rgb());
        // The text colour keeps the hue and takes a fixed saturation of 0.55, with lightness 0.30
        // on light and 0.75 on dark. Comparing in HSL checks those three apart, with room for the
        // rounding of the conversion.
        const QColor fg = pair.foreground.toHsl();
        EXPECT_NEAR(fg.lightnessF(), dark ? 0.75 : 0.30, 0.01);
        EXPECT_NEAR(fg.hslSaturationF(), 0.55, 0.01);
        EXPECT_NEAR(fg.hslHueF(), blue.toHsl().hslHueF(), 0.01);
    }
}

// A scan's time is written as every screen writes times: device time, the
// window's word for the time of day, and the Western digits in Arabic too.
TEST(ScanTimes, AScansTimeIsInTheWindowsLanguageWithWesternDigits)
{
    setDeviceTimeZone(QTimeZone(QByteArrayLiteral("Asia/Riyadh")));
    const QDateTime at(QDate(2026, 3, 10), QTime(11, 7), Qt::UTC); // 14:07 in Riyadh
    for (const auto& [language, shown] : {std::pair{QLocale::English, "2:07 PM"}, std::pair{QLocale::Arabic, "2:07 م"}}) {
        QWidget window;
        // The function finds the language through the widget it is given, so the locale is
        // installed on the window and not set for the application.
        LocaleScope::install(&window, QLocale(language));
        QString time = scanTimeText(at, &window);
        // ICU spaces the time of day with a no-break space of its own.
        time.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
        EXPECT_EQ(time, QString::fromUtf8(shown)) << QLocale::languageToString(language).toStdString();
    }
    // The zone is an override for the whole process and has to be lifted again. The loop above
    // uses EXPECT only, so this line is reached even after a mismatch.
    setDeviceTimeZone(std::nullopt);
}

// The desk's own words resolve as the server texts beside them do: Arabic
// on an Arabic-script screen, English on any other.
TEST(ScanTexts, TheDesksOwnWordsAreArabicOnlyOnAnArabicScreen)
{
    const std::pair<QLocale, const char*> rows[] = {
        {QLocale(QLocale::English), "Code not recognized"},
        {QLocale(QLocale::Arabic, QLocale::SaudiArabia), "الرمز غير معروف"},
        {QLocale(QLocale::French), "Code not recognized"},
        {QLocale::c(), "Code not recognized"},
    };
    for (const auto& [locale, shown] : rows) {
        QWidget window;
        LocaleScope::install(&window, locale);
        EXPECT_EQ(ScanFailureKindCopy::message(ScanFailureKind::unrecognized, &window), QString::fromUtf8(shown))
            << locale.name().toStdString();
    }
}

// The words the desk hands to the kit's scanner surfaces, slot by slot, in
// the window's language.
TEST(ScanTexts, TheDesksScannerWordsFillEverySlotInTheWindowsLanguage)
{
    using Slot = QString (*)(const AppScannerLabels&);
    // Each read function picks one slot out of the labels, so a mismatch is reported under the
    // slot's name. Optional slots fall back to a dash, which matches no expected text: a slot left
    // empty fails its row and is not read through an empty optional.
    const struct Row {
        const char* slot;
        Slot read;
        const char* english;
        const char* arabic;
    } rows[] = {
        {"pointHint", [](const AppScannerLabels& l) { return l.pointHint; }, "Point at a pass or request code",
         "وجّه الكاميرا نحو رمز البطاقة أو الطلب"},
        {"cameraOff", [](const AppScannerLabels& l) { return l.cameraOff; }, "Camera off", "الكاميرا متوقفة"},
        {"pause", [](const AppScannerLabels& l) { return l.pause; }, "Pause", "إيقاف مؤقت"},
        {"resume", [](const AppScannerLabels& l) { return l.resume; }, "Resume", "استئناف"},
        {"cameraPaused", [](const AppScannerLabels& l) { return l.cameraPaused; }, "Camera paused", "الكاميرا متوقفة"},
        {"cameraPausedHint", [](const AppScannerLabels& l) { return l.cameraPausedHint; },
         "Nothing is being captured. Tap to resume.", "لا يتم التقاط أي شيء. اضغط للاستئناف."},
        {"cameraUnavailable", [](const AppScannerLabels& l) { return l.cameraUnavailable; }, "Camera unavailable",
         "الكاميرا غير متاحة"},
        {"cameraUnavailableReason", [](const AppScannerLabels& l) { return l.cameraUnavailableReason; },
         "Camera permission is blocked or no camera was found on this device.",
         "إذن الكاميرا محظور أو لا توجد كاميرا في هذا الجهاز."},
        {"openSettings", [](const AppScannerLabels& l) { return l.openSettings; }, "Open settings", "فتح الإعدادات"},
        {"useScanner", [](const AppScannerLabels& l) { return l.useScanner.value_or("—"); }, "Use scanner", "استخدم الماسح"},
        {"continuousCaption", [](const AppScannerLabels& l) { return l.continuousCaption.value_or("—"); },
         "Continuous — results collect in the bottom panel", "مسح متواصل — تتجمع النتائج في اللوحة السفلية"},
        {"singleCaption", [](const AppScannerLabels& l) { return l.singleCaption.value_or("—"); },
         "Single scan — each result opens in a window", "مسح واحد — تُعرض كل نتيجة في نافذة"},
        {"hardwareSource", [](const AppScannerLabels& l) { return l.hardwareSource.value_or("—"); }, "Scanner", "ماسح مدمج"},
        {"resultsTitle", [](const AppScannerLabels& l) { return l.resultsTitle.value_or("—"); }, "Scanned codes",
         "الرموز الممسوحة"},
        {"hardwareReady", [](const AppScannerLabels& l) { return l.hardwareReady.value_or("—"); }, "Ready to scan", "جاهز للمسح"},
        {"hardwareConnected", [](const AppScannerLabels& l) { return l.hardwareConnected.value_or("—"); }, "connected", "متصل"},
        {"hardwareListening", [](const AppScannerLabels& l) { return l.hardwareListening.value_or("—"); },
         "Listening for scanner input", "بانتظار إدخال الماسح"},
        {"hardwareCaptured", [](const AppScannerLabels& l) { return l.hardwareCaptured.value_or("—"); }, "Code captured",
         "تم التقاط الرمز"},
        {"hardwarePaused", [](const AppScannerLabels& l) { return l.hardwarePaused.value_or("—"); }, "Scanner paused",
         "الماسح متوقف"},
        {"hardwarePausedHint", [](const AppScannerLabels& l) { return l.hardwarePausedHint.value_or("—"); },
         "Resume to capture scans from your device.", "استأنف لالتقاط المسحات من جهازك."},
        {"hardwareTriggerHint", [](const AppScannerLabels& l) { return l.hardwareTriggerHint.value_or("—"); },
         "Pull the trigger on your scanner — each code lands below instantly.",
         "اضغط زر الماسح المحمول — يظهر كل رمز أدناه فورًا."},
    };
    for (const bool arabic : {false, true}) {
        QWidget window;
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic, QLocale::SaudiArabia) : QLocale(QLocale::English));
        const AppScannerLabels labels = employeeScannerLabels(&window);
        for (const Row& row : rows) {
            EXPECT_EQ(row.read(labels), QString::fromUtf8(arabic ? row.arabic : row.english))
                << row.slot << (arabic ? " (Arabic)" : " (English)");
        }
    }
}

// The caption of the scanner in use: the name the scanner reported, else
// by the last scan's source; a built-in scanner is always "Scanner".
TEST(ScanTexts, TheScannerInUseIsCaptionedByItsNameElseByItsSource)
{
    const QString zebra = QStringLiteral("Zebra DS2208");
    using Source = std::optional<ScannerSource>;
    // The rows fix the order of precedence. A last scan from the built-in scanner gives "Scanner"
    // even when a name is known; otherwise a known name wins; otherwise a last scan of another
    // source gives "External scanner". Only with no scan at all does hasBuiltInScanner decide
    // between the two captions.
    const struct Case {
        Source last;
        bool named;
        bool builtIn;
        const char* english;
        const char* arabic;
    } cases[] = {
        {std::nullopt, false, false, "External scanner", "ماسح خارجي"},
        {std::nullopt, false, true, "Scanner", "ماسح مدمج"},
        {std::nullopt, true, true, "Zebra DS2208", "Zebra DS2208"},
        {ScannerSource::camera, false, false, "External scanner", "ماسح خارجي"},
        {ScannerSource::camera, true, false, "Zebra DS2208", "Zebra DS2208"},
        {ScannerSource::keyboardEmulation, false, false, "External scanner", "ماسح خارجي"},
        {ScannerSource::keyboardEmulation, false, true, "External scanner", "ماسح خارجي"},
        {ScannerSource::keyboardEmulation, true, false, "Zebra DS2208", "Zebra DS2208"},
        {ScannerSource::usb, false, true, "External scanner", "ماسح خارجي"},
        {ScannerSource::usb, true, false, "Zebra DS2208", "Zebra DS2208"},
        {ScannerSource::builtIn, false, false, "Scanner", "ماسح مدمج"},
        {ScannerSource::builtIn, true, true, "Scanner", "ماسح مدمج"},
    };
    for (const bool arabic : {false, true}) {
        QWidget window;
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic, QLocale::SaudiArabia) : QLocale(QLocale::English));
        for (const Case& c : cases) {
            // A fresh state for each row, so that a name or a last scan set for one row cannot
            // carry over into the next, where its absence is the point.
            EmployeeScannerState state;
            if (c.last) {
                ScannerResult scan;
                scan.value = QStringLiteral("PASS-1001");
                scan.source = *c.last;
                state.lastScan = scan;
            }
            if (c.named) {
                state.scannerName = zebra;
            }
            state.hasBuiltInScanner = c.builtIn;
            EXPECT_EQ(ScannerHardwareLabel::hardwareLabel(state, &window), QString::fromUtf8(arabic ? c.arabic : c.english))
                << "source " << (c.last ? int(*c.last) : -1) << (c.named ? ", named" : "") << (c.builtIn ? ", built-in" : "")
                << (arabic ? " (Arabic)" : "");
        }
        // The label of a source on its own looks at neither name nor state. USB and keyboard
        // emulation share one caption, so a reader of the screen cannot tell them apart by it.
        const std::pair<ScannerSource, const char*> sources[] = {
            {ScannerSource::camera, arabic ? "الكاميرا" : "Camera"},
            {ScannerSource::builtIn, arabic ? "ماسح مدمج" : "Scanner"},
            {ScannerSource::usb, arabic ? "ماسح خارجي" : "External scanner"},
            {ScannerSource::keyboardEmulation, arabic ? "ماسح خارجي" : "External scanner"},
        };
        for (const auto& [source, shown] : sources) {
            EXPECT_EQ(ScannerSourceLabel::label(source, &window), QString::fromUtf8(shown)) << int(source);
        }
    }
}

TEST_F(ScanScreens, TheBodyDrawsKnownBlocksInOrderAndTheFooterOnlyWhereItBelongs)
{
    test::KitWindow window;
    // PASS-1001: a metric, fields and one unknown block; two usable actions.
    auto* body = window.add(new ScanEntryBody(card(QStringLiteral("PASS-1001")), std::nullopt, deps));
    window.show();
    // The card has three blocks and the unknown one gets no panel, not even an empty one. The
    // count is asserted because the next lines index into the list.
    ASSERT_EQ(body->panels().size(), 2);
    EXPECT_EQ(body->panels()[0]->objectName(), QStringLiteral("scanMetricStrip"));
    EXPECT_EQ(body->panels()[1]->objectName(), QStringLiteral("scanFieldsSection"));
    ASSERT_EQ(body->actionButtons().size(), 2);
    EXPECT_EQ(body->actionButtons()[0]->text(), QStringLiteral("Open record"));
    const QStringList texts = labelTexts(body);
    // A place searched on the maps host, and a map's own https address.
    EXPECT_EQ(texts.count(QStringLiteral("Open in maps")), 2);

    // No actions: no footer in the modal, an empty band in the feed.
    auto* bare = window.add(new ScanEntryBody(card(QStringLiteral("REQ-2002")), std::nullopt, deps));
    // The second argument tells the two places apart: nullopt builds the body as the modal shows
    // it, a time text as the feed does. The same card without actions therefore has no footer in
    // the first and an empty one in the second.
    auto* banded = window.add(new ScanEntryBody(card(QStringLiteral("REQ-2002")), QStringLiteral("9:00 AM"), deps));
    EXPECT_EQ(bare->footer(), nullptr);
    ASSERT_NE(banded->footer(), nullptr);
    EXPECT_TRUE(banded->actionButtons().isEmpty());

    // An action whose label is empty in the screen's language is not offered.
    ScanEntry unnamed;
    unnamed.actions = {ScanOpenRecordAction{L10nText{QString(), QStringLiteral("فتح")}, ScanActionStyle::primary,
                                            QStringLiteral("customer"), 501, std::nullopt}};
    auto* none = window.add(new ScanEntryBody(unnamed, std::nullopt, deps));
    EXPECT_TRUE(none->actionButtons().isEmpty());
}

TEST_F(ScanScreens, AHostileCardShowsItsTextsAsTypedAndOpensNone)
{
    test::KitWindow window;
    const ScanEntry hostile = card(QStringLiteral("HOSTILE-0001"));
    // The two callbacks are the feed's retry and dismiss handlers, in that order. Nothing here
    // presses either, so they are left empty.
    auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
    ScannerResult scan;
    scan.value = QStringLiteral("HOSTILE-0001");
    feed->setFeed({DeskItems::Success{1, scan, clock.now(), hostile}});
    window.show();
    auto* shown = qobject_cast<ScanFeedCard*>(feed->cardFor(1));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isExpanded());
    bool typed = false;
    for (const QLabel* label : shown->findChildren<QLabel*>()) {
        // A QLabel left at its default format guesses from the text whether it is markup, and
        // would render this card's tags and try to load the image. Each label on the card must
        // therefore be set to plain text.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        typed = typed || label->text() == QStringLiteral("<img src=file:///x>gnp.exe");
    }
    EXPECT_TRUE(typed) << "the markup is shown as text, the override gone";
    // A contact line stays a tap target by type even when it has no link, so the rows are found by
    // object name and then asked whether a tap does anything.
    const QList<KitTapTarget*> lines = shown->findChildren<KitTapTarget*>(QStringLiteral("scanIntentRow"));
    EXPECT_EQ(lines.size(), 5) << "every contact line is shown, none of them linked";
    for (KitTapTarget* line : lines) {
        EXPECT_FALSE(line->hasTap()) << line->accessibleName().toStdString();
    }
    // The map line of an http address offers no "Open in maps" it could not keep.
    EXPECT_TRUE(shown->findChildren<QWidget*>(QStringLiteral("scanOpenInMaps")).isEmpty());
    for (AppActionButton* button : shown->body()->actionButtons()) {
        button->click();
    }
    // Whatever a press put in the event queue gets its turn before the recorder is read; without
    // this the list could be empty merely because it is too early.
    test::drainEvents();
    EXPECT_TRUE(launcher->launched.isEmpty()) << "an http link and a script are never handed over";
}

TEST_F(ScanScreens, OpenRecordAsksOneSignedLinkPerPressAndFallsBackOrExplains)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        // Both languages run inside one test on the same launcher and back-end, so the records of
        // the first pass are cleared or the counts of 1 below would fail on the second.
        launcher->launched.clear();
        backend->clearRequests();
        test::LogCapture log;
        test::KitWindow window(arabic);
        auto* body = window.add(new ScanEntryBody(card(QStringLiteral("PASS-1001")), QStringLiteral("9:00"), deps));
        window.show();
        AppActionButton* open = body->actionButtons().at(0);
        open->click();
        // The second press comes while the first request is still out. It must be swallowed, which
        // the single request and the single launched link below confirm.
        open->click();
        ASSERT_TRUE(test::waitUntil([&] { return !launcher->launched.isEmpty(); }));
        // The wait above ends at the first launched link. Draining afterwards gives a second one
        // the chance to appear, so the counts of 1 are not taken too early.
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(ApiRoutes::code_action_url()), 1);
        ASSERT_EQ(launcher->launched.size(), 1);
        EXPECT_EQ(launcher->launched[0].toString(), backend->scanDesk().signedLinks().back());
        EXPECT_FALSE(open->showsSpinner());
        // A signed link is a bearer of access: the log names its host only.
        EXPECT_EQ(log.count(QStringLiteral("signature=")), 0);
        EXPECT_EQ(log.count(QStringLiteral("/records/")), 0);
        EXPECT_EQ(log.count(launcher->launched[0].host()), 1);

        // Refused: without a plain link the kind's words, with one that link.
        struct Case {
            const char* code;
            int status;
            const char* said; // "" when the plain link opens
        } cases[] = {
            {"PASS-1001", 404, arabic ? "السجل غير موجود" : "Record not found"},
            {"PASS-1001", 500, arabic ? "حدث خطأ ما — حاول مرة أخرى" : "Something went wrong — try again"},
            {"REQ-2001", 404, ""},
        };
        for (const Case& c : cases) {
            launcher->launched.clear();
            Fault fault;
            fault.path = ApiRoutes::code_action_url();
            fault.status = c.status;
            backend->addFault(fault);
            const Json raw = *backend->scanDesk().cardOf(QString::fromLatin1(c.code));
            const ScanEntry entry = ScanEntryModelMapper::fromMap(raw).toEntity();
            // Each row gets a window of its own. barTexts searches the whole window, so a bar left
            // from the row before could otherwise satisfy the wait for this one.
            test::KitWindow own(arabic);
            auto* refused = own.add(new ScanEntryBody(entry, QStringLiteral("9:00"), deps));
            own.show();
            refused->actionButtons().at(0)->click();
            // An empty text marks the card that carries a plain link. There the 404 is not
            // mentioned by this test's expectation; the plain link is opened in place of the
            // signed one.
            if (*c.said) {
                ASSERT_TRUE(test::waitUntil([&] { return barTexts(refused).contains(QString::fromUtf8(c.said)); })) << c.status;
                EXPECT_TRUE(launcher->launched.isEmpty());
            } else {
                ASSERT_TRUE(test::waitUntil([&] { return !launcher->launched.isEmpty(); }));
                EXPECT_EQ(launcher->launched[0].toString(), QStringLiteral("https://demo.zarvodesk.sa/requests/2001"));
            }
        }
    }
}

// A link the system would not open: a number or an address is copied with
// the "Copied" flash, an https link gets the error flash; a link the desk
// does not open is never handed over, and says nothing.
TEST_F(ScanScreens, ANumberOrAnAddressNothingOpensIsCopiedAndAnHttpLinkIsIgnored)
{
    struct Case {
        const char* link;
        bool handedOver;
        const char* copied; // "" when nothing is copied
        const char* flash;  // English, Arabic after the bar; "" for none
    } cases[] = {
        {"tel:+966 50 000 0101", true, "+966 50 000 0101", "Copied|تم النسخ"},
        {"tel:920-000-111", true, "920-000-111", "Copied|تم النسخ"},
        {"mailto:huda@example.test", true, "huda@example.test", "Copied|تم النسخ"},
        {"https://demo.example.test/records/1", true, "", "Something went wrong — try again|حدث خطأ ما — حاول مرة أخرى"},
        {"http://demo.example.test/", false, "", ""},
        {"javascript:alert(1)", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"tel:+966;ext=*21#", false, "", ""},
        {"tel:call-me", false, "", ""},
        {"mailto:a@x.test?bcc=b@y.test", false, "", ""},
        {"mailto:a@x.test,b@y.test", false, "", ""},
        {"mailto:nobody", false, "", ""},
        {"https://me:pw@demo.example.test/", false, "", ""},
    };
    for (const bool arabic : {false, true}) {
        test::KitWindow window(arabic);
        auto* host = window.add(new QWidget);
        window.show();
        // Every link is refused by the system, so each one that is handed over ends in its
        // fallback, and the ones never handed over can be told from them by the recorder.
        launcher->refuse = true;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(arabic ? "ar " : "en ") + c.link);
            launcher->launched.clear();
            // A known text goes in first, so that "nothing was copied" can be told from a copy of
            // an empty string or one left over from the row before.
            QApplication::clipboard()->setText(QStringLiteral("untouched"));
            // The serials are compared before and after, not the cards' texts, because rows in a
            // sequence show the same words: "Copied" for the second number is a new flash although
            // it reads like the first.
            const QList<int> flashes = AppFlash::serials();
            launchScanUri(host, QUrl(QString::fromUtf8(c.link)));
            EXPECT_EQ(launcher->launched.size(), c.handedOver ? 1 : 0);
            // The copy is the link without its scheme: tel:920-000-111 leaves 920-000-111 on the
            // clipboard, ready to be pasted elsewhere.
            EXPECT_EQ(QApplication::clipboard()->text(), *c.copied ? QString::fromUtf8(c.copied) : QStringLiteral("untouched"));
            if (!*c.flash) {
                EXPECT_EQ(AppFlash::serials(), flashes) << "no word for a link the desk never opens";
                // Nothing was shown for this link, so there is no newest card to read. Going on
                // would look at a flash belonging to an earlier row.
                continue;
            }
            ASSERT_NE(AppFlash::serials(), flashes);
            ASSERT_FALSE(AppFlash::cards().isEmpty());
            const AppFlashMessage* shown = AppFlash::cards().back()->message();
            // The expected title holds both languages with a bar between them: "Copied|تم النسخ"
            // splits into part 0 for English and part 1 for Arabic.
            EXPECT_EQ(shown->title(), QString::fromUtf8(c.flash).split(u'|').at(arabic ? 1 : 0));
            EXPECT_EQ(shown->status(), *c.copied ? AppFlashStatus::success : AppFlashStatus::error);
            if (*c.copied) {
                EXPECT_EQ(shown->message(), ltrIsolate(QString::fromUtf8(c.copied))) << "the copy reads left to right";
            }
        }
    }
}

TEST_F(ScanScreens, TheFeedKeepsOneOpenCardAndEachCardItsIdentity)
{
    test::KitWindow window;
    std::vector<int> retries, dismissals;
    auto* feed = window.add(new ScanFeedList(ScanFeedActions{[&](int id) { retries.push_back(id); },
                                                             [&](int id) { dismissals.push_back(id); }, deps}));
    window.show();
    ScannerResult scan;
    scan.value = QStringLiteral("PASS-1001");
    const ScanEntry pass = card(QStringLiteral("PASS-1001"));
    // The number in front is the item's id, by which the feed recognises a card from one setFeed
    // to the next. The list is given with the newest item first.
    const DeskItems::Loading five{5, scan, clock.now()};
    const DeskItems::Success four{4, scan, clock.now(), pass};
    const DeskItems::Error three{3, scan, clock.now(), ScanFailureKind::network};
    feed->setFeed({five, four, three});
    // Item 5 stands on top but is still loading and has nothing to open, so the opening goes to 4,
    // the newest one that is resolved.
    EXPECT_EQ(feed->expandedId(), std::optional<int>(4)) << "the newest card opens first";
    ASSERT_EQ(feed->cards().size(), 3);
    EXPECT_NE(qobject_cast<ScanFeedLoadingCard*>(feed->cards()[0]), nullptr);
    EXPECT_NE(qobject_cast<ScanFeedErrorCard*>(feed->cards()[2]), nullptr);
    // The widget's address is kept to compare later: an equal pointer means the card was moved or
    // left alone and not built anew.
    QWidget* errorCard = feed->cardFor(3);

    // The same id 5 changes from loading to resolved. This takes the opening away from 4, so at
    // most one card is open at a time.
    feed->setFeed({DeskItems::Success{5, scan, clock.now(), pass}, four, three});
    EXPECT_EQ(feed->expandedId(), std::optional<int>(5)) << "a newly resolved card takes the opening";
    EXPECT_EQ(feed->cardFor(3), errorCard) << "a card below keeps its identity";

    // A failure arriving on top does not open and does not close what is open: the open card is
    // remembered by id 5, not by its place in the list.
    const DeskItems::Error two{6, scan, clock.now(), ScanFailureKind::permission};
    feed->setFeed({two, DeskItems::Success{5, scan, clock.now(), pass}, four, three});
    EXPECT_EQ(feed->expandedId(), std::optional<int>(5)) << "moved down, still open";
    EXPECT_EQ(feed->cardFor(3), errorCard);

    // Toggling the open card closes it and leaves none open. Toggling another one afterwards opens
    // that one.
    feed->toggle(5);
    EXPECT_FALSE(feed->expandedId().has_value());
    feed->toggle(4);
    EXPECT_EQ(feed->expandedId(), std::optional<int>(4));
    // Item 4, the open one, is left out of the new list. The remembered id goes with it, and 5 is
    // not opened in its stead although it is resolved and newer.
    feed->setFeed({two, DeskItems::Success{5, scan, clock.now(), pass}, three});
    EXPECT_FALSE(feed->expandedId().has_value()) << "the open card left the feed";

    auto* network = qobject_cast<ScanFeedErrorCard*>(feed->cardFor(3));
    auto* permission = qobject_cast<ScanFeedErrorCard*>(feed->cardFor(6));
    ASSERT_NE(network, nullptr);
    ASSERT_NE(permission, nullptr);
    ASSERT_NE(network->retryButton(), nullptr);
    // A refusal for lack of permission would be refused again, so its card has only Dismiss, while
    // the network failure has both buttons.
    EXPECT_EQ(permission->retryButton(), nullptr) << "only network and unknown failures are tried again";
    network->retryButton()->click();
    permission->dismissButton()->click();
    // The callbacks receive the id of their own item, once per click. The feed does not remove a
    // dismissed card itself; that is left to whoever passes in the next list.
    EXPECT_EQ(retries, std::vector<int>{3});
    EXPECT_EQ(dismissals, std::vector<int>{6});

    feed->setFeed({});
    EXPECT_TRUE(feed->cards().isEmpty());
    EXPECT_TRUE(labelTexts(feed).contains(QStringLiteral("Scanned results appear here as cards.")));
}

// A scan on its way shows three placeholder lines under its words, at 70 %,
// 45 % and 58 % of the card's width, standing at the start edge.
TEST_F(ScanScreens, ALoadingCardShowsThreePlaceholderLinesAtTheStartEdge)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow window(arabic);
        auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
        ScannerResult scan;
        scan.value = QStringLiteral("PASS-1001");
        feed->setFeed({DeskItems::Loading{1, scan, clock.now()}});
        window.show();
        test::drainEvents();
        auto* lines = feed->cardFor(1)->findChild<QWidget*>(QStringLiteral("scanFeedSkeletonLines"));
        ASSERT_NE(lines, nullptr);
        const QList<SkeletonBox*> boxes = lines->findChildren<SkeletonBox*>();
        ASSERT_EQ(boxes.size(), 3);
        // On a content width of 400 these shares give lines of 280, 180 and 232 pixels. One pixel
        // either way is allowed for rounding to whole pixels.
        const double shares[] = {0.70, 0.45, 0.58};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(boxes[i]->width(), lines->width() * shares[i], 1) << i;
            EXPECT_EQ(boxes[i]->height(), 12);
            // In a right-to-left window the lines end at the right edge. Both sides of the
            // comparison use QRect's inclusive right(), so no correction by one is needed.
            if (arabic) {
                EXPECT_EQ(boxes[i]->geometry().right(), lines->rect().right()) << i;
            } else {
                EXPECT_EQ(boxes[i]->geometry().left(), 0) << i;
            }
        }
        // Guards the checks above: in a container collapsed to almost nothing the shares would
        // round to values that agree without meaning anything.
        EXPECT_GT(lines->width(), 300) << "as wide as the card's content";
    }
}

// A failure's card is tinted most at its top-start corner and fades
// towards the bottom-end one, in either language.
TEST_F(ScanScreens, AFailuresCardFadesFromItsTopStartCorner)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow window(arabic);
        auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
        ScannerResult scan;
        scan.value = QStringLiteral("NOPE-0000");
        feed->setFeed({DeskItems::Error{1, scan, clock.now().addSecs(-60), ScanFailureKind::network}});
        window.show();
        clock.advance(400ms); // past its entrance
        test::drainEvents();
        QWidget* failed = feed->cardFor(1);
        const QImage picture = failed->grab().toImage();
        // How near a pixel is to the tone: the nearer, the more tinted.
        const QColor tone = colorScheme(failed).error;
        // Gives the negated sum of the three channels' distances from the error colour: 0 is the
        // tone itself, and differences of 10, 4 and 6 give -20. The point is scaled by the device
        // pixel ratio because the picture is in device pixels while the geometry is not.
        const auto tint = [&](QPoint at) {
            const QColor c = picture.pixelColor(at * picture.devicePixelRatio());
            return -(std::abs(c.red() - tone.red()) + std::abs(c.green() - tone.green()) + std::abs(c.blue() - tone.blue()));
        };
        const int w = failed->width();
        const int h = failed->height();
        // The three samples lie a few pixels inside the card and are mirrored for Arabic. On an
        // English card 400 wide and 100 high they are (5, 21), (378, 94) and (378, 5).
        const QPoint topStart(arabic ? w - 6 : 5, 5 + 16);
        const QPoint bottomEnd(arabic ? 5 + 16 : w - 6 - 16, h - 6);
        const QPoint topEnd(arabic ? 5 + 16 : w - 6 - 16, 5);
        // The margin of 4 asks for a difference that the gradient makes and not just a rounding
        // step between two pixels.
        EXPECT_GT(tint(topStart), tint(bottomEnd) + 4);
        EXPECT_GT(tint(topStart), tint(topEnd));
    }
}

// A card that comes in rises from below its place as it fades in (300 ms;
// at once under reduced motion) and glows for 1.6 s whatever the motion
// setting; a card built for a scan older than 1.6 s stands at rest from the
// first. A failure's card rises too and its icon pops in.
TEST_F(ScanScreens, AFreshCardRisesAndGlowsAndAnOlderOneStandsAtRest)
{
    // The ages of 1500 and 1700 ms lie on either side of the 1.6 s limit. Reduced motion takes
    // away the rise but not the glow, so the two are expected separately.
    struct Case {
        const char* what;
        bool reduced;
        std::chrono::milliseconds age;
        double rise;  // below its place when built
        double glow;  // highlight when built
    } cases[] = {
        {"fresh", false, 1500ms, 20, 1},
        {"fresh, reduced motion", true, 1500ms, 0, 1},
        {"older than 1.6 s", false, 1700ms, 0, 0},
    };
    const ScanEntry pass = card(QStringLiteral("PASS-1001"));
    ScannerResult scan;
    scan.value = QStringLiteral("PASS-1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the feed is built, since a card decides on its entrance when it is made. The
        // setting holds for the whole process, hence the reset after the loop.
        AppMotion::setAnimationsDisabled(c.reduced);
        test::KitWindow window;
        auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
        window.show();
        // The scan is dated back by the row's age, and the card is built only now. That is how a
        // fresh card for an older scan comes about without moving the clock.
        feed->setFeed({DeskItems::Success{1, scan, clock.now().addMSecs(-c.age.count()), pass}});
        auto* shown = qobject_cast<ScanFeedCard*>(feed->cardFor(1));
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(shown->entrance().offset(), c.rise);
        EXPECT_DOUBLE_EQ(shown->entrance().opacity(), c.rise > 0 ? 0 : 1);
        EXPECT_DOUBLE_EQ(shown->highlight(), c.glow);
        EXPECT_EQ(shown->graphicsEffect() != nullptr, c.rise > 0) << "only a rising card paints through its entrance";

        // Half of the 300 ms have passed, so a rising card must be under way: above its starting
        // offset and not yet at its place.
        clock.advance(150ms);
        if (c.rise > 0) {
            EXPECT_GT(shown->entrance().offset(), 0);
            EXPECT_LT(shown->entrance().offset(), c.rise);
        }
        clock.advance(150ms);
        EXPECT_DOUBLE_EQ(shown->entrance().offset(), 0);
        EXPECT_DOUBLE_EQ(shown->entrance().opacity(), 1);
        EXPECT_EQ(shown->graphicsEffect(), nullptr);
        if (c.glow > 0) {
            // After 300 of 1600 ms the glow stands at 1 - 0.1875 = 0.8125. It is counted from the
            // card's building and not from the scan's time: the scan is already 1800 ms old here
            // and would otherwise have no glow left.
            EXPECT_NEAR(shown->highlight(), 1 - 300.0 / 1600, 0.02) << "the glow is not shortened";
        }
        // 150 + 150 + 1300 ms make the full 1.6 s since the card was built, the moment at which
        // the glow has to be gone and the border back at its resting colour.
        clock.advance(1300ms);
        EXPECT_DOUBLE_EQ(shown->highlight(), 0);
        const QColor rest = withAlpha(colorScheme(shown).outlineVariant, 0.5);
        EXPECT_EQ(shown->borderColor().rgba(), rest.rgba());

        // A failure comes in above the card that is already there. It starts 16 below its place
        // with its icon at half size, or at rest at once under reduced motion.
        feed->setFeed({DeskItems::Error{2, scan, clock.now(), ScanFailureKind::network},
                       DeskItems::Success{1, scan, clock.now().addMSecs(-1600), pass}});
        auto* failed = qobject_cast<ScanFeedErrorCard*>(feed->cardFor(2));
        ASSERT_NE(failed, nullptr);
        EXPECT_DOUBLE_EQ(failed->entrance().offset(), c.reduced ? 0 : 16);
        EXPECT_DOUBLE_EQ(failed->iconScale(), c.reduced ? 1 : 0.5);
        clock.advance(300ms);
        EXPECT_DOUBLE_EQ(failed->entrance().offset(), 0);
        EXPECT_DOUBLE_EQ(failed->iconScale(), 1);
    }
    // Motion is switched on again for the whole process, so that the tests which follow and count
    // on running animations find it so.
    AppMotion::setAnimationsDisabled(false);
}

// A card's chevron points down while it is closed and up while it is open;
// opening or closing turns it half a turn over 200 ms (at once under reduced
// motion), and a card that first shows open points up from the start.
TEST_F(ScanScreens, AChevronTurnsHalfATurnAsItsCardOpensOrCloses)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow window;
        auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
        window.show();
        ScannerResult scan;
        scan.value = QStringLiteral("PASS-1001");
        const ScanEntry pass = card(QStringLiteral("PASS-1001"));
        // Scans a minute old bring their cards in at rest, so the chevrons are the only thing that
        // moves when the clock does.
        const QDateTime old = clock.now().addSecs(-60);
        feed->setFeed({DeskItems::Success{2, scan, old, pass}, DeskItems::Success{1, scan, old, pass}});
        // The card is looked up anew on every call, because toggling may put another widget in its
        // place and a pointer kept from before would no longer be the card shown.
        const auto chevron = [feed](int id) { return qobject_cast<ScanFeedCard*>(feed->cardFor(id))->chevronAngle(); };
        EXPECT_DOUBLE_EQ(chevron(2), 180) << "first shown open";
        EXPECT_DOUBLE_EQ(chevron(1), 0);

        feed->toggle(1); // 1 opens, 2 closes
        // With motion the angles have not moved yet right after the toggle; the turn starts from
        // where the chevron stood. At 100 of 200 ms both are between the ends, one going up while
        // the other goes down.
        if (!reduced) {
            EXPECT_DOUBLE_EQ(chevron(1), 0);
            EXPECT_DOUBLE_EQ(chevron(2), 180);
            clock.advance(100ms);
            EXPECT_GT(chevron(1), 0);
            EXPECT_LT(chevron(1), 180);
            EXPECT_GT(chevron(2), 0);
            EXPECT_LT(chevron(2), 180);
            clock.advance(100ms);
        }
        EXPECT_DOUBLE_EQ(chevron(1), 180);
        EXPECT_DOUBLE_EQ(chevron(2), 0);
    }
    AppMotion::setAnimationsDisabled(false);
}

// A card comes in once: moved down by a newer item, or built again as it
// opens and closes, it goes on from where its rise and glow stood.
TEST_F(ScanScreens, ACardThatStaysInTheFeedNeverComesInAgain)
{
    AppMotion::setAnimationsDisabled(false);
    test::KitWindow window;
    auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
    window.show();
    ScannerResult scan;
    scan.value = QStringLiteral("PASS-1001");
    const DeskItems::Success one{1, scan, clock.now(), card(QStringLiteral("PASS-1001"))};
    feed->setFeed({one});
    // 200 ms into a rise that lasts 300, so the card is caught on its way. With the cubic ease-out
    // used below, 20 × (1/3)³ leaves about 0.74 still to go.
    clock.advance(200ms);
    QWidget* first = feed->cardFor(1);
    const double rise = qobject_cast<ScanFeedCard*>(first)->entrance().offset();
    ASSERT_GT(rise, 0);

    // The loading item pushes the card one place down. Neither the widget nor its progress may
    // change, or the card would seem to arrive a second time.
    feed->setFeed({DeskItems::Loading{2, scan, clock.now()}, one});
    EXPECT_EQ(feed->cardFor(1), first) << "moved down, the same card";
    EXPECT_DOUBLE_EQ(qobject_cast<ScanFeedCard*>(first)->entrance().offset(), rise);

    feed->toggle(1);
    // The card is fetched again from the feed and the old pointer is not used any more, since
    // closing may have built a new widget. What must carry over is the progress, not the address.
    auto* closed = qobject_cast<ScanFeedCard*>(feed->cardFor(1));
    ASSERT_NE(closed, nullptr);
    ASSERT_FALSE(closed->isExpanded());
    // 200 ms into the ease-out rise of 20.
    EXPECT_NEAR(closed->entrance().offset(), 20 * std::pow(1 - 200.0 / 300, 3), 1e-6) << "closed, it rises on from where it stood";
    // 200 of 1600 ms are gone, so the glow stands at 0.875. A card that started over would show 1
    // here.
    EXPECT_NEAR(closed->highlight(), 1 - 200.0 / 1600, 1e-3) << "and glows on";
    // Brings the total to 1200 ms: the rise is long finished, while the glow has a quarter left, 1
    // - 1200/1600 = 0.25. Opening the card again must start neither of them anew.
    clock.advance(1000ms);
    feed->toggle(1);
    auto* opened = qobject_cast<ScanFeedCard*>(feed->cardFor(1));
    ASSERT_NE(opened, nullptr);
    EXPECT_DOUBLE_EQ(opened->entrance().offset(), 0);
    EXPECT_NEAR(opened->highlight(), 1 - 1200.0 / 1600, 1e-3);
}

// A card that opens or closes in place changes its height from where it
// stood to its new one over 300 ms, from the top: its content keeps its own
// height at the card's top and what is below the card's foot is not drawn.
// Under reduced motion it takes its new height at once.
TEST_F(ScanScreens, AnOpeningOrClosingCardsHeightMovesFromTheTopOver300Ms)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        AppMotion::setAnimationsDisabled(reduced);
        // The window is tall enough for an open card and a closed one, and the stretch below takes
        // up the rest. Otherwise the layout could squeeze or stretch the cards and the heights
        // measured would not be their own.
        test::KitWindow window(false, false, {700, 1400});
        auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
        window.column->addStretch(1);
        window.show();
        ScannerResult scan;
        scan.value = QStringLiteral("PASS-1001");
        const ScanEntry pass = card(QStringLiteral("PASS-1001"));
        const QDateTime old = clock.now().addSecs(-60);
        feed->setFeed({DeskItems::Success{2, scan, old, pass}, DeskItems::Success{1, scan, old, pass}});
        test::drainEvents();
        const auto at = [feed](int id) { return qobject_cast<ScanFeedCard*>(feed->cardFor(id)); };
        // Both resting heights are taken from cards standing still. The same card is built for
        // both items, so each can serve as the other's target once they swap states.
        const int open = at(2)->height();
        const int closed = at(1)->height();
        // Leaves enough room between the two heights for the checks at half time to be strict on
        // either side.
        ASSERT_GT(open, closed + 100);

        feed->toggle(1); // 1 opens, 2 closes
        test::drainEvents();
        if (!reduced) {
            // Pending layout work has been done by now and the heights are still the old ones, so
            // there is no jump to the new height before the movement begins.
            EXPECT_EQ(at(1)->height(), closed) << "the opening card starts at its closed height";
            EXPECT_EQ(at(2)->height(), open) << "the closing card starts at its open height";
            EXPECT_TRUE(at(1)->isResizing());
            clock.advance(150ms);
            test::drainEvents();
            EXPECT_GT(at(1)->height(), closed);
            EXPECT_LT(at(1)->height(), open);
            EXPECT_GT(at(2)->height(), closed);
            EXPECT_LT(at(2)->height(), open);
            // From the top: the content stands whole at the card's top, cut at its foot.
            EXPECT_EQ(at(1)->content()->geometry(), QRect(0, 0, at(1)->width(), open));
            // QRect's bottom() is the last row inside, hence the 1, and 12 is the gap between
            // cards. If the closing card starts at 0 and is 300 high at this moment, its bottom is
            // 299 and the next card begins at 312.
            EXPECT_EQ(at(1)->geometry().top(), at(2)->geometry().bottom() + 1 + 12) << "the card below follows";
            clock.advance(150ms);
            test::drainEvents();
        }
        EXPECT_FALSE(at(1)->isResizing());
        EXPECT_EQ(at(1)->height(), open);
        EXPECT_EQ(at(2)->height(), closed);
        // Once at rest the content and the card have the same height again, so nothing is cut off
        // any more.
        EXPECT_EQ(at(1)->content()->height(), open);
    }
    AppMotion::setAnimationsDisabled(false);
}

// Resolved and loading cards stand on a soft shadow just below their foot,
// which the feed paints under them; an error card has none.
TEST_F(ScanScreens, ResolvedAndLoadingCardsStandOnASoftShadowAndAnErrorCardOnNone)
{
    // With motion off and scans a minute old the cards stand still and do not glow, so the pixels
    // compared below owe nothing to an animation.
    AppMotion::setAnimationsDisabled(true);
    ScannerResult scan;
    scan.value = QStringLiteral("PASS-1001");
    const QDateTime old = clock.now().addSecs(-60);
    const struct Case {
        const char* what;
        ScanFeedItem item;
        bool shadow;
    } cases[] = {
        {"resolved", DeskItems::Success{1, scan, old, card(QStringLiteral("PASS-1001"))}, true},
        {"loading", DeskItems::Loading{1, scan, old}, true},
        {"failed", DeskItems::Error{1, scan, old, ScanFailureKind::notFound}, false},
    };
    // On the light ground, where a shade of black at 5 % shows.
    for (const bool arabic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (arabic ? ", Arabic" : ""));
            // The height leaves bare ground below the card. The sample furthest down is 60 pixels
            // under its foot and has to fall inside the picture.
            test::KitWindow window(arabic, false, {700, 1600});
            auto* feed = window.add(new ScanFeedList(ScanFeedActions{[](int) {}, [](int) {}, deps}));
            window.column->addStretch(1);
            window.show();
            feed->setFeed({c.item});
            test::drainEvents();
            // The card's place is known within the feed, while the picture is of the whole window,
            // so the rectangle is moved by the feed's offset there. The window is grabbed because
            // the shadow lies outside the card itself.
            const QRect shown = feed->cardFor(1)->geometry().translated(feed->mapTo(window.window.get(), QPoint()));
            const QImage picture = window.window->grab().toImage();
            const int x = shown.center().x();
            // The colour 60 below serves as the untouched ground. A shade must show at 3 below and
            // be gone at 40, so both the presence of the shadow and its reach are checked against
            // it.
            const QColor ground = picture.pixelColor(x, shown.bottom() + 60);
            const QColor below = picture.pixelColor(x, shown.bottom() + 3);
            if (c.shadow) {
                EXPECT_LT(below.lightness(), ground.lightness()) << "a shade just below its foot";
            } else {
                EXPECT_EQ(below.rgb(), ground.rgb());
            }
            EXPECT_EQ(picture.pixelColor(x, shown.bottom() + 40).rgb(), ground.rgb()) << "faded out by 40 below";
        }
    }
    AppMotion::setAnimationsDisabled(false);
}

// The feed's heading: "Scanned codes" alone for an empty feed; with codes,
// two blanks and the count in parentheses in the lighter style, and the
// "Clear list" that empties it.
TEST(ScanFeedHeading, TheCountFollowsTheTitleInALighterStyleAndClearListComesWithIt)
{
    // A count of 12 is written after the title as two blanks and "(12)". For 0 the number is left
    // out altogether and not shown as "(0)".
    struct Case {
        int count;
        const char* count_shown; // "" for none
    } cases[] = {{0, ""}, {12, "  (12)"}};
    for (const bool arabic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(arabic ? "ar " : "en ") + std::to_string(c.count));
            test::KitWindow window(arabic);
            int cleared = 0;
            auto* host = window.add(new QWidget);
            auto* header = new ScanFeedHeader(c.count, [&] { ++cleared; }, host);
            window.show();
            const QString title = arabic ? QStringLiteral("الرموز الممسوحة") : QStringLiteral("Scanned codes");
            EXPECT_EQ(header->titleText(), title + QString::fromUtf8(c.count_shown));
            // Without codes the count and the link are not merely hidden but absent, so both
            // accessors give null and nothing further can be read from them.
            if (!*c.count_shown) {
                EXPECT_EQ(header->countLabel(), nullptr);
                EXPECT_EQ(header->clearLink(), nullptr);
                continue;
            }
            ASSERT_NE(header->countLabel(), nullptr);
            EXPECT_EQ(header->countLabel()->style().size, textTheme(header).bodySmall().size);
            EXPECT_LT(header->countLabel()->style().weight, textTheme(header).titleSmall().weight);
            EXPECT_EQ(header->countLabel()->palette().color(header->countLabel()->foregroundRole()).rgb(),
                      colorScheme(header).onSurfaceVariant.rgb());
            ASSERT_NE(header->clearLink(), nullptr);
            // The header only calls the function it was given. Emptying the feed is the owner's
            // part, which is why a counter is enough to check it.
            header->clearLink()->activate();
            EXPECT_EQ(cleared, 1);
        }
    }
}

// Opens the whole page over a fake wedge. A test calls open, then scan for a code and settle to
// wait for its outcome; bloc, adapter and armed show what happened behind the page.
class ScanPage : public ScanScreens {
protected:
    EmployeeScannerPage* open(test::KitWindow& window, bool continuous, std::function<void(QWidget*)> support = {})
    {
        // The holder is kept in the fixture as well as given to the page, so a test can add events
        // and read the state without going through a widget.
        bloc = holder(continuous);
        auto* page = window.add(new EmployeeScannerPage(EmployeeScannerPage::Deps{
            .bloc = bloc,
            .card = deps,
            .openSupport = std::move(support),
            .makeAdapters =
                [this] {
                    // The page calls this each time it arms its scanner. Counting the calls shows
                    // whether a change of layout or a reload armed it again, and adapter always
                    // points to the newest wedge, so an older one must be kept by the test that
                    // needs it.
                    ++armed;
                    adapter = std::make_shared<test::FakeScannerAdapter>(QStringLiteral("wedge"), log, false,
                                                                         ScannerSource::keyboardEmulation);
                    return std::vector<std::shared_ptr<ScannerInputAdapter>>{adapter};
                },
        }));
        window.show();
        // A code pushed before the holder has left its idle state and the wedge is running might
        // not be heard, so open returns only once both are the case or the wait has given up.
        EXPECT_TRUE(test::waitUntil([&] { return !bloc->state().isIdle() && adapter && adapter->isRunning(); }));
        return page;
    }
    void scan(const QString& code)
    {
        // Seven seconds lie beyond the time within which the same code counts as a repeat. Without
        // the step a second scan of a code in one test could be dropped.
        clock.advance(7s);
        adapter->push(code);
    }
    void settle()
    {
        // First waits for resolving to begin, then for it to end. With the second wait alone the
        // helper could return before the code was even taken up, since the desk is not resolving
        // at that moment either.
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().isResolving(); }));
        ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().isResolving(); }));
        test::drainEvents();
    }
    // The modal's exit, on the virtual clock, and the resume it sends.
    bool closed()
    {
        // Each round of the wait moves the clock 50 ms on, because the exit runs on virtual time
        // and would otherwise never finish. A modal that has gone is not enough: the desk must
        // have left its pause as well.
        return test::waitUntil([&] {
            clock.advance(50ms);
            return openModal() == nullptr && !bloc->state().paused;
        });
    }
    static QWidget* openModal()
    {
        // The modal is looked for among all widgets of the application by its object name, so it
        // does not matter which window or parent it was given. A hidden one left from before is
        // passed over.
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QLatin1String("scanSingleModal") && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }

    std::shared_ptr<test::CallLog> log = std::make_shared<test::CallLog>();
    std::shared_ptr<test::FakeScannerAdapter> adapter;
    std::shared_ptr<EmployeeScannerBloc> bloc;
    int armed = 0;
};

TEST_F(ScanPage, ItArmsOnceAndLaysOutWideFrom920)
{
    test::KitWindow window(false, false, {1400, 900});
    EmployeeScannerPage* page = open(window, true);
    test::drainEvents();
    EXPECT_EQ(armed, 1);
    EXPECT_TRUE(std::holds_alternative<ScanFlows::Ready>(bloc->state().flow));
    EXPECT_EQ(bloc->state().surface, ScannerInputSurface::hardware);
    EXPECT_TRUE(page->isWide());
    ASSERT_NE(page->modeSegment(true), nullptr);
    EXPECT_TRUE(page->modeSegment(true)->isChecked());
    EXPECT_TRUE(page->modeSegment(true)->isCheckable()) << "a toggle with its state for screen readers";

    // Clicking the segment that is already chosen must not flip the mode, as a plain toggle would;
    // each segment stands for its own value.
    page->modeSegment(true)->click();
    test::drainEvents();
    EXPECT_TRUE(bloc->state().continuous) << "choosing the chosen segment changes nothing";
    page->modeSegment(false)->click();
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().continuous; }));
    EXPECT_TRUE(page->modeSegment(false)->isChecked());

    // One pixel on either side of the limit: 919 is still compact and 920 is wide. Crossing it
    // swaps the shell around the same holder and arbiter, so the count of armings below stays at
    // 1.
    for (const auto& [width, wide] : {std::pair{919, false}, std::pair{920, true}}) {
        page->setFixedWidth(width);
        test::drainEvents();
        EXPECT_EQ(page->isWide(), wide) << width;
    }
    EXPECT_EQ(armed, 1) << "a new shell keeps the arbiter";
}

TEST_F(ScanPage, EachFailureGivesOneBarAndTheLifecycleStopsAndRestartsTheWedge)
{
    test::KitWindow window(true, false, {1400, 900});
    EmployeeScannerPage* page = open(window, true);
    scan(QStringLiteral("NOPE-0000"));
    settle();
    // A later state of the same failed flow gives no second bar.
    bloc->add(DeskEv::SoundToggled{});
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().soundOn; }));
    test::drainEvents();
    EXPECT_EQ(barTexts(page), QStringList{QStringLiteral("الرمز غير معروف")});
    scan(QStringLiteral("PASS-1001"));
    settle();
    // A success after the failure adds no bar. The page's own count is read here because it keeps
    // what was shown, while the texts in the window change as bars come and go.
    EXPECT_EQ(page->failureBarsShown(), 1);

    // The three states in which the wedge has to be stopped come first and the active one last, so
    // the final step proves a restart from a stopped wedge and not one that was running all along.
    struct Step {
        Qt::ApplicationState state;
        bool running;
    } steps[] = {{Qt::ApplicationSuspended, false}, {Qt::ApplicationInactive, false}, {Qt::ApplicationHidden, false},
                 {Qt::ApplicationActive, true}};
    for (const Step& step : steps) {
        // The signal is sent by hand, since a test cannot have the system suspend the application.
        // The page hears it as it would the real change.
        Q_EMIT qGuiApp->applicationStateChanged(step.state);
        test::drainEvents();
        ASSERT_TRUE(test::waitUntil([&] { return adapter->isRunning() == step.running; })) << int(step.state);
    }
    EXPECT_TRUE(bloc->arbiter()->isSoftwareTriggerArmed()) << "the holder checked its trigger again";
}

// A code the back-end refuses (unknown, deleted, a pass of another
// customer) or a card past the desk's bounds: its error card, one message
// bar in its words, and the card's Dismiss lets the same code be scanned
// again at once, inside the window in which a repeat is otherwise dropped.
TEST_F(ScanPage, EachRefusedCodeGivesItsCardAndOneBarAndDismissFreesItAtOnce)
{
    test::KitWindow window(false, false, {1400, 900});
    EmployeeScannerPage* page = open(window, true);
    struct Case {
        const char* code;
        ScanFailureKind kind;
        const char* said;
    } cases[] = {
        {"NOPE-0000", ScanFailureKind::unrecognized, "Code not recognized"},
        {"DELETED-3001", ScanFailureKind::notFound, "Record not found"},
        {"PASS-9999", ScanFailureKind::integrity, "This code doesn't match its customer"},
        {"HOSTILE-0033", ScanFailureKind::unknown, "Something went wrong — try again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        // The total so far, taken at the start of each row, so the checks below ask for one more
        // bar per refusal whatever the rows before have added.
        const int bars = page->failureBarsShown();
        scan(code);
        settle();
        // Exactly one item is expected because every row clears the feed at its end, so front() is
        // the failure of this row.
        ASSERT_EQ(bloc->state().feed.size(), 1u);
        const auto* error = std::get_if<DeskItems::Error>(&bloc->state().feed.front());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->kind, c.kind);
        EXPECT_EQ(page->failureBarsShown(), bars + 1);
        auto* card = qobject_cast<ScanFeedErrorCard*>(page->feedList()->cardFor(error->id));
        ASSERT_NE(card, nullptr);

        // Without Dismiss the same code a second later is a repeat.
        const int sent = backend->countRequests(ApiRoutes::scanner_resolve());
        // The code is pushed directly and not through scan, whose seven seconds would take it out
        // of the repeat window that is being tested.
        clock.advance(1s);
        adapter->push(code);
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), sent);

        // After Dismiss the same second of distance is no obstacle any more: the next push sends a
        // request, although without the dismissal it would have been dropped like the one above.
        card->dismissButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().feed.empty(); }));
        clock.advance(1s);
        adapter->push(code);
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(ApiRoutes::scanner_resolve()) == sent + 1; }));
        settle();
        EXPECT_EQ(page->failureBarsShown(), bars + 2) << "its own bar again, once";
        // Bars take their turn, four seconds each.
        EXPECT_TRUE(test::waitUntil([&] {
            clock.advance(500ms);
            test::drainEvents();
            return barTexts(page).contains(QString::fromUtf8(c.said));
        })) << barTexts(page).join(u'|').toStdString();
        // Empties the feed for the next row, which counts on being the only item in it.
        bloc->add(DeskEv::FeedCleared{});
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().feed.empty(); }));
    }
}

// The desk over the keyboard wedge it makes itself, typed into as a scanner
// types (one key after another on the virtual clock, then Enter): a burst
// shorter than a code or longer than the longest one is no scan, and
// nothing is asked of the back-end; one of 3 or of 2,048 characters is.
TEST_F(ScanPage, AWedgeBurstShorterThanACodeOrLongerThanAnyIsNeverSent)
{
    test::KitWindow window(false, false, {1400, 900});
    bloc = holder(true);
    // No makeAdapters is given, so the page builds its own keyboard wedge and the keys below
    // travel the path a scanner's keys would.
    auto* page = window.add(new EmployeeScannerPage(EmployeeScannerPage::Deps{.bloc = bloc, .card = deps}));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return page->arbiter() && !bloc->state().isIdle(); }));
    // The limits are checked from both sides: 2 characters are too few and 3 enough, 2,048 are
    // taken and 2,049 are not. A burst that is too long is dropped whole and not cut to its first
    // 2,048 characters.
    struct Case {
        const char* what;
        QString burst;
        int sent;
    } cases[] = {
        {"two characters", QStringLiteral("AB"), 0},
        {"2,049 characters", QString(2049, u'A'), 0},
        {"three characters", QStringLiteral("ABC"), 1},
        {"2,048 characters", QString(2048, u'B'), 1},
    };
    for (const Case& c : cases) {
        const int before = backend->countRequests(ApiRoutes::scanner_resolve());
        const std::size_t items = bloc->state().feed.size();
        clock.advance(7s);
        QTest::keyClicks(page, c.burst);
        QTest::keyClick(page, Qt::Key_Return);
        // Only a burst that counts as a scan gives something to wait for. The feed's growth is
        // part of the wait, since the desk is also not resolving before it has begun.
        if (c.sent) {
            ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(ApiRoutes::scanner_resolve()) > before; })) << c.what;
            ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().isResolving() && bloc->state().feed.size() > items; }))
                << c.what;
            EXPECT_EQ(resultOf(bloc->state().feed.front()).value, c.burst) << c.what << ": taken whole";
        }
        clock.advance(1s); // past the wedge's wait for a burst without Enter
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()) - before, c.sent) << c.what;
        EXPECT_EQ(bloc->state().feed.size(), items + std::size_t(c.sent)) << c.what;
    }
}

// The compact desk: the scanner fills the page; the dock floats over it 16
// in from either edge, 4 above the bottom in single-scan mode and above the
// results sheet's peek in continuous mode, where it has no results button;
// in single-scan mode with scans made, its results button opens them.
TEST_F(ScanPage, TheCompactDockFloatsOverTheScannerAndClearOfTheResultsSheet)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow window(arabic, false, {480, 800});
        EmployeeScannerPage* page = open(window, true);
        // Two cards and one failure fill the feed, so the results opened from the dock further
        // down must show 3 items.
        for (const char* code : {"PASS-1001", "REQ-2001", "NOPE-0000"}) {
            scan(QString::fromLatin1(code));
            settle();
        }
        test::drainEvents();
        ASSERT_FALSE(page->isWide());
        // Gives a widget's rectangle in the page's coordinates, so that the dock, the sheet and
        // the scanner can be compared although they may have different parents.
        const auto placed = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
        const QRect dock = placed(page->dock());
        EXPECT_EQ(placed(page->scannerPanel()), page->rect()) << "the scanner from edge to edge";
        EXPECT_EQ(dock.left(), 16);
        // QRect's right() is inclusive: on a page 480 wide a dock from 16 to 463 leaves 480 - 1 -
        // 463 = 16 at the end, as much as at the start.
        EXPECT_EQ(page->width() - 1 - dock.right(), 16);
        ASSERT_NE(page->resultsSheet(), nullptr);
        const QRect sheet = placed(page->resultsSheet());
        EXPECT_EQ(page->height() - sheet.top(), 150) << "the sheet peeks 150 high at this height too";
        EXPECT_GT(sheet.top(), dock.bottom()) << "the dock stands above the sheet";
        // The dock has to be clear of the sheet but close to it, with a gap of at most 16, so it
        // must follow the sheet's peek and cannot just be placed high up.
        EXPECT_LE(sheet.top() - 1 - dock.bottom(), 16);
        EXPECT_EQ(page->dock()->resultsButton(), nullptr) << "the results are in the sheet";

        bloc->add(DeskEv::ContinuousToggled{});
        // The sheet belongs to continuous mode and is taken down with it. The dock is measured
        // only after that, when it has moved to its lower place.
        ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().continuous && page->resultsSheet() == nullptr; }));
        test::drainEvents();
        const QRect single = placed(page->dock());
        EXPECT_EQ(page->height() - 1 - single.bottom(), 4);
        EXPECT_EQ(single.left(), 16);
        KitPaintedTarget* results = page->dock()->resultsButton();
        ASSERT_NE(results, nullptr);
        EXPECT_TRUE(results->isVisibleTo(page));
        results->activate();
        test::drainEvents();
        const ScanFeedList* shown = nullptr;
        // The results open outside the page's own feed, so all top-level windows are searched and
        // the page's own list is passed over.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            for (const ScanFeedList* list : w->findChildren<ScanFeedList*>()) {
                if (list != page->feedList() && list->isVisible()) {
                    shown = list;
                }
            }
        }
        ASSERT_NE(shown, nullptr) << "the results button opens the scanned codes";
        EXPECT_EQ(shown->cards().size(), 3);
        // Closed again at the end of each pass, or the list opened for English would still be
        // found while looking for the Arabic one.
        ModalRoute::of(const_cast<ScanFeedList*>(shown))->close();
        test::drainEvents();
    }
}

// The wide desk: the feed in the start pane (7 parts), the scanner in the
// end one (5), and the footer of the wide pages, without the version, whose
// reload arms the scanner anew (the old arbiter and its wedge disposed of,
// the holder started over the new one and deaf to the old) and whose
// support button opens the chat.
TEST_F(ScanPage, TheWideDeskSplitsFeedAndScannerAndItsFooterArmsTheScannerAnew)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow window(arabic, false, {1400, 900});
        QList<QWidget*> support;
        EmployeeScannerPage* page = open(window, true, [&](QWidget* from) { support << from; });
        test::drainEvents();
        ASSERT_TRUE(page->isWide());
        ASSERT_NE(page->split(), nullptr);
        DesktopPane* feedPane = page->split()->leftPane();
        DesktopPane* scannerPane = page->split()->rightPane();
        EXPECT_TRUE(feedPane->isAncestorOf(page->feedList()));
        EXPECT_TRUE(scannerPane->isAncestorOf(page->scannerPanel()));
        // Seven parts to five make a ratio of 1.4. The tolerance leaves room for the whole pixels
        // the two panes are rounded to.
        EXPECT_NEAR(double(feedPane->width()) / scannerPane->width(), 7.0 / 5, 0.05);
        const int feedX = feedPane->mapTo(page, QPoint(0, 0)).x();
        const int scannerX = scannerPane->mapTo(page, QPoint(0, 0)).x();
        EXPECT_EQ(feedX > scannerX, arabic) << "the feed stands at the start edge";

        AppWideFooter* footer = page->footer();
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->versionLabel(), nullptr);
        ASSERT_NE(footer->reloadButton(), nullptr);
        // The arbiter and the wedge in use are held here by shared pointers, so both can still be
        // asked about their state after the page has replaced them.
        const std::shared_ptr<ScanArbiter> before = page->arbiter();
        const std::shared_ptr<test::FakeScannerAdapter> oldWedge = adapter;
        footer->reloadButton()->activate();
        ASSERT_TRUE(test::waitUntil([&] { return armed == 2 && adapter != oldWedge && adapter->isRunning(); }));
        test::drainEvents();
        EXPECT_TRUE(before->isDisposed());
        EXPECT_FALSE(oldWedge->isRunning());
        EXPECT_EQ(bloc->arbiter(), page->arbiter());
        const int sent = backend->countRequests(ApiRoutes::scanner_resolve());
        clock.advance(7s);
        // The code goes into the old wedge after enough time for it not to be a repeat. If no
        // request follows, it is because nobody listens there, and the next scan through the new
        // wedge shows that the desk does hear that one.
        oldWedge->push(QStringLiteral("PASS-1001"));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), sent) << "the old wedge is heard no more";
        scan(QStringLiteral("PASS-1001"));
        settle();
        EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), sent + 1);

        ASSERT_NE(footer->supportButton(), nullptr);
        footer->supportButton()->activate();
        EXPECT_EQ(support, QList<QWidget*>{page});
        // The count belongs to the fixture and outlives the window, while the second pass again
        // expects exactly 2: one arming on opening and one on reload.
        armed = 0;
    }
}

// The continuous mode's results sheet on the compact desk peeks with its
// collapsed bar: "Scanned codes", the number of codes (0 too) and a spinner
// only while a code resolves. Empty, it says so and offers no "Clear list";
// with codes it offers it, and clearing brings the word back.
TEST_F(ScanPage, TheResultsSheetPeeksWithItsCountAndSaysWhenNothingWasScanned)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow window(arabic, false, {480, 800});
        EmployeeScannerPage* page = open(window, true);
        test::drainEvents();
        ContinuousScanSheet* results = page->continuousSheet();
        ASSERT_NE(results, nullptr);
        ASSERT_TRUE(results->sheet()->isCollapsed());
        ASSERT_NE(results->collapsedBar(), nullptr);
        EXPECT_TRUE(results->collapsedBar()->isVisibleTo(page));
        EXPECT_TRUE(labelTexts(results->collapsedBar()).contains(arabic ? QStringLiteral("الرموز الممسوحة") : QStringLiteral("Scanned codes")));
        EXPECT_EQ(results->collapsedCount(), QStringLiteral("0"));
        EXPECT_FALSE(results->collapsedSpins());
        const QWidget* sheet = results->sheet();
        const QString nothing = arabic ? QStringLiteral("لم تُمسح رموز بعد — ستظهر النتائج هنا فورًا.")
                                       : QStringLiteral("No codes scanned yet — results appear here instantly.");
        EXPECT_TRUE(results->emptyState()->isVisibleTo(sheet));
        EXPECT_TRUE(labelTexts(results->emptyState()).contains(nothing));
        EXPECT_FALSE(results->clearLink()->isVisibleTo(sheet));

        // The back-end keeps the request until it is told to let go. Resolving thus lasts as long
        // as the test needs to look at the spinner and the count.
        Fault hold;
        hold.kind = Fault::Kind::hold;
        hold.path = ApiRoutes::scanner_resolve();
        backend->addFault(hold);
        scan(QStringLiteral("PASS-1001"));
        // Waits for the request to have arrived and been held as well as for the state. Releasing
        // before that would find nothing to let go.
        ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1 && bloc->state().isResolving(); }));
        test::drainEvents();
        EXPECT_TRUE(results->collapsedSpins()) << "a code is resolving";
        EXPECT_EQ(results->collapsedCount(), QStringLiteral("0")) << "a continuous scan lands once resolved";
        backend->releaseHeld();
        ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().isResolving(); }));
        test::drainEvents();
        EXPECT_FALSE(results->collapsedSpins());
        EXPECT_EQ(results->collapsedCount(), QStringLiteral("1"));
        EXPECT_FALSE(results->emptyState()->isVisibleTo(sheet));
        ASSERT_TRUE(results->clearLink()->isVisibleTo(sheet));

        // Clearing must bring back the same picture as at the start: a count of 0, the empty words
        // and no link to clear with.
        results->clearLink()->activate();
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().feed.empty(); }));
        test::drainEvents();
        EXPECT_EQ(results->collapsedCount(), QStringLiteral("0"));
        EXPECT_TRUE(results->emptyState()->isVisibleTo(sheet));
        EXPECT_FALSE(results->clearLink()->isVisibleTo(sheet));
    }
}

TEST_F(ScanPage, ARetryInSingleModeOpensTheModalOnTheItemRetried)
{
    test::KitWindow window(false, false, {1400, 900});
    open(window, false);
    Fault drop;
    drop.kind = Fault::Kind::drop;
    drop.path = ApiRoutes::scanner_resolve();
    // The drop stays in force for every request, because the client may send a dropped one again
    // and a single drop could then end in a success.
    drop.times = -1;
    backend->addFault(drop);
    scan(QStringLiteral("PASS-1001"));
    settle();
    ASSERT_NE(openModal(), nullptr);
    // The newest item is at the front, so its id is taken now, before the next scan puts another
    // one there.
    const int older = idOf(bloc->state().feed.front());
    ModalRoute::of(openModal())->close();
    ASSERT_TRUE(closed());
    // The back-end answers normally from here on. The next scan and the later retry can then both
    // resolve, and the two outcomes can be told apart by their cards.
    backend->clearFaults();

    scan(QStringLiteral("REQ-2001"));
    settle();
    ASSERT_NE(openModal(), nullptr);
    ModalRoute::of(openModal())->close();
    ASSERT_TRUE(closed());

    // The retried item is the older of the two. A modal that simply showed the front of the feed
    // would come up with the request that was scanned last.
    bloc->add(DeskEv::RetryRequested{older});
    settle();
    QWidget* modal = openModal();
    ASSERT_NE(modal, nullptr);
    // The card's accessible name tells which entry it shows. It is waited for because the modal
    // may still be exchanging its loading card for the outcome.
    ASSERT_TRUE(test::waitUntil([&] {
        const QWidget* shown = modal->findChild<QWidget*>(QStringLiteral("scanSingleCard"));
        return shown && shown->accessibleName() == QStringLiteral("Huda Salem");
    })) << "the modal follows the retried pass, not the newest request";
}

TEST_F(ScanPage, TheModalTakesNoEscapeItsButtonTakesEnterAndCodesReadLeftToRightInArabic)
{
    test::KitWindow window(true, false, {1400, 900});
    EmployeeScannerPage* page = open(window, false);
    scan(QStringLiteral("NOPE-0000"));
    settle();
    QWidget* modal = openModal();
    ASSERT_NE(modal, nullptr);
    QTest::keyClick(modal, Qt::Key_Escape);
    // A second of virtual time is more than enough for an exit to have run, so a modal that is
    // still there was not on its way out.
    clock.advance(1s);
    test::drainEvents();
    EXPECT_NE(openModal(), nullptr) << "Escape does not end a single scan";

    // The scanned code reads left to right on the Arabic desk.
    bool code = false;
    for (const QLabel* label : modal->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("NOPE-0000")) {
            EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight);
            code = true;
        }
    }
    // Makes sure the code's label was found at all; the direction check inside the loop would
    // otherwise pass by never running.
    EXPECT_TRUE(code);

    auto* next = modal->findChild<AppActionButton*>(QStringLiteral("scanNextCode"));
    ASSERT_NE(next, nullptr);
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    ASSERT_TRUE(closed()) << "Enter on its button closes it and the desk resumes";

    // Tab walks the header's toggles; the heading stands at the start edge.
    page->modeSegment(true)->setFocus();
    QTest::keyClick(page->modeSegment(true), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->modeSegment(false));
    const QPoint toggles = page->modeSegment(true)->mapTo(page, QPoint(0, 0));
    EXPECT_LT(toggles.x(), page->width() / 2) << "the controls stand at the end edge (left) in Arabic";
}


// The probe for an attached scanner answers no name on this desktop: the
// desk goes on as it was, captioned by the wedge's source; a name the
// holder hears later captions the scanner from then on.
TEST_F(ScanPage, AProbeThatAnswersNoNameLeavesTheDeskAsItIs)
{
    // Declared before the page is opened, so that an event sent while it starts up would be
    // recorded too.
    ScanDeskEventsWatch watch;
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "compact");
        test::KitWindow window(false, false, {wide ? 1400 : 600, 900});
        EmployeeScannerPage* page = open(window, false);
        // Gives the probe a second to answer. The check is that nothing arrives, so there is no
        // state to wait for and time has to pass instead.
        clock.advance(1s);
        test::drainEvents();
        EXPECT_EQ(watch.events->count("ExternalScannerDetected"), 0);
        EXPECT_FALSE(bloc->state().hardwareDetected);
        EXPECT_EQ(bloc->state().scannerName, std::nullopt);
        // The panel paints its device line and names it for screen readers.
        const auto names = [](const QWidget* root) {
            QStringList out;
            for (const QWidget* w : root->findChildren<QWidget*>()) {
                if (w->isVisibleTo(root->window()) && !w->accessibleName().isEmpty()) {
                    out << w->accessibleName();
                }
            }
            return out.join(u'|');
        };
        EXPECT_TRUE(names(page->scannerPanel()).contains(QStringLiteral("External scanner"))) << names(page->scannerPanel()).toStdString();

        // The event is sent by hand in place of a probe that found something. It sets the detected
        // flag and the name together, and the panel must swap its caption, not add a second one.
        bloc->add(DeskEv::ExternalScannerDetected{QStringLiteral("Zebra DS2208")});
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().scannerName.has_value(); }));
        test::drainEvents();
        EXPECT_TRUE(bloc->state().hardwareDetected);
        const QString shown = names(page->scannerPanel());
        EXPECT_TRUE(shown.contains(QStringLiteral("Zebra DS2208"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("External scanner"))) << shown.toStdString();
        delete page;
        // This pass has just recorded a detection of its own, and the next one begins by expecting
        // none.
        watch.events->seen.clear();
    }
}

// The single-scan modal follows its one item: the loading card with no
// way out while the code resolves, then, in the same modal, its failure
// with Re-try and Dismiss; a second opening while it is open does nothing;
// Dismiss takes the item away and the modal with it, and the desk resumes.
// The single-scan modal's loading card stands on the feed's soft shadow, a
// shade just below its foot on the modal's ground, faded out by 40 below.
TEST_F(ScanPage, TheSingleScanModalsLoadingCardStandsOnTheSoftShadow)
{
    test::KitWindow window(false, false, {1400, 900});
    open(window, false);
    // The request is held so that the loading card stays up while the picture is taken; once
    // resolved, another card would take its place.
    Fault held;
    held.kind = Fault::Kind::hold;
    held.path = ApiRoutes::scanner_resolve();
    backend->addFault(held);
    scan(QStringLiteral("PASS-1001"));
    ASSERT_TRUE(test::waitUntil([&] { return openModal() && openModal()->findChild<ScanFeedLoadingCard*>(); }));
    QWidget* body = openModal();
    auto* card = body->findChild<ScanFeedLoadingCard*>();
    test::drainEvents();
    const QImage picture = body->grab().toImage();
    const QRect shown = card->geometry();
    const int x = shown.center().x();
    // The sample for the ground has to lie inside the grabbed picture, where a pixel outside would
    // have no valid colour to compare.
    ASSERT_LT(shown.bottom() + 15, picture.height());
    const QColor ground = picture.pixelColor(x, shown.bottom() + 15);
    const QColor below = picture.pixelColor(x, shown.bottom() + 3);
    EXPECT_LT(below.lightness(), ground.lightness()) << "a shade just below its foot";
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    backend->releaseHeld();
    // Lets the released request run to its end while the page and the holder are still there to
    // receive it.
    settle();
}

TEST_F(ScanPage, TheSingleScanModalFollowsItsItemAndGoesWithIt)
{
    test::KitWindow window(false, false, {1400, 900});
    EmployeeScannerPage* page = open(window, false);
    Fault fail;
    fail.kind = Fault::Kind::status;
    fail.status = 500;
    fail.path = ApiRoutes::scanner_resolve();
    // The server error answers every request, so the failure does not depend on whether the client
    // asks once or several times.
    fail.times = -1;
    fail.delayMs = 0;
    backend->addFault(fail);
    scan(QStringLiteral("PASS-1001"));
    ASSERT_TRUE(test::waitUntil([&] { return openModal() != nullptr; }));
    QWidget* modal = openModal();
    const int id = idOf(bloc->state().feed.front());
    // The answer may already have come by the time the modal is seen, so the loading card is
    // looked at only while the code is still resolving.
    if (bloc->state().isResolving()) {
        EXPECT_NE(modal->findChild<ScanFeedLoadingCard*>(), nullptr);
        EXPECT_EQ(modal->findChild<AppActionButton*>(QStringLiteral("scanNextCode")), nullptr) << "no way out while it resolves";
    }
    settle();
    // The address is compared with the one taken while opening: the outcome is put into the modal
    // that is already up, not into a second one.
    ASSERT_EQ(openModal(), modal) << "the same modal shows the outcome";
    ASSERT_TRUE(test::waitUntil([&] { return modal->findChild<ScanFeedErrorCard*>() != nullptr; }));
    auto* failed = modal->findChild<ScanFeedErrorCard*>();
    EXPECT_NE(failed->retryButton(), nullptr);
    EXPECT_NE(failed->dismissButton(), nullptr);
    EXPECT_NE(modal->findChild<AppActionButton*>(QStringLiteral("scanNextCode")), nullptr);
    EXPECT_TRUE(bloc->state().paused);

    // One at a time, whoever asks.
    EXPECT_TRUE(isSingleScanModalOpen());
    // The function reports by its result whether it opened anything. It is refused here although
    // the id is valid, and counting the visible modals confirms that no second one was put up
    // regardless.
    EXPECT_FALSE(showSingleScanModal(page, bloc, id, deps));
    int shown = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        shown += w->objectName() == QLatin1String("scanSingleModal") && w->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);

    failed->dismissButton()->activate();
    ASSERT_TRUE(closed()) << "the item gone, the modal goes by itself and the desk resumes";
    EXPECT_TRUE(bloc->state().feed.empty());
    EXPECT_FALSE(isSingleScanModalOpen());
    backend->clearFaults();
}

// An item that is not in the feed opens nothing; a modal closed while the
// desk is not paused sends no resume.
TEST_F(ScanPage, TheModalOpensOnlyForAnItemInTheFeedAndResumesOnlyAPausedDesk)
{
    ScanDeskEventsWatch watch;
    test::KitWindow window(false, false, {1400, 900});
    EmployeeScannerPage* page = open(window, true);
    // The page and the holder are ready and only the item is lacking, so the false answer is about
    // the feed. The same goes for the id one past the newest below.
    EXPECT_FALSE(showSingleScanModal(page, bloc, 1, deps)) << "an empty feed";
    EXPECT_FALSE(isSingleScanModalOpen());
    scan(QStringLiteral("PASS-1001"));
    settle();
    ASSERT_EQ(bloc->state().feed.size(), 1U);
    EXPECT_EQ(openModal(), nullptr) << "continuous mode opens no modal";
    const int id = idOf(bloc->state().feed.front());
    EXPECT_FALSE(showSingleScanModal(page, bloc, id + 1, deps)) << "an id not in the feed";
    EXPECT_EQ(openModal(), nullptr);

    // Opened by hand in continuous mode, the one way here to have a modal over a desk that is not
    // paused.
    ASSERT_TRUE(showSingleScanModal(page, bloc, id, deps));
    test::drainEvents();
    ASSERT_NE(openModal(), nullptr);
    ASSERT_FALSE(bloc->state().paused);
    // Everything recorded while opening and scanning is dropped, so the count afterwards covers
    // only what closing the modal sends.
    watch.events->seen.clear();
    ModalRoute::of(openModal())->close();
    // The desk was never paused, so this wait comes down to the modal's exit. That no resume was
    // sent is checked on its own afterwards.
    ASSERT_TRUE(closed());
    test::drainEvents();
    EXPECT_EQ(watch.events->count("ScanningResumed"), 0) << watch.events->seen.join(u' ').toStdString();
    EXPECT_FALSE(isSingleScanModalOpen());
}

// The settings sheet: three rows in the window's language, each switched
// by the holder's state and sending its toggle; the open sheet follows each
// change at once.
TEST_F(ScanPage, TheSettingsSheetsRowsFollowTheDesksSwitches)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        test::KitWindow window(arabic, false, {600, 900});
        EmployeeScannerPage* page = open(window, true);
        showScannerSettingsSheet(page, bloc);
        test::drainEvents();
        AppScannerSettingsList* list = nullptr;
        // The sheet need not be a child of the page, so the list is looked for among all widgets
        // by its type.
        ASSERT_TRUE(test::waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets()) {
                if (auto* found = qobject_cast<AppScannerSettingsList*>(w); found && found->isVisible()) {
                    list = found;
                }
            }
            return list != nullptr;
        }));
        const QStringList texts = labelTexts(list);
        const char* const words[][2] = {
            {"Continuous scanning", "مسح متواصل"},
            {"Keep capturing and stack each result — no tapping between scans.",
             "استمر في الالتقاط وكدّس كل نتيجة — دون نقرات بين المسحات."},
            {"Beep on scan", "صوت عند المسح"},
            {"Play a short confirmation sound for every successful scan.", "تشغيل صوت تأكيد قصير عند كل مسح ناجح."},
            {"Vibrate on scan", "اهتزاز عند المسح"},
            {"Vibrate on every successful scan.", "اهتزاز عند كل مسح ناجح."},
        };
        for (const auto& pair : words) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(pair[arabic ? 1 : 0]))) << pair[0] << " in " << texts.join(u'|').toStdString();
        }
        const QString title = QString::fromUtf8(arabic ? "إعدادات الماسح" : "Scanner settings");
        // Collects both the labels' texts and the accessible names of what is visible, so the
        // title counts whether it is a label or painted by a widget that only names it.
        QStringList shownTexts;
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible()) {
                shownTexts << label->text();
            }
            if (w->isVisible()) {
                shownTexts << w->accessibleName();
            }
        }
        EXPECT_TRUE(shownTexts.contains(title)) << "titled " << title.toStdString();

        // The switches are looked up again on each call and not kept, so the reading holds even if
        // the sheet builds its rows anew when the state changes.
        const auto switches = [&] {
            QList<bool> on;
            for (QWidget* w : QApplication::allWidgets()) {
                if (auto* found = qobject_cast<AppScannerSettingsList*>(w); found && found->isVisible()) {
                    for (ScannerSwitch* toggle : found->switches()) {
                        on << toggle->isChecked();
                    }
                }
            }
            return on;
        };
        // The order has to match the rows of the sheet, continuous, sound, haptics, since the same
        // row number indexes the switches and this list.
        const auto stateSwitches = [&] {
            const EmployeeScannerState& st = bloc->state();
            return QList<bool>{st.continuous, st.soundOn, st.hapticsOn};
        };
        EXPECT_EQ(switches(), stateSwitches());
        for (int row = 0; row < 3; ++row) {
            const QList<bool> before = stateSwitches();
            QAbstractButton* toggle = nullptr;
            for (QWidget* w : QApplication::allWidgets()) {
                if (auto* found = qobject_cast<AppScannerSettingsList*>(w); found && found->isVisible()) {
                    // value() gives null for a row that does not exist, which the assertion below
                    // reports, where indexing would be out of range.
                    toggle = found->switches().value(row);
                }
            }
            ASSERT_NE(toggle, nullptr) << row;
            toggle->click();
            ASSERT_TRUE(test::waitUntil([&] { return stateSwitches() != before; })) << row;
            // Only the clicked entry of the old state is turned round. Comparing whole lists shows
            // that a row's toggle does not reach into its neighbours' settings.
            QList<bool> flipped = before;
            flipped[row] = !flipped[row];
            EXPECT_EQ(stateSwitches(), flipped) << "row " << row << " flips its own switch only";
            ASSERT_TRUE(test::waitUntil([&] { return switches() == flipped; })) << "the open sheet follows, row " << row;
        }
        if (ModalRoute* route = ModalRoute::of(list)) {
            route->close();
        }
        // Lets the closing sheet finish its exit before the page goes, so that the next language
        // does not find this one's list still on the screen.
        clock.advance(1s);
        test::drainEvents();
        delete page;
    }
}


// The wide bar's search opens the global search for a person's Enter or
// blank; a code with a blank, typed by the wedge while the search has the
// focus, opens nothing, leaves no text there and is resolved whole.
TEST_F(ScanPage, TheBarsSearchOpensForAPersonAndNeverForAScannedCode)
{
    int opened = 0;
    auto& services = AppBarServices::instance();
    const auto previous = services.showGlobalSearch;
    services.showGlobalSearch = [&opened](QWidget*) { ++opened; };
    // The services are shared by the whole process and the replacement refers to a local counter.
    // The guard puts the old function back even when an assertion ends the test early.
    const auto restore = qScopeGuard([&] { services.showGlobalSearch = previous; });
    test::KitWindow window(false, false, {1400, 900});
    bloc = holder(true);
    auto* page = window.add(new EmployeeScannerPage(EmployeeScannerPage::Deps{.bloc = bloc, .card = deps}));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return page->arbiter() && !bloc->state().isIdle(); }));
    AppSearchBar* search = nullptr;
    for (AppSearchBar* found : page->findChildren<AppSearchBar*>()) {
        // Keeps a visible search bar and skips hidden ones. If none is visible the pointer stays
        // null and the assertion below says so.
        search = found->isVisible() ? found : search;
    }
    ASSERT_NE(search, nullptr) << "the wide bar has its search";
    search->setFocus();

    // GIVEN the search has the focus WHEN a code with a blank arrives at a
    // scanner's pace THEN nothing opens and the code is resolved whole.
    const int before = backend->countRequests(ApiRoutes::scanner_resolve());
    clock.advance(7s);
    // The keys go to the focused search field, and the blank in the middle is the very key that
    // opens the search for a person. Only the pace of the burst tells the two apart.
    QTest::keyClicks(search, QStringLiteral("PASS 1001"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(ApiRoutes::scanner_resolve()) > before; }));
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().feed.empty() && !bloc->state().isResolving(); }));
    EXPECT_EQ(resultOf(bloc->state().feed.front()).value, QStringLiteral("PASS 1001"));
    EXPECT_EQ(opened, 0) << "the scanned blank opened the search";
    // None of the code's characters may stay behind in the field, where they would be in the way
    // of whoever types there next.
    EXPECT_TRUE(search->text().isEmpty());

    // A person's blank and Enter, each after a pause, open it.
    clock.advance(2s);
    QTest::keyClick(search, Qt::Key_Space);
    EXPECT_EQ(opened, 1);
    // The pause keeps the Enter apart from the blank before it, so the two are not taken for a
    // scanner's burst. Each is a person's key on its own and opens the search once.
    clock.advance(2s);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(opened, 2);
}


// The wide desk's header bar is the kit's page header: its title a label to
// screen readers in the window's language, the subtitle under it, and the
// mode and beep toggles at its end.
TEST_F(ScanPage, TheWideHeaderBarIsThePageHeaderWithTheTogglesAtItsEnd)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        test::KitWindow window(arabic, false, {1400, 900});
        EmployeeScannerPage* page = open(window, true);
        test::drainEvents();
        AppPageHeader* bar = page->headerBarWidget();
        ASSERT_NE(bar, nullptr);
        // The title is asked for the way a screen reader does, by role and name, so it must be
        // announced as text even if the widget paints it itself.
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(bar->titleWidget());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->role(), QAccessible::StaticText);
        EXPECT_EQ(title->text(QAccessible::Name), QString::fromUtf8(arabic ? "مسح الرمز" : "Scan code"));
        // The kit marks a right-to-left line's direction ahead of its text.
        EXPECT_TRUE(labelTexts(bar).join(u'|').contains(QString::fromUtf8(
            arabic ? "امسح بطاقة محفظة العميل أو رمز QR الخاص بالطلب لعرض تفاصيله."
                   : "Scan a customer wallet pass or a request QR code to pull up its details.")))
            << labelTexts(bar).join(u'|').toStdString();
        ASSERT_NE(bar->endGroup(), nullptr);
        for (QAbstractButton* toggle : {page->modeSegment(true), page->modeSegment(false), page->soundSegment(true),
                                        page->soundSegment(false)}) {
            ASSERT_NE(toggle, nullptr);
            // Being inside the end group is what places the toggles, in either language; their
            // positions are therefore not measured here.
            EXPECT_TRUE(bar->endGroup()->isAncestorOf(toggle)) << toggle->accessibleName().toStdString();
        }
        // The page is deleted before its window, which is fine in Qt: a child removes itself from
        // its parent, so the window does not delete it a second time.
        delete page;
    }
}

} // namespace
} // namespace zarvo
