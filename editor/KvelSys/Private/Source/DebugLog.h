#pragma once
// Developer tracing by category and level, into the process's current debug
// log. A category is switched on by a file "DebugLog_" and the category's
// name in the folder that holds the program (or its bundle). No debug log is
// current unless one is installed.
#include <cstdarg>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Mutex.h"

namespace KvelSys {

class DebugLog {
public:
    // The longest line, its terminating zero included.
    static constexpr size_t kLineSize = 20480;
    // The level a switch file gives its category.
    static constexpr uint32_t kSwitchFileLevel = 500;

    DebugLog() = default;
    virtual ~DebugLog() = default;
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // The finished line, without a line end.
    virtual void Write(const std::string& line) = 0;
    virtual bool WantsTimeStamp() = 0;
    virtual bool WantsFileAndLine() = 0;

    bool IsOn(const std::string& category, uint32_t level);
    void SetLevel(const std::string& category, uint32_t level);
    void SetOff(const std::string& category);
    void SetEnabled(bool enabled);
    // A level for every category without one of its own.
    void SetDefaultLevel(uint32_t level);

    void Print(const std::string& category, uint32_t level, const char* file, int line, const char* format,
               va_list arguments);

    // The process's current debug log (not owned), or null; answers the one
    // it replaces.
    static DebugLog* SetCurrent(DebugLog* log);
    static DebugLog* GetCurrent();

private:
    // Several threads print at once: the settings below and Write are
    // serialised by this one lock.
    Mutex fMutex;
    int32_t fEnabled = 1;
    uint32_t fDefaultLevel = 0;
    bool fUseDefaultLevel = false;
    std::map<std::string, uint32_t> fLevels;
    std::set<std::string> fOffCategories;
};

// Formats and writes only when a current debug log lets the category pass at
// that level.
void DebugPrint(const std::string& category, uint32_t level, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

namespace Core {
// The same function under the name its module callers use.
inline constexpr auto& LogModuleMessage = DebugPrint;
}  // namespace Core

}  // namespace KvelSys

// The same function under the name the database layer uses.
inline constexpr auto& WriteLogEntry = KvelSys::DebugPrint;
