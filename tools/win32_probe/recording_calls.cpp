/*
 * Puts a recorder between the Windows layer and a real call table. Each override runs the inner
 * call first, then appends one line to m_lines, so the line can show the answer and any output
 * parameters; a result goes back to the caller unchanged. Small helpers turn UTF-16 text, numbers
 * and flags into UTF-8, and many handles are shown only as words such as "a monitor". m_lines has
 * no lock, so the calls are expected from one thread at a time.
 */
#include "recording_calls.h"

#include <cstdio>

namespace zarvo::win32_probe {

namespace {

// Null gets no quotes, so the record tells a null pointer from an empty string, which shows as a
// bare pair of quotes. The check also shields printable, which reads through its argument at once.
std::string quoted(const char16_t* text)
{
    if (!text) {
        return "null";
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
    // literal + a temporary string here.
    std::string out(1, '"');
    out += printable(text);
    out += '"';
    return out;
}

std::string yesNo(bool value) { return value ? "TRUE" : "FALSE"; }

std::string streamName(StdStream stream) { return stream == StdStream::output ? "stdout" : "stderr"; }

} // namespace

// The longest text is 0x, sixteen digits and the terminator, 19 bytes, so it fits in 24. Digits
// are lower case and not padded: 32 gives 0x20.
std::string hex(unsigned long long value)
{
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llx", value);
    return text;
}

std::string printable(const char16_t* text)
{
    std::string out;
    for (const char16_t* at = text; *at; ++at) {
        char32_t c = *at;
        // Reading at[1] stays in bounds: *at is not the terminator, so the next unit is at worst
        // the terminator, which fails the range test. Pairs must be tested before lone surrogates,
        // since that branch would also match the first half of a pair.
        if (c >= 0xD800 && c <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step skips the
            // low half, which would otherwise follow as a U+FFFD.
            c = 0x10000 + ((c - 0xD800) << 10) + (at[1] - 0xDC00);
            ++at;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // The value picks the UTF-8 length, and each trailing byte takes six bits: U+00E9 becomes
        // C3 A9, U+FFFD becomes EF BF BD and U+1F600 becomes F0 9F 98 80.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Bypasses record and its two-space indent, so a step stands out as a heading over the calls and
// notes beneath it.
void RecordingCalls::step(const std::string& name) { m_lines.push_back(name); }

// The # sets the probe's own remarks apart from the lines of calls.
void RecordingCalls::note(const std::string& line) { record("# " + line); }

Dword RecordingCalls::getModuleFileNameW(Handle module, char16_t* buffer, Dword size)
{
    const Dword length = m_inner.getModuleFileNameW(module, buffer, size);
    // 0 means failure and a length equal to size means the path was cut, so the buffer is quoted
    // only in between: with size 260, a return of 260 shows the number alone.
    record("GetModuleFileNameW(" + hex(module) + ", " + std::to_string(size) + ") -> " + std::to_string(length) +
           (length > 0 && length < size ? " " + quoted(buffer) : std::string()));
    return length;
}

Dword RecordingCalls::getLastError()
{
    const Dword error = m_inner.getLastError();
    record("GetLastError() -> " + std::to_string(error));
    return error;
}

bool RecordingCalls::setDefaultDllDirectories(Dword flags)
{
    const bool ok = m_inner.setDefaultDllDirectories(flags);
    record("SetDefaultDllDirectories(" + hex(flags) + ") -> " + yesNo(ok));
    return ok;
}

Handle RecordingCalls::addDllDirectory(const char16_t* folder)
{
    const Handle cookie = m_inner.addDllDirectory(folder);
    record("AddDllDirectory(" + quoted(folder) + ") -> " + (cookie ? "cookie" : "null"));
    return cookie;
}

bool RecordingCalls::setDllDirectoryW(const char16_t* folder)
{
    const bool ok = m_inner.setDllDirectoryW(folder);
    record("SetDllDirectoryW(" + quoted(folder) + ") -> " + yesNo(ok));
    return ok;
}

Handle RecordingCalls::getStdHandle(Dword which)
{
    const Handle handle = m_inner.getStdHandle(which);
    const std::string name = which == kStdOutputHandle ? "STD_OUTPUT_HANDLE"
                             : which == kStdErrorHandle ? "STD_ERROR_HANDLE"
                                                        : hex(which);
    // Null and INVALID_HANDLE_VALUE are kept apart because they differ: no handle for the stream,
    // against a failed call.
    record("GetStdHandle(" + name + ") -> " +
           (handle == 0 ? "null" : handle == kInvalidHandleValue ? "INVALID_HANDLE_VALUE" : "a handle"));
    return handle;
}

bool RecordingCalls::attachConsole(Dword processId)
{
    const bool ok = m_inner.attachConsole(processId);
    record("AttachConsole(" + std::string(processId == kAttachParentProcess ? "ATTACH_PARENT_PROCESS" : hex(processId)) +
           ") -> " + yesNo(ok));
    return ok;
}

bool RecordingCalls::isDebuggerPresent()
{
    const bool present = m_inner.isDebuggerPresent();
    record("IsDebuggerPresent() -> " + yesNo(present));
    return present;
}

bool RecordingCalls::allocConsole()
{
    const bool ok = m_inner.allocConsole();
    record("AllocConsole() -> " + yesNo(ok));
    return ok;
}

const char16_t* RecordingCalls::getCommandLineW()
{
    const char16_t* line = m_inner.getCommandLineW();
    record("GetCommandLineW() -> " + quoted(line));
    return line;
}

int RecordingCalls::wideCharToMultiByte(unsigned codePage, Dword flags, const char16_t* text, int length, char* out,
                                        int outSize)
{
    const int written = m_inner.wideCharToMultiByte(codePage, flags, text, length, out, outSize);
    // text is quoted up to its terminator whatever length says, so it must be zero-terminated even
    // when a length is given. Showing out as buffer or null tells a converting call from a sizing
    // one.
    record("WideCharToMultiByte(" + std::to_string(codePage) + ", " + hex(flags) + ", " + quoted(text) + ", " +
           std::to_string(length) + ", " + (out ? "buffer" : "null") + ", " + std::to_string(outSize) + ") -> " +
           std::to_string(written));
    return written;
}

Handle RecordingCalls::localFree(void* memory)
{
    const Handle result = m_inner.localFree(memory);
    // memory has been handed to LocalFree by now, so it is only compared with null. LocalFree
    // answers null on success, hence a non-null result reads as failed.
    record("LocalFree(" + std::string(memory ? "the list" : "null") + ") -> " + (result ? "failed" : "null"));
    return result;
}

bool RecordingCalls::reopenOnConsole(StdStream stream)
{
    const bool ok = m_inner.reopenOnConsole(stream);
    record("freopen(\"CONOUT$\", \"w\", " + streamName(stream) + ") -> " + (ok ? "ok" : "failed"));
    return ok;
}

bool RecordingCalls::duplicateOutputOnto(StdStream stream)
{
    const bool ok = m_inner.duplicateOutputOnto(stream);
    record("_dup2(_fileno(stdout), " + std::string(stream == StdStream::output ? "1" : "2") + ") -> " +
           (ok ? "ok" : "failed"));
    return ok;
}

void RecordingCalls::syncWithStdio()
{
    m_inner.syncWithStdio();
    record("std::ios::sync_with_stdio()");
}

HResult RecordingCalls::coInitializeEx(void* reserved, Dword flags)
{
    const HResult result = m_inner.coInitializeEx(reserved, flags);
    // The cast to Dword keeps a failure at eight digits: 0x80004005 rather than the sign-extended
    // 0xffffffff80004005.
    record("CoInitializeEx(" + std::string(reserved ? "a pointer" : "null") + ", " + hex(flags) + ") -> " +
           hex(static_cast<Dword>(result)));
    return result;
}

void RecordingCalls::coUninitialize()
{
    m_inner.coUninitialize();
    record("CoUninitialize()");
}

char16_t** RecordingCalls::commandLineToArgvW(const char16_t* commandLine, int* count)
{
    char16_t** list = m_inner.commandLineToArgvW(commandLine, count);
    std::string line = "CommandLineToArgvW(" + quoted(commandLine) + ") -> ";
    // *count is read only once the list is known to be non-null. The list is passed on, not freed
    // here; that stays with the caller.
    if (!list) {
        line += "null";
    } else {
        line += std::to_string(*count) + ":";
        for (int i = 0; i < *count; ++i) {
            line += ' ';
            line += quoted(list[i]);
        }
    }
    record(line);
    return list;
}

Handle RecordingCalls::monitorFromPoint(int x, int y, Dword flags)
{
    const Handle monitor = m_inner.monitorFromPoint(x, y, flags);
    record("MonitorFromPoint((" + std::to_string(x) + ", " + std::to_string(y) + "), " + hex(flags) + ") -> " +
           (monitor ? "a monitor" : "null"));
    return monitor;
}

HResult RecordingCalls::getDpiForMonitor(Handle monitor, int type, unsigned* dpiX, unsigned* dpiY)
{
    const HResult result = m_inner.getDpiForMonitor(monitor, type, dpiX, dpiY);
    // The dpi values are printed even when the result is a failure, so both pointers must be
    // non-null and point at initialised variables.
    record("GetDpiForMonitor(" + std::string(monitor ? "the monitor" : "null") + ", " + std::to_string(type) +
           ") -> " + hex(static_cast<Dword>(result)) + " dpi " + std::to_string(*dpiX) + "x" + std::to_string(*dpiY));
    return result;
}

bool RecordingCalls::setWindowPos(Handle window, Handle insertAfter, int x, int y, int width, int height,
                                  unsigned flags)
{
    const bool ok = m_inner.setWindowPos(window, insertAfter, x, y, width, height, flags);
    record("SetWindowPos(" + hex(window) + ", " + hex(insertAfter) + ", " + std::to_string(x) + ", " +
           std::to_string(y) + ", " + std::to_string(width) + ", " + std::to_string(height) + ", " + hex(flags) +
           ") -> " + yesNo(ok));
    return ok;
}

Handle RecordingCalls::getModuleHandleW(const char16_t* name)
{
    const Handle module = m_inner.getModuleHandleW(name);
    record("GetModuleHandleW(" + quoted(name) + ") -> " + (module ? "the module" : "null"));
    return module;
}

int RecordingCalls::getSystemMetrics(int index)
{
    const int value = m_inner.getSystemMetrics(index);
    record("GetSystemMetrics(" + std::to_string(index) + ") -> " + std::to_string(value));
    return value;
}

Handle RecordingCalls::loadImageW(Handle instance, std::uintptr_t resourceId, unsigned type, int width, int height,
                                  unsigned flags)
{
    const Handle image = m_inner.loadImageW(instance, resourceId, type, width, height, flags);
    record("LoadImageW(" + std::string(instance ? "the module" : "null") + ", " + std::to_string(resourceId) + ", " +
           std::to_string(type) + ", " + std::to_string(width) + ", " + std::to_string(height) + ", " + hex(flags) +
           ") -> " + (image ? "an icon" : "null"));
    return image;
}

LParam RecordingCalls::sendMessageW(Handle window, unsigned message, WParam wparam, LParam lparam)
{
    const LParam result = m_inner.sendMessageW(window, message, wparam, lparam);
    // The answer is returned but not written, and lparam is shown only as null or not.
    record("SendMessageW(" + hex(window) + ", " + hex(message) + ", " + std::to_string(wparam) + ", " +
           (lparam ? "a handle" : "null") + ")");
    return result;
}

Status RecordingCalls::regGetValueW(Handle key, const char16_t* subKey, const char16_t* value, Dword flags,
                                    Dword* type, void* data, Dword* size)
{
    const Status status = m_inner.regGetValueW(key, subKey, value, flags, type, data, size);
    std::string line = "RegGetValueW(" + std::string(key == kHkeyCurrentUser ? "HKEY_CURRENT_USER" : hex(key)) + ", " +
                       quoted(subKey) + ", " + quoted(value) + ", " + hex(flags) + ") -> " + std::to_string(status);
    // size is both input and output: after the call it holds the bytes delivered. Only a
    // successful 4-byte answer is shown as a number; otherwise the line ends with the status.
    if (status == kErrorSuccess && data && size && *size == sizeof(Dword)) {
        line += " value " + std::to_string(*static_cast<const Dword*>(data));
    }
    record(line);
    return status;
}

HResult RecordingCalls::dwmSetWindowAttribute(Handle window, Dword attribute, const void* value, Dword size)
{
    const HResult result = m_inner.dwmSetWindowAttribute(window, attribute, value, size);
    // With size 4 the value is read as a 32-bit flag, so it must then be non-null; another size
    // shows as ? and value is not read.
    const std::string shown = size == 4 ? yesNo(*static_cast<const std::int32_t*>(value) != 0) : "?";
    record("DwmSetWindowAttribute(" + hex(window) + ", " + std::to_string(attribute) + ", " + shown + ", " +
           std::to_string(size) + ") -> " + hex(static_cast<Dword>(result)));
    return result;
}

} // namespace zarvo::win32_probe
