/*
 * Holds the state behind the printer settings; each change goes through update, which edits a copy
 * of the state and emits it. Choosing a printer and switching automatic printing show the change
 * first and write it afterwards, while clearing a printer or unbinding a location writes first.
 * When a write throws PrinterSettingsNotSaved, the error is logged and reread puts the stored
 * values back. The testSequence number, raised by a new test, another printer or a clearing, tells
 * late test results and timers that they are out of date.
 */
#include "features/printing/application/printer_config_cubit.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"

#include <QRegularExpression>

namespace zarvo {

QString toString(TestPrintStatus status)
{
    // The status value is the index, so the names must follow the enum's order: success is 2 and
    // gives "_TestPrintStatus.success". A new status needs its name at the same position.
    static const char* const names[] = {"idle", "printing", "success", "failed"};
    return QStringLiteral("_TestPrintStatus.") + QLatin1String(names[int(status)]);
}

QString PrinterConfigState::toString() const
{
    return QStringLiteral("PrinterConfigState(printers: ") + QString::number(discovered.size())
        + QStringLiteral(", selected: ") + (selected ? selected->url : QStringLiteral("none"))
        + QStringLiteral(", loading: ") + (loading ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", test: ") + zarvo::toString(testStatus) + u')';
}

BilingualText printerSettingsNotSavedText()
{
    return {QStringLiteral("Printer settings not saved"), QStringLiteral("لم تُحفظ إعدادات الطابعة")};
}

PrinterConfigCubit::PrinterConfigCubit(std::shared_ptr<ThermalPrinterServiceContract> service,
                                       std::shared_ptr<PrinterConfigDatasource> settings)
    : Cubit(PrinterConfigState{}), m_service(std::move(service)), m_settings(std::move(settings))
{
}

PrinterConfigCubit::~PrinterConfigCubit()
{
    // Null until a first test has delivered its result.
    if (m_revert) {
        m_revert->cancel();
    }
}

// Fields edited in one call go out as a single state, never half changed. The change runs before
// this returns, which is why the lambdas passed in may capture locals by reference.
void PrinterConfigCubit::update(const std::function<void(PrinterConfigState&)>& change)
{
    PrinterConfigState next = state();
    change(next);
    emitState(std::move(next));
}

void PrinterConfigCubit::start()
{
    // The bindings are read without waiting and shown first; the printer list follows from the
    // coroutine, and loading keeps its initial true until then.
    update([this](PrinterConfigState& s) { s.locations = m_settings->locationPrinters(); });
    fireAndForget(initPrinters());
}

QCoro::Task<void> PrinterConfigCubit::initPrinters()
{
    // The coroutine frame holds its own reference, so the service stays alive across the waits
    // whatever happens to the member. The actions below do the same.
    const auto service = m_service;
    co_await guarded(service->loadConfig());
    const std::vector<DiscoveredPrinter> listed = co_await guarded(service->listAvailablePrinters());
    // Taken after both waits: a printer saved meanwhile is the one shown.
    const std::optional<PrinterConfig> config = m_service->config();
    std::vector<DiscoveredPrinter> discovered;
    // The url identifies a printer, not its name. The first entry with a given url stays and later
    // ones are dropped, in the order listed.
    for (const DiscoveredPrinter& printer : listed) {
        const bool seen = std::any_of(discovered.begin(), discovered.end(),
                                      [&](const DiscoveredPrinter& p) { return p.url == printer.url; });
        if (!seen) {
            discovered.push_back(printer);
        }
    }
    std::optional<DiscoveredPrinter> selected;
    if (config) {
        const auto it = std::find_if(discovered.begin(), discovered.end(),
                                     [&](const DiscoveredPrinter& p) { return p.url == config->url; });
        if (it != discovered.end()) {
            selected = *it;
        } else {
            // A saved printer the system does not list (one added by address).
            selected = DiscoveredPrinter{config->url, plainPrinterName(config->name), config->connectionType};
            // Added to the list as well, so the selection is among the printers offered: A and B
            // listed with C saved gives A, B, C with C selected.
            discovered.push_back(*selected);
        }
    }
    update([&](PrinterConfigState& s) {
        s.discovered = discovered;
        s.selected = selected;
        s.autoPrint = config ? config->enabled : true;
        s.loading = false;
        // Checked after a saved printer has been added, so this applies only when nothing is
        // listed and nothing is saved. It is never set to false here, so a form the user opened
        // stays open through a refresh.
        if (discovered.empty()) {
            s.manualIp = true;
        }
    });
}

QCoro::Task<void> PrinterConfigCubit::refresh()
{
    // As loading starts out true, a refresh before the first load has finished also ends here.
    if (state().loading) {
        co_return;
    }
    update([](PrinterConfigState& s) {
        s.loading = true;
        s.ipError.reset();
    });
    co_await initPrinters();
}

// Replaces what is shown with what the store holds after a failed write, and raises the notice. It
// must stay free of waits: the actions call it inside a catch block, where C++ does not allow
// co_await.
void PrinterConfigCubit::reread()
{
    const std::optional<PrinterConfig> config = m_service->config();
    const std::map<QString, LocationPrinter> locations = m_settings->locationPrinters();
    update([&](PrinterConfigState& s) {
        s.locations = locations;
        s.autoPrint = config ? config->enabled : true;
        s.selected.reset();
        if (config) {
            const auto it = std::find_if(s.discovered.begin(), s.discovered.end(),
                                         [&](const DiscoveredPrinter& p) { return p.url == config->url; });
            s.selected = it != s.discovered.end()
                ? *it
                : DiscoveredPrinter{config->url, plainPrinterName(config->name), config->connectionType};
        }
        s.notSaved = printerSettingsNotSavedText();
    });
}

QCoro::Task<void> PrinterConfigCubit::selectPrinter(DiscoveredPrinter printer)
{
    // Compared before the update overwrites the selection. Choosing the same url again leaves a
    // running test and its result alone.
    const bool another = !state().selected || state().selected->url != printer.url;
    update([&](PrinterConfigState& s) {
        s.selected = printer;
        s.choosing = false;
        s.notSaved.reset();
        if (another) {
            // A test of the printer chosen before, or its result still on
            // its way, says nothing of this one: it lapses.
            ++s.testSequence;
            s.testStatus = TestPrintStatus::idle;
            s.testMessage.reset();
        }
    });
    const auto service = m_service;
    try {
        // The whole config is written, so the current autoPrint goes with it and choosing a
        // printer does not alter the switch.
        co_await guarded(service->saveConfig({printer.name, printer.url, printer.connectionType, state().autoPrint}));
    } catch (const PrinterSettingsNotSaved& error) {
        logger().warning(QString::fromUtf8(error.what()));
        reread();
    }
}

bool PrinterConfigCubit::isValidIpv4(const QString& text)
{
    // \A and \z: `$` would also match before a final newline.
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\z)"));
    return pattern.match(text).hasMatch();
}

