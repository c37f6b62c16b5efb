#pragma once

// The one form for a new customer: phone (a Saudi mobile number), e-mail
// (optional), first and last name. It checks its fields only on submit,
// hands the trimmed values to its caller and shows the caller's answer; an
// answer of none closes the modal it sits in. While the caller works the
// form is busy and its modal cannot be closed.

#include "features/till_catalog/domain/shared_text.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppInput;
class KitLabel;
class ModalBusyLock;

// The submit: phone without spaces and dashes, trimmed names and e-mail
// (empty when not given); answers an error text, or none for success.
using PosCustomerSubmit =
    std::function<QCoro::Task<std::optional<QString>>(QString phone, QString firstName, QString lastName, QString email)>;

class PosCustomerForm : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString submitLabel;
        PosCustomerSubmit onSubmit;
        std::function<void()> onBack{};
        // The caller's phone text; none: the form's own.
        QPointer<SharedText> phone{};
    };
    explicit PosCustomerForm(Args args, QWidget* parent = nullptr);

    // "Required", "Please enter a valid phone number." or none.
    [[nodiscard]] static std::optional<QString> validatePhone(const QWidget* context, const std::optional<QString>& text);

    [[nodiscard]] AppInput* phoneField() const { return m_phone; }
    [[nodiscard]] AppInput* emailField() const { return m_email; }
    [[nodiscard]] AppInput* firstNameField() const { return m_first; }
    [[nodiscard]] AppInput* lastNameField() const { return m_last; }
    [[nodiscard]] AppActionButton* submitButton() const { return m_submit; }
    [[nodiscard]] AppActionButton* backButton() const { return m_back; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }

    void submit();

private:
    void setBusy(bool busy);

    Args m_args;
    bool m_busy = false;
    AppInput* m_phone = nullptr;
    AppInput* m_email = nullptr;
    AppInput* m_first = nullptr;
    AppInput* m_last = nullptr;
    KitLabel* m_error = nullptr;
    AppActionButton* m_submit = nullptr;
    AppActionButton* m_back = nullptr;
    ModalBusyLock* m_lock = nullptr;
};

// Opens the add-customer modal (a dialog at most 480 wide; a bottom sheet
// on a compact window) with the form; ends when it has closed. `onSubmit`
// decides what success means and says so: the modal adds nothing of its own.
QCoro::Task<void> PosAddCustomerModal(QWidget* context, PosCustomerSubmit onSubmit);

} // namespace zarvo
