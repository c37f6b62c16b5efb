/*
 * Builds the two strips in one column and answers whether either shows a card. TillStrips holds
 * the services and hands a copy to each column it builds; the copies share one dismissals object,
 * which is how closings outlast a column.
 */
#include "features/till/view/till_status_strips.h"

#include "features/till/view/unsent_invoices_strip.h"

#include <QBoxLayout>

namespace zarvo {

TillStatusStrips::TillStatusStrips(TillStripServices services, std::function<void()> keepSelling, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TillStatusStrips"));
    // Only the cards paint; the gaps between them show the page.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    m_renewal = new ZatcaRenewalStrip(services.refresher, services.dismissals, std::move(services.expiryStore),
                                      std::move(keepSelling));
    m_unsent = new UnsentInvoicesStrip(std::move(services.unsentSignedSales), services.dismissals);
    // Leading and top alignment keeps a strip at its own size instead of stretching it over the
    // column.
    column->addWidget(m_renewal, 0, Qt::AlignLeading | Qt::AlignTop);
    column->addWidget(m_unsent, 0, Qt::AlignLeading | Qt::AlignTop);
}

TillStrips::TillStrips(TillStripServices services) : m_services(std::move(services))
{
    // Created here once, before any build: otherwise each strip would make a private set and its
    // closings would end with it.
    if (!m_services.dismissals) {
        m_services.dismissals = std::make_shared<TillStripDismissals>();
    }
}

TillStatusStrips* TillStrips::build(std::function<void()> keepSelling, QWidget* parent) const
{
    return new TillStatusStrips(m_services, std::move(keepSelling), parent);
}

bool TillStatusStrips::hasCard() const
{
    return (m_renewal && m_renewal->isShowing()) || (m_unsent && m_unsent->isShowing());
}

} // namespace zarvo
