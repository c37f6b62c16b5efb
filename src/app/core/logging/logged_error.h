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
// The same, starting at the frame that `returnAddress` returns into: a
// function passes its __builtin_return_address(0) to begin the trace at its
// caller, however many frames the capture itself (or an instrumented
// backtrace()) adds. Falls back to the whole trace when the frame is not seen.
QString stackTraceFrom(const void* returnAddress);

// Unqualified, demangled name of a type.
QString demangledTypeName(const char* mangled);

} // namespace zarvo
