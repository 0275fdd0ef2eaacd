#include "platform/PlatformFastLock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ovplatform {

namespace {

int32_t* FutexWord(std::atomic<int32_t>& state) {
    static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free,
                  "the lock word is a plain 32-bit word");
    return reinterpret_cast<int32_t*>(&state);
}

}  // namespace

void FastLock::EnterContended(int32_t seen) {
    // Marked as waited on before sleeping, so that the holder's Leave wakes
    // a sleeper; whoever takes it this way leaves it marked, which at worst
    // costs one needless wake.
    int32_t state = seen;
    if (state != kWaited) state = fState.exchange(kWaited, std::memory_order_acquire);
    while (state != kFree) {
        ::syscall(SYS_futex, FutexWord(fState), FUTEX_WAIT_PRIVATE, kWaited, nullptr, nullptr, 0);
        state = fState.exchange(kWaited, std::memory_order_acquire);
    }
}

void FastLock::WakeOne() { ::syscall(SYS_futex, FutexWord(fState), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

}  // namespace ovplatform
