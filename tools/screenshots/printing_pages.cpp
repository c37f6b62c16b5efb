// Gallery pages of printing: the printer settings modal (its overview and
// choose panes in every state), the printer edit form, the printer picker,
// the print button, and the order tickets and test page as printed.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/cache/preferences_store.h"
#include "core/helpers/async.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "features/printing/view/print_action_button.h"
#include "features/printing/view/printer_config_modal.h"
#include "features/printing/view/printer_edit_form.h"
#include "features/printing/view/printer_picker_dialog.h"
#include "features/printing/view/thermal_print_service.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/inputs/app_input.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <coroutine>

namespace zarvo::gallery {

namespace {

// Compares the language only, so Arabic of any region counts and every other language falls to the
// English text in printingPick.
bool printingIsArabic(const Variant& v) { return v.locale.language() == QLocale::Arabic; }

// Both texts are read as UTF-8, so Arabic literals can be passed as plain char strings as long as
// the source file is stored as UTF-8.
QString printingPick(const Variant& v, const char* en, const char* ar)
{
    return printingIsArabic(v) ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// Widgets built under the variant's language, without motion.
class InLanguage {
public:
    // The member initialiser reads the current locale before the body replaces it. Swapping that
    // order would save the variant's own locale and leave nothing to go back to.
    explicit InLanguage(const Variant& variant) : m_previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(variant.locale);
        // The destructor puts back the locale alone; this switch stays on after the guard is gone.
        AppMotion::setAnimationsDisabled(true);
    }
    // Runs when the page builder returns, so whatever reads the application locale while being
    // built has to be created inside the builder, after the guard.
    ~InLanguage() { ApplicationScopes::setLocale(m_previous); }

private:
    QLocale m_previous;
};

// The test print runs on; its result (or none) lands in the modal.
void fireAndForgetTest(PrinterConfigContent& content) { fireAndForget(content.cubit().testPrint()); }

// The receipt printer as the gallery scripts it.
class ShowcasePrinter final : public ThermalPrinterServiceContract {
public:
    std::vector<DiscoveredPrinter> printers;
    // Shared by saveConfig, clearConfig and config(), so a printer chosen in the modal is read
    // back from here. Empty means that no printer has been chosen.
    std::optional<PrinterConfig> saved;
    bool listing = true;   // false: the list never comes
    std::optional<PrintResult> test; // none: the test print never ends

    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override
    {
        // With listing off the task stays suspended at the wait, which holds the modal in its
        // loading or searching state. An empty printers vector with listing on is a different
        // case: the search ends and finds nothing.
        if (!listing) {
            co_await UntilPageGone{};
            co_return {};
        }
        // Hands out a copy, so the scripted printers are still there when the list is asked for
        // again.
        co_return std::vector<DiscoveredPrinter>(printers);
    }
    // Reports success whatever the bytes are; testPrint is the only print call whose outcome a
    // sample can script.
    QCoro::Task<PrintResult> printReceipt(QByteArray) override { co_return PrintResult{true, std::nullopt}; }
    QCoro::Task<PrintResult> printViaDialog(QByteArray) override { co_return PrintResult{true, std::nullopt}; }
    QCoro::Task<PrintResult> testPrint() override
    {
        // Three outcomes come from one optional: empty keeps the print running, a successful
        // result ends it well, and PrintResult::failed() ends it with an error.
        if (!test) {
            co_await UntilPageGone{};
            co_return PrintResult{false, std::nullopt};
        }
        co_return PrintResult(*test);
    }
    QCoro::Task<void> saveConfig(PrinterConfig config) override
    {
        saved = config;
        co_return;
    }
    // Nothing to load: setUp has already placed the configuration in saved, where config() finds
    // it.
    QCoro::Task<void> loadConfig() override { co_return; }
    QCoro::Task<void> clearConfig() override
    {
        saved.reset();
        co_return;
    }
    [[nodiscard]] std::optional<PrinterConfig> config() const override { return saved; }
};

// A settings file of its own for each sample.
std::shared_ptr<PrinterConfigPreferences> freshSettings()
{
    // Static, so the directory outlives this call and the stores opened in it keep a valid path
    // for the rest of the run. QTemporaryDir deletes its contents when it is destroyed at program
    // exit.
    static QTemporaryDir dir;
    static int count = 0;
    // The counter is raised before use, so the first sample gets prefs-1.json and the next
    // prefs-2.json. A shared file would let the aliases and papers of one sample show up in
    // another.
    const QString path = dir.filePath(QStringLiteral("prefs-%1.json").arg(++count));
    // Opening a store is asynchronous; waitFor runs an event loop until it is done, so callers get
    // a store that is ready to be filled.
    return std::make_shared<PrinterConfigPreferences>(QCoro::waitFor(PreferencesStore::open(path)));
}

// Puts a bold caption over a sample of fixed width. The layout makes the caption and the screen
// children of the box, and the box itself is returned without a parent for printingGrid to adopt.
QWidget* printingFramed(const QString& caption, QWidget* screen, int width)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    label->setWordWrap(true);
    // Caps the caption at the sample's width, so a long one wraps instead of widening the grid
    // column.
    label->setMaximumWidth(width);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    screen->setFixedWidth(width);
    // A wrapped caption above must not squeeze the sample.
    screen->setMinimumHeight(screen->sizeHint().height());
    column->addWidget(screen);
    return box;
}

QWidget* printingGrid(const QList<QWidget*>& widgets, const Variant& variant)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(24);
    // A variant 899 wide gets one column and one 900 wide gets two. modalWidth switches at the
    // same number, so change both together.
    const int columns = variant.width < 900 ? 1 : 2;
    for (int i = 0; i < widgets.size(); ++i) {
        // Fills row by row: with two columns, index 3 lands in row 1, column 1. Top alignment
        // keeps a short sample level with a taller neighbour rather than centring it in the row.
        layout->addWidget(widgets[i], i / columns, i % columns, Qt::AlignTop);
    }
    return page;
}

