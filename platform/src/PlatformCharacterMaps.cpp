#include "platform/PlatformCharacterMaps.h"

namespace ovplatform {

namespace {

// The CJK character resources that the system's PDF text tools read
// (Debian's poppler-data).
const char* const kCharacterResourceRoot = "/usr/share/poppler";

}  // namespace

int CMapResourceFolders(std::vector<std::string>& paths) {
    paths.assign(1, std::string(kCharacterResourceRoot) + "/cMap");
    return 0;
}

int CIDToUnicodeFolder(std::string& path) {
    path = std::string(kCharacterResourceRoot) + "/cidToUnicode";
    return 0;
}

}  // namespace ovplatform
