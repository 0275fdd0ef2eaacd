#pragma once
// What a profile editor holds while a user edits a preflight profile: the
// profile file acquired for editing, typed access to its settings, the
// editors of its two sections of embedded action lists, and the revision
// handling around every save: the profile is written in the layout older
// programs read and is back in the current layout after every save,
// failed ones included. Profiles newer than this program are refused.
#include <cstdint>
#include <memory>

#include "GPathName.h"
#include "GString.h"
#include "GfmtEditorTool.h"

class GICCProfileReader;
class GfmAcquiredFile;
class GfmtFileDatabaseTool;
class GmProfile;
class GmtEmbeddedActionListsTool;

// Before a profile is opened for editing: true at once for a version-2
// profile; otherwise the user is asked whether to upgrade it (unattended:
// no), and a yes upgrades it to version 2.
bool AskUpgradeProfile(GmProfile& profile);

class GmtProfileEditorTool : public GfmtEditorTool {
public:
    // Throws GmtSimpleException 11022900 for a profile of major version 3 or
    // more, besides the failures of the base.
    GmtProfileEditorTool(GfmtFileDatabaseTool* tool, const GPathName& path, bool isNew);
    // Takes over a profile file the caller acquired.
    explicit GmtProfileEditorTool(GfmAcquiredFile* acquired);
    ~GmtProfileEditorTool() override;

    GmProfile* GetProfile() const;
    GmtEmbeddedActionListsTool* GetChangesTool() const { return fChanges.get(); }
    GmtEmbeddedActionListsTool* GetChecksTool() const { return fChecks.get(); }

    bool Save() override;

    bool GetValue(int32_t key, GString& out) const;
    void SetValue(int32_t key, const GString& text);
    bool GetBoolean(int32_t key) const;
    void SetBoolean(int32_t key, bool flag);
    int32_t GetInteger(int32_t key) const;
    void SetInteger(int32_t key, int32_t value);
    void SetReal(int32_t key, double value);
    void SetIccProfile(int32_t key, GICCProfileReader* icc);
    void SetIccProfileFile(int32_t key, const GPathName& path);
    std::unique_ptr<GICCProfileReader> GetIccProfile(int32_t key) const;

    // Whether the embedded action lists may be used; otherwise `message`
    // names the first faulty list.
    bool CheckEmbeddedActionLists(GString& message);

    static bool IsVersion2Profile(const GmProfile& profile);

private:
    void MakeSectionTools();
    void AfterSave();

    std::unique_ptr<GmtEmbeddedActionListsTool> fChanges;
    std::unique_ptr<GmtEmbeddedActionListsTool> fChecks;
};
