#pragma once
// A soft mask (the SMask of an ExtGState): its dictionary, the group
// XObject that paints the mask, the transfer function and the graphics
// state in force when the mask was set. Shared by a count and cached by the
// object factory under its dictionary. The group is made into a content on
// request, so that visitors can walk and edit the mask's drawing like any
// other content.
#include <memory>

#include "GADict.h"
#include "GAllocator.h"
#include "GOContainer.h"
#include "GOGraphicsState.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOCloneStrategy;
class GOContent;
class GOFunction;
class GOSoftMaskContent;
class GOVisitor;
class GOXObjectResource;

class GOSoftMaskDict : public GRefCount, public GFastAllocatable, public GOContainer {
public:
    // Over a soft-mask dictionary, with the default graphics state captured.
    explicit GOSoftMaskDict(const GADict& dict);
    // A mask without a dictionary (for masks that make their content
    // themselves): no group, no transfer function, an empty content.
    GOSoftMaskDict();
    ~GOSoftMaskDict() override;
    GOSoftMaskDict(const GOSoftMaskDict&) = delete;
    GOSoftMaskDict& operator=(const GOSoftMaskDict&) = delete;

    // The factory's soft mask of a soft-mask dictionary, cached under it.
    static GOSoftMaskDict* FromDict(const GADict& dict);

    // A new soft mask over the same dictionary, or over its clone in the
    // strategy's target document when the strategy copies PDF objects; the
    // captured graphics state is copied under the strategy. Group,
    // transfer function and content are made again on request.
    virtual GOSoftMaskDict* Clone(GOCloneStrategy& strategy) const;
    // S is /Alpha.
    virtual bool IsAlpha() const;
    // S = /Alpha or /Luminosity.
    virtual void SetSubtype(bool alpha);
    // The numbers of BC (empty without).
    virtual void GetBackdrop(GTable<double>& out) const;
    // An empty table removes BC.
    virtual void SetBackdrop(const GTable<double>& values);
    // The function of TR, none when TR is absent or null.
    virtual GOFunction* GetTransfer();
    // None removes TR.
    virtual void SetTransfer(GOFunction* function);
    // The XObject resource of the stream under G.
    virtual GOXObjectResource* GetGroup();
    // G names the resource's stream; the built content is discarded.
    virtual void SetGroup(GOXObjectResource* group);
    // Keeps a copy of `state` with the identity matrix, no clip and the
    // default transparency state.
    virtual void CaptureGraphicsState(const GOGraphicsState& state);
    virtual const GOGraphicsState& GetGraphicsState() const { return fState; }
    virtual void GetObject(GADict& out) const { out = fDict; }
    const GADict& GetDict() const { return fDict; }

    // The mask's content: made on the first request, holding a form over
    // the group when the group is a form, empty otherwise.
    GOContent* GetContent() override;
    GOResourceManager* GetResourceManager() override { return nullptr; }
    void GetInitialGraphicsState(GOGraphicsState& out) override { CopyGraphicsState(out); }
    // Assigns the captured graphics state to `out`.
    virtual void CopyGraphicsState(GOGraphicsState& out) const;
    virtual void AcceptContent(GOVisitor& visitor);
    // Whether the content was made (without making it).
    bool HasContent() const { return fContent != nullptr; }

    // After an edit of the mask's drawing: a changed content of one form
    // writes the form anew, and the group becomes the rewritten form.
    virtual void WriteBack();

private:
    // The dictionary (GAExWrongObjectType for a mask without one).
    const GADict& Dict() const;

    GADict fDict;
    GSharedObject<GOXObjectResource> fGroup;
    GSharedObject<GOFunction> fTransfer;
    GOGraphicsState fState;
    std::unique_ptr<GOSoftMaskContent> fContent;
};
