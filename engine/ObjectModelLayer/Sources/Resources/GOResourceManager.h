#pragma once
// The resources of one content (page, form, tiling pattern, Type 3 glyph,
// soft mask, appearance): resolves the names a content stream uses to
// resources while it is parsed, falling back to a parent manager where PDF
// lets content inherit resources; names the resources of content being
// written and then rewrites the Resources dictionary so that it holds what
// the written content uses, with the default spaces and a complete ProcSet.
//
// A writing pass is BeginGeneration, any number of GetResourceName and
// NewExtGState calls, then Commit. Commit drops every entry the pass did
// not name, so only a pass that completed may commit; a pass that failed
// calls AbortGeneration, which puts the Resources dictionary back as it was.
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GName.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOExtGStateResource;
class GOResource;
class GOXObject;

class GOResourceManager {
public:
    // The categories of a Resources dictionary, in the order of their keys.
    enum Category : int32_t {
        kExtGState = 0,
        kColorSpace,
        kXObject,
        kFont,
        kProperties,
        kShading,
        kPattern,
        kCategoryCount
    };

    // No Resources dictionary until one is needed.
    explicit GOResourceManager(const GADoc& document);
    explicit GOResourceManager(const GADict& resources);
    virtual ~GOResourceManager();
    GOResourceManager(const GOResourceManager&) = delete;
    GOResourceManager& operator=(const GOResourceManager&) = delete;

    // Whether `id` is the message of a name missing from one of the
    // categories (what the look-ups throw).
    static bool IsMissingNameMessage(int32_t id);

    // Leaves the old parent (deleting it when it was owned) and joins `parent`.
    void SetParent(GOResourceManager* parent, bool owns);
    GOResourceManager* GetParent() const { return fParent; }
    // How many look-ups the manager has answered with an entry of its own
    // dictionary or by turning to its parent: a content parsed and walked
    // with none holds no resource and means the same wherever it is shown.
    int64_t GetAnswers() const { return fAnswers; }
    // Replaces the dictionary; clears the modified flag, the pattern space and every map.
    void SetResourceDict(const GADict& resources);
    // The dictionary, made empty (and the modified flag set) when there is none.
    GADict GetResourceDict();
    // Whether the manager made or replaced the dictionary; the owner then
    // stores it and clears the flag.
    bool IsModified() const { return fModified; }
    void ClearModified() { fModified = false; }
    // Generation neither copies nor prunes the dictionary (Type 3 glyphs).
    void SetKeepResources(bool keep) { fKeepResources = keep; }
    bool GetKeepResources() const { return fKeepResources; }
    const GADoc& GetDocument() const { return fDocument; }
    // Puts shallow copies of the categories of `resources` into the dictionary.
    void ImportCategories(const GADict& resources);

    // Look-ups with inheritance; a name found nowhere throws the category's message.
    GOResource* GetExtGState(const GBuffer& name);
    GOResource* GetXObject(const GBuffer& name);
    GOResource* GetFont(const GBuffer& name);
    GOResource* GetProperties(const GBuffer& name);
    GOResource* GetShading(const GBuffer& name);
    GOResource* GetPattern(const GBuffer& name);
    // A new element (owned by the caller) placing the named XObject.
    GOXObject* CreateXObjectElement(const GBuffer& name);
    // Whether the first XObject entry of that name, here or inherited, is
    // an object that is no stream (no XObject at all).
    bool NamesNoStreamXObject(const GBuffer& name);
    // The colour space named `name`; a pattern space with an underlying
    // space answers none and leaves that space as the pattern space.
    GOColorSpaceResource* GetColorSpace(const GBuffer& name, bool throwIfMissing, bool askParent);
    // The colour space of a "cs"/"CS" operand: the device families by their
    // names; "G", "RGB" and "CMYK" name a resource first and the device
    // space only when no resource has that name.
    GOColorSpaceResource* GetColorSpaceForOperand(const GBuffer& name);
    // The pattern of "scn"/"SCN"; an uncoloured tiling pattern with a base
    // space answers the combined uncoloured-pattern space.
    GOResource* GetPatternColorSpace(const GBuffer& name, GOColorSpaceResource* base);
    // What the last colour-space look-up left as the pattern space.
    GOColorSpaceResource* GetPatternSpace() const { return fPatternSpace.Get(); }

