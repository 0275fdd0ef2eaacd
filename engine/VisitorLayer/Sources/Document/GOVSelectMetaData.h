#pragma once
// The selection of the document content kinds check: the objects that carry
// the kind of data (0 form fields and 2 bookmarks: the document whose
// catalog has AcroForm or Outlines; 3 article threads: the document whose
// catalog's Threads array is not empty; 1 thumbnails: each page with a
// Thumb; 4 marked content: every marked-content sequence with its content
// and every marked-content point). It has no identity of its own.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectMetaData : public GOVDefaultSelect {
public:
    explicit GOVSelectMetaData(int32_t kind);
    GOVSelectMetaData(const GOVSelectMetaData& other) = default;

    GOVisitorBase* Clone() const override { return new GOVSelectMetaData(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;
    bool SelectBeginPage(GOPage* page) override;
    bool SelectBeginMarkedContainer(GOMarkedContainer* object) override;
    bool SelectBeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    bool SelectMark(GOMark* object) override;

    int32_t GetKind() const { return fKind; }

private:
    int32_t fKind;
};
