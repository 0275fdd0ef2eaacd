#include "platform/PlatformIpc.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace ovplatform {

namespace {

constexpr size_t kMaxNameLength = 255;
constexpr uint32_t kMutexMagic = 0x314D564FU;  // "OVM1"

// The layout of a named mutex's object. The magic number is written last,
// once the mutex in it is ready.
struct MutexBlock {
    uint32_t magic;
    uint32_t reserved;
    pthread_mutex_t mutex;
};

bool PlatformName(const std::string& name, std::string& out) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    out.assign(1, '/');
    for (char c : name) {
        if (c == '/' || c == '.' || c == '\0') return false;
        out.push_back(c == '\\' ? '.' : c);
    }
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fFd(fd) {}
    ~Descriptor() {
        if (fFd >= 0) ::close(fFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fFd; }

private:
    int fFd;
};

int OpenObject(const std::string& name, int flags, int& fd) {
    std::string platformName;
    if (!PlatformName(name, platformName)) return EINVAL;
    fd = ::shm_open(platformName.c_str(), flags | O_RDWR | O_CLOEXEC, 0600);
    return fd < 0 ? errno : 0;
}

// An object someone else owns, or that others may read or write, could have
// been planted or be watched: it is not used.
int CheckObject(int fd, struct stat& st) {
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return EACCES;
    return 0;
}

// A mutex object is mapped once per process, however many handles name it:
// the robust-list entry of a held mutex points into the mapping through
// which it was first taken, so no mapping may go while another handle may
// still hold the mutex through it.
struct MutexMapping {
    MutexBlock* block = nullptr;
    int32_t handles = 0;
    bool pinned = false;  // held by a thread that did not release it at close
};

using MappingKey = std::pair<dev_t, ino_t>;

std::mutex& MappingsLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}

std::map<MappingKey, MutexMapping*>& Mappings() {
    static std::map<MappingKey, MutexMapping*>* mappings = new std::map<MappingKey, MutexMapping*>();
    return *mappings;
}

int InitializeMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attributes;
    int rc = ::pthread_mutexattr_init(&attributes);
    if (rc != 0) return rc;
    rc = ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    if (rc == 0) rc = ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    if (rc == 0) rc = ::pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    if (rc == 0) rc = ::pthread_mutex_init(mutex, &attributes);
    ::pthread_mutexattr_destroy(&attributes);
    return rc;
}

