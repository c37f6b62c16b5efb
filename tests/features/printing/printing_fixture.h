#pragma once

// What the printing tests over screens share: a window in either language,
// the settings over a real preferences file installed as the printing
// sources, the platform's stand-in and the virtual clock.

#include "core/cache/preferences_store.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "ui/widgets/modal_host.h"

#include "support/fakes/recording_printing.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/widgets/kit_fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace zarvo::test {

class PrintingTest : public ::testing::Test {
protected:
    explicit PrintingTest(bool arabic = false, QSize size = {1000, 760}) : window(arabic, false, size) {}
    void SetUp() override
    {
        AppMotion::setAnimationsDisabled(true);
        store = waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("prefs/preferences.json"))));
        settings = std::make_shared<PrinterConfigPreferences>(store);
        service = std::make_shared<ThermalPrinterServiceImpl>(settings, store);
        installPrintingSources({.settings = [this] { return std::static_pointer_cast<PrinterConfigDatasource>(settings); },
                                .documents = [this] { return documents; },
                                .receiptPrinter = [this] {
                                    return std::static_pointer_cast<ThermalPrinterServiceContract>(service);
                                }});
        context = window.add(new QWidget);
        context->setMinimumSize(40, 40);
        window.show();
    }
    void TearDown() override
    {
        installPrintingSources({});
        AppMotion::setAnimationsDisabled(false);
    }
    RecordingPrinting& platform() { return *scope.printing; }
    // The widgets of type T on screen (modals included).
    template <class T>
    QList<T*> onScreen() const
    {
        QList<T*> out;
        for (T* w : window.window->findChildren<T*>()) {
            if (w->isVisible()) {
                out << w;
            }
        }
        return out;
    }
    ModalRoute* topModal() const { return ModalHost::of(window.window.get())->top(); }
    // Runs the event loop until a modal is open (false when none opened).
    bool waitForModal() const
    {
        return waitUntil([this] { return topModal() && topModal()->phase() == ModalRoute::Phase::open; },
                         std::chrono::seconds(5));
    }

    TempDir dir;
    VirtualClock clock;
    RecordingPrintingScope scope;
    KitWindow window;
    QWidget* context = nullptr;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PrinterConfigPreferences> settings;
    std::shared_ptr<ThermalPrinterServiceImpl> service;
    std::shared_ptr<DocumentFetcher> documents;
};

} // namespace zarvo::test
