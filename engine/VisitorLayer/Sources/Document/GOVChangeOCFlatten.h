#pragma once
// Fix that removes the layer marking of the selected objects and deletes
// the layers nothing uses any more (identity 4364). Flags 0: the "OC"
// entries of selected annotations and XObjects only; 1: also dissolves the
// selected "OC" marked-content sequences; 2: as 1, after the content that
// is hidden in the initial view was deleted by the steps placed before it.
//
// A layer counts as used while any content still refers to it: the scan at
// the end of the document enters every container (marked content of any
// tag, clipping groups, forms) and the appearances of the annotations, so
// that a layer is never deleted under content that still names it.
#include <cstdint>
#include <vector>

#include "GOVChange.h"

class GOAnnotation;
class GOMarkedContainer;
class GOOCGroupBase;
class GOOCProperties;
class GOXObjectResource;
class GAObject;

class GOVChangeOCFlatten : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4364;

    explicit GOVChangeOCFlatten(int32_t flags = 2);
    GOVChangeOCFlatten(const GOVChangeOCFlatten& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // A stored action without a readable Flags would run as Flags 0 and
    // leave hidden content showing: refused.
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // Flags 2 deletes the content hidden in the initial view first.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    int32_t ChangeDocument(GODocument* document) override;
    int32_t ChangeEndDocument(GODocument* document) override;

    // Annotations and sequences reach this fix selected or not: the
    // unselected ones record their layers as used.
    void VisitAnnotation(GOAnnotation* object) override;
    void EndMarkedContainer(GOMarkedContainer* object) override;
    int32_t ChangeAnnotation(GOAnnotation* object) override;
    int32_t ChangeXObjectResource(GOXObjectResource* object) override;
    int32_t ChangeEndMarkedContainer(GOMarkedContainer* object) override;

    int32_t GetFlags() const { return fFlags; }

private:
    // The selected dictionary loses its "OC" entry (3); the group of an
    // unselected one is recorded as used (0).
    int32_t ChangeOCEntry(const GAObject& dict, bool selected);
    void AddUsed(const GAObject& marking);

    int32_t fFlags;
    bool fFlagsMissing = false;
    GOOCProperties* fProperties = nullptr;
    std::vector<GOOCGroupBase*> fUsed;
};
