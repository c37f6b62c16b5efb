/*
 * Feeds barcode scans to the till: the arbiter's scanned signal reaches onScanned, which asks
 * m_accept first, then hands the value to m_receive or, when that is not set, to the scanner bloc.
 */
#include "features/point_of_sale/view/till_scan_input.h"

#include "core/helpers/async.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"
#include "features/point_of_sale/application/pos_scanner_bloc.h"

namespace zarvo {

TillScanInput::TillScanInput(std::shared_ptr<PosScannerBloc> scanner,
                             std::vector<std::shared_ptr<ScannerInputAdapter>> adapters, QObject* parent)
    : QObject(parent), m_scanner(std::move(scanner))
{
    // With no adapters given, a keyboard wedge alone supplies the scans.
    if (adapters.empty()) {
        adapters.push_back(std::make_shared<KeyboardWedgeAdapter>());
    }
    m_arbiter = std::make_shared<ScanArbiter>(std::move(adapters));
    connect(m_arbiter.get(), &ScanArbiter::scanned, this, &TillScanInput::onScanned);
    fireAndForget(m_arbiter->start());
}

TillScanInput::~TillScanInput()
{
    // The arbiter outlives this object until its adapters are disposed.
    fireAndForget([](std::shared_ptr<ScanArbiter> arbiter) -> QCoro::Task<void> {
        // The pointer is a parameter, not a capture, so the coroutine frame keeps its own copy
        // after the lambda is gone.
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
    if (m_receive) {
        // A refused scan ends the cooldown and does not go on to m_scanner.
        if (!m_receive(result.value, result.source)) {
            m_arbiter->endCooldown();
        }
    } else if (m_scanner) {
        m_scanner->add(PosScannerEvents::BarcodeReceived{result.value});
    }
}

} // namespace zarvo
