#include "LogFile.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "ApplicationFolders.h"
#include "FileIO.h"
#include "FileSpec.h"
#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

// Per stream: 1 once a line header is installed, and the header itself.
const int kInstalledSlot = std::ios_base::xalloc();
const int kInserterSlot = std::ios_base::xalloc();

std::string LocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[128] = {0};
    if (!::localtime_r(&now, &local) || std::strftime(text, sizeof text, format, &local) == 0) return std::string();
    return text;
}

void EraseLineHeader(std::ios_base::event event, std::ios_base& stream, int index) {
    if (event != std::ios_base::erase_event) return;
    delete static_cast<Core::LineHeaderInserterStreamBuf*>(stream.pword(index));
    stream.pword(index) = nullptr;
}

Core::LineHeaderInserterStreamBuf* InstallLineHeader(std::ostream& stream) {
    if (stream.iword(kInstalledSlot) == 1) return static_cast<Core::LineHeaderInserterStreamBuf*>(stream.pword(kInserterSlot));
    auto* inserter = new Core::LineHeaderInserterStreamBuf(stream.rdbuf(), stream.widen('\n'));
    stream.pword(kInserterSlot) = inserter;
    stream.register_callback(EraseLineHeader, kInserterSlot);
    stream.rdbuf(inserter);
    stream.iword(kInstalledSlot) = 1;
    return inserter;
}

// Reads up to n bytes, as many reads as it takes.
bool ReadAll(FileIO& file, std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t got = file.Read(bytes.data() + done, bytes.size() - done);
        if (got == 0) return false;
        done += got;
    }
    return true;
}

// Leaves the log with its last `keep` bytes. The tail goes into a new file
// beside the log that is renamed over it, so at every moment the log is
// either whole or cut; any failure leaves it as it was.
void CutLogFile(const FileSpec& log, uint64_t keep) {
    std::vector<char> tail;
    ovplatform::FileInfo info;
    std::string path;
    log.GetPath(path);
    {
        FileIO reader(log);
        if (!reader.Open(1)) return;
        const uint64_t size = reader.GetSize();
        if (keep == 0 || size <= 2 * keep || size > uint64_t(INT64_MAX)) return;
        if (!reader.Seek(static_cast<int64_t>(keep), FileIO::SeekFromEnd)) return;
        tail.resize(static_cast<size_t>(keep));
        if (!ReadAll(reader, tail)) return;
        if (ovplatform::GetFileInfo(path, true, info) != 0) return;
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".cut-%08x", static_cast<unsigned>(ovplatform::RandomSeed()));
    const std::string beside = path + suffix;
    if (ovplatform::CreateNewFile(beside, 0600) != 0) return;
    bool written = false;
    {
        uni16string besideText;
        FileSpec besideSpec;
        if (Core::Utf8ToUni16String(beside, besideText)) besideSpec = FileSpec(besideText);
        FileIO writer(besideSpec);
        // Unbuffered, so that a refused write shows in the count.
        written = besideSpec.IsSet() && writer.Open(FileIO::ModeWrite, FileIO::KindUnbuffered, 0, true) && writer.Write(tail.data(), tail.size()) == tail.size() &&
                  writer.Close();
    }
    if (!written || ovplatform::SetPermissions(beside, info.mode) != 0 ||
        ovplatform::MoveItem(beside, path, true) != 0) {
        ovplatform::RemoveFile(beside);
    }
}

std::atomic<Core::DebugMessageHook> gDebugHook{nullptr};
std::atomic<void*> gDebugContext{nullptr};
std::atomic<AssertListener*> gAssertListener{nullptr};
std::atomic<bool> gAssertListenerRegistered{false};

}  // namespace

