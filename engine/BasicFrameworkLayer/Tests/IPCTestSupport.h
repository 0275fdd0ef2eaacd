#pragma once
// Helpers for the inter-process tests: the partner side of a message queue
// (the process that makes the queue's memory), names that no other test
// run uses, and a check of an engine exception's id.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GBuffer.h"
#include "GException.h"
#include "platform/PlatformIpc.h"

namespace ipctest {

inline int32_t OwnPid() { return static_cast<int32_t>(::getpid()); }

// A number that no earlier call of this process gave; with the process id in
// a name, unique among the test processes running at the same time.
inline int32_t NextNumber() {
    static std::atomic<int32_t> next(1);
    return next++;
}

// A mutex name of this process only.
inline std::string UniqueName(const char* what) {
    return std::string(what) + "_" + std::to_string(OwnPid()) + "_" + std::to_string(NextNumber());
}

// The id of the GException that `action` raises, or 0 when it raises none.
inline int32_t RaisedID(const std::function<void()>& action) {
    try {
        action();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

// Removes a named object now (a left-over of an earlier run by a process of
// the same id) and again when the scope ends.
class NameRemoval {
public:
    explicit NameRemoval(std::string name) : fName(std::move(name)) { ovplatform::RemoveNamedObject(fName); }
    ~NameRemoval() { ovplatform::RemoveNamedObject(fName); }
    NameRemoval(const NameRemoval&) = delete;
    NameRemoval& operator=(const NameRemoval&) = delete;

private:
    std::string fName;
};

// The names as the queue's maker builds them for this process's queue
// `number` in the global namespace.
inline std::string MemoryName(int32_t processId, int32_t number) {
    return "Global\\PlvShDP" + std::to_string(processId) + "MQ" + std::to_string(number);
}
inline std::string LockName(int32_t processId, int32_t number) {
    return "Global\\PlvShLP" + std::to_string(processId) + "MQ" + std::to_string(number);
}

// The partner's side of a queue: makes the memory of queue `Number()` of
// the process that made it (real size `realSize`, a size field of
// `declaredSize` or else the real size, the given version and an empty
// queue) and removes it, and its lock, at the end.
class PartnerQueue {
public:
    explicit PartnerQueue(uint64_t realSize, std::optional<int32_t> declaredSize = std::nullopt,
                          int32_t version = 1)
        : fPid(OwnPid()), fNumber(NextNumber()) {
        ovplatform::RemoveNamedObject(MemoryName(fPid, fNumber));
        ovplatform::RemoveNamedObject(LockName(fPid, fNumber));
        const int rc = ovplatform::CreateSharedMemory(MemoryName(fPid, fNumber), realSize, fView);
        EXPECT_EQ(rc, 0);
        if (rc != 0) return;
        if (realSize >= 4) SetRaw(0, declaredSize ? *declaredSize : static_cast<int32_t>(realSize));
        if (realSize >= 8) SetRaw(4, version);
        if (realSize >= 12) SetRaw(8, 8);
    }
    ~PartnerQueue() {
        ovplatform::CloseSharedMemory(fView);
        ovplatform::RemoveNamedObject(MemoryName(fPid, fNumber));
        ovplatform::RemoveNamedObject(LockName(fPid, fNumber));
    }
    PartnerQueue(const PartnerQueue&) = delete;
    PartnerQueue& operator=(const PartnerQueue&) = delete;

    // The queue's process and number.
    int32_t ProcessId() const { return fPid; }
    int32_t Number() const { return fNumber; }

    // Integers at an offset of the mapping (not of the data area).
    int32_t Raw(uint64_t offset) const {
        const uint8_t* p = fView.Data() + offset;
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    void SetRaw(uint64_t offset, int32_t value) {
        uint8_t* p = fView.Data() + offset;
        const uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // Integers of the data area, as the queue's positions count.
    int32_t Data(int32_t position) const { return Raw(4 + static_cast<uint64_t>(position)); }
    void SetData(int32_t position, int32_t value) { SetRaw(4 + static_cast<uint64_t>(position), value); }
    int32_t End() const { return Data(4); }

    // Writes a record the way a partner would, at the end, and moves the end.
    // The size field is the true size unless `size` is given.
    void AppendRecord(int32_t kind, const std::vector<int32_t>& fields, const std::string& tail = std::string(),
                      std::optional<int32_t> size = std::nullopt) {
        int32_t position = End();
        const int32_t body = static_cast<int32_t>(fields.size() * 4 + tail.size());
        SetData(position, kind);
        SetData(position + 4, size ? *size : body);
        position += 8;
        for (int32_t field : fields) {
            SetData(position, field);
            position += 4;
        }
        std::memcpy(fView.Data() + 4 + position, tail.data(), tail.size());
        position += static_cast<int32_t>(tail.size());
        SetData(4, position);
    }
    // A message record as the engine writes it.
    void AppendMessage(int32_t sender, int32_t id, const std::string& payload) {
        AppendRecord(1, {sender, id, static_cast<int32_t>(payload.size())}, payload);
    }

    std::vector<uint8_t> Snapshot() const { return std::vector<uint8_t>(fView.Data(), fView.Data() + fView.Size()); }
    std::string BytesAt(int32_t position, int32_t count) const {
        return std::string(reinterpret_cast<const char*>(fView.Data()) + 4 + position, static_cast<size_t>(count));
    }

private:
    int32_t fPid;
    int32_t fNumber;
    ovplatform::SharedMemoryView fView;
};

}  // namespace ipctest
