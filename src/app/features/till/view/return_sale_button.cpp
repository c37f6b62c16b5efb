/*
 * Builds the control that starts a return, either as an icon for an app bar or as an outlined
 * button with a label. Both forms share one tap handler, and the session is looked up once, during
 * construction.
 */
#include "features/till/view/return_sale_button.h"

#include "features/till/view/till_glyphs.h"
#include "core/error/bilingual_text.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>

namespace zarvo {

PosReturnSaleButton::PosReturnSaleButton(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // A missing hasSession counts as no open session and leaves the button disabled. The answer is
    // not followed afterwards, so a session opened later needs a newly made button.
    const bool open = m_args.hasSession && m_args.hasSession();
    const QString label = textIn(this, both("Return a sale", "إرجاع عملية بيع"));
    const auto tap = [this] {
        // Without a handler the tap does nothing.
        if (m_args.showReturn) {
            m_args.showReturn(this, std::nullopt);
        }
    };
    if (m_args.appBar) {
        m_button = new AppBarIconButton({.icon = TillGlyphs::boxReturn(), .onTap = tap, .semanticLabel = label}, this);
        m_button->setEnabled(open);
    } else {
        m_button = new AppActionButton({.label = label,
                                        .icon = TillGlyphs::boxReturn(),
                                        .onTap = tap,
                                        .primary = false,
                                        .style = AppButtonStyles::secondaryOf({.outlined = true}),
                                        .enabled = open},
                                       this);
    }
    // Set for both forms, so a lookup by this name finds whichever was built.
    m_button->setObjectName(QStringLiteral("returnSaleButton"));
    m_button->setAccessibleName(label);
    row->addWidget(m_button);
}

} // namespace zarvo
