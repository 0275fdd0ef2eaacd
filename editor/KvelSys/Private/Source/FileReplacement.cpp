#include "FileReplacement.h"

#include <cstdint>
#include <cstdio>

#include "FileIO.h"
#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformRandom.h"

namespace KvelSys {
namespace Core {

FileSpec SpecOfFilePath(const std::string& path) {
    uni16string text;
    Utf8ToUni16String(path, text);
    return FileSpec(text);
}

bool WriteFileWhole(const std::string& path, const std::string& bytes, bool replace, bool hiddenTemporary) {
    uint32_t suffix = 0;
    if (path.empty() || ovplatform::RandomBytes(&suffix, sizeof suffix) != 0) return false;
    char tail[16];
    std::snprintf(tail, sizeof tail, ".%08X", suffix);
    std::string temporary = path + tail;
    const size_t slash = path.rfind('/');
    if (hiddenTemporary && slash != std::string::npos) temporary.insert(slash + 1, ".");
    if (ovplatform::CreateNewFile(temporary, 0600) != 0) return false;
    bool written = false;
    {
        // Unbuffered, so that a refused write shows in the count.
        FileIO file(SpecOfFilePath(temporary));
        written = file.Open(FileIO::ModeWrite, FileIO::KindUnbuffered, 0, true) && file.Write(bytes.data(), bytes.size()) == bytes.size();
        written = file.Close() && written;
    }
    if (written && ovplatform::MoveItem(temporary, path, replace) == 0) return true;
    ovplatform::RemoveFile(temporary);
    return false;
}

}  // namespace Core
}  // namespace KvelSys
