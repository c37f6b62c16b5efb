/*
 * Holds the sign-in inputs and derives from them the identifier to send and whether sending is
 * possible. The setters here emit `changed` only when a stored value differs, and phone edits are
 * forwarded through that same signal, so a listener needs just one connection.
 */
#include "features/authenticate/view/login_form_controller.h"

#include "ui/widgets/inputs/phone_number.h"

namespace zarvo {

LoginFormController::LoginFormController(QObject* parent) : QObject(parent), m_phone(new PhoneController(this))
{
    m_phone->setRegionCode(QStringLiteral("SA"));
    connect(m_phone, &PhoneController::changed, this, &LoginFormController::changed);
}

void LoginFormController::setEmail(const QString& text)
{
    if (text != m_email) {
        m_email = text;
        Q_EMIT changed();
    }
}

void LoginFormController::setPassword(const QString& text)
{
    if (text != m_password) {
        m_password = text;
        Q_EMIT changed();
    }
}

void LoginFormController::setBio(bool available, std::optional<QStringList> types)
{
    // Without `types`, an unchanged flag keeps the stored list; a changed flag goes on and empties
    // it.
    if (available == m_biometricAvailable && (!types || *types == m_biometricTypes)) {
        return;
    }
    m_biometricAvailable = available;
    m_biometricTypes = types.value_or(QStringList{});
    Q_EMIT changed();
}

void LoginFormController::setHasCachedCredentials(bool value)
{
    if (value != m_hasCachedCredentials) {
        m_hasCachedCredentials = value;
        Q_EMIT changed();
    }
}

QString LoginFormController::identifier() const
{
    if (m_type != IdentifierType::email) {
        const QString digits = m_phone->nationalDigits();
        // Calling code 966 with digits 501234567 gives "+966501234567"; no digits give an empty
        // string, not a bare "+966".
        return digits.isEmpty() ? QString() : u'+' + QString::number(m_phone->callingCode()) + digits;
    }
    return m_email.trimmed();
}

bool LoginFormController::canSubmit() const
{
    // A password of spaces alone passes, whereas an e-mail of spaces fails below.
    if (m_password.isEmpty()) {
        return false;
    }
    if (m_type != IdentifierType::email) {
        return !m_phone->nationalDigits().isEmpty();
    }
    return !m_email.trimmed().isEmpty();
}

} // namespace zarvo
