#pragma once

// What the host does on Windows, decided here and carried out through the
// call table (win32_calls.h): the DLL search, the console, COM and the
// command line first in main, then the main window's outer rectangle, icons
// and title bar. No Qt and no <windows.h>: the layer builds and is tested on
// any system, and is cross-built for Windows with the probe
// (tools/win32_probe).

#include "windows/win32_calls.h"

#include <string>
#include <vector>

namespace zarvo::host::win32 {

// What the start leaves for the rest of main.
struct ProcessStart {
    std::u16string executablePath; // empty when the module's path cannot be read
    std::u16string dataFolder;     // <folder of the executable>\data, or empty with it
    bool comInitialized = false;   // ours to undo with uninitializeCom
    std::vector<std::string> arguments;
};

// First in main, before the QApplication and before any log line (Qt looks
// for a console at its first message), in this order: the DLL search, the
// console, COM (a single-threaded apartment), the arguments.
ProcessStart startProcess(Calls& calls);

// The executable's own path from GetModuleFileNameW, the buffer grown past
// MAX_PATH while the path does not fit; empty when it cannot be read.
std::u16string executablePath(Calls& calls);
// The folder "data" beside the executable.
std::u16string dataFolderOf(const std::u16string& executablePath);
// The application library inside the data folder.
std::u16string applicationLibraryPath(const std::u16string& dataFolder);

// DLLs load from the system's folders, the program's folder and the data
// folder only, never from the working folder or PATH.
void restrictDllSearch(Calls& calls, const std::u16string& dataFolder);

// Attaches to the console of the program that started us (a command
// prompt), or under a debugger with no such console opens one. Either way
// stdout and stderr are put on the console where the process had no
// handle for them; an inherited pipe or file stays as it is.
void connectConsole(Calls& calls);

// True when this call's CoInitializeEx is the one to undo (S_OK or
// S_FALSE); another's apartment (RPC_E_CHANGED_MODE) or a failure is not.
bool initializeCom(Calls& calls);
void uninitializeCom(Calls& calls, bool initialized);

// The command line's arguments without the program's path, each as UTF-8;
// one that is not valid UTF-16 is an empty text in its place.
std::vector<std::string> collectArguments(Calls& calls);
std::string toUtf8(Calls& calls, const char16_t* text);

// A rectangle in pixels (logical or physical).
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// `logical` at `dpi`: each value × dpi / 96, truncated.
Rect scaledRect(unsigned dpi, const Rect& logical);

// After the native window is created and before it shows: its outer
// rectangle from the DPI of the monitor nearest the origin.
void placeWindow(Calls& calls, Handle window, const Rect& logical);
// The program's icon, big and small.
void setWindowIcons(Calls& calls, Handle window);
// Dark title bar when apps use the dark theme; an unreadable value leaves
// the system's default. True when the attribute was set.
bool applyTitleBarTheme(Calls& calls, Handle window);

// A message of any window of the thread; for `ours`, a colourisation change
// or the app mode's setting change takes the title bar's theme again. True
// when it did.
bool onWindowMessage(Calls& calls, Handle ours, Handle window, unsigned message, WParam wparam, LParam lparam);

} // namespace zarvo::host::win32
