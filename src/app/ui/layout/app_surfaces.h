#pragma once

#include "ui/layout/color_scheme.h"

#include <QPointer>
#include <QWidget>

namespace zarvo {

// Surface colours derived from the colour scheme of a widget's theme, read at
// the moment they are asked for. Made through `surfaces(widget)`.
class AppSurfaces {
public:
    explicit AppSurfaces(const QWidget* context) : m_context(context) {}

    // Card fill: surface in light, surface container in dark.
    [[nodiscard]] QColor card() const { return cardOf(scheme()); }
    // Raised surfaces (snack bars, popovers): surface in light, surface
    // container high in dark.
    [[nodiscard]] QColor elevated() const { return elevatedOf(scheme()); }
    // The quiet edge of a card or pane.
    [[nodiscard]] QColor hairline() const { return hairlineOf(scheme()); }
    // The quiet block set into a dialog.
    [[nodiscard]] QColor inset() const { return insetOf(scheme()); }
    // The stronger edge of list cards on a plain page.
    [[nodiscard]] QColor edge() const { return edgeOf(scheme()); }

    static QColor cardOf(const ColorScheme& s);
    static QColor elevatedOf(const ColorScheme& s);
    static QColor hairlineOf(const ColorScheme& s);
    static QColor insetOf(const ColorScheme& s);
    static QColor edgeOf(const ColorScheme& s);

private:
    [[nodiscard]] ColorScheme scheme() const;
    QPointer<const QWidget> m_context;
};

} // namespace zarvo
