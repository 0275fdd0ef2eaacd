#pragma once
// What a visitor's walk asks before it descends: which kinds of object to
// visit, in which order, whether to stream unloaded pages and forms once
// instead of loading them, and how to visit objects that many elements share
// (resources, clipping objects, soft masks) once per walk while every later
// user of an object a visitor replaced takes the replacement.
#include <cstdint>
#include <map>

#include "GACloneUtilities.h"
#include "GAObject.h"
#include "GDict.h"
#include "GOTypeSet.h"
#include "GSharedObject.h"

class GOClippingObject;
class GOContentObject;
class GOResource;
class GOSoftMaskDict;
class GOVisitor;

// From a resource's PDF object to the PDF object that replaces it.
typedef GAObjectMap GOReplacementMap;

class GOProcessingStrategy {
public:
    GOProcessingStrategy() = default;
    // Copies the flags; replacements waiting for their content stay behind.
    GOProcessingStrategy(const GOProcessingStrategy& other)
        : fVisitsResources(other.fVisitsResources), fSecondFlag(other.fSecondFlag) {}
    GOProcessingStrategy& operator=(const GOProcessingStrategy&) = delete;
    // Deletes the replacements no content took.
    virtual ~GOProcessingStrategy();

    // Puts `replacement` (none: nothing) in the place of `old` in its
    // container once the visit of `old` has returned: a visitor must not
    // take the object it stands on out of the walk itself. The strategy owns
    // `replacement` until then. A clipping object, which elements share, is
    // replaced for every holder the walk meets (ReplaceSharedChild with
    // `flag`); any other object by the content that walks it.
    virtual void ReplaceContentObject(GOContentObject* old, GOContentObject* replacement, bool flag);
    // Hands over the replacement recorded for `old`: true when one was
    // recorded (`replacement` then belongs to the caller; null asks for
    // removal).
    virtual bool TakeContentReplacement(GOContentObject* old, GOContentObject*& replacement);

    // Whether the walk wants objects of any kind of `kinds`.
    virtual bool WantsObject(const GOTypeSet& kinds) const = 0;
    virtual const GOTypeSet& GetTypeSet() const = 0;
    // Whether a resource met again has a recorded replacement to take.
    virtual bool HasReplacements() const = 0;
    virtual GOReplacementMap& GetReplacements() = 0;
    // Records `replacement` for `old`; with forgetOld the old resource counts as not visited.
    virtual void ReplaceResource(GOResource* old, GOResource* replacement, bool forgetOld) = 0;
    virtual void MarkReplaced() = 0;
    virtual void ClearHasReplacements() = 0;
    // Visits `resource` once per walk.
    virtual void ProcessChild(GOResource* resource, GOVisitor& visitor) = 0;
    // The resource counts as not visited: the walk visits it again when it
    // meets it next. Strategies that keep no visits ignore it.
    virtual void ForgetResource(GOResource*) {}
    // Visits a shared clipping object once per walk; answers what the
    // holder keeps: the recorded replacement, or the object itself.
    virtual GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) = 0;
    virtual void ReplaceSharedChild(GOClippingObject* old, GOClippingObject* replacement, bool forgetOld) = 0;
    virtual void ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor& visitor) = 0;
    virtual void ResetSharedChildren() = 0;
    // Forgets what was visited and replaced; visited soft masks stay.
    virtual void Reset() = 0;
    virtual bool VisitsBackwards() const = 0;
    // Whether unloaded pages and forms are parsed once instead of loaded.
    virtual bool StreamsContent() const = 0;
    // Answers whether MarkReplaced was called since the last call, and clears it.
    virtual bool TakeReplaced() = 0;
    // Whether elements visit their resources (and the fill colour's space).
    virtual bool VisitsResources() const { return fVisitsResources; }
    // Whether paths and text hand their stroke colour's space to the visitor.
    virtual bool GetSecondFlag() const { return fSecondFlag; }
    virtual void SetVisitsResources(bool visits) { fVisitsResources = visits; }
    virtual void SetSecondFlag(bool value) { fSecondFlag = value; }

protected:
    bool fVisitsResources = true;
    bool fSecondFlag = true;

