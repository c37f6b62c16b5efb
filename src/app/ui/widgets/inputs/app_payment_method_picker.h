#pragma once

// The cash-or-card choice where payment is collected for an order: two
// options side by side, each with a radio mark. Controlled: a tap reports the
// option (also the chosen one) and the owner sets the choice back; without
// onChanged the picker is locked. It may start with nothing chosen, where
// the owner must not suggest a method the customer never named.

#include "core/constant/shared_enums.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppSelectableCard;

class AppPaymentMethodPicker : public QWidget {
    Q_OBJECT
public:
    AppPaymentMethodPicker(std::optional<CustomerPaymentMethod> selected,
                           std::function<void(CustomerPaymentMethod)> onChanged, QWidget* parent = nullptr);
    void setSelected(std::optional<CustomerPaymentMethod> selected);
    [[nodiscard]] std::optional<CustomerPaymentMethod> selected() const { return m_selected; }
    [[nodiscard]] AppSelectableCard* option(CustomerPaymentMethod method) const;

private:
    void restyle();
    std::optional<CustomerPaymentMethod> m_selected;
    std::function<void(CustomerPaymentMethod)> m_onChanged;
    AppSelectableCard* m_cash;
    AppSelectableCard* m_card;
};

} // namespace zarvo
