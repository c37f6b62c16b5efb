/*
 * Answers the layer's system calls from the values a test has set and appends the calls, with
 * their arguments, to one shared log, which named() and indexOf() search by prefix. Entries are
 * written before the outcome is decided, so failed calls show up too; only getLastError and
 * getSystemMetrics leave none. The module path and text conversion calls store their error in
 * m_lastError, which getLastError hands out, so it must be asked right after the failure. The
 * split command line lives in the object itself, and localFree recognises it by its address.
 * utf8Of serves both the simulated conversion and the text of the log.
 */
#include "recording_win32.h"

#include <string_view>

namespace zarvo::host::win32::test {

namespace {

// A lone surrogate shows up in the log as U+FFFD instead of making the conversion fail, so a bad
// string cannot hide a call.
std::string narrow(std::u16string_view text)
{
    return utf8Of(std::u16string(text), false).value_or(std::string());
}

// A null pointer is logged without quotes, so SetDllDirectoryW(null) and SetDllDirectoryW("")
// remain different entries.
std::string quoted(const char16_t* text) { return text ? "\"" + narrow(text) + "\"" : std::string("null"); }

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// CommandLineToArgvW's rules: the program's name ends at the next quote
// when it starts with one, else at white space, and takes no escapes; in
// the others 2n backslashes before a quote give n and the quote opens or
// closes a quoted part, 2n+1 give n and a literal quote, and backslashes
// before anything else stay as they are.
std::vector<std::u16string> splitCommandLine(std::u16string_view line)
{
    std::vector<std::u16string> out;
    std::size_t at = 0;
    std::u16string program;
    if (at < line.size() && line[at] == u'"') {
        ++at;
        while (at < line.size() && line[at] != u'"') {
            program += line[at++];
        }
        // Steps over the closing quote. When the quote was never closed, the name runs to the end
        // of the line and there is nothing to step over.
        if (at < line.size()) {
            ++at;
        }
    } else {
        while (at < line.size() && !isSpace(line[at])) {
            program += line[at++];
        }
    }
    // Added even when it is empty, so the result has at least one entry whatever the line holds.
    out.push_back(program);
    while (true) {
        while (at < line.size() && isSpace(line[at])) {
            ++at;
        }
        // White space at the end of the line stops here and does not produce an empty last
        // argument.
        if (at >= line.size()) {
            break;
        }
        std::u16string argument;
        bool inQuotes = false;
        // White space ends the argument only outside quotes. A pair of quotes with nothing between
        // them still gets here and yields an empty argument.
        while (at < line.size() && (inQuotes || !isSpace(line[at]))) {
            if (line[at] == u'\\') {
                std::size_t slashes = 0;
                while (at < line.size() && line[at] == u'\\') {
                    ++slashes;
                    ++at;
                }
                // Three backslashes and a quote give one backslash and a literal quote. With two,
                // one backslash is added and the quote is left in place, so the next turn of the
                // loop takes it as opening or closing.
                if (at < line.size() && line[at] == u'"') {
                    argument.append(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        argument += u'"';
                        ++at;
                    }
                } else {
                    argument.append(slashes, u'\\');
                }
            } else if (line[at] == u'"') {
                inQuotes = !inQuotes;
                ++at;
            } else {
                argument += line[at++];
            }
        }
        out.push_back(argument);
    }
    return out;
}

} // namespace

std::optional<std::string> utf8Of(const std::u16string& text, bool refuseInvalid)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate counts as half of a pair only if a low one follows; at the end of the
        // text, or before anything else, it falls to the lone surrogate branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is then
            // skipped, or it would be taken for a lone surrogate on the next turn.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (refuseInvalid) {
                return std::nullopt;
            }
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: the upper bits, 3, go into the lead byte and the lower six,
            // 0x29, into the second. The longer forms below split the value in the same way, six
            // bits to each following byte.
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

