#pragma once
// Fix that removes chosen kinds of non-printing information (identity 2050):
// 0x1 annotations, 0x2 thumbnails, 0x4 article threads, 0x8 page labels,
// 0x10 web-capture information, 0x20 bookmarks, 0x40 structure information,
// 0x80 the job ticket, 0x100 named destinations. Stored under key 0.
//
// So far the document and the pages are cleaned; marked-content sequences
// of structure information stay in the page content.
#include <cstdint>

#include "GOVChange.h"

class GOVChangeRemoveMetaInfo : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2050;

    explicit GOVChangeRemoveMetaInfo(int32_t flags = 0);
    GOVChangeRemoveMetaInfo(const GOVChangeRemoveMetaInfo& other) = default;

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

    int32_t GetFlags() const { return fFlags; }

private:
    // Records the removed kinds; 3 when there are any.
    int32_t Report(const GTable<int32_t>& removed);

    int32_t fFlags;
};
