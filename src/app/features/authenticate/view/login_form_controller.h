#pragma once

#include "features/authenticate/domain/auth_entities.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zarvo {

class PhoneController;

// What the sign-in form holds, owned by the page so it survives the switch
// to the reset flow and back: the e-mail text, the phone number (starting at
// "+966", Saudi Arabia), the password, which side of the identifier is in
// use, and whether biometrics and cached credentials are there. `changed`
// fires when any input or flag changes.
class LoginFormController : public QObject {
    Q_OBJECT
public:
    explicit LoginFormController(QObject* parent = nullptr);

    [[nodiscard]] const QString& email() const { return m_email; }
    void setEmail(const QString& text);
    [[nodiscard]] const QString& password() const { return m_password; }
    void setPassword(const QString& text);
    [[nodiscard]] PhoneController* phone() const { return m_phone; }

    [[nodiscard]] IdentifierType identifierType() const { return m_type; }
    // Stored without a notification: the text change that goes with a mode
    // switch notifies.
    void setIdentifierType(IdentifierType type) { m_type = type; }

    [[nodiscard]] bool biometricAvailable() const { return m_biometricAvailable; }
    [[nodiscard]] const QStringList& biometricTypes() const { return m_biometricTypes; }
    void setBio(bool available, std::optional<QStringList> types = std::nullopt);
    [[nodiscard]] bool hasCachedCredentials() const { return m_hasCachedCredentials; }
    void setHasCachedCredentials(bool value);

    // The phone number in international form in phone mode, else the
    // trimmed e-mail text.
    [[nodiscard]] QString identifier() const;
    // A password (not trimmed) and the identifier side in use.
    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] LoginParams params() const { return {identifier(), m_type, m_password}; }

Q_SIGNALS:
    void changed();

private:
    QString m_email;
    QString m_password;
    PhoneController* m_phone;
    IdentifierType m_type = IdentifierType::email;
    bool m_biometricAvailable = false;
    QStringList m_biometricTypes;
    bool m_hasCachedCredentials = false;
};

} // namespace zarvo
