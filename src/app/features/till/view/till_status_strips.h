#pragma once

// The column of the till's status strips the renewal layer floats over the
// signed-in screens: the certificate renewal's strip above the unsent
// invoices' strip, each only as large as its card.

#include "features/till/view/till_services.h"
#include "features/till/view/unsent_invoices_strip.h"
#include "features/till/view/zatca_renewal_surfaces.h"
#include "ui/widgets/app_flash_message.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zarvo {

struct TillStripServices {
    std::shared_ptr<EgsStatusRefresher> refresher;
    Listen<UnsentSignedSales> unsentSignedSales;
    // One set for the window: a strip built again finds its closings.
    std::shared_ptr<TillStripDismissals> dismissals;
    ExpiryClosedStore expiryStore;
};

class TillStatusStrips : public QWidget {
    Q_OBJECT
public:
    TillStatusStrips(TillStripServices services, std::function<void()> keepSelling, QWidget* parent = nullptr);

    [[nodiscard]] ZatcaRenewalStrip* renewal() const { return m_renewal; }
    [[nodiscard]] UnsentInvoicesStrip* unsent() const { return m_unsent; }
    // Whether either strip has a card up.
    [[nodiscard]] bool hasCard() const;

private:
    QPointer<ZatcaRenewalStrip> m_renewal;
    QPointer<UnsentInvoicesStrip> m_unsent;
};

// The strips as the shell builds them, over the refresher, the signed-sale
// queue and the preferences. Their closings are kept here, for the run of
// the program, so that a column built again finds them.
class TillStrips {
public:
    explicit TillStrips(TillStripServices services);

    [[nodiscard]] TillStatusStrips* build(std::function<void()> keepSelling, QWidget* parent) const;

private:
    TillStripServices m_services;
};

} // namespace zarvo
