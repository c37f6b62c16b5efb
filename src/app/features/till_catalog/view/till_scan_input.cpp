/*
 * Passes codes from the adapters through an arbiter to one of two takers, a receiver set by the
 * screen or else the scanner holder, and turns the holder's outcome states into flashes. The
 * arbiter is started in the constructor, and its disposal is launched in the destructor without
 * waiting for it. Filter and receiver are optional and looked up at each scan, so they can be set
 * after construction.
 */
#include "features/till_catalog/view/till_scan_input.h"

#include "core/helpers/async.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"

#include <QWidget>

namespace zarvo {

TillScanInput::TillScanInput(std::shared_ptr<PosScannerBloc> scanner,
                             std::vector<std::shared_ptr<ScannerInputAdapter>> adapters, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner))
{
    if (adapters.empty()) {
        adapters.push_back(std::make_shared<KeyboardWedgeAdapter>());
    }
    m_arbiter = std::make_shared<ScanArbiter>(std::move(adapters));
    // Connected before the start, so a code that arrives as soon as the adapters run finds its
    // slot.
    connect(m_arbiter.get(), &ScanArbiter::scanned, this, &TillScanInput::onScanned);
    fireAndForget(m_arbiter->start());
}

TillScanInput::~TillScanInput()
{
    // The arbiter outlives this object until its adapters are disposed.
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> {
        // The pointer is a parameter, not a capture: parameters are copied into the coroutine
        // frame, while captures would die with the temporary lambda.
        co_await arbiter->dispose();
    }(m_arbiter));
}

void TillScanInput::pause() { m_arbiter->lock(); }
void TillScanInput::resume() { m_arbiter->unlock(); }

void TillScanInput::onScanned(const ScannerResult& result)
{
    m_arbiter->forget({result.value});
    if (m_accept && !m_accept(result.value)) {
        m_arbiter->endCooldown();
        return;
    }
    // A receiver takes precedence: once set, the holder gets nothing, even when the receiver
    // answers false.
    if (m_receive) {
        if (!m_receive(result.value, result.source)) {
            m_arbiter->endCooldown();
        }
    } else if (m_scanner) {
        m_scanner->add(PosScannerEvents::BarcodeReceived{result.value});
    }
}

void flashScanOutcome(QWidget* screen, const PosScannerBloc& scanner)
{
    // Measured up to the window only, so a page hidden inside it stays silent while a hidden
    // window alone does not stop the flash.
    if (!screen->isVisibleTo(screen->window())) {
        return;
    }
    namespace st = PosScannerStates;
    const PosScannerState& state = scanner.state();
    std::optional<std::pair<AppFlashStatus, QString>> flash;
    if (const auto* found = std::get_if<st::Found>(&state)) {
        flash = {AppFlashStatus::success,
                 textIn(screen, CatalogueTexts::itemAdded(PosCatalogBloc::displayName(found->item.name, zarvo::locale(screen))))};
    } else if (const auto* missing = std::get_if<st::NotFound>(&state)) {
        flash = {AppFlashStatus::error, textIn(screen, CatalogueTexts::codeNotFound(missing->barcode))};
    } else if (const auto* failed = std::get_if<st::Error>(&state)) {
        flash = {AppFlashStatus::error, textIn(screen, failed->message)};
    } else if (std::holds_alternative<st::RejectedDuringPayment>(state)) {
        flash = {AppFlashStatus::error, textIn(screen, CatalogueTexts::finishPaymentFirst())};
    }
    if (flash) {
        AppFlash::show(screen, {.status = flash->first, .title = flash->second});
    }
}

} // namespace zarvo
