#pragma once
// An outline item (or the outline root), shared by a count. The object
// factory keeps one bookmark per outline dictionary, so that every way to
// an item leads to the same object. Structural edits go through the
// implementation, which keeps the links and the "Count" entries consistent.
//
// "Count": n > 0 means open with n visible descendants, -n closed with n
// that would show when opened, 0 (or absent) none.
#include <cstdint>

#include "GADict.h"
#include "GOObject.h"
#include "GRefCount.h"

class GADoc;
class GOBookmarkImp;
class GString;

class GOBookmark : public GRefCount, public GOObject {
public:
    // Wraps an existing outline dictionary.
    explicit GOBookmark(const GADict& dict);
    // A new indirect item of `doc` with "Title" and no links.
    GOBookmark(const GADoc& doc, const GString& title);
    // The source's dictionary cloned into the strategy's target document;
    // the copy is registered with the object factory.
    GOBookmark(const GOBookmark& source, GOCloneStrategy& strategy);
    ~GOBookmark() override;

    static constexpr int32_t kKind = 52;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    const GADict& GetDict() const { return fDict; }
    GOBookmarkImp* GetImp() const { return fImp; }

    // The factory's bookmark of the link, null when it is absent or no
    // dictionary.
    GOBookmark* GetParent() const;
    GOBookmark* GetFirst() const;
    GOBookmark* GetLast() const;
    GOBookmark* GetNext() const;
    GOBookmark* GetPrev() const;
    // The first child, then "Next" `index` times; null when the chain ends
    // first (or comes back on itself).
    GOBookmark* GetChild(int32_t index) const;
    // "Count" truncated, 0 when absent; GAExWrongObjectType for a non-number.
    int32_t GetCount() const;
    bool IsOpen() const { return GetCount() > 0; }
    // "A", the null object when absent.
    void GetAction(GAObject& out) const;

    void AppendChild(GOBookmark* item);
    void InsertAfter(GOBookmark* item);
    void InsertAsFirstChild(GOBookmark* item);
    void RemoveNext();
    void RemovePrevious();
    void RemoveAllChildren();
    // The children go, in order, to the end of the target's children.
    void MoveChildrenTo(GOBookmark* target);
    void SetOpen(bool open);
    // "F": the style of the item's title (1 italic, 2 bold), apart from
    // the user flags every object carries.
    void SetStyleFlags(int32_t flags);
    // Removes "Dest" and stores "A".
    void SetAction(const GADict& action);

private:
    GOBookmark* Link(const char* key) const;

    GOBookmarkImp* fImp = nullptr;  // owned
    GADict fDict;
};
