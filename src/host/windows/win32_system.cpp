// The call table over the system's functions: the one file of the host that
// includes <windows.h>. Each call goes through unchanged; what to call and
// with what is the layer's (win32_layer.cpp).

#include "windows/win32_system.h"

#include "windows/win32_layer.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <shellapi.h>
#include <shellscalingapi.h>

#include <cstdio>
#include <ios>
#include <type_traits>

namespace zarvo::host::win32 {

// The layer's values are the SDK's.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
// Equal sizes matter because some arguments are passed on by casting the pointer: RegGetValueW
// writes a DWORD straight through the layer's Dword*, and handles travel as plain integers that
// must hold a whole pointer.
static_assert(sizeof(Handle) == sizeof(HANDLE) && sizeof(Dword) == sizeof(DWORD) && sizeof(HResult) == sizeof(HRESULT));
static_assert(sizeof(WParam) == sizeof(WPARAM) && sizeof(LParam) == sizeof(LPARAM) && sizeof(Status) == sizeof(LSTATUS));
static_assert(kAttachParentProcess == ATTACH_PARENT_PROCESS);
static_assert(kStdOutputHandle == STD_OUTPUT_HANDLE && kStdErrorHandle == STD_ERROR_HANDLE);
static_assert(kMaxPath == MAX_PATH && kErrorInsufficientBuffer == ERROR_INSUFFICIENT_BUFFER);
static_assert(kLoadLibrarySearchDefaultDirs == LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
static_assert(kCoinitApartmentThreaded == COINIT_APARTMENTTHREADED);
static_assert(kSOk == S_OK && kSFalse == S_FALSE && kRpcEChangedMode == RPC_E_CHANGED_MODE);
static_assert(kCpUtf8 == CP_UTF8 && kWcErrInvalidChars == WC_ERR_INVALID_CHARS);
static_assert(kRrfRtRegDword == RRF_RT_REG_DWORD && kErrorSuccess == ERROR_SUCCESS);
// The SDK's macro ends in a cast to a pointer, which is no constant expression, so its arithmetic
// is repeated here. The cast to LONG makes 0x80000001 negative, and widening it then extends the
// sign: on 64-bit Windows the key is 0xFFFFFFFF80000001, not 0x0000000080000001.
static_assert(kHkeyCurrentUser == static_cast<Handle>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001)))); // HKEY_CURRENT_USER
static_assert(kDwmwaUseImmersiveDarkMode == 20); // DWMWA_USE_IMMERSIVE_DARK_MODE, missing from older headers
static_assert(kMonitorDefaultToNearest == MONITOR_DEFAULTTONEAREST && kMdtEffectiveDpi == MDT_EFFECTIVE_DPI);
static_assert(kSwpNoZOrder == SWP_NOZORDER && kSwpNoActivate == SWP_NOACTIVATE);
static_assert(kImageIcon == IMAGE_ICON && kWmSetIcon == WM_SETICON && kIconSmall == ICON_SMALL && kIconBig == ICON_BIG);
static_assert(kSmCxIcon == SM_CXICON && kSmCyIcon == SM_CYICON && kSmCxSmIcon == SM_CXSMICON && kSmCySmIcon == SM_CYSMICON);
static_assert(kWmSettingChange == WM_SETTINGCHANGE && kWmDwmColorizationColorChanged == WM_DWMCOLORIZATIONCOLORCHANGED);

namespace {

// The target type appears only in the result, so the caller has to name it, as in
// as<HWND>(window). The bits are reinterpreted and nothing is checked: a handle of another kind
// compiles just as well.
template <typename T>
T as(Handle handle)
{
    return reinterpret_cast<T>(handle);
}

// The way back from a system handle. A null handle becomes 0 and INVALID_HANDLE_VALUE keeps all
// its bits set, so the layer can still tell the two apart.
template <typename T>
Handle handleOf(T value)
{
    return reinterpret_cast<Handle>(value);
}

// Only the pointer's type changes and no text is copied, so the caller's buffer must outlive the
// call. A null stays null, which several of these functions give a meaning of its own.
const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

FILE* streamOf(StdStream stream) { return stream == StdStream::output ? stdout : stderr; }

class SystemCalls final : public Calls {
public:
    // The result is the length without the terminator when the path fits. When it does not, the
    // system cuts the path and returns `size` itself: with a buffer of 260, a result of 260 means
    // too small, and 259 is the longest path that fits.
    Dword getModuleFileNameW(Handle module, char16_t* buffer, Dword size) override
    {
        return ::GetModuleFileNameW(as<HMODULE>(module), reinterpret_cast<wchar_t*>(buffer), size);
    }
    // The value belongs to the thread and later system calls may overwrite it, so it has to be
    // read directly after the call it explains.
    Dword getLastError() override { return ::GetLastError(); }
    bool setDefaultDllDirectories(Dword flags) override { return ::SetDefaultDllDirectories(flags) != FALSE; }
    Handle addDllDirectory(const char16_t* folder) override { return handleOf(::AddDllDirectory(wide(folder))); }
    bool setDllDirectoryW(const char16_t* folder) override { return ::SetDllDirectoryW(wide(folder)) != FALSE; }
    Handle getStdHandle(Dword which) override { return handleOf(::GetStdHandle(which)); }
    bool attachConsole(Dword processId) override { return ::AttachConsole(processId) != FALSE; }
    bool isDebuggerPresent() override { return ::IsDebuggerPresent() != FALSE; }
    bool allocConsole() override { return ::AllocConsole() != FALSE; }
    const char16_t* getCommandLineW() override { return reinterpret_cast<const char16_t*>(::GetCommandLineW()); }
    // The last two arguments must be null for UTF-8, or the system refuses the conversion. An
    // `outSize` of 0 only asks for the size needed, and a `length` of -1 reads up to the
    // terminator and counts it in the result.
    int wideCharToMultiByte(unsigned codePage, Dword flags, const char16_t* text, int length, char* out,
                            int outSize) override
    {
        return ::WideCharToMultiByte(codePage, flags, wide(text), length, out, outSize, nullptr, nullptr);
    }
    // Reversed from the usual: null means the memory was freed, and the handle itself comes back
    // on failure.
    Handle localFree(void* memory) override { return handleOf(::LocalFree(static_cast<HLOCAL>(memory))); }

