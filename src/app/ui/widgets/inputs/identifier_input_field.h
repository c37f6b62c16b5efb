#pragma once

// The sign-in field that takes an e-mail address or a mobile number. It
// starts as an e-mail box and becomes a phone field as soon as the text
// starts with a digit (Western, Arabic-Indic or Eastern Arabic-Indic) or a
// plus sign; it goes back when the phone number is emptied. The switch
// happens within the keystroke, so nothing typed after it is lost.

#include "core/constant/shared_enums.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace zarvo {

class AppInput;
class PhoneController;
class PhoneFieldView;


class IdentifierInputField : public QWidget {
    Q_OBJECT
public:
    struct Args {
        PhoneController* phoneController = nullptr; // the caller's
        QString initialEmail{};
        std::function<void(IdentifierType)> onModeChanged{};
        std::function<void()> onSubmitted{};
    };
    explicit IdentifierInputField(Args args, QWidget* parent = nullptr);

    [[nodiscard]] IdentifierType mode() const { return m_phoneMode ? IdentifierType::phone : IdentifierType::email; }
    [[nodiscard]] AppInput* emailInput() const { return m_email; }
    [[nodiscard]] PhoneFieldView* phoneField() const { return m_phone; }
    [[nodiscard]] QString emailText() const;

private:
    void onEmailChanged(const QString& text);
    void onPhoneChanged();
    Args m_args{};
    QPointer<PhoneController> m_controller{};
    QStackedLayout* m_stack{};
    AppInput* m_email{};
    PhoneFieldView* m_phone{};
    bool m_phoneMode = false;
};

} // namespace zarvo
