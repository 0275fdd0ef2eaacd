#pragma once
// The kit takes local paths as ASCII text only. A local file whose path has
// no ASCII form is moved through "TempFile" in a new folder of the engine's
// private temporary folder, which goes again when the proxy goes.
#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GPathName.h"

class GNLocalFileProxy : public GNonCopyable {
public:
    enum Direction { kUpload, kDownload };
    // For an upload the real file is copied to the working file; for a
    // download an existing real file is matched by an empty working file,
    // so that the kit's overwrite rule meets the same state.
    GNLocalFileProxy(const GPathName& realFile, Direction direction);
    ~GNLocalFileProxy();

    // The working file's path for the kit.
    const char* GetText() const { return fText.CString(); }
    const GPathName& GetWorkingFile() const { return fWorking; }
    // Copies the working file onto the real one when they differ.
    void Finish(bool overwrite);

private:
    void RemoveFolder();

    GPathName fReal;
    GPathName fWorking;
    GPathName fFolder;  // empty unless the working file is a copy
    GBuffer fText;
};
