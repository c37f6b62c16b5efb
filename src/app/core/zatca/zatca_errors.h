#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo {

// Base of the e-invoicing errors that carry a message of their own.
class ZatcaError : public std::runtime_error {
public:
    explicit ZatcaError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Text that does not have the expected format (Base64, DER, PEM, a stored
// key, a certificate, a CSR description).
class ZatcaFormatException : public ZatcaError {
public:
    using ZatcaError::ZatcaError;
};

// XML that could not be read, or that is refused (a DOCTYPE, too large).
class ZatcaXmlException : public ZatcaFormatException {
public:
    using ZatcaFormatException::ZatcaFormatException;
};

// An argument outside what an operation accepts; names the argument and the
// offending value.
class ZatcaArgumentError : public std::invalid_argument {
public:
    ZatcaArgumentError(QString name, const QString& message, qint64 value)
        : std::invalid_argument(QString(QStringLiteral("Invalid argument (") + name + QStringLiteral("): ") + message +
                                        QStringLiteral(": ") + QString::number(value))
                                    .toStdString()),
          m_name(std::move(name)), m_message(message), m_value(value)
    {
    }
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] qint64 value() const { return m_value; }

private:
    QString m_name;
    QString m_message;
    qint64 m_value;
};

// An operation asked of something in the wrong state (a CSR description
// that names another curve).
class ZatcaStateError : public ZatcaError {
public:
    using ZatcaError::ZatcaError;
};

} // namespace zarvo
