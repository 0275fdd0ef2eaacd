#pragma once
// Check of the tagged PDF/A levels (identity 4796) that every structure type
// the structure elements use is a standard one or is mapped to one by the
// structure tree root's role map (ISO 19005-1 6.8.3.3 and 6.8.3.4, ISO
// 19005-2 6.7.3.3 and 6.7.3.4). The map may lead through other non-standard types, but its
// chain must end at a standard type: a type the chain leaves unmapped and a
// chain that comes back to a type it met are reported, once per type, with
// the first element that uses it. The standard types are those of the
// standard's PDF version (GOVStructureTree::IsStandardType). The setting is the
// PDF/A level; a level outside 0 to 4 counts as PDF/A-1.
#include <cstdint>

#include "GAutoPtr.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckStructureTypes : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4796;

    explicit GOVCheckStructureTypes(int32_t level);
    GOVCheckStructureTypes(const GOVCheckStructureTypes& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void LogDocument(GODocument* document) override;

    int32_t GetPDFALevel() const { return fLevel; }
    GrRecordConfiguration* GetUnmappedConfiguration() const { return fUnmapped; }
    GrRecordConfiguration* GetCircularConfiguration() const { return fCircular; }

private:
    int32_t fLevel;
    GrRecordConfiguration* fUnmapped = nullptr;
    GrRecordConfiguration* fCircular = nullptr;
    // The engine-wide number of the current hit, so that two types stay two
    // report items.
    int32_t fHitNumber = 0;
};
