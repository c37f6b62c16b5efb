#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace zarvo {

// An error attached to a log record: its run-time type name, its text, and the
// exception itself when there is one.
struct LoggedError {
    QString typeName;
    QString text;
    std::exception_ptr exception;

    // Describes an exception pointer (type from the thrown object, text from
    // what() when it is a std::exception).
    static LoggedError of(std::exception_ptr error);
    // Describes the exception currently being handled (inside a catch block).
    static LoggedError current();
    static LoggedError ofText(const QString& text, const QString& typeName = QStringLiteral("Error"));
};

// A best-effort stack trace of the calling thread as text (frames one per line).
QString currentStackTrace(int skipFrames = 1);

// Unqualified, demangled name of a type.
QString demangledTypeName(const char* mangled);

} // namespace zarvo
