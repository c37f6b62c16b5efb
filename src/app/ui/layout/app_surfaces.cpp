/*
 * Derives surface colours from a colour scheme, choosing a role or a translucent tint, in some
 * cases by brightness.
 */
#include "ui/layout/app_surfaces.h"

#include "ui/layout/scopes.h"

namespace zarvo {

QColor AppSurfaces::cardOf(const ColorScheme& s) { return s.isDark() ? s.surfaceContainerOr() : s.surface; }

QColor AppSurfaces::elevatedOf(const ColorScheme& s) { return s.isDark() ? s.surfaceContainerHighOr() : s.surface; }

QColor AppSurfaces::hairlineOf(const ColorScheme& s) { return withAlpha(s.outlineVariant, 0.2); }

QColor AppSurfaces::insetOf(const ColorScheme& s)
{
    return s.isDark() ? s.surfaceContainerLowOr() : withAlpha(QColor(Qt::white), 0.3);
}

QColor AppSurfaces::edgeOf(const ColorScheme& s) { return withAlpha(s.outlineVariant, 0.5); }

// Looked up on each call, so a colour follows a theme change when it is asked for again.
ColorScheme AppSurfaces::scheme() const { return Scopes::themeOf(m_context.data())->colorScheme; }

} // namespace zarvo
