#pragma once
// The fix that moves the selected objects of each page as one block, so
// that an anchor point of their common bounding box lands on an anchor
// point of a page box (corners 0 centre, 1 lower left, 2 upper left, 3
// lower right, 4 upper right, 5 to 8 the middles of the left, top, right
// and bottom edges), as the page is displayed with "UsePageRotation". The
// pages that hold selected objects are selected while it runs.
#include <cstdint>
#include <memory>

#include "GOPage.h"
#include "GOVChange.h"
#include "GOVPageBoxSupport.h"

class GOVChangeMatrix;

class GOVChangeMove : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4308;

    GOVChangeMove(int32_t objectsAnchorPoint, int32_t sourceAnchorPoint, int32_t sourceBox, bool usePageRotation);
    // The settings; nothing of a run.
    GOVChangeMove(const GOVChangeMove& other);
    ~GOVChangeMove() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeMove(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void LogContentObject(GOContentObject* object) override;
    void LogClippingObject(GOClippingObject* object) override;

    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeEndPage(GOPage* page) override;
    void EndPage(GOPage* page) override;
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;
    int32_t ChangeClipText(GOClipText* object) override;

    int32_t GetSourceBox() const { return fSourceBox; }
    int32_t GetSourceAnchorPoint() const { return fSourceAnchorPoint; }
    int32_t GetObjectsAnchorPoint() const { return fObjectsAnchorPoint; }
    bool GetUsePageRotation() const { return fUsePageRotation; }

private:
    int32_t Move(GOContentObject* object);

    int32_t fSourceBox;
    int32_t fSourceAnchorPoint;
    int32_t fObjectsAnchorPoint;
    bool fUsePageRotation;
    std::unique_ptr<GOVChangeMatrix> fInner;
    GOVPageBoxSupport::MovedForms fMovedForms;
    int32_t fMoves = 0;
};
