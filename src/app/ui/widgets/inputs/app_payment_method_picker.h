#pragma once

// The cash-or-card choice where payment is collected for an order: two
// options side by side, each with a radio mark. Controlled: a tap reports the
// option (also the chosen one) and the owner sets the choice back; without
// onChanged the picker is locked.

#include "core/constant/shared_enums.h"

#include <QWidget>
#include <functional>

namespace zarvo {

class AppSelectableCard;

class AppPaymentMethodPicker : public QWidget {
    Q_OBJECT
public:
    AppPaymentMethodPicker(CustomerPaymentMethod selected, std::function<void(CustomerPaymentMethod)> onChanged,
                           QWidget* parent = nullptr);
    void setSelected(CustomerPaymentMethod selected);
    [[nodiscard]] CustomerPaymentMethod selected() const { return m_selected; }
    [[nodiscard]] AppSelectableCard* option(CustomerPaymentMethod method) const;

private:
    void restyle();
    CustomerPaymentMethod m_selected;
    std::function<void(CustomerPaymentMethod)> m_onChanged;
    AppSelectableCard* m_cash;
    AppSelectableCard* m_card;
};

} // namespace zarvo