// The narrower modal goes with the single-column grid of printingGrid, the wider one with its two
// columns.
int modalWidth(const Variant& variant) { return variant.width < 900 ? 440 : 560; }

// Two optional hooks around building the modal: setUp scripts the printer and settings beforehand,
// act drives the finished content afterwards. modal() calls both before it returns, so their
// lambdas may capture a page builder's locals by reference.
struct PrintingSample {
    std::function<void(ShowcasePrinter&, PrinterConfigPreferences&)> setUp;
    std::function<void(PrinterConfigContent&)> act;
};

QWidget* modal(const Variant&, const PrintingSample& sample)
{
    auto printer = std::make_shared<ShowcasePrinter>();
    auto settings = freshSettings();
    // An empty std::function throws when called, so both hooks are tested first. A sample given as
    // {} therefore shows the modal with no printers, no saved choice and blank settings.
    if (sample.setUp) {
        sample.setUp(*printer, *settings);
    }
    // Built only after setUp, so the content meets the scripted state from its very first read.
    // Both objects are passed as shared pointers, which lets them outlive this function.
    auto* content = new PrinterConfigContent(printer, settings);
    if (sample.act) {
        sample.act(*content);
    }
    content->setMinimumHeight(200);
    return content;
}

// The order matters: savedCounter takes the counter printer from index 0 and the kitchen printer
// from index 1. Only the kitchen name follows the language, and it is long on purpose to test
// wrapping in a tile.
std::vector<DiscoveredPrinter> systemPrinters(const Variant& variant)
{
    return {{QStringLiteral("counter"), QStringLiteral("Counter roll · EPSON TM-T20III")},
            {QStringLiteral("kitchen"), printingPick(variant, "Kitchen printer with a rather long name for its tile",
                                                     "طابعة المطبخ ذات الاسم الطويل جداً للتجربة")},
            {QStringLiteral("office"), QStringLiteral("Office LaserJet")}};
}

