#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo {

// A store-network text that does not have the expected form: an unknown wire
// text, a date that does not parse.
class LanFormatException : public std::runtime_error {
public:
    explicit LanFormatException(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A stored or received value that is missing where it is required, or of
// another type than the record needs.
class LanTypeError : public std::runtime_error {
public:
    explicit LanTypeError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zarvo
