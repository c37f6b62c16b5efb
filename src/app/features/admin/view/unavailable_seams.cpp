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
    wizard.build = [](std::function<void()> onExit) -> QWidget* {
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

SetupPage::SetupPage(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("SetupPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addStretch(1);
    auto* heading = new AppTwoToneHeading({.title = bilingualText(this, "Set up a location", "إعداد موقع")});
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* line = new KitLabel(bilingualText(this, "Setting up a location on this device is not available yet.",
                                            "إعداد موقع على هذا الجهاز غير متاح بعد."),
                              TextRole::bodyLarge);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* back = new AppActionButton({.label = bilingualText(this, "Back", "العودة"),
                                      .onTap = [navigation = m_deps.navigation] {
                                          navigation.go(resolvePath(AppRoute::modeChoice));
                                      },
                                      .primary = false});
    back->setObjectName(QStringLiteral("setupBack"));
    auto* logOut = new AppActionButton({.label = bilingualText(this, "Log Out", "تسجيل الخروج"),
                                        .onTap = [this] {
                                            if (!m_deps.signOut || !m_deps.signIn) {
                                                return;
                                            }
                                            fireAndForget([](std::shared_ptr<SignOutPrompt> prompt, QPointer<QWidget> at,
                                                             std::shared_ptr<SignInAccess> signIn) -> QCoro::Task<void> {
                                                if (at) {
                                                    co_await prompt->confirmSignOut(at, std::move(signIn));
                                                }
                                            }(m_deps.signOut, this, m_deps.signIn));
                                        }});
    logOut->setObjectName(QStringLiteral("setupLogOut"));
    buttons->addWidget(back);
    buttons->addWidget(logOut);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(2);
}

} // namespace zarvo
