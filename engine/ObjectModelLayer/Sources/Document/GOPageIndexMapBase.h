#pragma once
// Translates between the page indices a document shows and the positions of
// its pages in the page tree, for visitors that insert or remove pages
// before they write them. Owned by whoever installs it in the document.
#include <cstdint>

class GOPageIndexMapBase {
public:
    virtual ~GOPageIndexMapBase() {}
    // The tree position of a page index; negative when no page of the tree
    // stands behind it.
    virtual int32_t ToDocumentIndex(int32_t pageIndex) const = 0;
    // The page index of a tree position; negative when the map hides it.
    virtual int32_t FromDocumentIndex(int32_t documentIndex) const = 0;
};
