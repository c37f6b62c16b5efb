/*
 * Turns exceptions and call stacks into plain text that a log record can carry. An exception
 * pointer is rethrown and caught again to learn its run-time type, whose mangled name is then
 * demangled and stripped of its qualifiers. Both trace functions share one frame printer and
 * differ in how they choose the first frame.
 */
#include "core/logging/logged_error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zarvo {

QString demangledTypeName(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString full = status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(mangled);
    // Keep the last component of a qualified name, ignoring template arguments.
    int depth = 0;
    // Index just past the last "::" outside template brackets: "a::B<c::D>" gives 3, so the result
    // is "B<c::D>".
    int cut = -1;
    for (int i = 0; i < full.size(); ++i) {
        const QChar c = full.at(i);
        if (c == u'<') {
            ++depth;
        } else if (c == u'>') {
            --depth;
        } else if (depth == 0 && c == u':' && i + 1 < full.size() && full.at(i + 1) == u':') {
            cut = i + 2;
            ++i;
        }
    }
    return cut >= 0 ? full.mid(cut) : full;
}

LoggedError LoggedError::of(std::exception_ptr error)
{
    LoggedError out;
    out.exception = error;
    // Rethrowing a null pointer is undefined behaviour, so it is answered before the try block.
    if (!error) {
        out.typeName = QStringLiteral("Error");
        return out;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        out.typeName = demangledTypeName(typeid(e).name());
        out.text = QString::fromUtf8(e.what());
    } catch (...) {
        // Such an object has no what(), so its type name also serves as the text.
        const std::type_info* type = abi::__cxa_current_exception_type();
        out.typeName = type ? demangledTypeName(type->name()) : QStringLiteral("Error");
        out.text = out.typeName;
    }
    return out;
}

LoggedError LoggedError::current() { return of(std::current_exception()); }

LoggedError LoggedError::ofText(const QString& text, const QString& typeName)
{
    LoggedError out;
    out.typeName = typeName;
    out.text = text;
    return out;
}

namespace {
constexpr int kMaxFrames = 64;

QString describeFrames(void* const* frames, int count)
{
    // backtrace_symbols returns one malloc'ed block holding both the pointers and the strings, so
    // a single free releases it. It may return null, and then each frame prints as "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    QString out;
    for (int i = 0; i < count; ++i) {
        out += QStringLiteral("#%1 ").arg(i) + (symbols ? QString::fromUtf8(symbols.get()[i]) : QStringLiteral("?"))
            + u'\n';
    }
    return out;
}
} // namespace

QString currentStackTrace(int skipFrames)
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // Capped at count, so a stack shorter than the skip gives an empty trace, not a negative
    // length.
    const int skip = std::min(skipFrames, count);
    return describeFrames(frames + skip, count - skip);
}

QString stackTraceFrom(const void* returnAddress)
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    int first = 0;
    while (first < count && frames[first] != returnAddress) {
        ++first;
    }
    if (first == count) {
        first = 0;
    }
    return describeFrames(frames + first, count - first);
}

} // namespace zarvo
