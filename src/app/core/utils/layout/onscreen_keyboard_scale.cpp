/*
 * Keeps one process-wide keyboard scale and ties it to the stored preference. Changes pass through
 * set, which normalises them and emits changed only for a new value; the binding writes that
 * signal's value back.
 */
#include "core/utils/layout/onscreen_keyboard_scale.h"

#include "core/cache/preferences_dao.h"
#include "core/helpers/async.h"
#include "core/logging/logged_error.h"
#include "core/logging/logger.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {
constexpr auto kScaleKey = "keyboard.scale";

double normalised(double scale)
{
    // 0.654 becomes 0.65 and 1.3 becomes 1.0. Rounding keeps repeated small steps from gathering
    // floating-point drift, which the equality check in set relies on.
    const double clamped = std::clamp(scale, OnscreenKeyboardScale::kMin, OnscreenKeyboardScale::kMax);
    return std::round(clamped * 100.0) / 100.0;
}

QMetaObject::Connection& binding()
{
    static QMetaObject::Connection connection;
    return connection;
}
} // namespace

void OnscreenKeyboardScale::set(double scale)
{
    // NaN would pass through the clamp and never equal the old value; an infinite scale is ignored
    // too, not clamped.
    if (!std::isfinite(scale)) {
        return;
    }
    const double next = normalised(scale);
    if (next == m_value) {
        return;
    }
    m_value = next;
    Q_EMIT changed(m_value);
}

OnscreenKeyboardScale& onscreenKeyboardScale()
{
    static OnscreenKeyboardScale scale;
    return scale;
}

void resizeOnscreenKeyboard(double change)
{
    onscreenKeyboardScale().set(onscreenKeyboardScale().value() + change);
}

void bindOnscreenKeyboardScale(std::shared_ptr<PreferencesDao> preferences)
{
    OnscreenKeyboardScale& scale = onscreenKeyboardScale();
    QObject::disconnect(binding());
    TypedEntry<double> entry = preferences->doubleEntry(QString::fromLatin1(kScaleKey));
    try {
        if (const std::optional<double> stored = entry.read()) {
            scale.set(*stored);
        }
    } catch (const PreferencesTypeError& error) {
        // A value of another type is left for the next change to overwrite.
        logger().warning(QString::fromUtf8(error.what()));
    }
    // Connected only after the stored value is applied, so loading does not write it back. The
    // store is the context object, so the connection ends with it.
    binding() = QObject::connect(&scale, &OnscreenKeyboardScale::changed, preferences->store().get(),
                                 [entry](double value) mutable { fireAndForget(entry.set(value)); });
}

} // namespace zarvo
