// zarvo_win32_probe: drives the host's Windows layer on a window of its own,
// as zarvo_desk does on its main window, and writes each step and the calls
// it made to <executable>.record.txt beside itself (and to stdout, when it
// has a console). It shows nothing and ends at once; exit code 0 when every
// step ran.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "recording_calls.h"
#include "windows/win32_layer.h"
#include "windows/win32_system.h"

#include <cstdio>
#include <string>

using namespace zarvo::host::win32;
using zarvo::win32_probe::RecordingCalls;
using zarvo::win32_probe::printable;

namespace {

// Leaves every message to the default procedure. It posts no quit message on destruction and needs
// none, since wWinMain runs no message loop.
LRESULT CALLBACK probeWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::DefWindowProcW(window, message, wparam, lparam);
}

// Returns null on failure. The result of RegisterClassW is not looked at: without a registered
// class CreateWindowExW itself fails, and wWinMain turns that null into exit code 1.
HWND createProbeWindow(HINSTANCE instance, const wchar_t* className)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = probeWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    ::RegisterClassW(&windowClass);
    // Created hidden, as the host's window is until its first frame.
    return ::CreateWindowExW(0, className, L"Zarvo Desk", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

// Writes the collected lines in one go, replacing an earlier record of the same executable:
// C:\t\probe.exe gives C:\t\probe.exe.record.txt.
void writeRecord(const RecordingCalls& calls, const std::u16string& executable)
{
    // With no executable path the name is relative, so the record lands in the current directory.
    std::u16string path = executable.empty() ? std::u16string(u"zarvo_win32_probe.exe") : executable;
    path += u".record.txt";
    // The cast works because wchar_t is 16 bits wide on Windows, like char16_t. Binary mode keeps
    // each \n a single byte instead of CR LF.
    FILE* file = ::_wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"wb");
    for (const std::string& line : calls.lines()) {
        if (file) {
            std::fprintf(file, "%s\n", line.c_str());
        }
        std::printf("%s\n", line.c_str());
    }
    if (file) {
        std::fclose(file);
    }
    std::fflush(stdout);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    RecordingCalls calls(systemCalls());
    calls.step("start: DLL search, console, COM, arguments");
    // Runs through the recording table, so its calls land under the step opened just above.
    const ProcessStart start = startProcess(calls);
    calls.note("data folder " + printable(start.dataFolder.c_str()));
    calls.note("application library " + printable(applicationLibraryPath(start.dataFolder).c_str()));
    calls.note(std::string("COM ours to undo: ") + (start.comInitialized ? "yes" : "no"));
    std::string arguments = "arguments (" + std::to_string(start.arguments.size()) + "):";
    for (const std::string& argument : start.arguments) {
        arguments += " [" + argument + "]";
    }
    calls.note(arguments);

    calls.step("window: created hidden");
    const HWND window = createProbeWindow(instance, L"ZarvoWin32Probe");
    const auto handle = reinterpret_cast<Handle>(window);
    calls.note(window ? "window " + zarvo::win32_probe::hex(handle) : std::string("no window"));
    // Without a window the block below is skipped, but uninitializeCom still runs and the record
    // is still written.
    int status = window ? 0 : 1;
    if (window) {
        calls.step("window: outer rectangle from the monitor's DPI");
        placeWindow(calls, handle, Rect{10, 10, 1280, 720});
        RECT outer = {};
        ::GetWindowRect(window, &outer);
        // GetWindowRect gives edges, so the size is a difference: left 10 and right 1310 print as
        // width 1300.
        calls.note("outer rectangle now (" + std::to_string(outer.left) + ", " + std::to_string(outer.top) + ", " +
                   std::to_string(outer.right - outer.left) + ", " + std::to_string(outer.bottom - outer.top) + ")");

        calls.step("window: icons");
        setWindowIcons(calls, handle);

        calls.step("window: title bar");
        calls.note(std::string("applied: ") + (applyTitleBarTheme(calls, handle) ? "yes" : "no"));

        calls.step("message: colourisation change of our window");
        // Built by hand and passed straight to onNativeMessage, so it goes through no message
        // queue.
        MSG colourisation = {window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0, 0, {}};
        onNativeMessage(calls, handle, &colourisation);

        calls.step("message: app mode switched (ImmersiveColorSet)");
        // WM_SETTINGCHANGE carries the name of the changed area as a string pointer in lParam, so
        // the text must outlive the call.
        static const wchar_t immersive[] = L"ImmersiveColorSet";
        MSG appMode = {window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(immersive), 0, {}};
        onNativeMessage(calls, handle, &appMode);

        calls.step("message: colourisation change of another window");
        // The desktop window serves as a handle that is not ours; the record shows which calls, if
        // any, the layer makes for it.
        MSG other = {::GetDesktopWindow(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0, 0, {}};
        onNativeMessage(calls, handle, &other);

        calls.step("window: destroyed");
        calls.note(std::string("DestroyWindow: ") + (::DestroyWindow(window) ? "ok" : "failed"));
    }

    calls.step("end: COM");
    uninitializeCom(calls, start.comInitialized);
    calls.step(status == 0 ? "probe done" : "probe failed: no window");
    // Comes last because the lines live only in memory until here; one added later would reach
    // neither the file nor stdout.
    writeRecord(calls, start.executablePath);
    return status;
}