// The common "everything configured" state: a chosen receipt printer, two bound locations, an
// alias and papers. It leaves printer.test empty, so a test print started on top of it keeps
// running until a sample scripts a result.
void savedCounter(ShowcasePrinter& printer, PrinterConfigPreferences& settings, const Variant& variant)
{
    // Must come first, because the lines below index into this list for the printer names.
    printer.printers = systemPrinters(variant);
    printer.saved = PrinterConfig{printer.printers[0].name, QStringLiteral("counter"), QStringLiteral("system"), true};
    QCoro::waitFor(settings.setPapers(QStringLiteral("counter"), {PaperFormat::receipt80mm}));
    // GRILL is bound with a display name to a system printer, while BAR below has no name and goes
    // to a network printer, so both kinds of binding appear in one modal.
    QCoro::waitFor(settings.bindLocation(QStringLiteral("GRILL"), printingPick(variant, "Grill", "المشاوي"),
                                         {QStringLiteral("kitchen"), printer.printers[1].name, QStringLiteral("system")}));
    QCoro::waitFor(settings.bindLocation(QStringLiteral("BAR"), std::nullopt,
                                         {QStringLiteral("10.0.0.9"), QStringLiteral("Network Printer (10.0.0.9)"),
                                          QStringLiteral("network")}));
    // Kitchen now has an alias that differs from the name stored in the GRILL binding, and two
    // papers where counter has one.
    QCoro::waitFor(settings.setAlias(QStringLiteral("kitchen"), printingPick(variant, "Hot line", "خط الطهي")));
    QCoro::waitFor(settings.setPapers(QStringLiteral("kitchen"), {PaperFormat::a4, PaperFormat::receipt80mm}));
}

QWidget* printingBuildSettingsPage(const Variant& variant)
{
    const InLanguage language(variant);
    const int width = modalWidth(variant);
    QList<QWidget*> samples;
    // Stopping the list is enough to show loading; nothing needs to be saved or pressed.
    samples << printingFramed(QStringLiteral("Loading"), modal(variant, {[](ShowcasePrinter& p, auto&) { p.listing = false; }, {}}), width);
    samples << printingFramed(QStringLiteral("Not connected"), modal(variant, {}), width);
    samples << printingFramed(QStringLiteral("Printer chosen, locations bound"),
                              modal(variant, {[&](ShowcasePrinter& p, PrinterConfigPreferences& s) { savedCounter(p, s, variant); }, {}}),
                              width);
    samples << printingFramed(QStringLiteral("Test printing"),
                              modal(variant, {[&](ShowcasePrinter& p, PrinterConfigPreferences& s) { savedCounter(p, s, variant); },
                                              [](PrinterConfigContent& c) { fireAndForgetTest(c); }}),
                              width);
    samples << printingFramed(QStringLiteral("Test printed"),
                              modal(variant, {[&](ShowcasePrinter& p, PrinterConfigPreferences& s) {
                                          savedCounter(p, s, variant);
                                          // Set after savedCounter and before the modal exists, so
                                          // the result is already in place when act starts the
                                          // test print.
                                          p.test = PrintResult{true, std::nullopt};
                                      },
                                              [](PrinterConfigContent& c) { fireAndForgetTest(c); }}),
                              width);
    samples << printingFramed(QStringLiteral("Test failed, auto-print off"),
                              modal(variant, {[&](ShowcasePrinter& p, PrinterConfigPreferences& s) {
                                          savedCounter(p, s, variant);
                                          // saved is an optional that savedCounter has just
                                          // filled; reaching through it before that call would be
                                          // undefined behaviour.
                                          p.saved->enabled = false;
                                          p.test = PrintResult::failed();
                                      },
                                              [](PrinterConfigContent& c) { fireAndForgetTest(c); }}),
                              width);
    return printingGrid(samples, variant);
}

