/*
 * Lists remote folders through the kit and mends the entries' names, passes protocol lines to the
 * connection logs and turns transferred byte counts into progress. The kit's results come in
 * through FireEvent, where fHandler decides what a list event means: a long entry to parse, a bare
 * name to collect, or nothing. List relies on those events arriving before Do returns. It runs a
 * long listing into fEntries, then a names listing into fNames, lets RepairNameColumn compare the
 * two, and only then hands the entries to the callback.
 */
#include "GNIPWorksMyFTP.h"

#include <algorithm>
#include <cctype>

#include "GNFtpPath.h"
#include "GProgressor.h"

namespace {

// Event ids are written as the kit's number minus one, because the dispatcher calls FireEvent with
// eventId - 1.
constexpr int kMyEventListEntry = 2 - 1;
constexpr int kMyEventProtocolLine = 5 - 1;
constexpr int kMyEventBytesMoved = 7 - 1;
constexpr int32_t kMyRemoteFolder = 28;
constexpr int32_t kMyMethodNames = 9;
constexpr int32_t kMyMethodLongList = 10;
constexpr int32_t kMyMethodMakeFolder = 13;

// A positive length takes exactly that many bytes; without one the text runs to its NUL. A missing
// or null parameter gives an empty string, so callers need no check of their own.
std::string EventText(int count, void* params[], int lengths[], int index) {
    if (index >= count || params[index] == nullptr) return std::string();
    const char* text = static_cast<const char*>(params[index]);
    return lengths != nullptr && lengths[index] > 0 ? std::string(text, static_cast<size_t>(lengths[index]))
                                                      : std::string(text);
}

// Runs of blanks count as one separator and only the blank splits, not a tab. "d  folder 0" gives
// "d", "folder" and "0". The original spacing is lost, which matters to the date search in
// ParseLongEntry.
std::vector<std::string> BlankTokens(const std::string& text) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

std::string TrimSpace(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

GNIPWorksMyFTP::GNIPWorksMyFTP() = default;

GNIPWorksMyFTP::~GNIPWorksMyFTP() = default;

void GNIPWorksMyFTP::ParseLongEntry(const std::string& entryText, const std::string& fileName, bool folder,
                                    const int64_t* size, const std::string& timeText) {
    GNFtpListEntry entry;
    entry.entryText = entryText;
    entry.name = fileName;
    entry.folder = folder;
    entry.size = size != nullptr ? *size : 0;
    entry.timeText = timeText;
    const std::vector<std::string> tokens = BlankTokens(entryText);
    // For "d folder 0 Jan  5 12:30 My Files" the tokens from the fourth on give the date "Jan  5
    // 12:30", and the text behind it, trimmed, becomes the name "My Files". Taking the rest of the
    // raw line keeps blanks inside a name, which joining tokens would not.
    if (tokens.size() >= 2 && tokens[0].compare(0, 1, "d") == 0 && tokens[1] == "folder") {
        // Lines whose date starts at the fourth token; the kit takes their
        // name column wrongly.
        if (tokens.size() >= 6) {
            std::string date = tokens[3] + " ";
            // A one-digit day stands in a two-character column, so the second blank must be put
            // back or the search in the raw line finds nothing.
            if (tokens[4].size() == 1) date += " ";
            date += tokens[4] + " " + tokens[5];
            entry.timeText = date;
            const size_t at = entryText.find(date);
            if (at == std::string::npos) {
                entry.excluded = true;
            } else {
                entry.name = TrimSpace(entryText.substr(at + date.size()));
                if (entry.name.empty()) entry.excluded = true;
            }
        } else {
            // Without all three date tokens there is no place from which to read the name.
            entry.excluded = true;
        }
    } else if (entry.timeText.find(':') == std::string::npos && entry.name.size() > 6 && IsDigit(entry.name[0]) &&
               IsDigit(entry.name[1]) && entry.name[2] == ':' && IsDigit(entry.name[3]) && IsDigit(entry.name[4]) &&
               entry.name[5] == ' ') {
        // The kit took the clock time into the name.
        entry.timeText += " " + entry.name.substr(0, 5);
        entry.name.erase(0, 6);
    }
    if (!entry.excluded && (entry.name == "." || entry.name == ".." || entry.name.compare(0, 2, "._") == 0)) {
        entry.excluded = true;
        // The name is filed here too, so it counts toward the longest name in RepairNameColumn,
        // although the entry itself is skipped there.
        fNames.insert(entry.name);
    }
    // Excluded entries are stored as well; List decides at the end, by fExclusionOn, whether to
    // pass them on.
    fEntries.push_back(entry);
}

// Takes the names to be the last column of equally laid out lines, so the longest line minus the
// longest name gives the column start. With a longest line of 60 and a longest name of 12, names
// start at 48. The change is all or nothing: unless the text from there on is a collected name for
// each entry not excluded, no name is touched.
void GNIPWorksMyFTP::RepairNameColumn() {
    if (fNames.empty()) return;
    size_t longestEntry = 0, longestName = 0;
    for (const GNFtpListEntry& entry : fEntries) longestEntry = std::max(longestEntry, entry.entryText.size());
    for (const std::string& name : fNames) longestName = std::max(longestName, name.size());
    // The sizes are unsigned, so a name longer than the longest line would wrap the difference
    // below to a huge column.
    if (longestEntry <= longestName) return;
    const size_t column = longestEntry - longestName;
    for (const GNFtpListEntry& entry : fEntries) {
        if (entry.excluded) continue;
        // The size test must come first, since substr throws when the start lies past the end.
        if (entry.entryText.size() < column || fNames.count(entry.entryText.substr(column)) == 0) return;
    }
    for (GNFtpListEntry& entry : fEntries)
        if (!entry.excluded) entry.name = entry.entryText.substr(column);
}

int32_t GNIPWorksMyFTP::List(const std::string& path, GNFtpItemCallback& callback) {
    const char* folder = GetText(kMyRemoteFolder);
    fListingPath = GNFtpJoinPath(folder != nullptr ? folder : "", path);
    fEntries.clear();
    fNames.clear();
    // The handler in force before is put back on both return paths, so list events outside this
    // call are treated as they were before it.
    const Handler previous = fHandler;
    fHandler = kLongEntries;
    const int32_t code = Do(kMyMethodLongList);
    // An empty folder also ends here, with code 0 and no callback.
    if (code != 0 || fEntries.empty()) {
        fHandler = previous;
        fListingPath.clear();
        return code;
    }
    fHandler = kNames;
    // The code is not looked at, because this pass only serves the repair: if it brings no names,
    // those from the long listing stay.
    Do(kMyMethodNames);
    RepairNameColumn();
    // Copied because fListingPath is cleared before the callback runs, while each item still needs
    // its parent.
    const std::string parent = fListingPath;
    fHandler = previous;
    fListingPath.clear();
    for (const GNFtpListEntry& entry : fEntries) {
        if (fExclusionOn && entry.excluded) continue;
        GNFtpItem item;
        item.folder = entry.folder;
        item.name = GNToBuffer(entry.name);
        item.size = static_cast<uint64_t>(entry.size);
        item.parentPath = GNToBuffer(parent);
        callback.AddItem(item);
    }
    return 0;
}

// Progress continues from where the progressor stands: at position 500, an event of 200 bytes
// moves it to 700. A position or range of -1 is treated as not set, giving an offset of 0 and the
// largest 32-bit range.
void GNIPWorksMyFTP::SetProgressor(GProgressor* progressor) {
    fProgressor = progressor;
    fProgressOffset = 0;
    if (progressor == nullptr) return;
    fProgressOffset = progressor->GetPosition() == -1 ? 0 : progressor->GetPosition();
    if (progressor->GetRange() == -1) progressor->SetRange(2147483647);
}

int32_t GNIPWorksMyFTP::MakeFolderByPath(const std::string& path) { return Do(kMyMethodMakeFolder, path.c_str()); }

void GNIPWorksMyFTP::AddConnectionLog(GNFtpConnectionLog* log) { fLogs.push_back(log); }

// Takes out the first match only, so a log added twice stays registered once. An unknown log is
// ignored, and the log object itself is not deleted.
void GNIPWorksMyFTP::RemoveConnectionLog(GNFtpConnectionLog* log) {
    const auto at = std::find(fLogs.begin(), fLogs.end(), log);
    if (at != fLogs.end()) fLogs.erase(at);
}

int GNIPWorksMyFTP::FireEvent(int operation, int count, void* params[], int lengths[]) {
    if (operation == kMyEventListEntry) {
        if (fHandler == kLongEntries) {
            // The size comes as a pointer to a 64-bit number, whereas the folder flag in params[2]
            // is carried in the pointer value itself and must not be dereferenced.
            const int64_t* size = count > 3 ? static_cast<const int64_t*>(params[3]) : nullptr;
            ParseLongEntry(EventText(count, params, lengths, 0), EventText(count, params, lengths, 1),
                           count > 2 && reinterpret_cast<intptr_t>(params[2]) != 0, size,
                           EventText(count, params, lengths, 4));
        } else if (fHandler == kNames) {
            CollectName(EventText(count, params, lengths, 1));
        }
    } else if (operation == kMyEventProtocolLine) {
        const std::string line = EventText(count, params, lengths, 1);
        if (line.empty() || fLogs.empty()) return 0;
        // The whole line is replaced, so the log shows neither the password nor its length.
        const GBuffer shown = GNToBuffer(line.compare(0, 4, "PASS") == 0 ? std::string("PASS ********") : line);
        // A log may remove itself while it is told.
        const std::vector<GNFtpConnectionLog*> logs = fLogs;
        for (GNFtpConnectionLog* log : logs) log->LogLine(shown);
    } else if (operation == kMyEventBytesMoved) {
        if (fProgressor != nullptr && count > 1 && params[1] != nullptr) {
            const int64_t moved = *static_cast<const int64_t*>(params[1]);
            // Unsigned addition wraps on overflow, where a signed sum would be undefined.
            fProgressor->SetPosition(
                static_cast<int32_t>(static_cast<uint32_t>(fProgressOffset) + static_cast<uint32_t>(moved)));
        }
    }
    return 0;
}
