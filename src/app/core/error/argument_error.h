#pragma once

#include <QString>
#include <stdexcept>

namespace zarvo {

// A call made with arguments it cannot serve: the error's name says which
// (such as "out_of_scope" or "input"), the message says why.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const QString& message, const QString& name = {})
        : std::invalid_argument(message.toStdString()), m_name(name), m_message(message)
    {
    }
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_name;
    QString m_message;
};

} // namespace zarvo
