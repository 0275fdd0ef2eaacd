/*
 * Represents a marked section inside a clipping path as a clipping group with a tag, and converts
 * such sequences into page content. The conversion first works out which groups clip, then walks
 * the tree: clipping members go into the graphics state, and nested sequences become marks or
 * containers. Both walks keep their own stack instead of recursing, so deep nesting does not use
 * up the call stack. One layer counter runs through the whole conversion.
 */
#include "GOMarkedClipSequence.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "GOCloneStrategy.h"
#include "GOColorRetouchLayer.h"
#include "GODocument.h"
#include "GOGraphicsState.h"
#include "GOMark.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPropertiesResource.h"
#include "GOTextClippingGroup.h"
#include "GOVisitor.h"

namespace {

// The tag of the sections that hold a colour retouch layer.
const char kGOMarkedSeqLayerTag[] = "SCTX_TagLayer";

bool GOMarkedSeqIsLayerTag(const GBuffer& tag) {
    // sizeof counts the closing null, hence the minus one: 14 becomes 13. Comparing lengths first
    // rejects longer tags that merely begin with the layer tag.
    const int32_t length = static_cast<int32_t>(sizeof kGOMarkedSeqLayerTag - 1);
    return tag.Length() == length && std::memcmp(tag.Data(), kGOMarkedSeqLayerTag, static_cast<size_t>(length)) == 0;
}

}  // namespace

const GOTypeSet& GOMarkedClipSequence::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingGroup::ClassTypeSet()});
    return set;
}

GOMarkedClipSequence::GOMarkedClipSequence(const GBuffer& tag, bool point) : fTag(tag), fPoint(point ? 1 : 0) {}

GOMarkedClipSequence::GOMarkedClipSequence(const GBuffer& tag, GOPropertiesResource* properties, bool point)
    : fTag(tag), fHasProperties(properties != nullptr), fResource(properties), fPoint(point ? 1 : 0) {}

GOMarkedClipSequence::GOMarkedClipSequence(const GBuffer& tag, const GADict& properties, bool point)
    : fTag(tag), fHasProperties(true), fInline(properties), fPoint(point ? 1 : 0) {}

GOMarkedClipSequence::GOMarkedClipSequence(const GOMarkedClipSequence& other, GOCloneStrategy& strategy)
    : GOClippingGroup(other, strategy),
      fTag(other.fTag),
      fHasProperties(other.fHasProperties),
      fInline(other.fInline),
      fPoint(other.fPoint) {
    if (other.fResource)
        fResource = static_cast<GOPropertiesResource*>(strategy.CloneResource(other.fResource.Get()));
}

GOMarkedClipSequence::~GOMarkedClipSequence() = default;

const GOTypeSet& GOMarkedClipSequence::GetTypeSet() const { return ClassTypeSet(); }

void GOMarkedClipSequence::Accept(GOVisitor& visitor) {
    // Begin and End enclose the members, so a visitor can follow the nesting.
    GuardedVisit(visitor, [&] { visitor.BeginMarkedClipSequence(this); });
    WalkMembers(visitor);
    GuardedVisit(visitor, [&] { visitor.EndMarkedClipSequence(this); });
}

GOObject* GOMarkedClipSequence::Clone(GOCloneStrategy& strategy) const { return new GOMarkedClipSequence(*this, strategy); }

void GOMarkedClipSequence::GetProperties(GAObject& out) const {
    out.Reset();
    if (!fHasProperties) return;
    if (fResource)
        out = fResource->GetObject();
    else if (fInline.IsValid())
        out = fInline;
}

// Picks the GOMark constructor that matches the form of the property list. The new mark belongs to
// the caller.
GOMark* GOMarkedSequenceToMark(const GOMarkedClipSequence& sequence) {
    if (!sequence.HasProperties()) return new GOMark(sequence.GetTag());
    if (GOPropertiesResource* resource = sequence.GetPropertiesResource()) return new GOMark(sequence.GetTag(), resource);
    return new GOMark(sequence.GetTag(), sequence.GetInlineProperties());
}

GOMarkedContainer* GOMarkedSequenceToContainer(const GOMarkedClipSequence& sequence, int32_t& layerCounter,
                                               GODocument* document) {
    if (GOMarkedSeqIsLayerTag(sequence.GetTag())) {
        const GADoc doc = document ? document->GetGADoc() : GADoc();
        // The layer takes the counter's present value: at 3 it gets index 3 and leaves 4 for the
        // next. Ordinary containers do not advance the counter.
        const int32_t index = layerCounter++;
        if (!sequence.HasProperties()) return new GOColorRetouchLayer(index, doc);
        if (GOPropertiesResource* resource = sequence.GetPropertiesResource())
            return new GOColorRetouchLayer(resource, index, doc);
        return new GOColorRetouchLayer(sequence.GetInlineProperties(), index, doc);
    }
    if (!sequence.HasProperties()) return new GOMarkedContainer(sequence.GetTag());
    if (GOPropertiesResource* resource = sequence.GetPropertiesResource())
        return new GOMarkedContainer(sequence.GetTag(), resource);
    return new GOMarkedContainer(sequence.GetTag(), sequence.GetInlineProperties());
}