QWidget* buildChoosePage(const Variant& variant)
{
    const InLanguage language(variant);
    const int width = modalWidth(variant);
    // Switches the modal to its choose pane through the cubit, with no click to simulate. It
    // captures nothing, so the samples below can copy it into their own lambdas.
    const auto choosing = [](PrinterConfigContent& c) { c.cubit().setChoosing(true); };
    QList<QWidget*> samples;
    samples << printingFramed(QStringLiteral("Searching"),
                              modal(variant, {[](ShowcasePrinter& p, auto&) { p.listing = false; }, choosing}), width);
    samples << printingFramed(QStringLiteral("Printers, one selected"),
                              modal(variant, {[&](ShowcasePrinter& p, PrinterConfigPreferences& s) { savedCounter(p, s, variant); },
                                              choosing}),
                              width);
    // The empty setUp leaves listing on and printers empty, so the search completes with no
    // result.
    samples << printingFramed(QStringLiteral("None found: the address field"), modal(variant, {{}, choosing}), width);
    samples << printingFramed(QStringLiteral("An address refused"),
                              modal(variant, {{}, [choosing](PrinterConfigContent& c) {
                                          choosing(c);
                                          // The field and the cubit are given the same string
                                          // separately: the text shows what was typed, and the
                                          // direct call below submits it. This address has a
                                          // leading zero in its third part; the one in the next
                                          // sample does not.
                                          c.ipField()->setText(QStringLiteral("192.168.01.1"));
                                          // Waits for the cubit to finish, so the outcome is
                                          // settled before the sample is framed.
                                          QCoro::waitFor(c.cubit().addManualIp(QStringLiteral("192.168.01.1")));
                                      }}),
                              width);
    samples << printingFramed(QStringLiteral("A printer by address, not saved"),
                              modal(variant, {{}, [choosing](PrinterConfigContent& c) {
                                          choosing(c);
                                          c.ipField()->setText(QStringLiteral("192.168.1.100"));
                                          QCoro::waitFor(c.cubit().addManualIp(QStringLiteral("192.168.1.100")));
                                      }}),
                              width);
    samples << printingFramed(QStringLiteral("Names from outside: markup and a direction override shown plain"),
                              modal(variant, {[](ShowcasePrinter& p, auto&) {
                                          p.printers = {{QStringLiteral("q1"), QStringLiteral("<b>Bold</b> queue")},
                                                        {QStringLiteral("q2"), QString::fromUtf8("Front\u202Edesk")}};
                                      },
                                              choosing}),
                              width);
    return printingGrid(samples, variant);
}

QWidget* buildEditPage(const Variant& variant)
{
    const InLanguage language(variant);
    QList<QWidget*> samples;
    // An untouched store, so the form has no alias, papers or roll width to start from.
    auto plain = freshSettings();
    samples << printingFramed(QStringLiteral("Nothing saved yet"), new PrinterEditForm(plain, QStringLiteral("counter"), QStringLiteral("Counter roll")), 420);
    auto saved = freshSettings();
    QCoro::waitFor(saved->setAlias(QStringLiteral("kitchen"), printingPick(variant, "Hot line", "خط الطهي")));
    // The offered papers are A4 and the 80 mm receipt, while the chosen ones set next are Letter
    // and the 80 mm receipt. Letter is thus saved but not on offer, which is the case the caption
    // names.
    QCoro::waitFor(saved->rememberSupportedPapers({QStringLiteral("A4"), QStringLiteral("receipt_80mm")}));
    QCoro::waitFor(saved->setPapers(QStringLiteral("kitchen"), {PaperFormat::letter, PaperFormat::receipt80mm}));
    QCoro::waitFor(saved->setRollWidth(QStringLiteral("kitchen"), RollWidth::mm58));
    samples << printingFramed(QStringLiteral("Alias, papers (Letter no longer offered) and a 58 mm roll"),
                              new PrinterEditForm(saved, QStringLiteral("kitchen"), QStringLiteral("Kitchen · Epson")), 420);
    return printingGrid(samples, variant);
}

QWidget* buildPickerPage(const Variant& variant)
{
    const InLanguage language(variant);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setSpacing(8);
    // pickerOrder decides the sequence of the tiles, so the entries here are not necessarily shown
    // as listed. They vary on purpose: one with a location, one with a model, one default, and one
    // with an overlong name.
    const std::vector<SystemPrinter> printers = pickerOrder({
        {.url = "office", .name = "Office LaserJet", .location = "Back office"},
        {.url = "kitchen", .name = "Kitchen", .model = "EPSON TM-T20III"},
        {.url = "counter", .name = "Counter roll", .isDefault = true},
        {.url = "ipp://10.0.0.12/ipp/print", .name = printingPick(variant, "A printer with a very long name that does not fit its row",
                                                                  "طابعة باسم طويل جداً لا يتسع له السطر")},
    });
    for (const SystemPrinter& printer : printers) {
        // Only the kitchen printer is shown under an alias. The tile gets the printer and the
        // shown name separately, so the printer's own name stays available to it.
        const QString shown = printer.url == "kitchen" ? printingPick(variant, "Hot line", "خط الطهي") : printer.name;
        column->addWidget(new PrinterPickerTile(printer, shown, [] {}));
    }
    return printingGrid({printingFramed(printingPick(variant, "Select a printer...", "اختر طابعة..."), list, 420)}, variant);
}

