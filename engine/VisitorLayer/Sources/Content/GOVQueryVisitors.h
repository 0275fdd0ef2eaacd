#pragma once
// Small helpers of other actions: the list of the selected objects a walk
// meets, the set of fonts that texts and text clips use, and the action
// that deletes the selected pages but never a document's last one.
#include <cstdint>
#include <memory>

#include "GDict.h"
#include "GOVInform.h"
#include "GOVRemove.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOFontResource;
class GOObject;

// Every selected object, once per visit, in the order of the walk. The
// table holds plain pointers and is shared by every copy of the visitor.
class GOVGetSelectedObjects : public GOVDefaultInform {
public:
    typedef std::shared_ptr<GTable<GOObject*>> Result;

    GOVGetSelectedObjects(const Result& result, bool withColorRetouchLayers);
    GOVGetSelectedObjects(const GOVGetSelectedObjects& other) = default;
    ~GOVGetSelectedObjects() override;

    GOVisitorBase* Clone() const override { return new GOVGetSelectedObjects(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void InformObject(GOObject* object) override;

    const Result& GetResult() const { return fResult; }

private:
    Result fResult;
    bool fWithColorRetouchLayers;
};

// Font tables keyed by a counted reference to the font.
struct GOVFontKeyTraits {
    static size_t Hash(const GSharedObject<GOFontResource>& key) {
        return static_cast<size_t>(reinterpret_cast<uintptr_t>(key.Get()));
    }
    static bool Equal(const GSharedObject<GOFontResource>& a, const GSharedObject<GOFontResource>& b) {
        return a.Get() == b.Get();
    }
};
typedef GDict<GSharedObject<GOFontResource>, bool, GOVFontKeyTraits> GOVFontTable;

// The fonts of the selected texts and text clips, each entered once with
// the value true into the caller's table (which the copies share).
class GOVGatherFontsFromTexts : public GOVDefaultInform {
public:
    explicit GOVGatherFontsFromTexts(GOVFontTable* result);
    GOVGatherFontsFromTexts(const GOVGatherFontsFromTexts& other) = default;
    ~GOVGatherFontsFromTexts() override;

    GOVisitorBase* Clone() const override { return new GOVGatherFontsFromTexts(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void InformTextBase(GOTextBase* text) override;

private:
    GOVFontTable* fResult;
};

// The action that deletes every selected page at its end, reporting
// "Removed page" for the document, while the document keeps at least two
// pages: the last page always stays.
class GOVDefaultRemovePages : public GOVDefaultRemoveBase {
public:
    static constexpr int32_t kIdentity = 2076;

    GOVDefaultRemovePages();
    GOVDefaultRemovePages(const GOVDefaultRemovePages& other) = default;
    ~GOVDefaultRemovePages() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVDefaultRemovePages(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetChangeKinds() const override { return 32; }

    void SetUpMessages() override;
    int32_t RemovePage(GOPage* page) override;
};
