/*
 * Keeps the stacks of painted objects that cover a region and works out which of them can be seen.
 * Crossing an outline edge derives a new stack with one unit of winding added or cancelled;
 * FindCover tells whether a single object settles a region, and Reduce strips entries hidden by
 * clips or opaque objects. Stacks hold only signed indices and look the objects up in their mixer,
 * so an object must be known there before a stack naming it is examined. Methods that make a stack
 * return a plain new pointer which the caller must delete.
 */
#include "PaintStack.h"

#include <cstdlib>
#include <stdexcept>

#include "PaintMixer.h"

namespace KvelTrapper {

namespace {

int32_t Magnitude(int32_t reference) { return reference < 0 ? -reference : reference; }

}  // namespace

// Mix objects

PaintMixObject::PaintMixObject(int32_t kind, int32_t variation, int32_t fillRule, int32_t clip, int32_t maskDepth,
                               int32_t maskFirst, int32_t maskLast)
    : fKind(kind), fVariation(variation), fFillRule(fillRule), fClip(clip), fMaskFirst(maskFirst),
      fMaskLast(maskLast), fMaskDepth(maskDepth) {}

PaintMixObject::~PaintMixObject() = default;

// The base class adds no conditions of its own, so the fields compared in Equivalent decide alone;
// a subclass overrides this to refuse a match, never to force one.
bool PaintMixObject::MixingExtras(const PaintMixObject&) const { return true; }

bool PaintMixObject::EqualityExtras(const PaintMixObject&) const { return true; }

// Paint 0 means none was set. An object given index 7 without a paint gets paint 7, while one
// whose paint was set to 3 beforehand keeps 3 and can match others of that paint.
void PaintMixObject::SetIndex(int32_t index) {
    fIndex = index;
    if (fPaint == 0) fPaint = index;
}

// The end only grows. The first row replaces kUnset, which needs its own test because as the
// largest int32_t it would otherwise beat every row.
void PaintMixObject::ExtendEnd(int32_t row) {
    if (fEnd == kUnset || fEnd < row) fEnd = row;
}

// Clip, fill rule, masks and variation are left out on purpose of the comparison: two objects may
// differ in them and still mix alike. Only a's extras are asked, so an override has to give the
// same answer with the arguments swapped.
bool PaintMixObject::Equivalent(const PaintMixObject& a, const PaintMixObject& b) {
    if (a.fIndex == b.fIndex) return true;
    return a.fPaint == b.fPaint && a.fKind == b.fKind && a.fGroup == b.fGroup && a.MixingExtras(b);
}

bool PaintMixObject::SameAs(const PaintMixObject& a, const PaintMixObject& b) {
    return a.fPaint == b.fPaint && a.fKind == b.fKind && a.fVariation == b.fVariation && a.fFillRule == b.fFillRule &&
           a.fClip == b.fClip && a.fImageMask == b.fImageMask && a.fGroup == b.fGroup && a.fMaskFirst == b.fMaskFirst &&
           a.fMaskLast == b.fMaskLast && a.fMaskDepth == b.fMaskDepth && a.EqualityExtras(b);
}

BlendGroup::~BlendGroup() = default;

// Stacks

PaintMixerPaintStack::PaintMixerPaintStack(PaintMixer* owner) : mixer(owner) {}

PaintMixerPaintStack::~PaintMixerPaintStack() = default;

PaintMixerPaintStack* PaintMixerPaintStack::Clone() const {
    auto* copy = new PaintMixerPaintStack(mixer);
    copy->entries = entries;
    copy->reduced = reduced;
    copy->end = end;
    return copy;
}

// The end stays kUnset, so GetEnd reads it from the object on first use. The reference is stored
// unchecked; an index the mixer lacks shows up only when ObjectOf looks for it.
PaintMixerPaintStack* PaintMixerPaintStack::MakeSingle(int32_t object) const {
    auto* single = new PaintMixerPaintStack(mixer);
    single->entries.push_back(object);
    single->reduced = true;
    return single;
}

// Drops the sign, so 7 and -7 both give object 7. A missing mixer and an unknown index end in the
// same exception, which spares the callers a null test.
const PaintMixObject& PaintMixerPaintStack::ObjectOf(int32_t reference) const {
    const PaintMixObject* object = mixer != nullptr ? mixer->GetObject(static_cast<uint32_t>(Magnitude(reference))) : nullptr;
    if (object == nullptr) throw std::out_of_range("a paint stack names an object its mixer does not hold");
    return *object;
}

// Leaves this stack untouched and returns a new, unreduced one. With entries {2, 5, 5, 7} under
// the nonzero rule, crossing 5 gives {2, 5, 5, 5, 7} and crossing -5 gives {2, 5, 7}; crossing -5
// from {2, 7} gives {2, -5, 7}. Under even-odd, 5 and -5 both toggle the single entry.
PaintMixerPaintStack* PaintMixerPaintStack::Cross(int32_t c, int32_t fillRule) const {
    if (c == 0) return nullptr;
    // Even-odd entries are kept positive, so the direction of the crossing is dropped before
    // anything is compared or stored.
    if (fillRule == PaintMixObject::kEvenOdd && c < 0) c = -c;
    const int32_t k = Magnitude(c);
    // Looked up before the new stack is allocated, so the exception for an unknown object leaks
    // nothing.
    const PaintMixObject& o = ObjectOf(k);
    auto* next = new PaintMixerPaintStack(mixer);
    next->end = end;
    const auto lower = [&]() {
        if (static_cast<uint32_t>(o.GetEnd()) < static_cast<uint32_t>(next->end)) next->end = o.GetEnd();
    };
    size_t i = 0;
    const size_t n = entries.size();
    for (; i < n && Magnitude(entries[i]) < k; ++i) next->entries.push_back(entries[i]);
    bool done = false;
    for (; i < n && Magnitude(entries[i]) == k; ++i) {
        // Entries of the same sign are wound the same way and stay; the new unit is appended after
        // them. An entry of the opposite sign falls through and is cancelled.
        if (fillRule == PaintMixObject::kNonZero && entries[i] == c) {
            next->entries.push_back(entries[i]);
            continue;
        }
        // One unit of winding cancelled, or the even-odd object switched
        // off.
        if (o.GetEnd() == end) next->end = kUnset;
        // Copying resumes at i + 1, which drops exactly one entry; further units of the same
        // object and everything above it come along.
        next->entries.insert(next->entries.end(), entries.begin() + static_cast<std::ptrdiff_t>(i + 1), entries.end());
        done = true;
        break;
    }
    if (!done) {
        // Here i stands at the first entry above the object, so c lands after its equal units and
        // before larger indices, which keeps the magnitudes in order.
        next->entries.insert(next->entries.end(), c);
        lower();
        next->entries.insert(next->entries.end(), entries.begin() + static_cast<std::ptrdiff_t>(i), entries.end());
    }
    return next;
}

// Stops at the first entry not below the reference, so inserting 5 into {2, 5} gives {2, 5, 5}:
// duplicates are accepted as further units. Zero names no object and is refused.
bool PaintMixerPaintStack::Insert(int32_t reference) {
    if (reference == 0) return false;
    auto at = entries.begin();
    while (at != entries.end() && *at < reference) ++at;
    entries.insert(at, reference);
    return true;
}

// Matches the signed value, not the magnitude: Remove(5) leaves {-5} alone and returns false. Only
// the first match goes, so {5, 5} becomes {5}.
bool PaintMixerPaintStack::Remove(int32_t reference) {
    if (reference == 0 || entries.empty()) return false;
    for (auto at = entries.begin(); at != entries.end(); ++at)
        if (*at == reference) {
            entries.erase(at);
            return true;
        }
    return false;
}

void PaintMixerPaintStack::ClearEntries() { entries.clear(); }

void PaintMixerPaintStack::ReplaceEntries(int32_t reference) { entries.assign(1, reference); }

// Records the objects top first and without sign, so {2, -5, 7} is saved as 7, 5, 2. A later call
// does not overwrite a saved list, so it survives changes to the entries; call this before they
// are cleared or replaced.
void PaintMixerPaintStack::SaveSources() {
    if (!sources.empty()) return;
    for (auto at = entries.rbegin(); at != entries.rend(); ++at) sources.push_back(Magnitude(*at));
}

// A value other than kUnset is taken as known and returned at once. For an empty stack, or one
// whose objects have no outline yet, the result is kUnset and the next call searches again.
uint32_t PaintMixerPaintStack::GetEnd() {
    if (end != kUnset) return static_cast<uint32_t>(end);
    for (int32_t reference : entries) {
        const int32_t objectEnd = ObjectOf(reference).GetEnd();
        if (static_cast<uint32_t>(objectEnd) < static_cast<uint32_t>(end)) end = objectEnd;
    }
    return static_cast<uint32_t>(end);
}

// The result lies in 0 to 256. {1, 4} gives 1 * 16 + 4 = 20, the same as {20}, so equal hashes
// still need a comparison. Each step shifts by four bits and the sum wraps at 32, so only the
// topmost eight entries have any effect.
uint32_t PaintMixerPaintStack::Hash() const {
    uint32_t h = 0;
    for (int32_t reference : entries) h = h * 16 + static_cast<uint32_t>(reference);
    return h % 257;
}

// Hashes paints instead of indices, so stacks of different objects with the same paints in the
// same order fall together, as the paint comparison in MixedLess needs.
uint32_t PaintMixerPaintStack::PaintHash() const {
    uint32_t h = 0;
    for (int32_t reference : entries) h = h * 16 + static_cast<uint32_t>(ObjectOf(reference).GetPaint());
    return h % 257;
}

// A strict order: equal stacks are not less either way round. Only a's reduced flag is read, so
// both stacks should be of the same sort. Entries are compared from the top: {3, 5} comes before
// {2, 7} because 5 < 7.
bool PaintMixerPaintStack::Less(const PaintMixerPaintStack& a, const PaintMixerPaintStack& b) {
    if (!a.reduced && a.end != b.end) return static_cast<uint32_t>(a.end) < static_cast<uint32_t>(b.end);
    if (a.entries.size() != b.entries.size()) return a.entries.size() < b.entries.size();
    for (size_t i = a.entries.size(); i-- > 0;)
        if (a.entries[i] != b.entries[i]) return a.entries[i] < b.entries[i];
    return false;
}

// Without a mixer, or when it does not merge by paint, this is plain Less. Otherwise the end is
// ignored and positions with equivalent objects are passed over, so two stacks count as equal when
// every pair from the top down is equivalent.
bool PaintMixerPaintStack::MixedLess(const PaintMixerPaintStack& a, const PaintMixerPaintStack& b) {
    if (a.mixer == nullptr || !a.mixer->MergeByPaint()) return Less(a, b);
    if (a.entries.size() != b.entries.size()) return a.entries.size() < b.entries.size();
    for (size_t i = a.entries.size(); i-- > 0;) {
        const PaintMixObject& x = a.ObjectOf(a.entries[i]);
        const PaintMixObject& y = b.ObjectOf(b.entries[i]);
        if (!PaintMixObject::Equivalent(x, y)) return Magnitude(a.entries[i]) < Magnitude(b.entries[i]);
    }
    return false;
}

// Relies on entries in increasing magnitude and on a clip having a smaller index than what it
// clips. In {2, 4, 9}, with 9 clipped by 4 and 4 by 2, the search from 9 finds 4, then 2, and
// succeeds; in {4, 9} it runs out and fails. Clip 0 ends the chain.
bool PaintMixerPaintStack::ClipChainInside(int32_t clip, int32_t at) const {
    int32_t j = at - 1;
    while (clip != 0) {
        bool found = false;
        for (; j >= 0; --j) {
            const int32_t m = Magnitude(entries[static_cast<size_t>(j)]);
            // Magnitudes only fall from here on, so once one is below the clip, the clip cannot
            // follow.
            if (m < clip) return false;
            if (m == clip) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        clip = ObjectOf(clip).GetClip();
        --j;
    }
    return true;
}

// True with object 0 means nothing shows, true with an index means that object alone settles the
// region, and false means the stack has to be mixed. It looks for V, the topmost entry inside its
// clips, and then for the lowest such entry B, and compares their groups.
bool PaintMixerPaintStack::FindCover(int32_t& object) const {
    object = 0;
    if (entries.empty()) return true;
    const int32_t n = static_cast<int32_t>(entries.size());
    const auto masked = [](const PaintMixObject& o) { return o.InSoftMask() || o.HasSoftMask() || o.GetImageMask() != 0; };
    const PaintMixObject* top = &ObjectOf(entries[n - 1]);
    if (masked(*top)) return false;
    const PaintMixObject* v = nullptr;
    int32_t vAt = -1;
    if (top->GetClip() == 0 || ClipChainInside(top->GetClip(), n - 1)) {
        v = top;
        vAt = n - 1;
    } else {
        int32_t clipAbove = top->GetClip();
        for (int32_t j = n - 2; j >= 0; --j) {
            const PaintMixObject& o = ObjectOf(entries[j]);
            if (masked(o)) return false;
            // A clip that has just failed for the entry above is not tried again: fewer entries
            // lie below this one, so its chain would fail here too.
            if (o.GetClip() == 0 || (o.GetClip() != clipAbove && ClipChainInside(o.GetClip(), j))) {
                v = &o;
                vAt = j;
                break;
            }
            clipAbove = o.GetClip();
        }
        if (v == nullptr) return true;
    }
    if (v->GetKind() != PaintMixObject::kOpaque) return false;
    const PaintMixObject* b = &ObjectOf(entries[0]);
    // A clipped bottom entry has nothing below it that could be its clip, so it cannot show; the
    // search climbs to the first entry that can.
    if (b->GetClip() != 0) {
        int32_t clipBelow = b->GetClip();
        int32_t stop = n;
        for (int32_t j = 1; j < n; ++j) {
            const PaintMixObject& o = ObjectOf(entries[j]);
            if (o.InSoftMask() || o.HasSoftMask()) return false;
            if (o.GetClip() == 0 || (o.GetClip() != clipBelow && ClipChainInside(o.GetClip(), j))) {
                stop = j;
                b = &o;
                break;
            }
            clipBelow = o.GetClip();
        }
        // Everything below V is clipped away.
        if (stop >= vAt) {
            object = v->GetIndex();
            return true;
        }
    }
    if (mixer->IsGroupWithin(static_cast<uint32_t>(b->GetGroup()), v->GetGroup())) {
        object = v->GetIndex();
        return true;
    }
    return false;
}

// Works from the top down, so the fate of everything above an entry is settled when it is reached.
// With unclipped, unmasked objects of one group {2, 5, 9}, 9 transparent and 5 opaque, 9 stays, 5
// stays and hides 2, which leaves {5, 9}.
PaintMixerPaintStack* PaintMixerPaintStack::Reduce() const {
    PaintMixerPaintStack* copy = Clone();
    copy->reduced = true;
    if (reduced || entries.empty()) return copy;
    std::vector<int32_t>& e = copy->entries;
    for (int32_t& reference : e) reference = Magnitude(reference);
    const int32_t n = static_cast<int32_t>(e.size());
    // Entries are marked rather than erased, so positions in the copy still agree with this
    // stack's own entries, which ClipChainInside reads.
    std::vector<bool> removed(static_cast<size_t>(n), false);
    // Whether an object above `at` that is kept, or one of its groups, has
    // a soft mask whose range holds the index.
    const auto maskAboveHolds = [&](int32_t at, int32_t index) {
        for (int32_t j = at + 1; j < n; ++j) {
            if (removed[j]) continue;
            const PaintMixObject& above = ObjectOf(e[j]);
            if (above.HasSoftMask() && index >= above.GetMaskFirst() && index <= above.GetMaskLast()) return true;
            int32_t g = above.GetGroup();
            // Parents come before their groups: the walk ends within the table.
            for (int32_t guard = 0; guard <= mixer->GroupCount(); ++guard) {
                const BlendGroup* group = mixer->GetGroup(static_cast<uint32_t>(g));
                if (group == nullptr) break;
                if (group->MaskHolds(index)) return true;
                if (g == 0) break;
                g = group->parent;
            }
        }
        return false;
    };
    // The same object counted twice: the upper entry goes.
    const auto duplicate = [&](int32_t i) { return i > 0 && e[i - 1] == e[i]; };
    int32_t i = n - 1;
    while (i >= 0) {
        const PaintMixObject& o = ObjectOf(e[i]);
        if (o.InSoftMask()) {
            // Soft-mask content paints nothing itself; it is kept only while something kept above
            // it still uses a mask that includes it.
            if (!maskAboveHolds(i, o.GetIndex()) || duplicate(i)) removed[i] = true;
            --i;
            continue;
        }
        if (o.GetClip() != 0 && !ClipChainInside(o.GetClip(), i)) {
            removed[i] = true;
            --i;
            continue;
        }
        if (o.HasSoftMask() || o.GetImageMask() != 0 || o.GetKind() != PaintMixObject::kOpaque) {
            if (duplicate(i)) removed[i] = true;
            --i;
            continue;
        }
        if (duplicate(i)) {
            removed[i] = true;
            --i;
            continue;
        }
        // Opaque and covering: what lies below it inside its group is
        // hidden, soft-mask content apart.
        int32_t j = i - 1;
        for (; j >= 0; --j) {
            const PaintMixObject& below = ObjectOf(e[j]);
            if (!mixer->IsGroupWithin(static_cast<uint32_t>(below.GetGroup()), o.GetGroup())) break;
            if (!below.InSoftMask()) removed[j] = true;
        }
        // Resumes at the first entry outside the opaque object's group, which is still judged by
        // itself. Soft-mask content passed on the way stays.
        i = j;
    }
    std::vector<int32_t> kept;
    kept.reserve(e.size());
    // The second test drops repeats that the jump past an opaque object left unexamined.
    for (int32_t k = 0; k < n; ++k)
        if (!removed[k] && (kept.empty() || kept.back() != e[k])) kept.push_back(e[k]);
    e.swap(kept);
    // The entries that set the old minimum may be gone, so GetEnd has to search again.
    copy->end = kUnset;
    return copy;
}

}  // namespace KvelTrapper
