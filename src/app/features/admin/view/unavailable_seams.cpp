/*
 * Answers two settings actions with a bilingual message and changes no state. The printer action
 * is a coroutine that flashes the message over the given widget; the rebind wizard is a struct
 * whose build function makes a small panel with the message and a Back button. The panel does not
 * close itself: Back hands control to the host through its onExit.
 */
#include "features/admin/view/unavailable_seams.h"

#include "core/helpers/async.h"
#include "core/routing/app_route.h"
#include "core/state/guarded_by.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPointer>

namespace zarvo {

QCoro::Task<void> UnavailablePrinterConfig::show(QObject* context)
{
    // A null or non-widget context fails the cast, and the task then completes without a flash.
    if (auto* widget = qobject_cast<QWidget*>(context)) {
        AppFlash::show(widget, {.status = AppFlashStatus::info,
                                .title = bilingualText(widget, "Printer settings are not available yet",
                                                       "إعدادات الطابعة غير متاحة بعد")});
    }
    co_return;
}

LocationRebindWizard unavailableRebindWizard()
{
    LocationRebindWizard wizard;
    // Captures nothing, so each call makes a separate panel. It is returned without a parent, and
    // the caller has to take it over.
    wizard.build = [](RebindHost host) -> QWidget* {
        std::function<void()> onExit = host.onExit;
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("rebindUnavailable"));
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        auto* line = new KitLabel(bilingualText(panel, "Moving this device to another location is not available yet.",
                                                "نقل هذا الجهاز إلى موقع آخر غير متاح بعد."),
                                  TextRole::bodyLarge);
        line->setWordWrap(true);
        column->addWidget(line);
        auto* back = new AppActionButton({.label = bilingualText(panel, "Back", "العودة"),
                                          .onTap = [exit = std::move(onExit)] {
                                              // Calling an empty std::function throws, so a host
                                              // without onExit gets a button that does nothing.
                                              if (exit) {
                                                  exit();
                                              }
                                          },
                                          .primary = false});
        back->setObjectName(QStringLiteral("rebindBack"));
        column->addWidget(back, 0, Qt::AlignLeading);
        column->addStretch(1);
        return panel;
    };
    return wizard;
}

} // namespace zarvo
