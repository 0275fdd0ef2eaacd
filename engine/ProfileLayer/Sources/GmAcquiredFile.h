#pragma once
// Stored files are never edited in place: an acquired file copies the
// stored file (its target) into a private working copy, opens that, and
// writes it back over the target only on Save. Targets in the read-only
// list are never written back. Destroying it deletes the working copy and
// leaves the target as it was.
#include <memory>

#include "GNonCopyable.h"
#include "GPathName.h"

class GfmFile;
class GmActionList;
class GmActionListFile;
class GmMutator;
class GmProfile;
class GmProfileFile;

class GfmAcquiredFile : public GNonCopyable {
public:
    virtual ~GfmAcquiredFile();

    virtual bool IsValid();
    // Saves the changes into the working copy and copies it over the
    // target (written beside and renamed, so a failed copy leaves the
    // target whole); false without a target, for a read-only one, or when
    // either step fails.
    virtual bool Save();
    // The same into a new file next to the target (a counter added to the
    // name when the target exists), which becomes the target.
    virtual bool SaveAsNew();
    virtual GfmFile* GetFile() = 0;

    void SetTarget(const GPathName& target) { fTarget = target; }
    const GPathName& GetTarget() const { return fTarget; }
    const GPathName& GetWorkingCopy() const { return fWorkingCopy; }
    GmMutator* GetMutator();

protected:
    // A new file: an empty working copy.
    GfmAcquiredFile();
    // The working copy of the file at `target` (empty when there is none).
    explicit GfmAcquiredFile(const GPathName& target);

private:
    bool SaveWorkingCopy();

    GPathName fTarget;
    GPathName fWorkingCopy;
};

class GmAcquiredActionList : public GfmAcquiredFile {
public:
    GmAcquiredActionList();
    explicit GmAcquiredActionList(const GPathName& target);
    ~GmAcquiredActionList() override;

    GfmFile* GetFile() override;
    GmActionListFile* GetActionListFile() { return fFile.get(); }
    GmActionList* GetActionList();

private:
    std::unique_ptr<GmActionListFile> fFile;
};

class GmAcquiredProfile : public GfmAcquiredFile {
public:
    GmAcquiredProfile();
    explicit GmAcquiredProfile(const GPathName& target);
    ~GmAcquiredProfile() override;

    GfmFile* GetFile() override;
    GmProfileFile* GetProfileFile() { return fFile.get(); }
    GmProfile* GetProfile();

private:
    std::unique_ptr<GmProfileFile> fFile;
};