// Maps the object and readies the mutex in it when nobody has yet. Runs
// under the object's file lock, so whoever comes first readies it, and an
// object whose maker died half-way is readied by the next user.
int MapMutexBlock(int fd, MutexBlock*& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    if (st.st_size == 0) {
        if (::ftruncate(fd, sizeof(MutexBlock)) != 0) return errno;
    } else if (st.st_size != static_cast<off_t>(sizeof(MutexBlock))) {
        return EINVAL;
    }
    void* address = ::mmap(nullptr, sizeof(MutexBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) return errno;
    MutexBlock* block = static_cast<MutexBlock*>(address);
    const uint32_t magic = __atomic_load_n(&block->magic, __ATOMIC_ACQUIRE);
    int rc = 0;
    if (magic == 0) {
        rc = InitializeMutex(&block->mutex);
        if (rc == 0) __atomic_store_n(&block->magic, kMutexMagic, __ATOMIC_RELEASE);
    } else if (magic != kMutexMagic) {
        rc = EINVAL;
    }
    if (rc != 0) {
        ::munmap(address, sizeof(MutexBlock));
        return rc;
    }
    out = block;
    return 0;
}

int LockFile(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

class NamedMutex {
public:
    NamedMutex(MappingKey key, MutexMapping* mapping) : fKey(key), fMapping(mapping), fHeld(0) {}

    MappingKey fKey;
    MutexMapping* fMapping;
    int32_t fHeld;  // levels taken through this handle and not yet released
};

namespace {

int OpenMutex(const std::string& name, bool create, NamedMutex*& out) {
    out = nullptr;
    int fd = -1;
    int rc = OpenObject(name, create ? O_CREAT : 0, fd);
    if (rc != 0) return rc;
    Descriptor guard(fd);
    struct stat st;
    rc = CheckObject(fd, st);
    if (rc != 0) return rc;

    const MappingKey key(st.st_dev, st.st_ino);
    std::lock_guard<std::mutex> lock(MappingsLock());
    auto& mappings = Mappings();
    auto found = mappings.find(key);
    MutexMapping* mapping = found == mappings.end() ? nullptr : found->second;
    if (!mapping) {
        rc = LockFile(fd);
        if (rc != 0) return rc;
        MutexBlock* block = nullptr;
        rc = MapMutexBlock(fd, block);
        ::flock(fd, LOCK_UN);
        if (rc != 0) return rc;
        mapping = new MutexMapping();
        mapping->block = block;
        mappings[key] = mapping;
    }
    ++mapping->handles;
    out = new NamedMutex(key, mapping);
    return 0;
}

}  // namespace

int OpenNamedMutex(const std::string& name, NamedMutex*& out) { return OpenMutex(name, false, out); }

int CreateNamedMutex(const std::string& name, NamedMutex*& out) { return OpenMutex(name, true, out); }

MutexWaitResult WaitNamedMutex(NamedMutex* mutex, int& error) {
    error = 0;
    if (!mutex) {
        error = EINVAL;
        return MutexWaitResult::kFailed;
    }
    pthread_mutex_t* m = &mutex->fMapping->block->mutex;
    int rc = ::pthread_mutex_lock(m);
    if (rc == 0) {
        ++mutex->fHeld;
        return MutexWaitResult::kAcquired;
    }
    if (rc == EOWNERDEAD) {
        // The dead holder's work may be half done; the mutex itself is made
        // whole again, and the caller is told.
        ::pthread_mutex_consistent(m);
        ++mutex->fHeld;
        return MutexWaitResult::kAbandoned;
    }
    error = rc;
    return MutexWaitResult::kFailed;
}

int ReleaseNamedMutex(NamedMutex* mutex) {
    if (!mutex) return EINVAL;
    const int rc = ::pthread_mutex_unlock(&mutex->fMapping->block->mutex);
    if (rc != 0) return rc;
    if (mutex->fHeld > 0) --mutex->fHeld;
    return 0;
}

int CloseNamedMutex(NamedMutex* mutex) {
    if (!mutex) return 0;
    while (mutex->fHeld > 0 && ::pthread_mutex_unlock(&mutex->fMapping->block->mutex) == 0) --mutex->fHeld;
    int rc = 0;
    {
        std::lock_guard<std::mutex> lock(MappingsLock());
        MutexMapping* mapping = mutex->fMapping;
        if (mutex->fHeld > 0) mapping->pinned = true;
        if (--mapping->handles == 0 && !mapping->pinned) {
            if (::munmap(mapping->block, sizeof(MutexBlock)) != 0) rc = errno;
            Mappings().erase(mutex->fKey);
            delete mapping;
        }
    }
    delete mutex;
    return rc;
}

SharedMemoryView::~SharedMemoryView() { CloseSharedMemory(*this); }

int OpenSharedMemory(const std::string& name, SharedMemoryView& out) {
    if (out.fOpen) return EBUSY;
    int fd = -1;
    int rc = OpenObject(name, 0, fd);
    if (rc != 0) return rc;
    Descriptor guard(fd);
    struct stat st;
    rc = CheckObject(fd, st);
    if (rc != 0) return rc;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    uint8_t* data = nullptr;
    if (size > 0) {
        void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (address == MAP_FAILED) return errno;
        data = static_cast<uint8_t*>(address);
    }
    out.fData = data;
    out.fSize = size;
    out.fOpen = true;
    return 0;
}

int CreateSharedMemory(const std::string& name, uint64_t size, SharedMemoryView& out) {
    if (out.fOpen) return EBUSY;
    if (size > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
    int fd = -1;
    int rc = OpenObject(name, O_CREAT | O_EXCL, fd);
    if (rc != 0) return rc;
    Descriptor guard(fd);
    uint8_t* data = nullptr;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        rc = errno;
    } else if (size > 0) {
        void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (address == MAP_FAILED)
            rc = errno;
        else
            data = static_cast<uint8_t*>(address);
    }
    if (rc != 0) {
        RemoveNamedObject(name);
        return rc;
    }
    out.fData = data;
    out.fSize = size;
    out.fOpen = true;
    return 0;
}

int CloseSharedMemory(SharedMemoryView& view) {
    if (!view.fOpen) return 0;
    int rc = 0;
    if (view.fData && ::munmap(view.fData, view.fSize) != 0) rc = errno;
    view.fData = nullptr;
    view.fSize = 0;
    view.fOpen = false;
    return rc;
}

int RemoveNamedObject(const std::string& name) {
    std::string platformName;
    if (!PlatformName(name, platformName)) return EINVAL;
    return ::shm_unlink(platformName.c_str()) == 0 ? 0 : errno;
}

}  // namespace ovplatform
