#pragma once
// Fix that renames spot colorants by a name mapping (identity 3161): the
// colorants of Separation and DeviceN spaces whose names match an old name
// (across text encodings) take its new name; an empty old name maps every
// name no other entry matches. A renamed space is a copy that replaces the
// space wherever it is used. A DeviceN space whose renaming would give a
// colorant "All", an NChannel colorant "None", or two colorants one name,
// is left alone.
#include <cstdint>
#include <map>

#include "GBuffer.h"
#include "GDict.h"
#include "GOVChange.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOSpecialColorSpace;

class GOVChangeRenameSpot : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3161;
    using NameMapping = GDict<GBuffer, GBuffer>;

    GOVChangeRenameSpot();
    // The mapping and the renamed Separations.
    GOVChangeRenameSpot(const GOVChangeRenameSpot& other);
    ~GOVChangeRenameSpot() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    int32_t GetVersion() const override { return 1; }
    // Key 1 the count, then keys 100 + 2i and 101 + 2i the old and new name.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void FinishRun() override;

    int32_t ChangeColorSpaceResource(GOColorSpaceResource* space) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    const NameMapping& GetNameMapping() const { return fMapping; }
    void SetNameMapping(const NameMapping& mapping);

    // The new name of a colorant name; false when no entry gives one.
    bool NewName(const GBuffer& name, GBuffer& out) const;

private:
    // Fills `renames` for the space; false when a DeviceN space must be
    // left alone.
    bool MakeRenames(GOSpecialColorSpace& space, NameMapping& renames) const;
    // A renamed copy of the space, registered as its replacement.
    GOColorSpaceResource* Rename(GOColorSpaceResource* space, const NameMapping& renames, bool forgetOld);
    // Counts the space as not visited, so that it is met again.
    void Forget(GOColorSpaceResource* space);
    int32_t TakeReplaced();

    NameMapping fMapping;
    std::map<GOColorSpaceResource*, GSharedObject<GOColorSpaceResource>> fRenamedSeparations;
    GTable<GSharedObject<GOColorSpaceResource>> fCopies;
};