    GOColorSpaceResource* GetDefaultGray();
    GOColorSpaceResource* GetDefaultRGB();
    GOColorSpaceResource* GetDefaultCMYK();
    void SetDefaultGray(GOColorSpaceResource* space);
    void SetDefaultRGB(GOColorSpaceResource* space);
    void SetDefaultCMYK(GOColorSpaceResource* space);

    // A new indirect ExtGState dictionary as a resource (1111007 on failure).
    GOResource* NewExtGState();
    // The name written content uses for `resource`, adding it when new;
    // empty for a resource of no category.
    GBuffer GetResourceName(GOResource* resource);

    void BeginGeneration();
    // A name the pass keeps although the content written does not use it:
    // a form whose stream is kept as it is resolves it here.
    void KeepName(const GBuffer& name) { fUsedNames.insert(name); }
    // For a pass over a content that inherited its resources (it had no
    // dictionary of its own): puts the entries of the inherited dictionary
    // that its own lacks into it under their names, so that the forms and
    // glyphs without resources it places, which resolve their names through
    // the content's resources, still find them once the content has a
    // dictionary of its own.
    void KeepInheritedEntries();
    void Commit();
    // Ends a pass that did not complete: the dictionary is put back as it
    // was before BeginGeneration and nothing is pruned.
    void AbortGeneration();
    bool IsGenerating() const { return fGenerating; }

private:
    struct CategoryInfo;
    typedef std::map<GBuffer, GAObject> NameMap;
    typedef std::set<GBuffer> NameSet;
    struct NamedObject {
        GAObject object;
        GBuffer name;
    };

    static const CategoryInfo& InfoOf(int32_t category);
    GOResource* LookUp(int32_t category, const GBuffer& name);
    GOResource* LookUpHere(int32_t category, const GBuffer& name, bool& found);
    void Record(int32_t category, const GBuffer& name, const GAObject& object);
    void NoteUsedByChild(GOResourceManager* child, const GBuffer& name);
    void ForgetObject(const GAObject& object);
    const GBuffer* FindName(const GAObject& object) const;
    // The category's sub-dictionary, or an empty handle.
    GADict SubDict(int32_t category);
    // The parent's sub-dictionary of the category, or an empty handle.
    GADict InheritedSubDict(int32_t category);
    // The category's sub-dictionary that may be written, made when missing.
    GADict WritableSubDict(int32_t category);
    GBuffer AddUnderNewName(int32_t category, GOResource* resource);
    int32_t ChildMode() const;
    GADict DirectCopy(const GADict& source);
    void SetDefault(const char* name, GOColorSpaceResource* space);
    bool IsNameUsed(const GBuffer& name) const;
    void CommitCategories();
    void CommitProcSet();
    void DropUndo();

    std::unordered_map<GAObjectImp*, NamedObject> fNamesByObject;
    GADict fResourceDict;
    GADoc fDocument;
    bool fModified = false;
    bool fKeepResources = false;
    bool fOwnsParent = false;
    GOResourceManager* fParent = nullptr;
    std::vector<GOResourceManager*> fChildren;
    GSharedObject<GOColorSpaceResource> fPatternSpace;
    NameMap fCategories[kCategoryCount];
    NameSet fUsedNames;
    std::map<GOResourceManager*, NameSet> fNamesUsedByChildren;
    bool fGenerating = false;
    std::map<int32_t, int32_t> fNameCounters;
    // Set while this manager answers a look-up, so that a chain of parents
    // that comes back to it ends instead of asking it again.
    bool fAsking = false;
    int64_t fAnswers = 0;

    // What AbortGeneration needs to put the dictionary back.
    struct UndoEntry {
        GADict dict;  // the dictionary that was changed
        GName key;
        GAObject value;  // its value before, or an empty handle when the key was absent
    };
    GADict fDictBeforeGeneration;
    bool fModifiedBeforeGeneration = false;
    std::vector<UndoEntry> fUndo;
};
