#pragma once
// Selection of content by the names of the layers that govern it (identity
// 4363). The layers whose name matches LayerName (IgnoreCase, SubString,
// NotContains as the name search has them) are found at the document
// visit. SelectType 0 selects content inside a matching layer; 1 content
// that a matching layer shows when on and hides when off; any other value
// content that a matching layer hides when on. SelectWhat as for the
// selection by layer properties: 1 the "OC" sequences, 2 the content.
#include <cstdint>
#include <vector>

#include "GDict.h"
#include "GOVDefaultSelect.h"
#include "GString.h"
#include "GTable.h"

class GAObject;
class GOOCGroup;
class GOOCGroupBase;
class GOOCProperties;

class GOVSelectOCByName : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4363;

    GOVSelectOCByName(int32_t selectType, int32_t selectWhat, const GString& layerName, bool ignoreCase,
                      bool subString, bool notContains);
    GOVSelectOCByName(const GOVSelectOCByName& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetSelectType() const { return fSelectType; }
    int32_t GetSelectWhat() const { return fSelectWhat; }
    const GString& GetLayerName() const { return fLayerName; }
    bool GetIgnoreCase() const { return fIgnoreCase; }
    bool GetSubString() const { return fSubString; }
    bool GetNotContains() const { return fNotContains; }
    const GTable<GOOCGroup*>& GetMatchingGroups() const { return fMatching; }

    bool SelectDocument(GODocument* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginMarkedContainer(GOMarkedContainer* object) override;
    bool SelectEndMarkedContainer(GOMarkedContainer* object) override;
    bool SelectContentObject(GOContentObject* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;
    bool SelectXObjectResource(GOXObjectResource* object) override;

private:
    bool CurrentState() const { return !fStates.empty() && fStates.back(); }
    // Whether the object is or names a matching group.
    bool RefersToMatching(const GOOCGroupBase* object) const;
    // The dependency test over the distinct objects of the list.
    bool Depends(const std::vector<GOOCGroupBase*>& objects) const;
    // The match of an "OC" value met outside content: an annotation's or an
    // XObject's.
    bool MatchesMarking(const GAObject& marking);

    int32_t fSelectType;
    int32_t fSelectWhat;
    GString fLayerName;
    bool fIgnoreCase;
    bool fSubString;
    bool fNotContains;
    GOOCProperties* fProperties = nullptr;
    GTable<GOOCGroup*> fMatching;
    GDict<GOOCGroup*, bool> fMatchingSet;
    // One entry per open marked-content sequence: its group or membership
    // dictionary (null when it has none) and its state; the state stack
    // also holds the page's base entry.
    std::vector<GOOCGroupBase*> fObjects;
    std::vector<bool> fStates;
};
