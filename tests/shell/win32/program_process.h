// Runs the program built beside the test executable as a process of its
// own and finds its windows, for checks of what the user sees.
#ifndef TESTS_SHELL_PROGRAM_PROCESS_H
#define TESTS_SHELL_PROGRAM_PROCESS_H

#include <string>
#include <vector>
#include "winapi.h"

inline std::string ProgramFolder()
{
    char path[MAX_PATH];
    // The module's own path, cut after its last slash or backslash, so the folder comes back with
    // its separator.
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

inline std::string WindowText(HWND h)
{
    // Buffers start empty so that a failed call returns an empty string.
    char text[1024] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

inline std::string WindowClass(HWND h)
{
    char name[256] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

struct ProcessWindowList {
    DWORD pid;
    std::vector<HWND> found;
};

// Called by EnumWindows for each top-level window; keeps those whose process id matches, and
// returns TRUE so that the enumeration goes on.
inline BOOL CALLBACK CollectProcessWindow(HWND h, LPARAM data)
{
    ProcessWindowList* w = reinterpret_cast<ProcessWindowList*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == w->pid) w->found.push_back(h);
    return TRUE;
}

// The first visible message box of the process within the time, or null.
inline HWND WaitForProcessMessageBox(DWORD pid, DWORD timeoutMs)
{
    // Polls every 100 ms for a visible window of the standard dialog class "#32770"; the unsigned
    // tick difference stays correct when the counter wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(100)) {
        ProcessWindowList w{pid, {}};
        EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&w));
        for (HWND h : w.found)
            if (WindowClass(h) == "#32770" && IsWindowVisible(h)) return h;
    }
    return nullptr;
}

// kestrel.exe with the arguments; ended however the test goes.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    ~ProgramProcess()
    {
        // Nothing to end or close when Start was never called or failed.
        if (!info_.hProcess) return;
        // A process still running is terminated and given up to 10 seconds to end.
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 10000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool Start(const std::string& arguments)
    {
        std::string program = ProgramFolder() + "kestrel.exe";
        // The program path is quoted so that a folder with spaces still works.
        std::string command = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // CreateProcessA may write into the command line, so it gets a writable buffer rather than
        // a const string.
        return CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &info_) != 0;
    }
    DWORD Id() const { return info_.dwProcessId; }
    bool Running() const { return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

private:
    PROCESS_INFORMATION info_{};
};

#endif