private:
    std::map<GOContentObject*, GOContentObject*> fContentReplacements;  // values owned
};

// The strategy of every visitor that does not bring its own.
class GOProcessingStrategyDefault : public GOProcessingStrategy {
public:
    GOProcessingStrategyDefault();
    // Copies the flags and the kinds; what was visited or replaced is not copied.
    GOProcessingStrategyDefault(const GOProcessingStrategyDefault& other);
    ~GOProcessingStrategyDefault() override;

    bool WantsObject(const GOTypeSet& kinds) const override;
    const GOTypeSet& GetTypeSet() const override { return fKinds; }
    bool HasReplacements() const override { return fReplacementPending; }
    GOReplacementMap& GetReplacements() override { return fResourceReplacements; }
    void ReplaceResource(GOResource* old, GOResource* replacement, bool forgetOld) override;
    void MarkReplaced() override { fReplaced = true; }
    void ClearHasReplacements() override { fReplacementPending = false; }
    void ProcessChild(GOResource* resource, GOVisitor& visitor) override;
    GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) override;
    void ReplaceSharedChild(GOClippingObject* old, GOClippingObject* replacement, bool forgetOld) override;
    void ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor& visitor) override;
    void ResetSharedChildren() override;
    void Reset() override;
    bool VisitsBackwards() const override { return fBackwards; }
    bool StreamsContent() const override { return fStreamContent; }
    bool TakeReplaced() override;

    void ForgetResource(GOResource* resource) override;
    virtual void AddTypes(const GOTypeSet& kinds);
    virtual void RemoveTypes(const GOTypeSet& kinds);
    virtual void SetVisitsBackwards(bool backwards) { fBackwards = backwards; }
    virtual GOTypeSet& GetTypeSet() { return fKinds; }
    virtual void SetStreamsContent(bool stream) { fStreamContent = stream; }

    // How many shared objects, soft masks and resources were visited.
    int32_t GetVisitedSharedCount() const { return static_cast<int32_t>(fVisitedShared.size()); }
    int32_t GetVisitedSoftMaskCount() const { return static_cast<int32_t>(fVisitedSoftMasks.size()); }
    int32_t GetVisitedResourceCount() const { return fVisitedResources.Count(); }

private:
    typedef GDict<GAObject, bool, GAObjectImpTraits> ObjectSet;

    GOTypeSet fKinds;
    bool fBackwards = false;
    bool fStreamContent = false;
    bool fReplacementPending = false;
    bool fReplaced = false;
    std::map<GOClippingObject*, GSharedObject<GOClippingObject>> fVisitedShared;
    std::map<GOClippingObject*, std::pair<GSharedObject<GOClippingObject>, GSharedObject<GOClippingObject>>>
        fSharedReplacements;
    std::map<GOSoftMaskDict*, GSharedObject<GOSoftMaskDict>> fVisitedSoftMasks;
    GOReplacementMap fResourceReplacements;
    ObjectSet fVisitedResources;
};

// The strategy of the content writer's walks: every object it is given is
// written, soft masks write their content back once, nothing is replaced.
class GOProcStrategyGenerator : public GOProcessingStrategy {
public:
    GOProcStrategyGenerator();
    ~GOProcStrategyGenerator() override;

    bool WantsObject(const GOTypeSet& kinds) const override;
    const GOTypeSet& GetTypeSet() const override { return fKinds; }
    bool HasReplacements() const override { return false; }
    // One empty table shared by every writer's strategy.
    GOReplacementMap& GetReplacements() override;
    void ReplaceResource(GOResource*, GOResource*, bool) override {}
    void MarkReplaced() override {}
    void ClearHasReplacements() override {}
    void ProcessChild(GOResource*, GOVisitor&) override {}
    GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) override;
    void ReplaceSharedChild(GOClippingObject*, GOClippingObject*, bool) override {}
    void ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor& visitor) override;
    void ResetSharedChildren() override {}
    void Reset() override {}
    bool VisitsBackwards() const override { return false; }
    bool StreamsContent() const override { return false; }
    bool TakeReplaced() override { return false; }

private:
    GOTypeSet fKinds;
    std::map<GOSoftMaskDict*, GSharedObject<GOSoftMaskDict>> fHandledSoftMasks;
};
