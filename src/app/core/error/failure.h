#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace zarvo {

class RestClientException;

// What a repository returns instead of a value: the exception that caused it
// (a RestClientException), an optional message, an icon and optional error
// details. Screens show `exception()->message()` in the user's language.
// Failures compare by identity.
class Failure {
public:
    enum class Icon { network, error };

    // Wraps any exception: a RestClientException is kept as it is, anything
    // else becomes a WrongResponseTypeException with its text in both
    // languages.
    Failure(std::exception_ptr cause, std::optional<QString> message = std::nullopt, Icon icon = Icon::error);
    Failure(const RestClientException& exception, Icon icon, std::optional<Json> errorDetails = std::nullopt);

    // The repository convention for a caught exception: a RestClientException
    // is kept, with the network icon for a ConnectionException and the error
    // icon otherwise; anything else becomes a WrongResponseTypeException.
    static Failure fromException(std::exception_ptr cause);

    // Reports the error with its stack trace and wraps it as "Something went
    // wrong!" (a WrongResponseTypeException with the error icon). Without a
    // trace, the calling thread's stack is taken here: called from the catch
    // block, it shows where the error was caught. The failure keeps the trace.
    static Failure unexpected(std::exception_ptr cause, std::optional<QString> stackTrace = std::nullopt);

    [[nodiscard]] const std::exception_ptr& cause() const { return m_data->cause; }
    // Always set: the exception the failure stands for.
    [[nodiscard]] const RestClientException& exception() const { return *m_data->exception; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_data->message; }
    [[nodiscard]] Icon icon() const { return m_data->icon; }
    [[nodiscard]] const std::optional<Json>& errorDetails() const { return m_data->errorDetails; }
    // Set for unexpected failures.
    [[nodiscard]] const std::optional<QString>& stackTrace() const { return m_data->stackTrace; }

    // The message to show in the given language ("en" or "ar").
    [[nodiscard]] QString messageFor(const QString& languageCode) const;

    bool operator==(const Failure& other) const { return m_data == other.m_data; }

    // "Failure(exception: …,message: …)"
    [[nodiscard]] QString toString() const;

private:
    struct Data {
        std::exception_ptr cause;
        std::shared_ptr<const RestClientException> exception;
        std::optional<QString> message;
        Icon icon;
        std::optional<Json> errorDetails;
        std::optional<QString> stackTrace;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace zarvo
