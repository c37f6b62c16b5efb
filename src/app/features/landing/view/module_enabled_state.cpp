/*
 * Fades and blocks a module widget that has no action, and reads the fade back from the widget's
 * own graphics effect, so no separate state is kept.
 */
#include "features/landing/view/module_enabled_state.h"

#include "ui/extensions/context_extension.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace zarvo {

namespace {
constexpr double kModuleDisabledOpacity = 0.4;
}

void applyModuleEnabledState(QWidget* module, bool hasAction)
{
    module->setEnabled(hasAction);
    // With this attribute pointer events pass the module and its children by and go to what lies
    // behind.
    module->setAttribute(Qt::WA_TransparentForMouseEvents, !hasAction);
    if (hasAction) {
        // setGraphicsEffect deletes the effect it replaces, so switching back and forth leaves no
        // old fade behind.
        module->setGraphicsEffect(nullptr);
        return;
    }
    auto* faded = new QGraphicsOpacityEffect(module);
    faded->setOpacity(kModuleDisabledOpacity);
    module->setGraphicsEffect(faded);
}

void describeAsModule(QWidget* module)
{
    module->setAccessibleDescription(bilingualText(module, "Module", "وحدة"));
}

double moduleOpacity(const QWidget* module)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(module->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace zarvo
