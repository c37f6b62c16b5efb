#pragma once

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"

#include <QString>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>

namespace zarvo {

class RestClientException;

// What went wrong, as a screen and the logs tell it apart. Every kind but
// `internal` is expected (the network, the back-end or the user caused it):
// it ends in a state and is logged at info level. An `internal` failure is a
// fault of ours (an answer that does not decode, a database error, a broken
// invariant): it is logged as an error, which makes a crash report.
enum class FailureKind { network, auth, validation, server, internal };

// "network", "auth", …
[[nodiscard]] QString nameOf(FailureKind kind);

// The kind of a REST client exception: no answer is `network`; 401/403 are
// `auth`; another 4xx with a JSON body, and a refusal of the device's own, is
// `validation`; an answer that does not decode is `internal`; the rest
// (5xx, an answer that is not JSON, one over its size limit) is `server`.
[[nodiscard]] FailureKind kindOf(const RestClientException& exception);

// The text every internal failure shows, in both languages.
[[nodiscard]] BilingualText somethingWentWrongText();

// What a repository returns instead of a value: its kind, the user's text in
// both languages, the exception that caused it (a RestClientException, kept
// for the logs and for callers that read the status), an optional message,
// an icon and optional error details. Screens show `text()` (or
// `messageFor`), never an exception's own text. Failures compare by identity.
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
    // icon otherwise, and the back-end's error body as the details; anything
    // else becomes an internal failure whose exception is a
    // WrongResponseTypeException with the error's text (for the logs only).
    static Failure fromException(std::exception_ptr cause);
    static Failure fromException(const RestClientException& exception);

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

    [[nodiscard]] FailureKind kind() const { return m_data->kind; }
    [[nodiscard]] bool isInternal() const { return m_data->kind == FailureKind::internal; }
    // The user's text in both languages: the back-end's own message for an
    // answer it explained (a side it left empty takes the other side's
    // text), the kind's stock text otherwise; "Something went wrong!" for
    // every internal failure.
    [[nodiscard]] const BilingualText& text() const { return m_data->text; }

    // The message to show in the given language ("en" or "ar"): the explicit
    // message when one was given, else `text()`.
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
        FailureKind kind = FailureKind::internal;
        BilingualText text;
        // Set once a line tells of this failure (logFailure, or the holder
        // runtime that received it): copies share it.
        std::shared_ptr<std::atomic<bool>> logged = std::make_shared<std::atomic<bool>>(false);
    };
    friend void logFailure(const Failure& failure, const QString& where);
    friend bool isLogged(const Failure& failure);
    static std::shared_ptr<const Data> make(Data data);
    std::shared_ptr<const Data> m_data;
};

// Writes the line for a failure that ended in a state: an expected one at
// info level (no crash report), an internal one as an error with its cause
// (a crash report), unless Failure::unexpected made it and so reported it
// already (then an info line). `where` names the operation ("sign-out", …).
// A failure is told once: a second call for it (or for a copy) writes
// nothing, so the holder runtime and the handler never tell it twice.
void logFailure(const Failure& failure, const QString& where);
// Whether a line told of this failure already.
[[nodiscard]] bool isLogged(const Failure& failure);

} // namespace zarvo
