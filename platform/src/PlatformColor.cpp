#include "platform/PlatformColor.h"

namespace ovplatform {

int ColorProfileFolder(std::string& path) {
    // The shared place of installed ICC profiles on this system.
    path = "/usr/share/color/icc";
    return 0;
}

}  // namespace ovplatform
