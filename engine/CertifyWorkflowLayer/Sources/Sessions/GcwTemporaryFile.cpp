#include "GcwTemporaryFile.h"

#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"

namespace {

// Reads a temporary file and deletes it when it goes. A clone shares the
// open file, whose data stay readable after the name is gone.
class GcwOwnedFileInStream : public GFileInStream {
public:
    explicit GcwOwnedFileInStream(const GPathName& path) : GFileInStream(path), fPath(path) {}
    ~GcwOwnedFileInStream() override { GFileSystem::DeleteNoThrow(fPath); }

private:
    GPathName fPath;
};

}  // namespace

namespace GcwTemporaryFile {

GPathName MakePath(const char* templ) {
    GPathName out;
    try {
        GPathName folder;
        GFileSystem::GetTemporaryFolder(folder);
        if (folder.GetString().IsEmpty()) return GPathName();
        GFileSystem::MakeUniqueFileName(GPathName(folder, GPathName(templ)), out, nullptr, false);
    } catch (const GException&) {
        return GPathName();
    }
    return out;
}

std::unique_ptr<GInStream> OpenOwnedStream(const GPathName& path) {
    try {
        return std::unique_ptr<GInStream>(new GcwOwnedFileInStream(path));
    } catch (...) {
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
}

}  // namespace GcwTemporaryFile