    bool reopenOnConsole(StdStream stream) override
    {
        // CONOUT$ names the console's screen buffer, so the process must have a console by now.
        // freopen closes the stream's old file before opening the new one, so a failure does not
        // bring the old one back.
        return std::freopen("CONOUT$", "w", streamOf(stream)) != nullptr;
    }
    bool duplicateOutputOnto(StdStream stream) override
    {
        // The source is stdout's descriptor for both streams; only the target differs, 1 for
        // output and 2 for error. Code writing to the bare descriptor numbers then reaches the
        // same place as stdout. _dup2 returns 0 on success.
        return ::_dup2(::_fileno(stdout), stream == StdStream::output ? 1 : 2) == 0;
    }
    // The default argument is true, which ties std::cout and std::cerr to the C streams.
    void syncWithStdio() override { std::ios::sync_with_stdio(); }

    HResult coInitializeEx(void* reserved, Dword flags) override { return ::CoInitializeEx(reserved, flags); }
    void coUninitialize() override { ::CoUninitialize(); }
    char16_t** commandLineToArgvW(const char16_t* commandLine, int* count) override
    {
        // The array and its strings are one block that the caller owns and releases with a single
        // localFree. It is null on failure.
        return reinterpret_cast<char16_t**>(::CommandLineToArgvW(wide(commandLine), count));
    }

    Handle monitorFromPoint(int x, int y, Dword flags) override
    {
        return handleOf(::MonitorFromPoint(POINT{x, y}, flags));
    }
    HResult getDpiForMonitor(Handle monitor, int type, unsigned* dpiX, unsigned* dpiY) override
    {
        return ::GetDpiForMonitor(as<HMONITOR>(monitor), static_cast<MONITOR_DPI_TYPE>(type), dpiX, dpiY);
    }
    bool setWindowPos(Handle window, Handle insertAfter, int x, int y, int width, int height,
                      unsigned flags) override
    {
        return ::SetWindowPos(as<HWND>(window), as<HWND>(insertAfter), x, y, width, height, flags) != FALSE;
    }
    Handle getModuleHandleW(const char16_t* name) override { return handleOf(::GetModuleHandleW(wide(name))); }
    int getSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
    Handle loadImageW(Handle instance, std::uintptr_t resourceId, unsigned type, int width, int height,
                      unsigned flags) override
    {
        // MAKEINTRESOURCEW keeps only the low 16 bits of the number, so ids must stay within
        // 65535: 65537 would load resource 1.
        return handleOf(::LoadImageW(as<HINSTANCE>(instance), MAKEINTRESOURCEW(resourceId), type, width, height, flags));
    }
    LParam sendMessageW(Handle window, unsigned message, WParam wparam, LParam lparam) override
    {
        return ::SendMessageW(as<HWND>(window), message, wparam, lparam);
    }
    Status regGetValueW(Handle key, const char16_t* subKey, const char16_t* value, Dword flags, Dword* type,
                        void* data, Dword* size) override
    {
        // `size` goes both ways: the capacity of `data` in bytes on entry, the bytes stored on
        // return. The error is the return value itself, not something to fetch with getLastError.
        return ::RegGetValueW(as<HKEY>(key), wide(subKey), wide(value), flags, reinterpret_cast<DWORD*>(type), data,
                              reinterpret_cast<DWORD*>(size));
    }
    HResult dwmSetWindowAttribute(Handle window, Dword attribute, const void* value, Dword size) override
    {
        return ::DwmSetWindowAttribute(as<HWND>(window), attribute, value, size);
    }
};

} // namespace

Calls& systemCalls()
{
    // Built at the first call and kept until the process ends, so callers may hold on to the
    // reference.
    static SystemCalls calls;
    return calls;
}

bool onNativeMessage(Calls& calls, Handle ours, const void* msg)
{
    const auto* message = static_cast<const MSG*>(msg);
    // `msg` must point to a real MSG, since it is read without a check. A message posted to the
    // thread rather than to a window has a null hwnd and arrives in the layer as window 0.
    return onWindowMessage(calls, ours, handleOf(message->hwnd), message->message, message->wParam, message->lParam);
}

} // namespace zarvo::host::win32
