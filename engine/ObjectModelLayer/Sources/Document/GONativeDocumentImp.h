#pragma once
// The page-tree editing of a document over the native PDF object layer.
// Insertion keeps every intermediate node it passes at 10 kids or fewer: a
// node with more gives its last 5 to a new sibling, and a root with more
// gets a new root above it.
#include "GADict.h"
#include "GODocumentImp.h"

class GODocument;

class GONativeDocumentImp : public GODocumentImp {
public:
    static constexpr int32_t kMaxKids = 10;
    static constexpr int32_t kSplitKids = 5;

    explicit GONativeDocumentImp(GODocument* document) : fDocument(document) {}
    ~GONativeDocumentImp() override;

    GODocument* GetDocument() const { return fDocument; }

    void RemovePage(GOPage* page) override;
    void InsertPage(int32_t index, const GSharedObject<GOPage>& page) override;
    void InsertNewPage(int32_t index, const GRectBase<double>& mediaBox) override;
    void InsertPages(int32_t index, GODocument* source, int32_t first, int32_t count) override;
    GOBookmark* GetOutlines(bool create) override;
    // Sends 745 only when the saved file was signed; a signature or byte
    // range that does not fit, or placeholders that cannot be trusted, are
    // reported and give 746.
    void SignAndSave(const GADocSaveParams& params, const GOSaveTarget& target) override;

    // Whether the page was found below the node (its "Count" is then one less).
    static bool RemoveFromNode(const GADict& page, const GADict& node, int32_t depth = 0);
    // Inserts the page at `index`, `before` pages lying left of the node.
    static void InsertIntoNode(const GADict& node, int32_t before, const GADict& page, int32_t index,
                               int32_t depth = 0);
    // A new sibling holding the last 5 kids when the node has more than 10;
    // otherwise an empty handle. The caller links it into the tree.
    static GADict SplitIfFull(const GADict& node);

private:
    GODocument* fDocument;  // not owned: the document owns this one
};
