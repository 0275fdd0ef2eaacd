#pragma once
// A preference module stored in a preferences text file. The file is read
// when the module is made and by Revert, and written by Flush and SaveAs
// only when something changed since it was read or saved.
//
// Saving never leaves a half-written file behind: the new text goes to a
// new file in the same folder, which then takes the old file's place (with
// the old file's permission bits). A failed save leaves the old file as it
// was and the module modified.
#include "GPathName.h"
#include "GPrefModule.h"

class GPrefFileModule : public GPrefModule {
public:
    // Reads the file; the module stays empty when that raises an engine
    // exception. The encoding is the one the file is written in (the engine
    // passes the Unicode encoding); reading detects it from the file.
    GPrefFileModule(const GPathName& path, const GEncoding* encoding);
    ~GPrefFileModule() override;

    // Empties the table and reads the file; a missing file or one without
    // "#BEGINPREFS" gives an empty table.
    void Load() override;
    // Writes the file when the module is modified.
    void Save() override;
    // Takes the new path and writes the file there.
    virtual void SaveAs(const GPathName& path);

    const GPathName& GetPath() const { return fPath; }

private:
    GPathName fPath;
};