QWidget* buildButtonPage(const Variant& variant)
{
    const InLanguage language(variant);
    auto* page = new QWidget;
    auto* flow = new SampleWrap(24, 24, SampleWrap::Align::start, page);
    flow->setContentsMargins(16, 16, 16, 16);
    // A print action that does not finish by itself, so a pressed button stays busy. It captures
    // nothing, which matters for a coroutine lambda: captures live in the closure object, not in
    // the coroutine frame, and could be gone while the task is suspended.
    const auto never = [](QWidget*) -> QCoro::Task<void> { co_await UntilPageGone{}; };
    const auto labelled = [&](bool busy, bool enabled) {
        auto* button = new PrintActionButton(
            {.onPrint = never, .label = printingPick(variant, "Print waybill", "طباعة البوليصة"), .enabled = enabled});
        if (busy) {
            // The busy look comes from a real press that starts the endless action, not from a
            // flag, so the button has to be enabled for these samples.
            button->press();
        }
        return button;
    };
    const auto icon = [&](bool busy, bool enabled) {
        // No label is given, which makes this the icon-only form of the button.
        auto* button = new PrintActionButton({.onPrint = never, .enabled = enabled});
        if (busy) {
            button->press();
        }
        return button;
    };
    for (QWidget* sample : std::initializer_list<QWidget*>{icon(false, true), icon(true, true), icon(false, false),
                                                           labelled(false, true), labelled(true, true),
                                                           labelled(false, false)}) {
        flow->addWidget(sample);
    }
    auto* focused = labelled(false, true);
    flow->addWidget(focused);
    // Done after the button has joined the page. The Tab reason tells the control that focus came
    // from the keyboard, as it would for someone tabbing to it.
    focused->control()->setFocus(Qt::TabFocusReason);
    return page;
}

// A PDF's first page as a picture, as the printer would show it.
QLabel* pdfPicture(const QByteArray& pdf, double scale)
{
    // QBuffer keeps a pointer to its byte array instead of a copy, so the two are stored as a
    // pair. Holding them by unique_ptr keeps their addresses fixed when the vectors grow, and
    // being static they last for the rest of the run.
    static std::vector<std::unique_ptr<QBuffer>> buffers;
    static std::vector<std::unique_ptr<QByteArray>> bytes;
    bytes.push_back(std::make_unique<QByteArray>(pdf));
    buffers.push_back(std::make_unique<QBuffer>(bytes.back().get()));
    buffers.back()->open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(buffers.back().get());
    auto* label = new QLabel;
    // A PDF that fails to load has no pages; the label then shows just its empty frame.
    if (document.pageCount() > 0) {
        // Page sizes are in points, 72 to the inch, and scale is pixels per point: at 1.5 a page
        // 200 points wide becomes 300 pixels wide.
        const QSize size = (document.pagePointSize(0) * scale).toSize();
        // Paper is white in either theme.
        QImage paper(size, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the fill has to come before the page is
        // drawn over it.
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, document.render(0, size));
        painter.end();
        label->setPixmap(QPixmap::fromImage(paper));
    }
    label->setFrameShape(QFrame::Box);
    return label;
}

