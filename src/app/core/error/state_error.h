#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo {

// A call made in a state that cannot serve it (a page with no body, a
// branch that cannot be reached): a programming error.
class StateError : public std::logic_error {
public:
    explicit StateError(const QString& message) : std::logic_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// An operation the receiver does not offer.
class UnsupportedError : public std::logic_error {
public:
    explicit UnsupportedError(const QString& message) : std::logic_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zarvo
