#pragma once

// A call table that answers as Windows does, from what a test sets, and
// writes each call the layer makes, with the arguments that matter, to
// `log` in order (win32_layer_test.cpp).

#include "windows/win32_calls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarvo::host::win32::test {

inline constexpr Status kErrorFileNotFound = 2;
inline constexpr Status kErrorMoreData = 234;
inline constexpr Status kErrorUnsupportedType = 1630;
inline constexpr Dword kRegSz = 1;
inline constexpr Dword kRegDword = 4;
inline constexpr Dword kRegQword = 11;
inline constexpr Dword kRrfRtRegSz = 0x00000002;
inline constexpr Dword kRrfRtRegQword = 0x00000040;
inline constexpr Dword kRrfRtAny = 0x0000FFFF;

// UTF-8 of UTF-16 text, Windows' way: a lone surrogate is refused (nullopt)
// under WC_ERR_INVALID_CHARS, else replaced by U+FFFD.
std::optional<std::string> utf8Of(const std::u16string& text, bool refuseInvalid);

class RecordingWin32 final : public Calls {
public:
    // What the system answers.
    std::u16string modulePath = u"C:\\Program Files\\Zarvo Desk\\zarvo_desk.exe";
    bool moduleUnreadable = false;
    Handle stdOutput = 0; // 0: none (a GUI program started from Explorer)
    Handle stdError = 0;
    bool attachSucceeds = false;
    bool debuggerPresent = false;
    bool allocSucceeds = true;
    bool reopenSucceeds = true;
    HResult coInitializeAnswer = kSOk;
    std::u16string commandLine = u"zarvo_desk.exe";
    bool splitFails = false;
    unsigned monitorDpi = 96;
    HResult dpiAnswer = kSOk;
    bool iconsLoad = true;
    struct RegistryValue {
        Dword type = kRegDword;
        std::vector<unsigned char> bytes;
    };
    std::optional<RegistryValue> appsUseLightTheme;

    static RegistryValue dword(Dword value)
    {
        RegistryValue v{kRegDword, std::vector<unsigned char>(4)};
        std::memcpy(v.bytes.data(), &value, 4);
        return v;
    }

    // What the layer did.
    std::vector<std::string> log;
    int argvFrees = 0;
    int wrongFrees = 0;
    int moduleFileCalls = 0;

    // The calls whose names start with `prefix`.
    [[nodiscard]] std::vector<std::string> named(const std::string& prefix) const;
    // The position of the first call whose entry starts with `prefix`, or -1.
    [[nodiscard]] int indexOf(const std::string& prefix) const;

    Dword getModuleFileNameW(Handle module, char16_t* buffer, Dword size) override;
    Dword getLastError() override;
    bool setDefaultDllDirectories(Dword flags) override;
    Handle addDllDirectory(const char16_t* folder) override;
    bool setDllDirectoryW(const char16_t* folder) override;
    Handle getStdHandle(Dword which) override;
    bool attachConsole(Dword processId) override;
    bool isDebuggerPresent() override;
    bool allocConsole() override;
    const char16_t* getCommandLineW() override;
    int wideCharToMultiByte(unsigned codePage, Dword flags, const char16_t* text, int length, char* out,
                            int outSize) override;
    Handle localFree(void* memory) override;
    bool reopenOnConsole(StdStream stream) override;
    bool duplicateOutputOnto(StdStream stream) override;
    void syncWithStdio() override;
    HResult coInitializeEx(void* reserved, Dword flags) override;
    void coUninitialize() override;
    char16_t** commandLineToArgvW(const char16_t* commandLine, int* count) override;
    Handle monitorFromPoint(int x, int y, Dword flags) override;
    HResult getDpiForMonitor(Handle monitor, int type, unsigned* dpiX, unsigned* dpiY) override;
    bool setWindowPos(Handle window, Handle insertAfter, int x, int y, int width, int height,
                      unsigned flags) override;
    Handle getModuleHandleW(const char16_t* name) override;
    int getSystemMetrics(int index) override;
    Handle loadImageW(Handle instance, std::uintptr_t resourceId, unsigned type, int width, int height,
                      unsigned flags) override;
    LParam sendMessageW(Handle window, unsigned message, WParam wparam, LParam lparam) override;
    Status regGetValueW(Handle key, const char16_t* subKey, const char16_t* value, Dword flags, Dword* type,
                        void* data, Dword* size) override;
    HResult dwmSetWindowAttribute(Handle window, Dword attribute, const void* value, Dword size) override;

    static constexpr Handle kModule = 0x400000;
    static constexpr Handle kMonitor = 0x10001;
    static constexpr Handle kBigIcon = 0x20001;
    static constexpr Handle kSmallIcon = 0x20002;

private:
    Dword m_lastError = 0;
    // CommandLineToArgvW's one allocation: the pointers, then the texts.
    std::vector<std::u16string> m_argvTexts;
    std::vector<char16_t*> m_argv;
};

} // namespace zarvo::host::win32::test