QCoro::Task<void> PrinterConfigCubit::addManualIp(QString text)
{
    const QString address = text.trimmed();
    if (!isValidIpv4(address)) {
        update([](PrinterConfigState& s) {
            s.ipError = BilingualText{QStringLiteral("Invalid IP address"), QStringLiteral("عنوان IP غير صالح")};
        });
        co_return;
    }
    // This till prints through the system's printers only: a document sent
    // to a bare address would reach no printer, and a test page would fall
    // back to the dialog and report another printer's page as this one's. So
    // a printer by address is not saved; the cashier is told how to add it.
    update([](PrinterConfigState& s) {
        s.adding = false;
        s.ipError = BilingualText{
            QStringLiteral("This till cannot print to a printer by its address. Add the printer to the computer's "
                           "printers, then refresh and choose it."),
            QStringLiteral("لا يمكن لهذا الجهاز الطباعة إلى طابعة عبر عنوانها. أضف الطابعة إلى طابعات الكمبيوتر، "
                           "ثم اضغط تحديث واخترها.")};
    });
    co_return;
}

QCoro::Task<void> PrinterConfigCubit::toggleEnabled(bool on)
{
    update([&](PrinterConfigState& s) {
        s.autoPrint = on;
        s.notSaved.reset();
    });
    const std::optional<DiscoveredPrinter> selected = state().selected;
    // Without a printer there is no config to write the flag into, so it changes in the state
    // only.
    if (!selected) {
        co_return;
    }
    const auto service = m_service;
    try {
        co_await guarded(service->saveConfig({selected->name, selected->url, selected->connectionType, on}));
    } catch (const PrinterSettingsNotSaved& error) {
        logger().warning(QString::fromUtf8(error.what()));
        reread();
    }
}

