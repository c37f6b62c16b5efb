/*
 * Resolves the colour at each call: the function wins over the theme role, and the fixed colour is
 * the last resort.
 */
#include "ui/layout/theme_color.h"

#include "ui/layout/scopes.h"
#include "ui/layout/theme_data.h"

namespace zarvo {

QColor ThemeColor::of(const QWidget* context) const
{
    if (m_of) {
        return m_of(context);
    }
    if (m_role) {
        const QColor role = Scopes::themeOf(context)->colorScheme.*m_role;
        return m_alpha == 1.0 ? role : withAlpha(role, m_alpha);
    }
    return m_fixed;
}

} // namespace zarvo
