#include "platform/PlatformRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace ovplatform {

uint32_t RandomBytes(void* out, size_t length) {
    auto* cursor = static_cast<unsigned char*>(out);
    while (length > 0) {
        // Large requests may come back in parts, and a signal may interrupt
        // the wait for the generator's first seeding.
        const ssize_t got = ::getrandom(cursor, length, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return static_cast<uint32_t>(errno);
        }
        cursor += got;
        length -= static_cast<size_t>(got);
    }
    return 0;
}

}  // namespace ovplatform
