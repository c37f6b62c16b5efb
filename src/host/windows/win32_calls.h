#pragma once

// The Win32 calls the host's Windows layer makes, as one table. The layer
// (win32_layer.h) decides what to call and with which arguments; the table
// carries the calls out. win32_system.cpp, the one file that includes
// <windows.h>, fills it with the system's own functions; the layer's tests
// fill it with a recording one, and so does the cross-built probe (around
// the system's).
//
// Nothing here needs Windows or Qt: handles are plain integers, wide text is
// UTF-16 in char16_t (wchar_t on Windows, of the same size), and the
// constants carry the values of the SDK's (win32_system.cpp checks each
// against its header when it is compiled).

#include <cstdint>

namespace zarvo::host::win32 {

using Handle = std::uintptr_t; // HWND, HMONITOR, HICON, HMODULE, HANDLE, HKEY
using Dword = std::uint32_t;
using HResult = std::int32_t;
using Status = std::int32_t; // LSTATUS
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// Process and console
inline constexpr Dword kAttachParentProcess = 0xFFFFFFFFu;
inline constexpr Dword kStdOutputHandle = static_cast<Dword>(-11);
inline constexpr Dword kStdErrorHandle = static_cast<Dword>(-12);
inline constexpr Handle kInvalidHandleValue = ~Handle{0};
inline constexpr Dword kMaxPath = 260;
// The longest path Windows has (the \\?\ form).
inline constexpr Dword kLongestPath = 32768;
inline constexpr Dword kErrorInsufficientBuffer = 122;
inline constexpr Dword kLoadLibrarySearchDefaultDirs = 0x00001000;

// COM
inline constexpr Dword kCoinitApartmentThreaded = 0x2;
inline constexpr HResult kSOk = 0;
inline constexpr HResult kSFalse = 1;
inline constexpr HResult kRpcEChangedMode = static_cast<HResult>(0x80010106u);

// Text
inline constexpr unsigned kCpUtf8 = 65001;
inline constexpr Dword kWcErrInvalidChars = 0x80;

// Registry and the title bar
inline constexpr Handle kHkeyCurrentUser = static_cast<Handle>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
inline constexpr Dword kRrfRtRegDword = 0x00000010; // a REG_DWORD only
inline constexpr Status kErrorSuccess = 0;
inline constexpr Dword kDwmwaUseImmersiveDarkMode = 20;

// Window, monitor, icons, messages
inline constexpr Dword kMonitorDefaultToNearest = 0x00000002;
inline constexpr int kMdtEffectiveDpi = 0;
inline constexpr unsigned kSwpNoZOrder = 0x0004;
inline constexpr unsigned kSwpNoActivate = 0x0010;
inline constexpr unsigned kImageIcon = 1;
inline constexpr int kSmCxIcon = 11;
inline constexpr int kSmCyIcon = 12;
inline constexpr int kSmCxSmIcon = 49;
inline constexpr int kSmCySmIcon = 50;
inline constexpr unsigned kWmSetIcon = 0x0080;
inline constexpr WParam kIconSmall = 0;
inline constexpr WParam kIconBig = 1;
inline constexpr unsigned kWmSettingChange = 0x001A;
inline constexpr unsigned kWmDwmColorizationColorChanged = 0x0320;

// The program's icon group in its resources (zarvo_desk.rc).
inline constexpr std::uintptr_t kAppIconId = 101;

// A C stream of the process, for the runtime calls of the table.
enum class StdStream { output, error };

class Calls {
public:
    virtual ~Calls() = default;

    // kernel32
    virtual Dword getModuleFileNameW(Handle module, char16_t* buffer, Dword size) = 0;
    virtual Dword getLastError() = 0;
    virtual bool setDefaultDllDirectories(Dword flags) = 0;
    virtual Handle addDllDirectory(const char16_t* folder) = 0;
    virtual bool setDllDirectoryW(const char16_t* folder) = 0;
    virtual Handle getStdHandle(Dword which) = 0;
    virtual bool attachConsole(Dword processId) = 0;
    virtual bool isDebuggerPresent() = 0;
    virtual bool allocConsole() = 0;
    virtual const char16_t* getCommandLineW() = 0;
    virtual int wideCharToMultiByte(unsigned codePage, Dword flags, const char16_t* text, int length, char* out,
                                    int outSize) = 0;
    virtual Handle localFree(void* memory) = 0;

    // The C runtime: freopen(L"CONOUT$", L"w", stream); _dup2 of stdout's
    // descriptor onto 1 or 2; the C++ streams synchronised with C's again.
    virtual bool reopenOnConsole(StdStream stream) = 0;
    virtual bool duplicateOutputOnto(StdStream stream) = 0;
    virtual void syncWithStdio() = 0;

    // ole32, shell32
    virtual HResult coInitializeEx(void* reserved, Dword flags) = 0;
    virtual void coUninitialize() = 0;
    virtual char16_t** commandLineToArgvW(const char16_t* commandLine, int* count) = 0;

    // user32, shcore, advapi32, dwmapi
    virtual Handle monitorFromPoint(int x, int y, Dword flags) = 0;
    virtual HResult getDpiForMonitor(Handle monitor, int type, unsigned* dpiX, unsigned* dpiY) = 0;
    virtual bool setWindowPos(Handle window, Handle insertAfter, int x, int y, int width, int height,
                              unsigned flags) = 0;
    virtual Handle getModuleHandleW(const char16_t* name) = 0;
    virtual int getSystemMetrics(int index) = 0;
    virtual Handle loadImageW(Handle instance, std::uintptr_t resourceId, unsigned type, int width, int height,
                              unsigned flags) = 0;
    virtual LParam sendMessageW(Handle window, unsigned message, WParam wparam, LParam lparam) = 0;
    virtual Status regGetValueW(Handle key, const char16_t* subKey, const char16_t* value, Dword flags, Dword* type,
                                void* data, Dword* size) = 0;
    virtual HResult dwmSetWindowAttribute(Handle window, Dword attribute, const void* value, Dword size) = 0;
};

} // namespace zarvo::host::win32
