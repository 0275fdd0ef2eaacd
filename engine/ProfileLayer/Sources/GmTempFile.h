#pragma once
// A new empty file (O_EXCL, mode 0600) in the private temporary folder,
// named from a template, and deleted with its holder on every path.
#include "GNonCopyable.h"
#include "GPathName.h"

class GmTempFile : public GNonCopyable {
public:
    // `templ` is a file name such as "tmpDecryptedMutator_XXXXXXX.tmp".
    // Throws the file system's exception when no file can be made.
    explicit GmTempFile(const char* templ);
    ~GmTempFile();

    const GPathName& GetPath() const { return fPath; }
    // The file is no longer deleted by the holder.
    GPathName Release();

    static GPathName MakeUnique(const char* templ);

private:
    GPathName fPath;
};
