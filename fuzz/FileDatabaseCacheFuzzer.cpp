// A file database's cache file: the input is the cache of a root folder that
// holds one folder, one unknown file and one link file; the root loads from
// it, refreshes, and writes its cache back, which must load again.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "GFileType.h"
#include "GUTF8Encoding.h"
#include "GfmFileDatabase.h"

namespace {

GPathName FileDatabaseCacheFuzzPath(const std::string& text) {
    return GPathName(GString(text.c_str(), GUTF8Encoding::Instance()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    const std::string root = ovfuzz::ScratchFolder() + "/root";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/sub").c_str(), 0700);
    std::ofstream(root + "/notes.txt") << "plain";
    std::ofstream(root + "/sub/a.ln_") << "#BEGINDICT\r\n\"InfoType\" \"Link\"\r\n\"Original\" \"" << root
                                       << "/notes.txt\"\r\n\"OriginalCheckSum\" \"\"\r\n\"FileType\" \"kxl\"\r\n"
                                          "#ENDDICT\r\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string cache = ovfuzz::WriteScratchFile("filedb.cache", data, size);
    const GPathName root = FileDatabaseCacheFuzzPath(ovfuzz::ScratchFolder() + "/root");
    GFileType* type = GFileType::FindByKind(kFileTypeActionList);
    ovfuzz::Guarded([&] {
        GfmFileDatabase db;
        db.AddRoot(0, root, type, FileDatabaseCacheFuzzPath(cache), true);
        db.RefreshAll(true);
    });
    ovfuzz::Guarded([&] {
        GfmFileDatabase db;
        db.AddRoot(0, root, type, FileDatabaseCacheFuzzPath(cache), false);
        db.ProcessPendingRoots();
    });
    return 0;
}
