#pragma once

#include "core/routing/page_factory.h"
#include "features/admin/domain/location_rebind_wizard.h"
#include "features/admin/domain/printer_config_modal.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace zarvo {

class SignInAccess;
class SignOutPrompt;

// What the settings offer until the printing feature brings its dialog: a
// flash that says the printer settings are not there yet.
class UnavailablePrinterConfig final : public PrinterConfigModal {
public:
    QCoro::Task<void> show(QObject* context) override;
};

// Until the locations feature brings its wizard: a line saying the device
// cannot be moved yet, and Back.
[[nodiscard]] LocationRebindWizard unavailableRebindWizard();

// The device setup page, from `step` on (0 when none). Until the locations
// feature brings its wizard it says that a location cannot be set up here
// yet, and offers Back to the mode choice and Log Out, so a device sent
// here is never stuck.
class SetupPage : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::optional<int> step;
        std::shared_ptr<SignOutPrompt> signOut;
        std::shared_ptr<SignInAccess> signIn;
        PageNavigation navigation;
    };
    explicit SetupPage(Deps deps, QWidget* parent = nullptr);
    [[nodiscard]] int step() const { return m_deps.step.value_or(0); }

private:
    Deps m_deps;
};

} // namespace zarvo
