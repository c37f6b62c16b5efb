#pragma once

#include "features/admin/domain/location_rebind_wizard.h"
#include "features/admin/domain/printer_config_modal.h"


namespace zarvo {

// What the settings offer until the printing feature brings its dialog: a
// flash that says the printer settings are not there yet.
class UnavailablePrinterConfig final : public PrinterConfigModal {
public:
    QCoro::Task<void> show(QObject* context) override;
};

// Until the locations feature brings its wizard: a line saying the device
// cannot be moved yet, and Back.
[[nodiscard]] LocationRebindWizard unavailableRebindWizard();

} // namespace zarvo
