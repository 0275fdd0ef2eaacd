#pragma once
// Edits the page tree of a document's PDF file for the document model; made
// by the implementation factory and owned by the document it serves. All
// indices are positions in the page tree; object-layer exceptions pass.
#include <cstdint>

#include "GNonCopyable.h"
#include "GRectBase.h"
#include "GSharedObject.h"

class GOBookmark;
class GODocument;
class GADocSaveParams;
class GOPage;
class GOSaveTarget;

class GODocumentImp : public GNonCopyable {
public:
    virtual ~GODocumentImp();

    // Removes the page's dictionary from the tree; a page not in it changes
    // nothing.
    virtual void RemovePage(GOPage* page) = 0;
    // Inserts the page's dictionary at the position.
    virtual void InsertPage(int32_t index, const GSharedObject<GOPage>& page);
    // Makes a new page with the media box and inserts it.
    virtual void InsertNewPage(int32_t index, const GRectBase<double>& mediaBox) = 0;
    // Copies `count` pages of `source` from `first` on to the position,
    // stopping at the source's last page.
    virtual void InsertPages(int32_t index, GODocument* source, int32_t first, int32_t count) = 0;
    // The bookmark root of the catalog's "Outlines", or null; with `create`
    // a missing or unusable entry is replaced by a new dictionary.
    virtual GOBookmark* GetOutlines(bool create) = 0;
    // Saves the document signed by the target's key in the target's field;
    // problems go to the target's reporter and the file is saved unsigned.
    virtual void SignAndSave(const GADocSaveParams& params, const GOSaveTarget& target);
};
