#include "app_setup/text_scale_layer.h"

#include "ui/layout/window_size.h"

#include <QResizeEvent>

namespace zarvo {

namespace {
std::optional<double>& platform()
{
    static std::optional<double> factor;
    return factor;
}
} // namespace

TextScaleLayer::TextScaleLayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TextScale"));
    recompute();
}

void TextScaleLayer::setPlatformFactor(std::optional<double> factor) { platform() = factor; }

double TextScaleLayer::platformFactor() { return platform().value_or(1.0); }

double TextScaleLayer::factorOf(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* layer = qobject_cast<const TextScaleLayer*>(w)) {
            return layer->factor();
        }
    }
    return 1.0;
}

void TextScaleLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recompute();
}

void TextScaleLayer::recompute()
{
    // The limits follow the window, not this layer (they are the same size
    // in the shell, but a page previewed in a smaller frame is not).
    const double next = TextScale::clamp(platformFactor(), window()->width());
    if (next != m_factor) {
        m_factor = next;
        Q_EMIT factorChanged(m_factor);
    }
}

} // namespace zarvo
