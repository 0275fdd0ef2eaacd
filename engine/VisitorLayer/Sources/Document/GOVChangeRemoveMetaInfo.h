#pragma once
// Fix that removes chosen kinds of non-printing information (identity 2050):
// 0x1 annotations, 0x2 thumbnails, 0x4 article threads, 0x8 page labels,
// 0x10 web-capture information, 0x20 bookmarks, 0x40 structure information,
// 0x80 the job ticket, 0x100 named destinations. Stored under key 0.
//
// With 0x40 the selected marked-content sequences are dissolved as well:
// their objects take the sequence's place in the content that held it. A
// sequence of optional content (tag OC, or properties that are an optional
// content group or membership dictionary) is kept, so hidden layers stay
// hidden.
#include <cstdint>

#include "GOVChange.h"
#include "GTable.h"

class GOMarkedContainer;

class GOVChangeRemoveMetaInfo : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2050;

    explicit GOVChangeRemoveMetaInfo(int32_t flags = 0);
    // Copies the configuration; the sequences waiting for deletion stay with
    // the original.
    GOVChangeRemoveMetaInfo(const GOVChangeRemoveMetaInfo& other);
    ~GOVChangeRemoveMetaInfo() override;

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

    int32_t ChangeDocument(GODocument* document) override;
    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeEndMarkedContainer(GOMarkedContainer* sequence) override;
    void EndPage(GOPage* page) override;
    void FinishRun() override;

    // Whether the sequence carries optional content.
    static bool IsOptionalContent(GOMarkedContainer* sequence);

    int32_t GetFlags() const { return fFlags; }
    // 32 for thumbnails or bookmarks, 8 for annotations, 4 for the others.
    int32_t GetChangeKinds() const override;
    // Clears the last-added marks of every object (selected all around the
    // clearing, the selection popped again), then the fix itself.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

private:
    // Records the removed kinds; 3 when there are any.
    int32_t Report(const GTable<int32_t>& removed);

    // Deletes the dissolved sequences.
    void DeleteDissolved();
    // Adds the content kinds the walk must enter when sequences are dissolved.
    void WantContents();

    int32_t fFlags;
    // Dissolved sequences, out of every content already: the family still
    // hands a sequence to its bookkeeping after the hook, and the walk that
    // entered it is still on the stack, so it is deleted after the page.
    GTable<GOMarkedContainer*> fDissolved;
};
