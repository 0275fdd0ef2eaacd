/*
 * Keeps one process-wide clipboard in memory: a map from format number to bytes that a thread must
 * hold open to empty, fill or read. A caller takes it with OpenClipboard, which waits while
 * another thread holds it, works on the formats, and gives it up with CloseClipboard. Once
 * SetClipboardBackend installs a backend, the calls go to that instead and the in-memory state is
 * left alone.
 */
#include "platform/PlatformClipboard.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace ovplatform {

namespace {

struct Clipboard {
    std::mutex lock;
    std::condition_variable released;
    bool open = false;
    std::thread::id holder;
    std::map<uint32_t, std::vector<uint8_t>> formats;
};

Clipboard& TheClipboard() {
    // Allocated once and not deleted, so the lock and the formats stay usable for code that still
    // runs during process exit.
    static Clipboard* clipboard = new Clipboard();
    return *clipboard;
}

bool HeldByCaller(const Clipboard& c) { return c.open && c.holder == std::this_thread::get_id(); }

std::atomic<const ClipboardBackend*> gBackend{nullptr};

}  // namespace

void SetClipboardBackend(const ClipboardBackend* backend) { gBackend = backend; }

bool OpenClipboard() {
    if (const ClipboardBackend* backend = gBackend) return backend->open();
    Clipboard& c = TheClipboard();
    std::unique_lock<std::mutex> guard(c.lock);
    // Opening twice from one thread succeeds at once instead of waiting on itself. Opens are not
    // counted, so a single close releases it.
    if (HeldByCaller(c)) return true;
    c.released.wait(guard, [&] { return !c.open; });
    c.open = true;
    c.holder = std::this_thread::get_id();
    return true;
}

bool CloseClipboard() {
    if (const ClipboardBackend* backend = gBackend) return backend->close();
    Clipboard& c = TheClipboard();
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (!HeldByCaller(c)) return false;
        c.open = false;
        c.holder = std::thread::id();
    }
    c.released.notify_one();
    return true;
}

bool EmptyClipboard() {
    if (const ClipboardBackend* backend = gBackend) return backend->empty();
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!HeldByCaller(c)) return false;
    c.formats.clear();
    return true;
}

bool SetClipboardData(uint32_t format, std::vector<uint8_t> data) {
    if (const ClipboardBackend* backend = gBackend) return backend->set(format, std::move(data));
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!HeldByCaller(c)) return false;
    c.formats[format] = std::move(data);
    return true;
}

bool GetClipboardData(uint32_t format, std::vector<uint8_t>& data) {
    if (const ClipboardBackend* backend = gBackend) return backend->get(format, data);
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    // Cleared before the checks, so a failed call leaves no old bytes with the caller.
    data.clear();
    if (!HeldByCaller(c)) return false;
    const auto it = c.formats.find(format);
    if (it == c.formats.end()) return false;
    data = it->second;
    return true;
}

bool IsClipboardFormatAvailable(uint32_t format) {
    if (const ClipboardBackend* backend = gBackend) return backend->available(format);
    Clipboard& c = TheClipboard();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.formats.count(format) != 0;
}

}  // namespace ovplatform
