#pragma once
// A parsed content stream: the objects it paints, in painting order. The
// content owns its objects; each object's parent is the content that holds
// it. Changes of the objects raise the modified flag while tracking is on
// (the parser turns it off while it builds the tree).
//
// A walk keeps a live iterator on the list, so a visitor may insert, remove
// or replace objects of the content while it is walked: the walk neither
// repeats nor skips the others. Removing or unwrapping the object being
// walked (the common case of removal fixes) is held back until the walk
// ends, or until the content is next read or changed, and then done for
// all such objects in one pass over the list: a walk that removes every
// object of a content goes over the list once more, not once per object.
#include <unordered_map>
#include <vector>

#include "GBuffer.h"
#include "GDict.h"
#include "GOContainer.h"
#include "GOObject.h"
#include "GTable.h"

class GOCloneStrategy;
class GOContentObject;

class GOContent : public GOObject {
public:
    explicit GOContent(GOContainer* owner = nullptr);
    ~GOContent() override;

    static constexpr int32_t kKind = 5;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

    // Takes `child` as the last object.
    virtual void Append(GOContentObject* child);
    // Inserts before or after `anchor`; the anchor's index, negative (and
    // nothing inserted) when the anchor is not in the content.
    virtual int32_t InsertRelative(GOContentObject* anchor, GOContentObject* child, bool before);
    // Whether `child` stands right after `anchor` (right before it with the
    // flag), or first without an anchor: where it would be put again.
    bool IsPlacedNextTo(GOContentObject* anchor, GOContentObject* child, bool before) const;
    virtual void InsertAt(int32_t index, GOContentObject* child);
    // Takes the object out (the caller owns it then); an absent object is
    // returned and nothing changes.
    virtual GOContentObject* Remove(GOContentObject* child);
    virtual void Delete(GOContentObject* child);
    // Puts `replacement` in the place of `old` and returns `old` (owned by
    // the caller), or null when `old` is absent.
    virtual GOContentObject* Replace(GOContentObject* old, GOContentObject* replacement);
    virtual int32_t GetCount() const;
    virtual GOContentObject* GetAt(int32_t index) const;
    // The index of the object being walked, or -1 outside a walk.
    virtual int32_t GetCurrentIndex() const;
    virtual GOContentObject* GetCurrent() const;
    virtual void MarkModified();
    virtual void ClearModified() { fModified = false; }
    virtual void EnableTracking() { fTracking = true; }
    virtual void DisableTracking() { fTracking = false; }
    virtual GOContainer* GetOwner() const { return fOwner; }
    virtual bool IsLoaded() const { return fLoaded; }
    virtual void SetLoaded(bool loaded) { fLoaded = loaded; }

    bool IsModified() const { return fModified; }
    bool IsTracking() const { return fTracking; }
    void SetOwner(GOContainer* owner) { fOwner = owner; }
    // Records an irregularity met while the content was parsed.
    void AddProblemCode(int32_t code) { fProblemCodes.Set(code, true); }
    bool HasProblemCode(int32_t code) const { return fProblemCodes.Contains(code); }
    int32_t GetProblemCodeCount() const { return fProblemCodes.Count(); }
    // The names of Properties resources that marked content named and the
    // resources lack: each once, in the order first met, at most
    // kMaxMissingProperties of them (a stream can name any number).
    void AddMissingProperties(const GBuffer& name);
    const std::vector<GBuffer>& GetMissingProperties() const { return fMissingProperties; }
    static constexpr size_t kMaxMissingProperties = 64;
    // Moves `child` from this content next to `anchor` in `target`.
    void MoveTo(GOContentObject* child, GOContent& target, GOContentObject* anchor, bool before);
    // Puts every object of `from` (another content, which `at` may own) in
    // the place of `at`, in their order, and deletes `at`; with no `from`,
    // deletes `at`. False, and nothing changes, when `at` is not in the
    // content.
    bool ReplaceByContents(GOContentObject* at, GOContent* from);

protected:
    // A plain copy: the selection bits, user flags and owner; no objects.
    GOContent(const GOContent& other);
    // The copy of a clone: every object cloned for `strategy`; no owner.
    GOContent(const GOContent& other, GOCloneStrategy& strategy);
    // Lets the visitor accept every object, in the order the strategy asks,
    // through a live iterator.
    void WalkItems(GOVisitor& visitor);

private:
    typedef GTable<GOContentObject*> ItemTable;

    // An object taken out of the list (its owner has it, or it is deleted
    // already) with the objects that take its place once the list is rebuilt.
    struct Splice {
        GOContentObject* at = nullptr;
        std::vector<GOContentObject*> objects;
    };

    int32_t IndexOf(GOContentObject* child) const;
    // Whether a change of `child` may wait: it is the object the content's
    // only walk stands on, which that walk never meets again.
    bool CanDefer(GOContentObject* child) const;
    // Records the splice of `at` for the rebuild.
    void Defer(GOContentObject* at, std::vector<GOContentObject*> objects);
    // Brings the list up to date: in one pass when no walk is live, else
    // splice by splice, so that the live walks keep their place.
    void Settle() const;
    void Rebuild();
    // What `from` holds, taken out of it in one go.
    static std::vector<GOContentObject*> TakeAll(GOContent& from);

    ItemTable fItems;  // owned
    std::vector<Splice> fSplices;
    std::unordered_map<GOContentObject*, size_t> fSpliced;  // at -> index in fSplices
    // The objects the splices add less those they take out.
    int32_t fSpliceShift = 0;
    int32_t fWalks = 0;  // live walks of this content
    // Where the last object was found or inserted: only where a search starts.
    mutable int32_t fHint = 0;
    GOContainer* fOwner;
    bool fModified = false;
    bool fTracking = true;
    bool fLoaded = true;
    GDict<int32_t, bool> fProblemCodes;
    std::vector<GBuffer> fMissingProperties;
    ItemTable::Iterator* fWalk = nullptr;  // the innermost walk, or none
};
