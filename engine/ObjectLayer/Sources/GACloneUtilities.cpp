#include "GACloneUtilities.h"

#include <memory>
#include <vector>

#include "GAArray.h"
#include "GACloneStrategy.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAObjectKey.h"
#include "GAShallowCloneStrategy.h"
#include "GAStream.h"
#include "GName.h"

namespace {

// Shares every member that more than one container may hold (indirect and
// in-memory objects) and copies the file-backed direct ones, which belong to
// one container only.
class KeepChildrenStrategy : public GACloneStrategy {
public:
    int32_t Decide(const GName&, const GAObject& value) override { return DecideElement(value); }
    int32_t DecideElement(const GAObject& value) override {
        return value.IsIndirect() || value.IsInline() ? kGAReplaceChild : kGACloneChild;
    }
    GAObject GetReplacement(const GName&, const GAObject& value) override { return value; }
    GAObject GetElementReplacement(const GAObject& value) override { return value; }
};

bool IsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

bool IsContainer(int32_t type) { return type == kGAArray || type == kGADict || type == kGAStream; }

// One replacement walk. Every container entered is remembered: one met
// again, through a reference cycle (a page's "Parent") or shared by two
// containers, is not walked again. A container that changed is found in the
// map by then; one still being walked counts as unchanged where the cycle
// closes.
//
// The containers on the current path are frames of an explicit stack, not
// nested calls: a chain of indirect objects (outline items linked by
// "Next", a degenerate page tree) makes the path as long as the chain.
class ReplaceWalk {
public:
    explicit ReplaceWalk(GAObjectMap& map) : fMap(map), fEntered(7) {}

    bool Run(GAObject& object) {
        if (!Enter(object)) return Replaced(object);
        bool changed = false;
        while (!fFrames.empty()) {
            Frame& top = *fFrames.back();
            GAObject member;
            if (Next(top, member)) {
                if (Enter(member)) continue;  // its frame is on top now
                if (Replaced(member)) top.Change(member);
                continue;
            }
            GAObject result(top.container);
            changed = Finish(top, result);
            fFrames.pop_back();
            if (fFrames.empty()) {
                object = result;
                break;
            }
            if (changed) fFrames.back()->Change(result);
        }
        return changed;
    }

private:
    // Members are destroyed in reverse order: the iterator goes before the
    // handle that keeps its dictionary alive.
    struct Frame {
        GAObject container;
        GAArray array;
        GADict dict;  // the dictionary or the stream's dictionary
        int32_t index = 0;
        int32_t count = 0;
        GName key{""};  // of the member being walked
        std::unique_ptr<GADictIterator> entries;
        GDict<int32_t, GAObject> changedElements{7};
        GDict<GName, GAObject> changedEntries{7};

        void Change(const GAObject& value) {
            if (array.IsValid())
                changedElements.Set(index - 1, value);
            else
                changedEntries.Set(key, value);
        }
    };

    // Puts a frame for a container not met before; false for anything else.
    bool Enter(const GAObject& object) {
        if (!object.IsValid() || fMap.Contains(object)) return false;
        const int32_t type = object.GetType();
        if (!IsContainer(type)) return false;
        const GAObjectKey key(object);
        if (fEntered.Contains(key)) return false;
        fEntered.Set(key, 1);
        std::unique_ptr<Frame> frame(new Frame);
        frame->container = object;
        if (type == kGAArray) {
            frame->array = GAArray(object);
            frame->count = frame->array.GetCount();
        } else {
            if (type == kGADict)
                frame->dict = GADict(object);
            else
                GAStream(object).GetDict(frame->dict);
            frame->entries.reset(new GADictIterator(frame->dict));
        }
        fFrames.push_back(std::move(frame));
        return true;
    }

    static bool Next(Frame& frame, GAObject& member) {
        if (frame.array.IsValid()) {
            if (frame.index >= frame.count) return false;
            frame.array.Get(member, frame.index++);
            return true;
        }
        return frame.entries->Next(frame.key, member);
    }

    // An object that no frame is needed for: its replacement when it is a
    // key of the map.
    bool Replaced(GAObject& object) {
        if (!object.IsValid()) return false;
        const GAObject* mapped = fMap.Lookup(object);
        if (!mapped) return false;
        GAObject replacement(*mapped);
        // A direct replacement can sit in one container only: every place
        // gets its own copy.
        if (replacement.IsValid() && replacement.IsDirect()) replacement = GAShallowCopy(replacement);
        object = replacement;
        return true;
    }

    // The copy of a container whose members changed, made once: the map
    // remembers it under the original.
    bool Finish(Frame& frame, GAObject& result) {
        frame.entries.reset();
        if (frame.changedElements.Count() == 0 && frame.changedEntries.Count() == 0) return false;
        const GAObject copy = GAShallowCopy(frame.container);
        if (!fMap.Contains(frame.container)) fMap.Set(frame.container, copy);
        if (frame.array.IsValid()) {
            const GAArray array(copy);
            const GDict<int32_t, GAObject>& changed = frame.changedElements;
            for (int32_t i = changed.FirstEntry(); i >= 0; i = changed.NextEntry(i))
                array.Put(changed.KeyAt(i), changed.ValueAt(i));
        } else {
            GADict dict;
            if (copy.GetType() == kGAStream)
                GAStream(copy).GetDict(dict);
            else
                dict = GADict(copy);
            const GDict<GName, GAObject>& changed = frame.changedEntries;
            for (int32_t i = changed.FirstEntry(); i >= 0; i = changed.NextEntry(i))
                dict.Put(changed.KeyAt(i), changed.ValueAt(i));
        }
        result = copy;
        return true;
    }

    GAObjectMap& fMap;
    GDict<GAObjectKey, uint8_t> fEntered;
    std::vector<std::unique_ptr<Frame>> fFrames;
};

}  // namespace

GAObject GAShallowCopy(const GAObject& object) {
    if (IsNull(object)) return GAObject();
    GAObject copy(object);
    const GADoc doc = object.GetDoc();
    if (object.IsInline()) {
        KeepChildrenStrategy strategy;
        copy.Clone(strategy, doc);
    } else {
        GAShallowCloneStrategy strategy;
        copy.Clone(strategy, doc);
    }
    return copy;
}

bool GAAdoptObject(GAObject& object, const GADoc& target, bool inlineFlag) {
    if (IsNull(object)) return false;
    if (inlineFlag != object.IsInline()) {
        object.ChangeMode(inlineFlag ? kGAInline : kGADirect, target);
        return true;
    }
    if (object.GetDoc().GetObjectImp() == target.GetObjectImp()) {
        if (object.IsIndirect()) return false;
        object = GAShallowCopy(object);
        return true;
    }
    GADeepCloneStrategy strategy;
    object.Clone(strategy, target);
    return true;
}

bool GAReplaceObjects(GAObject& object, GAObjectMap& map) {
    ReplaceWalk walk(map);
    return walk.Run(object);
}
