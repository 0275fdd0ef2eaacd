#pragma once
// Fix that changes, for the layers chosen by name (or all of them), their
// default visibility and their presence in the layers palette, the Order
// tree of the default configuration (identity 4362). Layers appended to the
// palette go under a "Recovered Layers" label, reused when there is one.
#include <cstdint>
#include <vector>

#include "GOVChange.h"
#include "GString.h"
#include "GTable.h"

class GOOCGroup;
class GOOCOrderNode;
class GrRecordConfiguration;

class GOVChangeOCVisibility : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4362;

    GOVChangeOCVisibility(bool changeVisible = true, bool visible = true, bool changeLayersPalette = true,
                          bool inLayersPalette = true, const GString& layerName = GString(), bool ignoreCase = false,
                          bool subString = false, bool notContains = false, bool allLayers = false);
    GOVChangeOCVisibility(const GOVChangeOCVisibility& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeEndDocument(GODocument* document) override;

    // The configurations of the three messages (visibility, appended,
    // removed), made by SetUpMessages.
    std::vector<GrRecordConfiguration*> GetMessageConfigurations() const { return {fVisibility, fAppended, fRemoved}; }

private:
    // Removes the leaves of chosen groups, from the last entry to the first;
    // nodes with children are descended into, not removed.
    void RemoveFromOrder(GOOCOrderNode* node, const GTable<GOOCGroup*>& chosen, bool& removed);

    bool fChangeVisible;
    bool fVisible;
    bool fChangeLayersPalette;
    bool fInLayersPalette;
    GString fLayerName;
    bool fIgnoreCase;
    bool fSubString;
    bool fNotContains;
    bool fAllLayers;
    GrRecordConfiguration* fVisibility = nullptr;
    GrRecordConfiguration* fAppended = nullptr;
    GrRecordConfiguration* fRemoved = nullptr;
};
