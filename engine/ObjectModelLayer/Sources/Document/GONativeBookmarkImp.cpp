#include "GONativeBookmarkImp.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAArray.h"
#include "GANumber.h"
#include "GDict.h"
#include "GName.h"
#include "GOBookmark.h"
#include "GOColorValue.h"

namespace {

// The lines an item adds to the visible outline of an open parent.
int64_t GONBIWeight(const GOBookmark* item) {
    const int32_t count = item->GetCount();
    return count > 0 ? 1 + static_cast<int64_t>(count) : 1;
}

// Counts are 32-bit in the model; sums of hostile counts are kept in range.
int32_t GONBIClamp(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void GONBIPutCount(const GADict& dict, int64_t value) {
    dict.Put(GName("Count"), GANumber(dict.GetDoc(), GONBIClamp(value), kGADirect));
}

// The dictionary under `key`, or an empty handle when it is absent or no
// dictionary.
GADict GONBILinkDict(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    return value.GetType() == kGADict ? GADict(value) : GADict();
}

void GONBIUnlink(const GADict& dict) {
    dict.Remove(GName("Parent"));
    dict.Remove(GName("Prev"));
    dict.Remove(GName("Next"));
}

}  // namespace

GONativeBookmarkImp::~GONativeBookmarkImp() = default;

void GONativeBookmarkImp::PropagateCount(GOBookmark* item, int32_t delta) {
    GDict<const GOBookmark*, bool> seen;
    for (GOBookmark* ancestor = item->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (seen.Contains(ancestor)) return;
        seen.Set(ancestor, true);
        const int64_t count = ancestor->GetCount();
        const int64_t changed = count < 0 ? count - delta : count + delta;
        GONBIPutCount(ancestor->GetDict(), changed);
        // The lines an ancestor shows its own parent change by the delta
        // when it was open, even when its last visible descendants just
        // went (it then shows one line instead of 1 + count), and when it
        // had none and now has some. A closed ancestor hides the change.
        const bool wasOpen = count > 0;
        const bool nowOpen = GONBIClamp(changed) > 0;
        if (!wasOpen && !nowOpen) return;
    }
}

void GONativeBookmarkImp::AppendChild(GOBookmark* item) {
    if (GOBookmark* last = fServed->GetLast()) {
        last->GetImp()->InsertAfter(item);
        return;
    }
    const int32_t weight = GONBIClamp(GONBIWeight(item));
    const GADict& parent = fServed->GetDict();
    const GADict& dict = item->GetDict();
    dict.Put(GName("Parent"), parent);
    parent.Put(GName("Last"), dict);
    parent.Put(GName("First"), dict);
    PropagateCount(item, weight);
}

void GONativeBookmarkImp::InsertBefore(GOBookmark* item) {
    const GADict& self = fServed->GetDict();
    GADict parent;
    self.GetDict(parent, GName("Parent"));  // a broken outline throws before any write
    const int32_t weight = GONBIClamp(GONBIWeight(item));
    const GADict& dict = item->GetDict();
    const GADict previous = GONBILinkDict(self, "Prev");
    if (previous.IsValid()) {
        previous.Put(GName("Next"), dict);
        dict.Put(GName("Prev"), previous);
    } else {
        parent.Put(GName("First"), dict);
    }
    self.Put(GName("Prev"), dict);
    dict.Put(GName("Next"), self);
    dict.Put(GName("Parent"), parent);
    PropagateCount(item, weight);
}

void GONativeBookmarkImp::InsertAfter(GOBookmark* item) {
    const GADict& self = fServed->GetDict();
    GADict parent;
    self.GetDict(parent, GName("Parent"));
    const int32_t weight = GONBIClamp(GONBIWeight(item));
    const GADict& dict = item->GetDict();
    const GADict next = GONBILinkDict(self, "Next");
    if (next.IsValid()) {
        next.Put(GName("Prev"), dict);
        dict.Put(GName("Next"), next);
    } else {
        parent.Put(GName("Last"), dict);
    }
    self.Put(GName("Next"), dict);
    dict.Put(GName("Prev"), self);
    dict.Put(GName("Parent"), parent);
    PropagateCount(item, weight);
}

void GONativeBookmarkImp::RemoveSibling(bool next) {
    const char* const toward = next ? "Next" : "Prev";
    const char* const back = next ? "Prev" : "Next";
    const char* const end = next ? "Last" : "First";
    GOBookmark* removed = next ? fServed->GetNext() : fServed->GetPrev();
    if (!removed || removed == fServed) return;
    // Without a parent there is no "First" or "Last" to keep right: an item
    // outside the outline is left as it is.
    const GADict parent = GONBILinkDict(fServed->GetDict(), "Parent");
    if (!parent.IsValid()) return;
    const GADict& self = fServed->GetDict();
    const int32_t weight = GONBIClamp(GONBIWeight(removed));
    const GADict beyond = GONBILinkDict(removed->GetDict(), toward);
    if (beyond.IsValid() && !beyond.IsSameObject(self)) {
        beyond.Put(GName(back), self);
        self.Put(GName(toward), beyond);
    } else {
        parent.Put(GName(end), self);
        self.Remove(GName(toward));
    }
    PropagateCount(removed, -weight);
    GONBIUnlink(removed->GetDict());
}

void GONativeBookmarkImp::RemoveNext() { RemoveSibling(true); }

void GONativeBookmarkImp::RemovePrevious() { RemoveSibling(false); }

void GONativeBookmarkImp::RemoveFirstChild() { RemoveEndChild(true); }

void GONativeBookmarkImp::RemoveLastChild() { RemoveEndChild(false); }

void GONativeBookmarkImp::RemoveEndChild(bool first) {
    GOBookmark* child = first ? fServed->GetFirst() : fServed->GetLast();
    if (!child) return;
    GOBookmark* sibling = first ? child->GetNext() : child->GetPrev();
    if (sibling == child) sibling = nullptr;
    if (sibling && (first ? sibling->GetPrev() : sibling->GetNext()) == child) {
        if (first) {
            sibling->GetImp()->RemovePrevious();
        } else {
            sibling->GetImp()->RemoveNext();
        }
        return;
    }
    const GADict& self = fServed->GetDict();
    const int32_t weight = GONBIClamp(GONBIWeight(child));
    if (sibling) {
        // A sibling that does not link back (a damaged outline) still
        // follows the child: it becomes the new end of the children.
        self.Put(GName(first ? "First" : "Last"), sibling->GetDict());
        sibling->GetDict().Remove(GName(first ? "Prev" : "Next"));
    } else {
        self.Remove(GName("First"));
        self.Remove(GName("Last"));
    }
    PropagateCount(child, -weight);
    GONBIUnlink(child->GetDict());
}

void GONativeBookmarkImp::SetOpen(bool open) {
    const int32_t count = fServed->GetCount();
    if (!((open && count < 0) || (!open && count > 0))) return;
    // -INT32_MIN does not exist; such a count stays as far from zero as it can.
    const int32_t flipped = count == INT32_MIN ? INT32_MAX : -count;
    GONBIPutCount(fServed->GetDict(), flipped);
    PropagateCount(fServed, flipped);
}

void GONativeBookmarkImp::SetFlags(int32_t flags) {
    const GADict& dict = fServed->GetDict();
    dict.Put(GName("F"), GANumber(dict.GetDoc(), flags, kGADirect));
}

void GONativeBookmarkImp::SetColor(const GORGBValue& color) {
    const GADict& dict = fServed->GetDict();
    const GADoc doc = dict.GetDoc();
    double red = 0, green = 0, blue = 0;
    color.Get(red, green, blue);
    const GAArray array(doc, kGAIndirect);
    for (double component : {red, green, blue}) array.Append(GANumber(doc, component, kGADirect));
    dict.Put(GName("C"), array);
}
