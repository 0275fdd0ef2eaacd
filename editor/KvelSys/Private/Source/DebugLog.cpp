/*
 * Filters trace lines by category and level and hands each finished text to a derived class's
 * Write. DebugPrint loads the current log from an atomic pointer and forwards to Print, which asks
 * IsOn, builds the line in a stack buffer and then takes the lock for Write. IsOn answers from the
 * stored levels and the off set, and looks on disk for a category found in neither when no default
 * level is set. The current log is not owned, so it must be replaced through SetCurrent before it
 * is destroyed.
 */
#include "DebugLog.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "ApplicationFolders.h"
#include "Clock.h"
#include "FileSpec.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

std::atomic<DebugLog*> gCurrentLog{nullptr};

bool SwitchFileExists(const std::string& category) {
    FileSpec folder;
    if (!GetApplicationParentFolder(folder)) return false;
    std::string path = folder.GetFullPathUtf8();
    if (path.empty() || path.back() != '/') path += '/';
    path += "DebugLog_" + category;
    ovplatform::FileInfo info;
    return ovplatform::GetFileInfo(path, true, info) == 0;
}

// Appends to the line what the format gives, cut to the buffer's end.
void Append(char* buffer, size_t& used, const char* format, ...) __attribute__((format(printf, 3, 4)));
void AppendV(char* buffer, size_t& used, const char* format, va_list arguments) {
    // Keeps used at or below kLineSize - 1, so that the terminating zero fits. vsnprintf answers
    // the length it wanted, not what it stored: with used at 20470 and a text of 50, the sum 20520
    // is cut to 20479.
    if (used + 1 >= DebugLog::kLineSize) return;
    const int written = std::vsnprintf(buffer + used, DebugLog::kLineSize - used, format, arguments);
    if (written < 0) return;
    used = std::min(used + static_cast<size_t>(written), DebugLog::kLineSize - 1);
}
void Append(char* buffer, size_t& used, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    AppendV(buffer, used, format, arguments);
    va_end(arguments);
}

}  // namespace

bool DebugLog::IsOn(const std::string& category, uint32_t level) {
    std::lock_guard<Mutex> lock(fMutex);
    if (fEnabled == 0) return false;
    // The first pass may store the switch file's answer, and the second reads it back: with the
    // file present, level 500 passes and 501 does not.
    for (int pass = 0; pass < 2; ++pass) {
        const auto found = fLevels.find(category);
        if (found != fLevels.end()) return level <= found->second;
        if (fOffCategories.count(category) != 0) return false;
        if (fUseDefaultLevel) return level <= fDefaultLevel;
        // Asked of the file once per category; its later changes are not seen.
        if (SwitchFileExists(category)) {
            fLevels[category] = kSwitchFileLevel;
        } else {
            fOffCategories.insert(category);
        }
    }
    return false;
}

void DebugLog::SetLevel(const std::string& category, uint32_t level) {
    std::lock_guard<Mutex> lock(fMutex);
    fOffCategories.erase(category);
    fLevels[category] = level;
}

void DebugLog::SetOff(const std::string& category) {
    std::lock_guard<Mutex> lock(fMutex);
    // IsOn looks in fLevels first, so a level left there would override the off entry.
    fLevels.erase(category);
    fOffCategories.insert(category);
}

void DebugLog::SetEnabled(bool enabled) {
    std::lock_guard<Mutex> lock(fMutex);
    fEnabled = enabled ? 1 : 0;
}

void DebugLog::SetDefaultLevel(uint32_t level) {
    std::lock_guard<Mutex> lock(fMutex);
    fDefaultLevel = level;
    // From here on a category not yet known takes this level instead of looking for a switch file;
    // one already in the off set stays off.
    fUseDefaultLevel = true;
}

void DebugLog::Print(const std::string& category, uint32_t level, const char* file, int line, const char* format,
                     va_list arguments) {
    if (!IsOn(category, level)) return;
    char buffer[kLineSize];
    buffer[0] = '\0';
    size_t used = 0;
    if (WantsTimeStamp()) {
        char stamp[kUTCTimeStampSize];
        GetUTCTimeStamp(stamp);
        Append(buffer, used, "%s : ", stamp);
    }
    if (file && line != 0 && WantsFileAndLine()) {
        Append(buffer, used, "%s (%s, line %d) : ", category.c_str(), file, line);
    } else {
        Append(buffer, used, "%s : ", category.c_str());
    }
    if (format) AppendV(buffer, used, format, arguments);
    const std::string text(buffer, used);
    // IsOn has released the lock by now, so formatting runs unlocked and just the write is
    // serialised.
    std::lock_guard<Mutex> lock(fMutex);
    Write(text);
}

DebugLog* DebugLog::SetCurrent(DebugLog* log) { return gCurrentLog.exchange(log); }

DebugLog* DebugLog::GetCurrent() { return gCurrentLog.load(); }

void DebugPrint(const std::string& category, uint32_t level, const char* file, int line, const char* format, ...) {
    DebugLog* log = gCurrentLog.load();
    if (!log) return;
    va_list arguments;
    va_start(arguments, format);
    log->Print(category, level, file, line, format, arguments);
    va_end(arguments);
}

}  // namespace KvelSys
