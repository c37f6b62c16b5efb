#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace zarvo {

// What a repository returns instead of a value: the exception that caused it,
// an optional message and an icon. Failures compare by identity.
class Failure {
public:
    enum class Icon { network, error };

    Failure(std::exception_ptr cause, std::optional<QString> message, Icon icon = Icon::error);

    // Wraps any other error as "Something went wrong!" after reporting it.
    static Failure unexpected(std::exception_ptr cause);

    [[nodiscard]] const std::exception_ptr& exception() const { return m_data->cause; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_data->message; }
    [[nodiscard]] Icon icon() const { return m_data->icon; }

    bool operator==(const Failure& other) const { return m_data == other.m_data; }

    [[nodiscard]] QString toString() const;

private:
    struct Data {
        std::exception_ptr cause;
        std::optional<QString> message;
        Icon icon;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace zarvo