// A ticket with every section filled: header, label and value rows, items with quantities and
// extra lines, a QR code and a footer. isRtl and the texts are both chosen by the one flag, so
// direction and language cannot disagree.
ThermalReceiptData showcaseTicket(bool arabic)
{
    ThermalReceiptData data;
    data.isRtl = arabic;
    data.header = arabic ? QStringLiteral("شركة العرض التجارية") : QStringLiteral("Demo Trading Company");
    data.title = arabic ? QStringLiteral("#طلب-1042") : QStringLiteral("#ORD-1042");
    data.subtitle = arabic ? QStringLiteral("اليوم 9:00 ص") : QStringLiteral("Today 9:00 AM");
    data.rows = {{arabic ? QStringLiteral("العميل") : QStringLiteral("Customer"),
                  arabic ? QStringLiteral("أحمد سالم") : QStringLiteral("Ahmed Salem")},
                 {arabic ? QStringLiteral("الوجهة") : QStringLiteral("Destination"),
                  arabic ? QStringLiteral("الفرع الرئيسي") : QStringLiteral("Main branch")},
                 {arabic ? QStringLiteral("السائق") : QStringLiteral("Driver"),
                  arabic ? QStringLiteral("لم يتم تعيين سائق") : QStringLiteral("Not assigned")}};
    data.itemsTitle = arabic ? QStringLiteral("العناصر") : QStringLiteral("Items");
    data.items = {{2, arabic ? QStringLiteral("قهوة عربية") : QStringLiteral("Arabic coffee"),
                   {arabic ? QStringLiteral("كبير") : QStringLiteral("Large"),
                    arabic ? QStringLiteral("إضافة: هيل") : QStringLiteral("Add: cardamom")}},
                  {1, arabic ? QStringLiteral("كعكة التمر") : QStringLiteral("Date cake"),
                   {arabic ? QStringLiteral("ملاحظة: بدون سكر") : QStringLiteral("Note: no sugar")}}};
    // The code's content is the same in both languages; only its caption is translated.
    data.qrData = QStringLiteral("ORDER-1042-PICKUP");
    data.qrCaption = arabic ? QStringLiteral("للسائق: امسح الرمز لاستلام الطلب") : QStringLiteral("Driver: scan to pick up");
    data.footer = arabic ? QStringLiteral("نسخة السائق — لا تسلم للعميل")
                         : QStringLiteral("Driver copy — do not hand to the customer");
    return data;
}

QWidget* buildTicketPage(const Variant& variant)
{
    const InLanguage language(variant);
    const bool ar = printingIsArabic(variant);
    auto* page = new QWidget;
    auto* flow = new SampleWrap(24, 24, SampleWrap::Align::start, page);
    flow->setContentsMargins(16, 16, 16, 16);
    const double scale = 1.5;
    // The same full ticket is printed once for each roll width, so the layouts can be compared
    // side by side.
    for (RollWidth width : kRollWidths) {
        flow->addWidget(pdfPicture(ThermalPrintService::buildReceiptPdf(showcaseTicket(ar), width), scale));
    }
    // The opposite extreme of showcaseTicket: header, rows, items, QR code and footer keep their
    // defaults, which shows how the layout copes with an items title that has no items under it.
    ThermalReceiptData bare;
    bare.isRtl = ar;
    bare.title = ar ? QStringLiteral("#فرعي-5") : QStringLiteral("#SUB-5");
    bare.subtitle = ar ? QStringLiteral("اليوم 9:00 ص") : QStringLiteral("Today 9:00 AM");
    bare.itemsTitle = ar ? QStringLiteral("العناصر") : QStringLiteral("Items");
    flow->addWidget(pdfPicture(ThermalPrintService::buildReceiptPdf(bare, RollWidth::mm80), scale));
    flow->addWidget(pdfPicture(ThermalPrinterServiceImpl::testPage(
                                   {QStringLiteral("Counter roll"), QStringLiteral("counter"), QStringLiteral("system"), true},
                                   QDateTime(QDate(2026, 1, 1), QTime(9, 0))),
                               scale));
    return page;
}

} // namespace

// Each entry pairs a page's key and title with the address of its builder, so no widgets are made
// until a builder is called with a variant.
QList<Page> printingPages()
{
    return {
        {QStringLiteral("printer-settings"), QStringLiteral("Printer settings: this device and location printers"), {},
         &printingBuildSettingsPage},
        {QStringLiteral("printer-choose"), QStringLiteral("Printer settings: choosing a printer"), {}, &buildChoosePage},
        {QStringLiteral("printer-edit"), QStringLiteral("Printer edit form"), {}, &buildEditPage},
        {QStringLiteral("printer-picker"), QStringLiteral("Printer picker"), {}, &buildPickerPage},
        {QStringLiteral("print-button"), QStringLiteral("Print button: idle, busy, disabled, focused"), {}, &buildButtonPage},
        {QStringLiteral("print-ticket"), QStringLiteral("Order tickets and the test page as printed"), {}, &buildTicketPage},
    };
}

} // namespace zarvo::gallery
