/*
 * Paints the launcher logo in the current scheme's colours, filling a square of fixed size that
 * lets mouse events through.
 */
#include "features/landing/view/palette_logo.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_images.h"

#include <QPainter>

namespace zarvo {

PaletteLogo::PaletteLogo(double size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("PaletteLogo"));
    // `m_size` is already set by the initialiser list. The hint drops fractions, so 28.9 gives 28
    // by 28.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize PaletteLogo::sizeHint() const { return QSize(int(m_size), int(m_size)); }

void PaletteLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    paintLauncherLogo(painter, QRectF(rect()), AppRadius::sm, scheme.primary, scheme.onPrimary);
}

} // namespace zarvo