QCoro::Task<void> PrinterConfigCubit::testPrint()
{
    if (state().testStatus == TestPrintStatus::printing) {
        co_return;
    }
    // Marks this run. If testSequence was 4, this run is 5; should selectPrinter raise it to 6
    // during the wait, the comparison afterwards finds 6 instead of 5 and the result is dropped.
    const int sequence = state().testSequence + 1;
    update([&](PrinterConfigState& s) {
        s.testSequence = sequence;
        s.testStatus = TestPrintStatus::printing;
        s.testMessage.reset();
    });
    const auto service = m_service;
    const PrintResult result = co_await guarded(service->testPrint());
    if (state().testSequence != sequence) {
        co_return;
    }
    update([&](PrinterConfigState& s) {
        s.testStatus = result.success ? TestPrintStatus::success : TestPrintStatus::failed;
        // The fallback text is worked out for every failure, even one that brings its own message,
        // so PrintResult::failed() must carry a message or value() throws.
        s.testMessage = result.success ? std::nullopt
                                       : std::optional<BilingualText>(result.message.value_or(PrintResult::failed().message.value()));
    });
    if (m_revert) {
        m_revert->cancel();
    }
    // A success stays for 2 seconds and a failure for 4, then the status returns to idle. The
    // sequence check keeps this timer from wiping out a newer test.
    m_revert = clock().schedule(result.success ? kSuccessShown : kFailureShown, false, this, [this, sequence] {
        if (!isClosed() && state().testSequence == sequence) {
            update([](PrinterConfigState& s) {
                s.testStatus = TestPrintStatus::idle;
                s.testMessage.reset();
            });
        }
    });
}

QCoro::Task<void> PrinterConfigCubit::clearPrinter()
{
    // A test result or revert still on its way lapses.
    update([](PrinterConfigState& s) {
        ++s.testSequence;
        s.notSaved.reset();
    });
    const auto service = m_service;
    try {
        co_await guarded(service->clearConfig());
    } catch (const PrinterSettingsNotSaved& error) {
        logger().warning(QString::fromUtf8(error.what()));
        reread();
        co_return;
    }
    // Reached only once the store has been cleared; until then the printer stays on show.
    update([](PrinterConfigState& s) {
        s.selected.reset();
        s.autoPrint = true;
        s.testStatus = TestPrintStatus::idle;
        s.testMessage.reset();
    });
}

QCoro::Task<void> PrinterConfigCubit::unbindLocation(QString locationCode)
{
    const auto settings = m_settings;
    try {
        co_await guarded(settings->unbindLocation(locationCode));
    } catch (const PrinterSettingsNotSaved& error) {
        logger().warning(QString::fromUtf8(error.what()));
        reread();
        co_return;
    }
    // Read again from the store instead of removing one code from the state, so the rows match
    // what was written.
    update([this](PrinterConfigState& s) {
        s.locations = m_settings->locationPrinters();
        s.notSaved.reset();
    });
}

void PrinterConfigCubit::setChoosing(bool choosing)
{
    update([&](PrinterConfigState& s) { s.choosing = choosing; });
}

void PrinterConfigCubit::toggleManualIp()
{
    update([](PrinterConfigState& s) { s.manualIp = !s.manualIp; });
}

void PrinterConfigCubit::settingsEdited()
{
    update([this](PrinterConfigState& s) {
        // The revision takes part in the state's equality, so the new state differs even when the
        // bindings are the same, as after an edit of an alias, which this state does not hold.
        ++s.settingsRevision;
        s.locations = m_settings->locationPrinters();
    });
}

void PrinterConfigCubit::dismissNotSaved()
{
    update([](PrinterConfigState& s) { s.notSaved.reset(); });
}

ZARVO_CUBIT_TEMPLATES(PrinterConfigState);

} // namespace zarvo
