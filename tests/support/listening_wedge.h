#pragma once

// A screen's keyboard wedge listening as the till's or a dialog's does: one
// wedge in its own arbiter, started, so that it claims the keys over whoever
// held them; it gives them back when it goes.

#include "support/wait_for.h"

#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/scan_arbiter.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace zarvo::test {

struct ListeningWedge {
    ListeningWedge()
    {
        QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                         [this](const ScannerResult& r) { scans << r.value; });
        waitFor(arbiter->start());
    }
    ~ListeningWedge() { waitFor(arbiter->dispose()); }
    ListeningWedge(const ListeningWedge&) = delete;
    ListeningWedge& operator=(const ListeningWedge&) = delete;

    std::shared_ptr<KeyboardWedgeAdapter> wedge = std::make_shared<KeyboardWedgeAdapter>();
    std::shared_ptr<ScanArbiter> arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    // The codes its arbiter took, in order.
    QStringList scans;
};

} // namespace zarvo::test
