#pragma once

// The probe's call table: each call goes on to the system's table and is
// written to the record, with its arguments and its answer, in the order
// the layer made it.

#include "windows/win32_calls.h"

#include <string>
#include <vector>

namespace zarvo::win32_probe {

using namespace zarvo::host::win32;

class RecordingCalls final : public Calls {
public:
    explicit RecordingCalls(Calls& inner) : m_inner(inner) {}

    // Starts a step of the record: the calls after it belong to it.
    void step(const std::string& name);
    void note(const std::string& line);
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }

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

private:
    void record(const std::string& line) { m_lines.push_back("  " + line); }

    Calls& m_inner;
    std::vector<std::string> m_lines;
};

// Wide text as UTF-8 for the record (a lone surrogate shows as U+FFFD).
std::string printable(const char16_t* text);
std::string hex(unsigned long long value);

} // namespace zarvo::win32_probe
