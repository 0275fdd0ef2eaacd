#pragma once
// Fix that puts the selected content objects and annotations of each page
// into the layer of the given name (identity 4361), made when the document
// has none of that name. Every maximal run of selected sibling objects
// becomes one "OC" marked-content sequence; annotations get the layer in
// their "OC" entry. With RemoveFromOtherLayers the objects are first taken
// out of every other layer (assigned), else the new marking is added.
#include <cstdint>
#include <vector>

#include "GOVChange.h"
#include "GString.h"

class GOAnnotation;
class GOContent;
class GOContentObject;
class GOOCGroup;

class GOVChangeOC : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4361;

    explicit GOVChangeOC(const GString& layerName = GString(), bool removeFromOtherLayers = false);
    GOVChangeOC(const GOVChangeOC& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // An empty layer name is refused.
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // Assigning runs the removal from every layer first.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    int32_t ChangeDocument(GODocument* document) override;
    int32_t ChangeEndDocument(GODocument* document) override;
    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeBeginContent(GOContent* object) override;
    int32_t ChangeEndContent(GOContent* object) override;
    int32_t ChangeContentObject(GOContentObject* object) override;
    int32_t ChangeAnnotation(GOAnnotation* object) override;
    int32_t ChangeEndPage(GOPage* page) override;

    const GString& GetLayerName() const { return fLayerName; }
    bool GetRemoveFromOtherLayers() const { return fRemoveFromOtherLayers; }

private:
    GOOCGroup* GetGroup();

    GString fLayerName;
    bool fRemoveFromOtherLayers;
    GODocument* fDocument = nullptr;
    GOOCGroup* fGroup = nullptr;
    std::vector<std::vector<GOContentObject*>> fRuns;
    int32_t fRunLevel = 0;
    int32_t fContentLevel = 0;
};