std::vector<std::string> RecordingWin32::named(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& entry : log) {
        // rfind with position 0 can match only at the start of the entry. A short prefix may catch
        // several calls: "GetModule" finds both GetModuleFileNameW and GetModuleHandleW.
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

// Comparing two positions shows which call came first. The -1 for a missing call is lower than any
// position, so check for it before comparing.
int RecordingWin32::indexOf(const std::string& prefix) const
{
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Dword RecordingWin32::getModuleFileNameW(Handle module, char16_t* buffer, Dword size)
{
    ++moduleFileCalls;
    log.push_back("GetModuleFileNameW(" + std::to_string(module) + ", " + std::to_string(size) + ")");
    // From the 21st call on this fails, so that a caller enlarging its buffer in a loop comes to
    // an end.
    if (moduleUnreadable || moduleFileCalls > 20) {
        m_lastError = 5;
        return 0;
    }
    // As Windows does: a path that does not fit is cut to the buffer's
    // size, terminated, and the full size answered.
    const std::size_t fits = std::min<std::size_t>(modulePath.size(), size - 1);
    std::copy_n(modulePath.data(), fits, buffer);
    buffer[fits] = u'\0';
    // A path of 10 characters does not fit a buffer of 10: nine are copied and 10 is answered.
    // With a size of 11 the answer is also 10, now below the size, and that is how a caller tells
    // success from a cut path.
    if (modulePath.size() >= size) {
        m_lastError = kErrorInsufficientBuffer;
        return size;
    }
    m_lastError = 0;
    return static_cast<Dword>(modulePath.size());
}

Dword RecordingWin32::getLastError() { return m_lastError; }

bool RecordingWin32::setDefaultDllDirectories(Dword flags)
{
    log.push_back("SetDefaultDllDirectories(" + std::to_string(flags) + ")");
    return true;
}

Handle RecordingWin32::addDllDirectory(const char16_t* folder)
{
    log.push_back("AddDllDirectory(" + quoted(folder) + ")");
    return 1;
}

bool RecordingWin32::setDllDirectoryW(const char16_t* folder)
{
    log.push_back("SetDllDirectoryW(" + quoted(folder) + ")");
    return true;
}

Handle RecordingWin32::getStdHandle(Dword which)
{
    log.push_back(which == kStdOutputHandle ? "GetStdHandle(output)" : "GetStdHandle(error)");
    // An id other than the two known ones gets the invalid handle, which differs from 0, the
    // answer for a stream that does not exist.
    return which == kStdOutputHandle ? stdOutput : which == kStdErrorHandle ? stdError : kInvalidHandleValue;
}

bool RecordingWin32::attachConsole(Dword processId)
{
    log.push_back(processId == kAttachParentProcess ? "AttachConsole(ATTACH_PARENT_PROCESS)"
                                                    : "AttachConsole(" + std::to_string(processId) + ")");
    return attachSucceeds;
}

bool RecordingWin32::isDebuggerPresent()
{
    log.push_back("IsDebuggerPresent()");
    return debuggerPresent;
}

bool RecordingWin32::allocConsole()
{
    log.push_back("AllocConsole()");
    return allocSucceeds;
}

const char16_t* RecordingWin32::getCommandLineW()
{
    log.push_back("GetCommandLineW()");
    // Points into the commandLine member, so it holds only until the test changes that text.
    return commandLine.c_str();
}

int RecordingWin32::wideCharToMultiByte(unsigned codePage, Dword flags, const char16_t* text, int length, char* out,
                                        int outSize)
{
    log.push_back("WideCharToMultiByte(" + std::to_string(codePage) + ", " + std::to_string(flags) + ", " +
                  std::to_string(length) + ", " + std::to_string(outSize) + ")");
    // A negative length means the text ends at its terminator, which is converted and counted as
    // well: "ab" gives 3 bytes with -1 but 2 with a length of 2.
    std::u16string input = length < 0 ? std::u16string(text) + u'\0' : std::u16string(text, std::size_t(length));
    std::optional<std::string> converted;
    if (codePage == kCpUtf8) {
        converted = utf8Of(input, (flags & kWcErrInvalidChars) != 0);
    } else {
        // An ANSI code page: what it cannot show becomes '?'.
        converted.emplace();
        // Works on UTF-16 units, so a character outside the basic plane turns into two question
        // marks.
        for (char16_t c : input) {
            *converted += c < 0x80 ? static_cast<char>(c) : '?';
        }
    }
    if (!converted) {
        m_lastError = 1113; // ERROR_NO_UNICODE_TRANSLATION
        return 0;
    }
    const auto needed = static_cast<int>(converted->size());
    // A null buffer or a size of 0 asks only for the space needed. The conversion has already run,
    // so invalid text is refused at this step too.
    if (out == nullptr || outSize == 0) {
        return needed;
    }
    // A buffer that is too small is left untouched, and 0 is returned rather than a partial text.
    if (outSize < needed) {
        m_lastError = kErrorInsufficientBuffer;
        return 0;
    }
    std::memcpy(out, converted->data(), converted->size());
    return needed;
}

Handle RecordingWin32::localFree(void* memory)
{
    log.push_back("LocalFree()");
    // Only the start of the array last returned by commandLineToArgvW counts as right. The array
    // is not cleared, so freeing it twice shows as argvFrees == 2. As with LocalFree, 0 means
    // freed and the handle coming back means it was not.
    if (!m_argv.empty() && memory == static_cast<void*>(m_argv.data())) {
        ++argvFrees;
        return 0;
    }
    ++wrongFrees;
    return reinterpret_cast<Handle>(memory);
}

bool RecordingWin32::reopenOnConsole(StdStream stream)
{
    log.push_back(stream == StdStream::output ? "freopen(CONOUT$, stdout)" : "freopen(CONOUT$, stderr)");
    return reopenSucceeds;
}

bool RecordingWin32::duplicateOutputOnto(StdStream stream)
{
    log.push_back(stream == StdStream::output ? "_dup2(stdout, 1)" : "_dup2(stdout, 2)");
    return true;
}

void RecordingWin32::syncWithStdio() { log.push_back("sync_with_stdio()"); }

HResult RecordingWin32::coInitializeEx(void* reserved, Dword flags)
{
    // Only null or not is logged, because an address would change from run to run.
    log.push_back("CoInitializeEx(" + std::string(reserved ? "pointer" : "null") + ", " + std::to_string(flags) + ")");
    return coInitializeAnswer;
}

void RecordingWin32::coUninitialize() { log.push_back("CoUninitialize()"); }

char16_t** RecordingWin32::commandLineToArgvW(const char16_t* line, int* count)
{
    log.push_back("CommandLineToArgvW(" + quoted(line) + ")");
    // The count and any earlier array are left as they were.
    if (splitFails) {
        return nullptr;
    }
    // The texts are all in place before pointers to them are collected, and the vector does not
    // grow afterwards. The next successful call replaces them, which ends the life of the array
    // returned before.
    m_argvTexts = splitCommandLine(line);
    m_argv.clear();
    for (std::u16string& text : m_argvTexts) {
        m_argv.push_back(text.data());
    }
    // The closing null is not part of the count: "zarvo_desk.exe --open" gives a count of 2 and
    // three pointers.
    m_argv.push_back(nullptr);
    *count = static_cast<int>(m_argvTexts.size());
    return m_argv.data();
}

Handle RecordingWin32::monitorFromPoint(int x, int y, Dword flags)
{
    log.push_back("MonitorFromPoint(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(flags) +
                  ")");
    return kMonitor;
}

HResult RecordingWin32::getDpiForMonitor(Handle monitor, int type, unsigned* dpiX, unsigned* dpiY)
{
    log.push_back("GetDpiForMonitor(" + std::to_string(monitor) + ", " + std::to_string(type) + ")");
    // A failure chosen by the test comes first; after that, any monitor but the one
    // monitorFromPoint returns is refused. In both cases dpiX and dpiY are not written.
    if (dpiAnswer < 0 || monitor != kMonitor) {
        return dpiAnswer < 0 ? dpiAnswer : static_cast<HResult>(0x80070057u); // E_INVALIDARG
    }
    *dpiX = monitorDpi;
    *dpiY = monitorDpi;
    return kSOk;
}

bool RecordingWin32::setWindowPos(Handle window, Handle insertAfter, int x, int y, int width, int height,
                                  unsigned flags)
{
    log.push_back("SetWindowPos(" + std::to_string(window) + ", " + std::to_string(insertAfter) + ", " +
                  std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
                  std::to_string(height) + ", " + std::to_string(flags) + ")");
    return true;
}

Handle RecordingWin32::getModuleHandleW(const char16_t* name)
{
    log.push_back("GetModuleHandleW(" + quoted(name) + ")");
    // Only null, meaning the running program itself, has a module here; loadImageW accepts no
    // other instance.
    return name == nullptr ? kModule : 0;
}

int RecordingWin32::getSystemMetrics(int index)
{
    // The sizes match the widths for which loadImageW has an icon, 32 for the big one and 16 for
    // the small one. Any other index gives 0.
    switch (index) {
    case kSmCxIcon:
    case kSmCyIcon:
        return 32;
    case kSmCxSmIcon:
    case kSmCySmIcon:
        return 16;
    default:
        return 0;
    }
}

Handle RecordingWin32::loadImageW(Handle instance, std::uintptr_t resourceId, unsigned type, int width, int height,
                                  unsigned flags)
{
    log.push_back("LoadImageW(" + std::to_string(instance) + ", " + std::to_string(resourceId) + ", " +
                  std::to_string(type) + ", " + std::to_string(width) + ", " + std::to_string(height) + ", " +
                  std::to_string(flags) + ")");
    if (!iconsLoad || instance != kModule || resourceId != kAppIconId || type != kImageIcon) {
        return 0;
    }
    // The width alone selects the icon; the height is only logged. A width other than 32 or 16
    // loads nothing.
    return width == 32 ? kBigIcon : width == 16 ? kSmallIcon : 0;
}

LParam RecordingWin32::sendMessageW(Handle window, unsigned message, WParam wparam, LParam lparam)
{
    log.push_back("SendMessageW(" + std::to_string(window) + ", " + std::to_string(message) + ", " +
                  std::to_string(wparam) + ", " + std::to_string(lparam) + ")");
    return 0;
}

Status RecordingWin32::regGetValueW(Handle key, const char16_t* subKey, const char16_t* value, Dword flags,
                                    Dword* type, void* data, Dword* size)
{
    log.push_back("RegGetValueW(" + std::string(key == kHkeyCurrentUser ? "HKCU" : std::to_string(key)) + ", " +
                  quoted(subKey) + ", " + quoted(value) + ", " + std::to_string(flags) + ")");
    // One value exists, and only while the test has set appsUseLightTheme. subKey and value must
    // not be null, since both are read as terminated texts.
    if (key != kHkeyCurrentUser || std::u16string_view(subKey) != u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize" ||
        std::u16string_view(value) != u"AppsUseLightTheme" || !appsUseLightTheme) {
        return kErrorFileNotFound;
    }
    const RegistryValue& stored = *appsUseLightTheme;
    // Finds the flag that permits the stored type. A DWORD read with only the string flag is
    // refused as unsupported, and a type not listed here gets 0, which no flags can match.
    const Dword allowed = stored.type == kRegDword ? kRrfRtRegDword
                          : stored.type == kRegSz  ? kRrfRtRegSz
                          : stored.type == kRegQword ? kRrfRtRegQword
                                                     : 0;
    if ((flags & allowed) == 0) {
        return kErrorUnsupportedType;
    }
    if (type) {
        *type = stored.type;
    }
    // Without a size the call only tells whether the value exists and has a permitted type; data
    // is not touched.
    if (size == nullptr) {
        return kErrorSuccess;
    }
    // Going in, size is the room in data; coming out, it is the length of the value. Four stored
    // bytes and room for 2 set it to 4 and copy nothing, so the caller can try again with enough
    // room.
    if (*size < stored.bytes.size()) {
        *size = static_cast<Dword>(stored.bytes.size());
        return kErrorMoreData;
    }
    std::memcpy(data, stored.bytes.data(), stored.bytes.size());
    *size = static_cast<Dword>(stored.bytes.size());
    return kErrorSuccess;
}

HResult RecordingWin32::dwmSetWindowAttribute(Handle window, Dword attribute, const void* value, Dword size)
{
    std::string shown = "?";
    // The flag is a four-byte BOOL; with a smaller size, reading it would run past the caller's
    // value, so "?" is logged instead. A number other than 0 or 1 is logged as it is, not as TRUE.
    if (size >= 4) {
        std::int32_t flag = 0;
        std::memcpy(&flag, value, 4);
        shown = flag == 1 ? "TRUE" : flag == 0 ? "FALSE" : std::to_string(flag);
    }
    log.push_back("DwmSetWindowAttribute(" + std::to_string(window) + ", " + std::to_string(attribute) + ", " + shown +
                  ", " + std::to_string(size) + ")");
    return kSOk;
}

} // namespace zarvo::host::win32::test
