#pragma once

// The catalogue's screens over the services its module reads once: each till
// page gets its panes, the customer selection and the holders' seams.

#include "features/till_catalog/domain/catalog_screens.h"
#include "features/till_catalog/view/till_catalog_services.h"

namespace zarvo {

class CatalogScreenFactory final : public CatalogScreens {
public:
    explicit CatalogScreenFactory(TillCatalogServices services);

    [[nodiscard]] CatalogPlacements placementsFor(const PageNavigation& navigation,
                                                  std::function<QWidget*(QWidget* parent)> quickActions) override;

private:
    TillCatalogServices m_services;
};

} // namespace zarvo
