// The host's Windows layer over a recording call table: which Win32 calls
// it makes, in which order and with which arguments, for each case.

#include "recording_win32.h"
#include "windows/win32_layer.h"

#include <gtest/gtest.h>

using namespace zarvo::host::win32;
using zarvo::host::win32::test::RecordingWin32;

namespace {

using Log = std::vector<std::string>;

// The three handles differ, so a log line or a comparison shows which one was used. std::to_string
// writes them in decimal: kWindow stands in the expected logs as 20481, not as 0x5001.
constexpr Handle kWindow = 0x5001;
constexpr Handle kOtherWindow = 0x5002;
constexpr Handle kPipe = 0x7001;
// The closing 16 is the flag that lets RegGetValueW accept a DWORD and no other type. That is why
// a text or a QWORD under the same name has to end like a missing value.
const std::string kThemeRead = "RegGetValueW(HKCU, \"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize\", "
                               "\"AppsUseLightTheme\", 16)";

// The flag is the inverse of the registry value: AppsUseLightTheme 0 expects TRUE here, since the
// attribute asks for a dark title bar. The 4 is the size in bytes of the BOOL that is passed.
std::string dwm(const char* flag) { return "DwmSetWindowAttribute(" + std::to_string(kWindow) + ", 20, " + flag + ", 4)"; }

// ---- The outer rectangle ---------------------------------------------------

TEST(Win32Window, TheOuterRectangleIsTheLogicalOneAtTheNearestMonitorsDpi)
{
    struct Case {
        unsigned dpi;
        Rect outer;
    };
    // Each number is the logical one times dpi / 96, with the fraction cut off and not rounded. At
    // 110 the width is 1280 * 110 / 96 = 1466.67, so 1466; at 120 the left edge is 12.5, so 12.
    // The 96 row is the identity.
    const Case cases[] = {
        {96, {10, 10, 1280, 720}},
        {110, {11, 11, 1466, 825}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dpi " + std::to_string(c.dpi));
        RecordingWin32 calls;
        calls.monitorDpi = c.dpi;
        placeWindow(calls, kWindow, Rect{10, 10, 1280, 720});
        // Comparing the whole log also pins the order: the monitor has to be known before its DPI,
        // and the DPI before the window can be placed. The monitor is looked up with the logical
        // corner 10, 10, before any scaling.
        EXPECT_EQ(calls.log, (Log{
                                 "MonitorFromPoint(10, 10, 2)", // MONITOR_DEFAULTTONEAREST
                                 "GetDpiForMonitor(" + std::to_string(RecordingWin32::kMonitor) + ", 0)", // effective
                                 "SetWindowPos(" + std::to_string(kWindow) + ", 0, " + std::to_string(c.outer.x) + ", " +
                                     std::to_string(c.outer.y) + ", " + std::to_string(c.outer.width) + ", " +
                                     std::to_string(c.outer.height) + ", 20)", // SWP_NOZORDER | SWP_NOACTIVATE
                             }));
        // The arithmetic is checked again without the calls, so a failure here points to the
        // scaling and a failure of the log alone points to the call sequence.
        EXPECT_EQ(scaledRect(c.dpi, Rect{10, 10, 1280, 720}), c.outer);
    }
}

TEST(Win32Window, AMonitorWhoseDpiCannotBeReadCountsAs96)
{
    RecordingWin32 calls;
    // The monitor is given 144 and not 96, so a result computed from it would be 15, 15, 1920,
    // 1080 and could not be mistaken for the expected unscaled rectangle.
    calls.monitorDpi = 144;
    // An HRESULT reports failure through its top bit, which this value has set. The literal is
    // unsigned, hence the cast.
    calls.dpiAnswer = static_cast<HResult>(0x80070057u);
    placeWindow(calls, kWindow, Rect{10, 10, 1280, 720});
    EXPECT_EQ(calls.named("SetWindowPos"), (Log{"SetWindowPos(" + std::to_string(kWindow) + ", 0, 10, 10, 1280, 720, 20)"}));
}

TEST(Win32Window, TheProgramsIconGoesOnTheWindowBigAndSmall)
{
    RecordingWin32 calls;
    // Both sizes are loaded before either is set. In the messages, 128 is WM_SETICON, with 1 for
    // the big icon of 32 pixels and 0 for the small one of 16.
    setWindowIcons(calls, kWindow);
    const std::string module = std::to_string(RecordingWin32::kModule);
    const std::string window = std::to_string(kWindow);
    EXPECT_EQ(calls.log, (Log{
                             "GetModuleHandleW(null)",
                             "LoadImageW(" + module + ", 101, 1, 32, 32, 0)",
                             "LoadImageW(" + module + ", 101, 1, 16, 16, 0)",
                             "SendMessageW(" + window + ", 128, 1, " + std::to_string(RecordingWin32::kBigIcon) + ")",
                             "SendMessageW(" + window + ", 128, 0, " + std::to_string(RecordingWin32::kSmallIcon) + ")",
                         }));

    // A second recorder starts with an empty log, so the messages sent above cannot hide one sent
    // here. WM_SETICON with a null icon would take away the icon a window has, so a failed load
    // must send nothing.
    RecordingWin32 noIcon;
    noIcon.iconsLoad = false;
    setWindowIcons(noIcon, kWindow);
    EXPECT_TRUE(noIcon.named("SendMessageW").empty()) << "no icon was loaded, none is set";
}

// ---- The title bar ---------------------------------------------------------

TEST(Win32TitleBar, FollowsAppsUseLightThemeAndLeavesTheDefaultWhenItCannotBeRead)
{
    using Value = RecordingWin32::RegistryValue;
    struct Case {
        const char* name;
        std::optional<Value> value;
        // The complete log for the row. One entry means that the value was read and the title bar
        // left alone; two mean that the attribute was set as well.
        Log expected;
    };
    // Four bytes, as long as a DWORD: the UTF-16 character 0 and its terminator. Code that looked
    // at the size and not at the type would read 48 and set the light title bar, which the
    // expected log excludes.
    const Value text{test::kRegSz, {'0', 0, 0, 0}};
    // Its first four bytes alone would read as 0, the dark theme, so this row fails if a longer
    // value is cut down to a DWORD.
    const Value qword{test::kRegQword, std::vector<unsigned char>(8, 0)};
    const Case cases[] = {
        {"0: apps use the dark theme", RecordingWin32::dword(0), {kThemeRead, dwm("TRUE")}},
        {"1: light", RecordingWin32::dword(1), {kThemeRead, dwm("FALSE")}},
        {"2: not 0, so light", RecordingWin32::dword(2), {kThemeRead, dwm("FALSE")}},
        {"missing", std::nullopt, {kThemeRead}},
        {"a text", text, {kThemeRead}},
        {"a QWORD", qword, {kThemeRead}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWin32 calls;
        calls.appsUseLightTheme = c.value;
        const bool applied = applyTitleBarTheme(calls, kWindow);
        EXPECT_EQ(calls.log, c.expected);
        // The return value follows from the row: true exactly when the expected log has its second
        // entry, the DwmSetWindowAttribute call.
        EXPECT_EQ(applied, c.expected.size() == 2);
    }
}

TEST(Win32TitleBar, OurWindowsColourisationOrAppModeChangeReadsTheThemeAgainAndNothingElseDoes)
{
    struct Case {
        const char* name;
        Handle window;
        unsigned message;
        // Travels as the message's LParam. A null pointer is a legal value there, so the name has
        // to be tested before it is compared.
        const char16_t* setting;
        bool reread;
    };
    // The rows vary the window, the message and the setting's name. Both messages that count are
    // repeated for another window, which shows that the window is checked for each of them.
    const Case cases[] = {
        {"colourisation change, our window", kWindow, kWmDwmColorizationColorChanged, nullptr, true},
        {"app mode switched, our window", kWindow, kWmSettingChange, u"ImmersiveColorSet", true},
        {"another setting, our window", kWindow, kWmSettingChange, u"Policy", false},
        {"a setting change without a name", kWindow, kWmSettingChange, nullptr, false},
        {"colourisation change, another window", kOtherWindow, kWmDwmColorizationColorChanged, nullptr, false},
        {"app mode switched, another window", kOtherWindow, kWmSettingChange, u"ImmersiveColorSet", false},
        {"a resize of our window", kWindow, 0x0005, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWin32 calls;
        // The theme is dark throughout, so a reread shows as the TRUE call. Rows without a reread
        // expect an empty log, so even a registry read that changes nothing would fail them.
        calls.appsUseLightTheme = RecordingWin32::dword(0);
        // The first handle is the window the host owns, the second the one the message was sent
        // to. The wParam is 0 because no row depends on it.
        const bool rethemed =
            onWindowMessage(calls, kWindow, c.window, c.message, 0, reinterpret_cast<LParam>(c.setting));
        EXPECT_EQ(rethemed, c.reread);
        EXPECT_EQ(calls.log, (c.reread ? Log{kThemeRead, dwm("TRUE")} : Log{}));
    }
}

// ---- The console -----------------------------------------------------------

TEST(Win32Console, AttachesOrUnderADebuggerOpensOneAndConnectsOnlyTheMissingStreams)
{
    struct Case {
        const char* name;
        // A stream counts as missing when its handle is 0 or kInvalidHandleValue, and both forms
        // have a row. kPipe stands for a stream that is already redirected and must keep its
        // target.
        Handle out;
        Handle err;
        bool attach;
        bool debugger;
        bool alloc;
        bool reopen;
        Log expected; // after the two GetStdHandle and AttachConsole
    };
    // Attaching comes first; the debugger is asked about only when that fails, and a console is
    // opened only under one. Each missing stream is then reopened, stdout before stderr, and
    // sync_with_stdio() ends the list once if at least one was missing. If CONOUT$ cannot be
    // opened, each failed freopen is followed by its own _dup2 onto descriptor 1 or 2.
    const Case cases[] = {
        {"a prompt's console, no handles", 0, 0, true, false, true, true,
         {"freopen(CONOUT$, stdout)", "freopen(CONOUT$, stderr)", "sync_with_stdio()"}},
        {"a prompt's console, stdout piped", kPipe, 0, true, false, true, true,
         {"freopen(CONOUT$, stderr)", "sync_with_stdio()"}},
        {"a prompt's console, both redirected", kPipe, kPipe, true, false, true, true, {}},
        {"a prompt's console, invalid handles", kInvalidHandleValue, kInvalidHandleValue, true, false, true, true,
         {"freopen(CONOUT$, stdout)", "freopen(CONOUT$, stderr)", "sync_with_stdio()"}},
        {"no console, no debugger", 0, 0, false, false, true, true, {"IsDebuggerPresent()"}},
        {"no console, a debugger", 0, 0, false, true, true, true,
         {"IsDebuggerPresent()", "AllocConsole()", "freopen(CONOUT$, stdout)", "freopen(CONOUT$, stderr)",
          "sync_with_stdio()"}},
        {"no console, a debugger, stderr to a file", 0, kPipe, false, true, true, true,
         {"IsDebuggerPresent()", "AllocConsole()", "freopen(CONOUT$, stdout)", "sync_with_stdio()"}},
        {"no console, a debugger, no console can be opened", 0, 0, false, true, false, true,
         {"IsDebuggerPresent()", "AllocConsole()"}},
        {"no console, a debugger, CONOUT$ cannot be opened", 0, 0, false, true, true, false,
         {"IsDebuggerPresent()", "AllocConsole()", "freopen(CONOUT$, stdout)", "_dup2(stdout, 1)",
          "freopen(CONOUT$, stderr)", "_dup2(stdout, 2)", "sync_with_stdio()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWin32 calls;
        calls.stdOutput = c.out;
        calls.stdError = c.err;
        calls.attachSucceeds = c.attach;
        calls.debuggerPresent = c.debugger;
        calls.allocSucceeds = c.alloc;
        calls.reopenSucceeds = c.reopen;
        connectConsole(calls);
        // These three calls open the log in every row. The handles are read before the console is
        // attached or opened, so they tell what the process was started with and not what a new
        // console supplied.
        Log expected{"GetStdHandle(output)", "GetStdHandle(error)", "AttachConsole(ATTACH_PARENT_PROCESS)"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(calls.log, expected);
    }
}

// ---- COM -------------------------------------------------------------------

TEST(Win32Com, OnlyAnInitialisationOfOursIsUndone)
{
    struct Case {
        const char* name;
        HResult answer;
        bool undone;
    };
    // COM counts each successful CoInitializeEx on a thread, S_FALSE included, and wants one
    // CoUninitialize for each. The two failures added nothing to the count, so undoing them would
    // release an initialisation that belongs to someone else.
    const Case cases[] = {
        {"S_OK", kSOk, true},
        {"S_FALSE: already ours on this thread", kSFalse, true},
        {"RPC_E_CHANGED_MODE: another's apartment", kRpcEChangedMode, false},
        {"E_OUTOFMEMORY", static_cast<HResult>(0x8007000Eu), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWin32 calls;
        calls.coInitializeAnswer = c.answer;
        // The result is the only link between the two calls: uninitializeCom is called in every
        // row and has to do nothing when it is handed false.
        const bool ours = initializeCom(calls);
        uninitializeCom(calls, ours);
        EXPECT_EQ(calls.log, (c.undone ? Log{"CoInitializeEx(null, 2)", "CoUninitialize()"}
                                       : Log{"CoInitializeEx(null, 2)"}));
    }
}

// ---- The arguments ---------------------------------------------------------

TEST(Win32Arguments, EachArgumentAfterTheProgramsPathArrivesAsUtf8AndAnInvalidOneAsEmptyInItsPlace)
{
    struct Case {
        const char* name;
        std::u16string commandLine;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"none", u"\"C:\\Program Files\\Zarvo Desk\\zarvo_desk.exe\"", {}},
        {"none, a path without quotes", u"C:\\Zarvo\\zarvo_desk.exe", {}},
        {"an empty argument", u"zarvo_desk.exe \"\"", {""}},
        {"empty between two", u"zarvo_desk.exe a \"\" b", {"a", "", "b"}},
        {"a lone surrogate", std::u16string(u"zarvo_desk.exe before ") + char16_t(0xD800) + u" after",
         {"before", "", "after"}},
        {"a lone low surrogate inside a word", std::u16string(u"zarvo_desk.exe x") + char16_t(0xDC00) + u"y z",
         {"", "z"}},
        {"Arabic", u"zarvo_desk.exe --open \u0637\u0644\u0628-42", {"--open", "\xd8\xb7\xd9\x84\xd8\xa8-42"}},
        {"an emoji (a surrogate pair)", u"zarvo_desk.exe \U0001F600", {"\xf0\x9f\x98\x80"}},
        {"an escaped quote", u"zarvo_desk.exe \"q\\\"r\"", {"q\"r"}},
        {"backslashes before no quote", u"zarvo_desk.exe x\\\\", {"x\\\\"}},
        {"a program path the user might pass on", u"\"C:\\a b\\zarvo_desk.exe\" C:\\a\\zarvo_desk.exe",
         {"C:\\a\\zarvo_desk.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWin32 calls;
        calls.commandLine = c.commandLine;
        EXPECT_EQ(collectArguments(calls), c.expected);
        EXPECT_EQ(calls.argvFrees, 1) << "the list is released once";
        EXPECT_EQ(calls.wrongFrees, 0);
        // 65001 is the UTF-8 code page, and 128 makes the conversion fail on a lone surrogate
        // where it would otherwise put in a replacement character. Without that flag the invalid
        // arguments would not arrive empty.
        for (const std::string& conversion : calls.named("WideCharToMultiByte")) {
            EXPECT_EQ(conversion.rfind("WideCharToMultiByte(65001, 128, ", 0), 0u)
                << conversion << ": UTF-8, refusing invalid UTF-16";
        }
    }
}

TEST(Win32Arguments, ACommandLineThatCannotBeSplitGivesNoArguments)
{
    RecordingWin32 calls;
    calls.commandLine = u"zarvo_desk.exe a b";
    // The log has to end with the failed split: no conversion is tried, and there is no list to
    // hand back.
    calls.splitFails = true;
    EXPECT_TRUE(collectArguments(calls).empty());
    EXPECT_EQ(calls.log, (Log{"GetCommandLineW()", "CommandLineToArgvW(\"zarvo_desk.exe a b\")"}));
    EXPECT_EQ(calls.argvFrees + calls.wrongFrees, 0) << "nothing was allocated";
}

TEST(Win32Arguments, ToUtf8AsksTheLengthThenFillsExactlyThat)
{
    RecordingWin32 calls;
    EXPECT_EQ(toUtf8(calls, u"\u0637\u0644\u0628"), "\xd8\xb7\xd9\x84\xd8\xa8");
    // The first call passes -1 and so counts the terminator too: three letters of two bytes and a
    // zero make 7. The second names 3 units and 6 bytes, which keeps the zero out of the string.
    EXPECT_EQ(calls.log, (Log{"WideCharToMultiByte(65001, 128, -1, 0)", "WideCharToMultiByte(65001, 128, 3, 6)"}));
    EXPECT_EQ(toUtf8(calls, nullptr), "");
    EXPECT_EQ(toUtf8(calls, u""), "");
}

// ---- The start ---------------------------------------------------------------

TEST(Win32Start, TheDllSearchIsRestrictedBeforeAnythingThatLoadsALibrary)
{
    RecordingWin32 calls;
    calls.commandLine = u"\"C:\\Program Files\\Zarvo Desk\\zarvo_desk.exe\" --open 42";
    const ProcessStart start = startProcess(calls);

    EXPECT_EQ(start.dataFolder, u"C:\\Program Files\\Zarvo Desk\\data");
    EXPECT_EQ(applicationLibraryPath(start.dataFolder), u"C:\\Program Files\\Zarvo Desk\\data\\app.dll");
    EXPECT_EQ(start.arguments, (std::vector<std::string>{"--open", "42"}));
    EXPECT_TRUE(start.comInitialized);
    // The search is narrowed first, then the data folder is added to it. The loader has to know
    // that folder before app.dll is loaded from it.
    const Log dll{
        "SetDefaultDllDirectories(4096)", // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS
        "AddDllDirectory(\"C:\\Program Files\\Zarvo Desk\\data\")",
        "SetDllDirectoryW(\"\")",
    };
    // An ASSERT and not an EXPECT, because the next lines index the log up to its fourth entry.
    ASSERT_GE(calls.log.size(), 4u);
    EXPECT_EQ(calls.log[0], "GetModuleFileNameW(0, 260)");
    EXPECT_EQ(Log(calls.log.begin() + 1, calls.log.begin() + 4), dll);
    // Then, in this order: the console, COM, the command line.
    const int console = calls.indexOf("AttachConsole");
    const int com = calls.indexOf("CoInitializeEx");
    const int commandLine = calls.indexOf("GetCommandLineW");
    // Entries 0 to 3 are the path and the three DLL calls, so an index above 3 puts the console
    // after them. The next two comparisons chain COM and the command line behind it.
    EXPECT_GT(console, 3);
    EXPECT_GT(com, console);
    EXPECT_GT(commandLine, com);
}

TEST(Win32Start, TheDataFolderComesFromAPathLongerThanMaxPath)
{
    RecordingWin32 calls;
    // The folder has 303 characters and the whole path 318. That does not fit the first buffer of
    // 260, so the call is repeated with twice the room, 520, and the path must come back uncut.
    const std::u16string folder = u"D:\\" + std::u16string(300, u'z');
    calls.modulePath = folder + u"\\zarvo_desk.exe";
    const ProcessStart start = startProcess(calls);
    EXPECT_EQ(start.executablePath, calls.modulePath);
    EXPECT_EQ(start.dataFolder, folder + u"\\data");
    EXPECT_EQ(calls.named("GetModuleFileNameW"), (Log{"GetModuleFileNameW(0, 260)", "GetModuleFileNameW(0, 520)"}));
    EXPECT_EQ(calls.named("AddDllDirectory").size(), 1u);
}

TEST(Win32Start, AnUnreadableModulePathStillTakesTheWorkingFolderOutOfTheSearch)
{
    RecordingWin32 calls;
    // Without a path there is no data folder to add, so AddDllDirectory drops out. The two calls
    // that need no folder must still follow the failed read directly, as entries 1 and 2.
    calls.moduleUnreadable = true;
    const ProcessStart start = startProcess(calls);
    EXPECT_TRUE(start.dataFolder.empty());
    EXPECT_EQ(Log(calls.log.begin() + 1, calls.log.begin() + 3),
              (Log{"SetDefaultDllDirectories(4096)", "SetDllDirectoryW(\"\")"}));
    EXPECT_TRUE(calls.named("AddDllDirectory").empty());
}

} // namespace
