#pragma once
// A stored profile file opened in memory: a container document whose
// catalog holds, under ZQRN:Palvenne, the profile under JobProfile
// (generation 1) or JobProfile2 (any other), never both after a save.
#include <memory>

#include "GmActionListFile.h"

class GmProfile;

class GmProfileFile : public GfmFile {
public:
    // New in memory (nothing is written until a save), or the file opened;
    // an unreadable file gives no profile.
    GmProfileFile(const GPathName& path, bool createNew);
    ~GmProfileFile() override;

    GfmFileProperties* GetProperties() override;
    // The same object for as long as the file is open, across saves.
    GmMutator* GetMutator() override;
    bool IsValid() override;
    bool SaveIfModified() override;

    GmProfile* GetProfile() { return fProfile.get(); }
    GODocument* GetDocument() const { return fDocument.get(); }
    // Saves the profile, keeping the file's PDF version, and reads it back.
    bool WriteToFile() override;
    // Puts the profile's dictionary under the key of its generation.
    void StoreProfileDict();

private:
    void Open();
    void AttachProfile();
    // Lets go of the document while the object stays (an invalid profile).
    void ReleaseProfile();

    std::unique_ptr<GODocument> fDocument;
    std::unique_ptr<GmProfile> fProfile;
};
