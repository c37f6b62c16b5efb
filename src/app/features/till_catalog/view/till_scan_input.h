#pragma once

// The till's scanned codes: one arbiter per scanning screen over its
// adapters (the keyboard wedge unless told otherwise), whose accepted codes
// go to the scanner holder. Each code handed over is forgotten by the
// arbiter at once, so the holder's own cooldown and repeat window decide
// what a repeat is, not the arbiter's longer one.

#include "core/scanner/scanner_result.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace zarvo {

class PosScannerBloc;
class ScanArbiter;
class ScannerInputAdapter;
struct ScannerResult;

class TillScanInput : public QObject {
    Q_OBJECT
public:
    // No adapters: the keyboard wedge alone.
    TillScanInput(std::shared_ptr<PosScannerBloc> scanner, std::vector<std::shared_ptr<ScannerInputAdapter>> adapters = {},
                  QObject* parent = nullptr);
    // Disposes the arbiter and its adapters.
    ~TillScanInput() override;

    [[nodiscard]] ScanArbiter& arbiter() const { return *m_arbiter; }
    // A screen's own test of each accepted code: false drops it, and a
    // dropped code starts no cooldown.
    void setFilter(std::function<bool(const QString& code)> accept) { m_accept = std::move(accept); }
    // A screen that handles the codes itself: they go to `receive` instead
    // of the scanner holder; it answers whether it took the code (one it
    // did not take starts no cooldown).
    using Receiver = std::function<bool(const QString& code, ScannerSource source)>;
    void setReceiver(Receiver receive) { m_receive = std::move(receive); }
    // While paused, codes are dropped (a modal over the till, say).
    void pause();
    void resume();

private:
    void onScanned(const ScannerResult& result);

    std::shared_ptr<PosScannerBloc> m_scanner;
    std::shared_ptr<ScanArbiter> m_arbiter;
    std::function<bool(const QString&)> m_accept;
    Receiver m_receive;
};

// Flashes the scanner holder's outcome (an item added, a code nobody sells,
// a failure, a refusal while paying) from `screen`; nothing for a state that
// is no outcome, or while another page covers the screen: the screen on top
// took the code and tells its outcome itself.
void flashScanOutcome(QWidget* screen, const PosScannerBloc& scanner);

} // namespace zarvo
