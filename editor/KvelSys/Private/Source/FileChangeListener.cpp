#include "FileChangeListener.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "FileIO.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

// The broken-down local time of the last write, with the nanoseconds of the
// file system's stamp so that a save within the second of the previous one
// is seen too. All zero for a missing file.
struct Stamp {
    std::tm local;
    int64_t nanoseconds = 0;

    Stamp() { std::memset(&local, 0, sizeof local); }

    bool operator==(const Stamp& other) const {
        return local.tm_sec == other.local.tm_sec && local.tm_min == other.local.tm_min &&
               local.tm_hour == other.local.tm_hour && local.tm_mday == other.local.tm_mday &&
               local.tm_mon == other.local.tm_mon && local.tm_year == other.local.tm_year &&
               local.tm_wday == other.local.tm_wday && local.tm_yday == other.local.tm_yday &&
               local.tm_isdst == other.local.tm_isdst && nanoseconds == other.nanoseconds;
    }
    bool operator!=(const Stamp& other) const { return !(*this == other); }
};

bool IsMissing(const Stamp& stamp) { return stamp == Stamp(); }

Stamp ModificationStamp(const FileSpec& file) {
    Stamp stamp;
    ovplatform::FileInfo info;
    std::string path;
    file.GetPath(path);
    if (!file.IsSet() || path.empty() || ovplatform::GetFileInfo(path, true, info) != 0 || info.isDirectory) {
        return stamp;
    }
    const time_t when = static_cast<time_t>(info.modifiedSeconds);
    if (!::localtime_r(&when, &stamp.local)) return Stamp();
    stamp.nanoseconds = info.modifiedNanoseconds;
    return stamp;
}

// A read lease is refused while any process has the file open for writing.
// Where leases are not available to us (not the file's owner, or a file
// system without them), the open alone decides.
bool HeldOpenForWriting(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    bool held = false;
    if (::fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(descriptor, F_SETLEASE, F_UNLCK);
    } else {
        held = errno == EAGAIN || errno == EBUSY;
    }
    ::close(descriptor);
    return held;
}

}  // namespace

bool CanOpenForReadWrite(const FileSpec& file) {
    if (IsMissing(ModificationStamp(file))) return false;
    FileIO io(file);
    if (!io.Open(FileIO::ModeReadWrite, FileIO::KindUnbuffered, 0, true)) return false;
    io.Close();
    std::string path;
    file.GetPath(path);
    return !HeldOpenForWriting(path);
}

// The state shared by the listener and its thread; it lives until both have
// let it go.
struct WatchState {
    WatchState(const FileSpec& watched, FileChangeListener::Callback function)
        : file(watched), callback(std::move(function)), last(ModificationStamp(watched)) {}

    FileSpec file;
    FileChangeListener::Callback callback;
    // Recursive so that a callback, which runs with it held, may destroy
    // its own listener.
    std::recursive_mutex mutex;
    std::condition_variable_any wake;
    Stamp last;
    bool stop = false;
    bool running = false;
};

namespace {

void Watch(const std::shared_ptr<WatchState>& state) {
    std::unique_lock<std::recursive_mutex> lock(state->mutex);
    state->running = true;
    for (;;) {
        lock.unlock();
        const Stamp now = ModificationStamp(state->file);
        bool changed = false;
        if (now != state->last && CanOpenForReadWrite(state->file)) changed = true;
        lock.lock();
        if (state->stop) break;
        if (changed) {
            state->last = now;
            // A callback that throws must not end the process; the change
            // stays reported.
            try {
                state->callback(FileSpec(state->file));
            } catch (...) {
            }
            if (state->stop) break;
        }
        const auto until = std::chrono::system_clock::now() + std::chrono::seconds(1);
        state->wake.wait_until(lock, until, [&] { return state->stop; });
        if (state->stop) break;
    }
    state->running = false;
}

}  // namespace

struct FileChangeListener::Holder {
    std::thread thread;
    std::shared_ptr<WatchState> state;

    void Start() {
        if (thread.joinable()) {
            {
                std::lock_guard<std::recursive_mutex> lock(state->mutex);
                state->stop = true;
            }
            state->wake.notify_all();
            thread.join();
        }
        state->stop = false;
        std::shared_ptr<WatchState> shared = state;
        thread = std::thread([shared] { Watch(shared); });
    }
};

FileChangeListener::FileChangeListener(const FileSpec& file, Callback callback) : fHolder(new Holder) {
    fHolder->state = std::make_shared<WatchState>(file, std::move(callback));
    fHolder->Start();
}

FileChangeListener::~FileChangeListener() {
    {
        // Waits for a callback running on the watch thread, unless this is
        // that callback.
        std::lock_guard<std::recursive_mutex> lock(fHolder->state->mutex);
        fHolder->state->stop = true;
    }
    fHolder->state->wake.notify_all();
    if (fHolder->thread.joinable()) fHolder->thread.detach();
}

}  // namespace KvelSys
