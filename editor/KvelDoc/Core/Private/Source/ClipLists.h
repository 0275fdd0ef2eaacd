#pragma once
// Clips compared as flat lists of elementary clips: the reader decides from
// them which painted elements share a clip and where clipping groups are
// needed. A text clipping group counts as one elementary clip; plain
// clipping groups are flattened into their members. Entries are the same
// clip when they are the same engine object.
#include <cstdint>
#include <vector>

#include "GOClippingObject.h"
#include "GSharedObject.h"

namespace KvelDoc {

using ClipList = std::vector<GSharedObject<GOClippingObject>>;

// 0 for no clip; the member count of a plain clipping group; 1 otherwise.
uint32_t ClipMemberCount(const GOClippingObject* clip);
// A plain group without members is no clip, one with a single member is
// that member simplified; anything else is itself.
GOClippingObject* SimplifyClip(GOClippingObject* clip);
// Appends the elementary clips of the clip, nested plain groups flattened
// (walked with a work list: files nest clip groups as deep as they like).
void AppendClips(ClipList& list, GOClippingObject* clip);
ClipList MakeClipList(GOClippingObject* clip);
// Appends the clips of `other` the list does not hold yet, in order.
ClipList& ClipListUnion(ClipList& list, const ClipList& other);
// Removes every clip `other` holds, keeping the order of the rest.
ClipList& ClipListRemove(ClipList& list, const ClipList& other);
// The clips of `first`, in its order (repeats kept), that `second` holds.
ClipList ClipListIntersection(const ClipList& first, const ClipList& second);
bool ClipListEquals(const ClipList& first, const ClipList& second);
// None for an empty list, the clip of a list of one, else a new clipping
// group of the list's clips in order.
GSharedObject<GOClippingObject> ClipListToClippingObject(const ClipList& list);

}  // namespace KvelDoc
