#pragma once
// Contour nodes: one per region (the node doubles as its outer boundary)
// and one per hole, in a tree in which holes hang under their region and
// regions lying inside a hole under that hole. Nodes are blocks of the map
// builder's node allocator (256 a page).
#include <cstdint>

#include "TAllocator.h"
#include "TCutChain.h"

namespace GeoMapper {

// Makes a node headed by (c, s): role -1 a hole, +1 a region, 0 head, side
// and flag only. A hole whose parent candidate is a hole goes under that
// hole's region; a region whose candidate is a region goes under the
// region's parent (hole) or stays a top node. Closed kinds when c's side s
// already has a previous chain. The root flag is set when an owner is
// given; a region takes it as its parent. TMemoryException when the
// allocator has no room.
TContourNode* NewContourNode(ADT::TFixedSizeAllocator& allocator, TCutChain* c, int32_t s, int32_t role,
                             TContourNode* candidate, void* owner);
void FreeContourNode(ADT::TFixedSizeAllocator& allocator, TContourNode* node);

bool IsHole(const TContourNode& node);
bool IsRegion(const TContourNode& node);
// Kinds 3 and 4.
bool IsClosed(const TContourNode& node);
// A hole itself, a region its parent.
TContourNode* Container(TContourNode* node);
// A region's fill, a hole's parent region's.
TFill* RegionFill(const TContourNode& node);
// Takes the node out of its parent's children.
void UnlinkFromParent(TContourNode* node);
// Puts the node at the front of the parent's children.
void LinkUnder(TContourNode* node, TContourNode* parent);
// Moves every child of `from` to the front of `to`'s children.
void MoveChildren(TContourNode* from, TContourNode* to);
// The map builder the root points to, reached from any node; null when
// the tree has no root (TAccessException on a parent cycle).
void* MapOwner(const TContourNode* node);
// Gives the node to every chain side of the cycle through (c, s); bounded
// by the chain list's count (TAccessException on a ring that never
// returns).
void AssignCycle(TContourNode* node, TCutChain* c, int32_t s);
// The box of a closed node's exact chains; false for an open node or one
// without vertices.
bool ContourBox(const TContourNode& node, ADT::TIntBox& box);

// 1 when P lies inside the contour, -1 outside, 0 on its boundary: the
// parity of the chains that the ray from P towards decreasing x crosses,
// each crossing decided on the one segment of the chain that passes P's
// height in (y, x) order; a free chain end at or below P counts as a
// vertex of its own. An empty chain counts the point where its neighbours
// meet it (its side-0 next or side-1 previous), under the same test.
int32_t PointInContour(const TContourNode& node, const TPointRef& p);

// After region R was split off into N1 (and N2; either may be null):
// every hole of R whose first point lies inside one of them moves under
// it. With more than 3 holes the new nodes' boxes filter first; whether
// they did is returned.
bool RedistributeHoles(TContourNode* region, TContourNode* n1, TContourNode* n2);

}  // namespace GeoMapper