namespace {

// Whether each group reachable from `root` restricts painting, worked out
// once for the whole tree (members before the groups that hold them).
void GOMarkedSeqClippingOf(const GOClippingGroup* root, std::unordered_map<const GOClippingObject*, bool>& out) {
    struct Frame {
        const GOClippingGroup* group;
        int32_t next;
        bool clips;
    };
    std::vector<Frame> pending(1, Frame{root, 0, false});
    while (!pending.empty()) {
        Frame& frame = pending.back();
        if (frame.next >= frame.group->GetCount()) {
            out[frame.group] = frame.clips;
            // Copied before the pop, which destroys the frame that the reference points to. The
            // parent then inherits the result, since a group clips as soon as one of its members
            // does.
            const bool clips = frame.clips;
            pending.pop_back();
            if (!pending.empty() && clips) pending.back().clips = true;
            continue;
        }
        const GOClippingObject* member = frame.group->GetAt(frame.next++);
        if (!member) continue;
        // A member that is no group answers for itself and is not recorded in the map.
        if (!member->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind))) {
            if (member->HasClipping()) frame.clips = true;
            continue;
        }
        auto known = out.find(member);
        // A group held in more than one place is walked once; later meetings reuse the recorded
        // answer.
        if (known != out.end()) {
            if (known->second) frame.clips = true;
            continue;
        }
        // Growing the vector can move the frames, so the reference must not be used after this
        // push.
        pending.push_back(Frame{static_cast<const GOClippingGroup*>(member), 0, false});
    }
}

}  // namespace

GOContentObject* GOConvertMarkedSequence(const GOMarkedClipSequence& sequence, GOGraphicsState& state,
                                         int32_t& layerCounter, GODocument* document) {
    if (sequence.IsPoint()) return GOMarkedSequenceToMark(sequence);
    std::unordered_map<const GOClippingObject*, bool> clipping;
    GOMarkedSeqClippingOf(&sequence, clipping);
    // Made before the try, but its frame is pushed inside it, so a failed push still deletes the
    // container.
    GOMarkedContainer* root = GOMarkedSequenceToContainer(sequence, layerCounter, document);
    // A nested container joins its parent's content once its own content is
    // complete: while it is built, nothing above it is attached, so that the
    // change announcements of its content do not climb the whole chain.
    struct Frame {
        const GOMarkedClipSequence* sequence;
        GOMarkedContainer* container;
        int32_t next;
    };
    std::vector<Frame> pending;
    try {
        pending.push_back(Frame{&sequence, root, 0});
        while (!pending.empty()) {
            Frame& frame = pending.back();
            if (frame.next >= frame.sequence->GetCount()) {
                // The pointer is taken out before the pop ends the frame's life. The root has no
                // parent to join and is returned at the end.
                GOMarkedContainer* done = frame.container;
                pending.pop_back();
                if (!pending.empty()) pending.back().container->GetMarkedContent()->Append(done);
                continue;
            }
            GOClippingObject* member = frame.sequence->GetAt(frame.next++);
            if (!member) continue;
            const GOTypeSet& kinds = member->GetTypeSet();
            auto known = clipping.find(member);
            // Groups are found in the map; other members were not recorded there and are asked
            // directly.
            const bool clips = known != clipping.end() ? known->second : member->HasClipping();
            // This test comes first, so a nested sequence that clips goes whole into the state,
            // gets no container and uses no layer number. A text clipping group goes there even
            // when it reports no clipping.
            if (clips || kinds.Intersects(GOTypeSet(GOTextClippingGroup::kKind))) {
                // Clips written inside marked content still clip what follows.
                state.AddClip(member);
            } else if (kinds.Intersects(GOTypeSet(GOMarkedClipSequence::kKind))) {
                const GOMarkedClipSequence* nested = static_cast<const GOMarkedClipSequence*>(member);
                // A point becomes a single mark in the content, and its members are not walked.
                if (nested->IsPoint()) {
                    frame.container->GetMarkedContent()->Append(GOMarkedSequenceToMark(*nested));
                } else {
                    GOMarkedContainer* container = GOMarkedSequenceToContainer(*nested, layerCounter, document);
                    pending.push_back(Frame{nested, container, 0});
                }
            }
        }
    } catch (...) {
        // Containers not yet attached belong to no one but their frames.
        for (size_t i = 1; i < pending.size(); ++i) delete pending[i].container;
        delete root;
        throw;
    }
    // The caller owns the returned container and, through it, all that was attached.
    return root;
}