namespace Core {

LogFileRedirection::LogFileRedirection(std::ostream& stream, std::ios_base::openmode mode, uint64_t keep)
    : fStream(stream), fPrevious(stream.rdbuf()) {
    FileSpec log;
    if (!FindApplicationFile(log, FourCharCode("logf"), true) || !log.IsSet()) return;
    if ((mode & std::ios_base::app) != 0 && log.Exists()) CutLogFile(log, keep);
    std::string path;
    log.GetPath(path);
    auto* file = new std::ofstream(path, mode);
    if (!file->is_open()) {
        delete file;
        return;
    }
    fFile = file;
    fStream.rdbuf(fFile->rdbuf());
}

LogFileRedirection::~LogFileRedirection() {
    fStream.rdbuf(fPrevious);
    delete fFile;
}

std::string LogBannerLine(const std::string& title, const std::string& time) {
    // Signed: a title too long for the line would give a negative pad.
    int64_t pad = (80 - (static_cast<int64_t>(title.size()) + static_cast<int64_t>(time.size()) + 5)) / 2;
    if (pad < 0) pad = 0;
    const std::string signs(static_cast<size_t>(pad), '=');
    return signs + " " + title + " ~ " + time + " " + signs;
}

std::ostream& WriteLogBanner(std::ostream& stream) {
    const std::string title = GetApplicationNameAnsi() + " 12.0 Rev0 (48)";
    return stream << LogBannerLine(title, LocalTime("%Y-%m-%d %H:%M:%S"));
}

LineHeaderInserterStreamBuf::LineHeaderInserterStreamBuf(std::streambuf* downstream, char newline)
    : fDownstream(downstream), fNewline(newline) {}

LineHeaderInserterStreamBuf::~LineHeaderInserterStreamBuf() = default;

void LineHeaderInserterStreamBuf::SetLabel(const std::string& label) {
    fLabel = label.empty() ? std::string() : label + ": ";
}

bool LineHeaderInserterStreamBuf::Put(const std::string& text) {
    if (text.empty()) return true;
    return fDownstream && fDownstream->sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
                              static_cast<std::streamsize>(text.size());
}

LineHeaderInserterStreamBuf::int_type LineHeaderInserterStreamBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return fDownstream && fDownstream->pubsync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }
    bool ok = true;
    if (fAtLineStart) {
        if (fTimeStamps) ok = Put(LocalTime("%Y-%m-%d %H:%M:%S: "));
        if (ok && fHook) ok = Put(fHook() + ": ");
        if (ok && !fLabel.empty()) ok = Put(fLabel);
    }
    fAtLineStart = traits_type::to_char_type(c) == fNewline;
    if (!ok || !fDownstream) return traits_type::eof();
    return fDownstream->sputc(traits_type::to_char_type(c));
}

int LineHeaderInserterStreamBuf::sync() { return fDownstream ? fDownstream->pubsync() : 0; }

std::ostream& EnableLineTimeStamps(std::ostream& stream) {
    if (LineHeaderInserterStreamBuf* inserter = InstallLineHeader(stream)) inserter->SetTimeStamps(true);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const LineLabel& label) {
    if (label.text.empty()) {
        if (LineHeaderInserterStreamBuf* inserter = InstalledLineHeader(stream)) inserter->SetLabel(std::string());
        return stream;
    }
    if (LineHeaderInserterStreamBuf* inserter = InstallLineHeader(stream)) inserter->SetLabel(label.text);
    return stream;
}

LineHeaderInserterStreamBuf* InstalledLineHeader(std::ostream& stream) {
    if (stream.iword(kInstalledSlot) != 1) return nullptr;
    return static_cast<LineHeaderInserterStreamBuf*>(stream.pword(kInserterSlot));
}

void SetDebugMessageHook(DebugMessageHook hook, void* context) {
    gDebugContext = context;
    gDebugHook = hook;
}

int DebugMessage(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written < 0) text[0] = 0;
    const DebugMessageHook hook = gDebugHook;
    return hook ? hook(gDebugContext, text) : 0;
}

}  // namespace Core

AssertListener::~AssertListener() = default;

void SetAssertListener(AssertListener* listener) {
    gAssertListener = listener;
    gAssertListenerRegistered = true;
}

AssertListener* GetAssertListener() { return gAssertListener; }

bool HasRegisteredAssertListener() { return gAssertListenerRegistered; }

}  // namespace KvelSys
