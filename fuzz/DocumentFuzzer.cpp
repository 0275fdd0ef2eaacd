// The whole document: the input is a file opened through the normal open
// path (cross-reference reading, repair when it fails, security, object
// streams), every object is read and every stream decoded, and the document
// is saved in full to a scratch file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("document.pdf", data, size);
    ovfuzz::OpenWalkSave(path, true, ovfuzz::ScratchFolder() + "/saved.pdf");
    return 0;
}
