#pragma once
// Named objects shared between processes: mutexes and shared-memory
// mappings, found by a kernel-object name such as "Global\PlvMtxName".
//
// Both live as POSIX shared-memory objects. The name's platform form is "/"
// followed by the name with each backslash turned into '.'; a name that is
// empty, too long or holds '/', '.' or a NUL byte is refused (EINVAL). The
// objects are made with mode 0600, and an existing object is only used when
// it belongs to the effective user and nobody else may read or write it
// (EACCES otherwise), so another account cannot plant or watch them.
//
// A named mutex is a robust, recursive, process-shared mutex. When its
// holder (a thread or a whole process) ends without releasing it, the next
// waiter gets it with the answer kAbandoned and the mutex is usable again.
// Unlike the objects this stands in for, a named object stays in place when
// its last user closes it: RemoveNamedObject deletes the name.
//
// Functions return 0 or the errno value of the failure.
#include <cstdint>
#include <string>

namespace ovplatform {

class NamedMutex;

// Opens the named mutex; ENOENT when there is none.
int OpenNamedMutex(const std::string& name, NamedMutex*& out);
// Opens the named mutex, or makes it (not owned) when there is none.
int CreateNamedMutex(const std::string& name, NamedMutex*& out);

enum class MutexWaitResult {
    kAcquired,   // the caller holds the mutex
    kAbandoned,  // the caller holds the mutex; its last holder died holding it
    kFailed      // the caller does not hold it; `error` says why
};

// Waits, without time-out, until the calling thread holds the mutex. A
// thread that holds it already holds it once more.
MutexWaitResult WaitNamedMutex(NamedMutex* mutex, int& error);
// Gives up one level of holding; EPERM when the calling thread does not
// hold the mutex.
int ReleaseNamedMutex(NamedMutex* mutex);
// Closes the handle (null is ignored). Levels still held through this
// handle by the calling thread are released first.
int CloseNamedMutex(NamedMutex* mutex);

// A read-write view of a whole shared-memory object.
class SharedMemoryView {
public:
    SharedMemoryView() : fData(nullptr), fSize(0) {}
    ~SharedMemoryView();
    SharedMemoryView(const SharedMemoryView&) = delete;
    SharedMemoryView& operator=(const SharedMemoryView&) = delete;

    bool IsOpen() const { return fOpen; }
    // The mapped bytes; null when the object is empty.
    uint8_t* Data() const { return fData; }
    // The object's real size in bytes when it was opened.
    uint64_t Size() const { return fSize; }

private:
    friend int OpenSharedMemory(const std::string& name, SharedMemoryView& out);
    friend int CreateSharedMemory(const std::string& name, uint64_t size, SharedMemoryView& out);
    friend int CloseSharedMemory(SharedMemoryView& view);

    uint8_t* fData;
    uint64_t fSize;
    bool fOpen = false;
};

// Maps the whole of an existing object; ENOENT when there is none. `out`
// must not be open.
int OpenSharedMemory(const std::string& name, SharedMemoryView& out);
// Makes a new object of `size` zero bytes and maps it; EEXIST when the name
// is taken. This is the partner's side: the engine only opens objects.
int CreateSharedMemory(const std::string& name, uint64_t size, SharedMemoryView& out);
// Unmaps the view; nothing happens when it is not open.
int CloseSharedMemory(SharedMemoryView& view);

// Deletes the name of a named object; ENOENT when there is none.
int RemoveNamedObject(const std::string& name);

}  // namespace ovplatform
