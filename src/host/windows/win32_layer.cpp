#include "windows/win32_layer.h"

#include <string_view>

namespace zarvo::host::win32 {

namespace {

bool isMissing(Handle handle) { return handle == 0 || handle == kInvalidHandleValue; }

// Puts `stream` on the console: reopened on CONOUT$, or when that fails the
// descriptor of stdout (already on the console) duplicated onto it.
void putOnConsole(Calls& calls, StdStream stream)
{
    if (!calls.reopenOnConsole(stream)) {
        calls.duplicateOutputOnto(stream);
    }
}

} // namespace

ProcessStart startProcess(Calls& calls)
{
    ProcessStart start;
    start.executablePath = executablePath(calls);
    start.dataFolder = dataFolderOf(start.executablePath);
    restrictDllSearch(calls, start.dataFolder);
    connectConsole(calls);
    start.comInitialized = initializeCom(calls);
    start.arguments = collectArguments(calls);
    return start;
}

std::u16string executablePath(Calls& calls)
{
    for (Dword size = kMaxPath; size <= kLongestPath; size *= 2) {
        std::u16string buffer(size, u'\0');
        const Dword length = calls.getModuleFileNameW(0, buffer.data(), size);
        if (length == 0) {
            return {};
        }
        // A path that fills the buffer was cut (Windows says so with
        // ERROR_INSUFFICIENT_BUFFER; older ones only by the full length).
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
    }
    return {};
}

std::u16string dataFolderOf(const std::u16string& path)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    if (slash == std::u16string::npos) {
        return {};
    }
    return path.substr(0, slash + 1) + u"data";
}

std::u16string applicationLibraryPath(const std::u16string& dataFolder)
{
    return dataFolder.empty() ? std::u16string() : dataFolder + u"\\app.dll";
}

void restrictDllSearch(Calls& calls, const std::u16string& dataFolder)
{
    calls.setDefaultDllDirectories(kLoadLibrarySearchDefaultDirs);
    if (!dataFolder.empty()) {
        calls.addDllDirectory(dataFolder.c_str());
    }
    // Takes the working folder out of the search of the loads that still
    // use the old order.
    calls.setDllDirectoryW(u"");
}

void connectConsole(Calls& calls)
{
    // Read before attaching: attaching may fill in a missing handle with
    // the console's, while the C streams stay unconnected.
    const bool outputMissing = isMissing(calls.getStdHandle(kStdOutputHandle));
    const bool errorMissing = isMissing(calls.getStdHandle(kStdErrorHandle));
    if (!calls.attachConsole(kAttachParentProcess)) {
        if (!calls.isDebuggerPresent() || !calls.allocConsole()) {
            return;
        }
    }
    if (outputMissing) {
        putOnConsole(calls, StdStream::output);
    }
    if (errorMissing) {
        putOnConsole(calls, StdStream::error);
    }
    if (outputMissing || errorMissing) {
        calls.syncWithStdio();
    }
}

bool initializeCom(Calls& calls)
{
    const HResult result = calls.coInitializeEx(nullptr, kCoinitApartmentThreaded);
    return result == kSOk || result == kSFalse;
}

void uninitializeCom(Calls& calls, bool initialized)
{
    if (initialized) {
        calls.coUninitialize();
    }
}

std::vector<std::string> collectArguments(Calls& calls)
{
    int count = 0;
    char16_t** list = calls.commandLineToArgvW(calls.getCommandLineW(), &count);
    if (list == nullptr) {
        return {};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) { // [0] is the program's path
        arguments.push_back(toUtf8(calls, list[i]));
    }
    calls.localFree(static_cast<void*>(list));
    return arguments;
}

std::string toUtf8(Calls& calls, const char16_t* text)
{
    if (text == nullptr) {
        return {};
    }
    // Invalid UTF-16 (a lone surrogate) is refused, not replaced.
    const int needed = calls.wideCharToMultiByte(kCpUtf8, kWcErrInvalidChars, text, -1, nullptr, 0);
    if (needed <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(needed - 1), '\0');
    const auto length = static_cast<int>(std::u16string_view(text).size());
    if (calls.wideCharToMultiByte(kCpUtf8, kWcErrInvalidChars, text, length, utf8.data(), needed - 1) != needed - 1) {
        return {};
    }
    return utf8;
}

Rect scaledRect(unsigned dpi, const Rect& logical)
{
    const double scale = dpi / 96.0;
    return Rect{static_cast<int>(logical.x * scale), static_cast<int>(logical.y * scale),
                static_cast<int>(logical.width * scale), static_cast<int>(logical.height * scale)};
}

void placeWindow(Calls& calls, Handle window, const Rect& logical)
{
    const Handle monitor = calls.monitorFromPoint(logical.x, logical.y, kMonitorDefaultToNearest);
    unsigned dpiX = 96;
    unsigned dpiY = 96;
    if (calls.getDpiForMonitor(monitor, kMdtEffectiveDpi, &dpiX, &dpiY) < 0 || dpiX == 0) {
        dpiX = 96;
    }
    const Rect outer = scaledRect(dpiX, logical);
    calls.setWindowPos(window, 0, outer.x, outer.y, outer.width, outer.height, kSwpNoZOrder | kSwpNoActivate);
}

void setWindowIcons(Calls& calls, Handle window)
{
    // Loaded at the system's sizes and kept for the life of the process:
    // the window uses them until it is gone.
    const Handle module = calls.getModuleHandleW(nullptr);
    const Handle big = calls.loadImageW(module, kAppIconId, kImageIcon, calls.getSystemMetrics(kSmCxIcon),
                                        calls.getSystemMetrics(kSmCyIcon), 0);
    const Handle small = calls.loadImageW(module, kAppIconId, kImageIcon, calls.getSystemMetrics(kSmCxSmIcon),
                                          calls.getSystemMetrics(kSmCySmIcon), 0);
    if (big != 0) {
        calls.sendMessageW(window, kWmSetIcon, kIconBig, static_cast<LParam>(big));
    }
    if (small != 0) {
        calls.sendMessageW(window, kWmSetIcon, kIconSmall, static_cast<LParam>(small));
    }
}

bool applyTitleBarTheme(Calls& calls, Handle window)
{
    Dword value = 0;
    Dword size = sizeof(value);
    const Status status =
        calls.regGetValueW(kHkeyCurrentUser, u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                           u"AppsUseLightTheme", kRrfRtRegDword, nullptr, &value, &size);
    if (status != kErrorSuccess || size != sizeof(value)) {
        return false;
    }
    const std::int32_t dark = value == 0 ? 1 : 0; // a BOOL
    calls.dwmSetWindowAttribute(window, kDwmwaUseImmersiveDarkMode, &dark, sizeof(dark));
    return true;
}

bool onWindowMessage(Calls& calls, Handle ours, Handle window, unsigned message, WParam, LParam lparam)
{
    if (window != ours || ours == 0) {
        return false;
    }
    bool themeChanged = message == kWmDwmColorizationColorChanged;
    if (message == kWmSettingChange && lparam != 0) {
        // Switching the app mode announces the setting "ImmersiveColorSet".
        themeChanged = std::u16string_view(reinterpret_cast<const char16_t*>(lparam)) == u"ImmersiveColorSet";
    }
    return themeChanged && applyTitleBarTheme(calls, window);
}

} // namespace zarvo::host::win32
