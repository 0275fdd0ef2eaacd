/*
 * Keeps pane edges lined up on shared guide positions, one set of guides per window. UpdateAll is
 * the full pass: it takes back every shift, orders the guides of each direction into a chain, then
 * lets each chained guide compute its position from its far edges and move its attached panes.
 * MoveGuide is the partial pass, placing one guide and then the later guides in its chain that
 * depend on it. Both raise fUpdating, which also starts raised, so MoveGuide does nothing until a
 * first UpdateAll has finished. The set owns the guides but not the panes, so RemovePane has to
 * come before a pane goes away.
 */
#include "KvelUIGuideSet.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIPane.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// Climbs the parents and fails at the first invisible one. A pane directly inside a "ctab" pane is
// stepped over without a visibility test, so only the "ctab" pane itself and what lies above it
// can hide the content. Reaching a "dlvi" pane ends the climb as shown. A null pane, or a chain
// longer than the depth limit, also counts as shown.
bool IsShownInTree(KvelUIPane* pane) {
    const uint32_t item = FourCharCode("dlvi"), tab = FourCharCode("ctab");
    for (int32_t depth = 0; pane && depth < 100000; ++depth) {
        if (pane->GetKind() == item) return true;
        while (pane->GetParent() && pane->GetParent()->GetKind() == tab) {
            pane = pane->GetParent();
            if (pane->GetKind() == item) return true;
        }
        if (!pane->IsVisible()) return false;
        pane = pane->GetParent();
    }
    return true;
}

// Guides.

void KvelUIGuide::Attach(int32_t kind, KvelUIPane* pane, int32_t offset) {
    // Nothing moves yet: the shift starts at 0 and the edge is first placed by a later compute or
    // apply. The pane pointer is kept as is and used by each later pass.
    KvelUIGuideAttachment attachment;
    attachment.kind = kind;
    attachment.pane = pane;
    attachment.offset = offset;
    fAttachments.push_back(attachment);
}

// Goes through the set, not straight to ApplyGuide, so that dependent guides follow.
void KvelUIGuide::MoveGuideBy(int32_t delta) {
    if (delta != 0) fSet->MoveGuide(this, delta);
}

// Undoes exactly the recorded shifts, so panes return to where they stood before this guide
// touched them. Edges that were moved are moved back, and edges that were stretched are shrunk
// back.
void KvelUIGuide::ResetGuide() {
    for (KvelUIGuideAttachment& attachment : fAttachments) {
        const int32_t shift = attachment.shift;
        attachment.shift = 0;
        if (shift == 0) continue;
        switch (attachment.kind) {
            case kGuideLeft:
            case kGuideRightMoves: attachment.pane->MoveBy(-shift, 0); break;
            case kGuideRightStretches: attachment.pane->AdjustFrame(0, 0, -shift, 0); break;
            case kGuideTop: attachment.pane->MoveBy(0, -shift); break;
            case kGuideBottomStretches: attachment.pane->AdjustFrame(0, 0, 0, -shift); break;
            default: break;
        }
    }
    // ComputeGuide takes the current position as its lower bound, so without this zero a guide
    // could grow but not shrink.
    fPosition = 0;
}

// Takes the furthest far edge, using preferred sizes so that an earlier stretch does not count. A
// label at left 10 with preferred width 80 and offset -8 asks for 10 + 80 + 8 = 98; a field
// attached by its left edge with offset 0 then starts at 98.
void KvelUIGuide::ComputeGuide() {
    int32_t position = fPosition;
    for (KvelUIGuideAttachment& attachment : fAttachments) {
        const bool counts = fVertical ? (attachment.kind == kGuideRightStretches || attachment.kind == kGuideRightMoves)
                                      : attachment.kind == kGuideBottomStretches;
        if (!counts) continue;
        KvelUIRect frame;
        attachment.pane->GetUnscrolledWindowFrame(frame);
        int32_t width = 0, height = 0;
        const bool shown = IsShownInTree(attachment.pane);
        if (shown) attachment.pane->GetPreferredSize(width, height);
        // A hidden pane asks only for its near edge, without size or offset, so it takes up no
        // room.
        const int32_t candidate = fVertical ? (shown ? frame.left + width - attachment.offset : frame.left)
                                            : (shown ? frame.top + height - attachment.offset : frame.top);
        position = std::max(position, candidate);
    }
    fPosition = position;
    ApplyGuide();
}

// Near edges follow the guide both ways, while far edges are only pushed outward. With the guide
// at 98, offset -8 and a right edge at 70, delta is 98 - 78 = 20 and the edge lands on 90; a pane
// already reaching past its place is left alone.
void KvelUIGuide::ApplyGuide() {
    for (KvelUIGuideAttachment& attachment : fAttachments) {
        KvelUIPane* pane = attachment.pane;
        KvelUIRect frame;
        pane->GetUnscrolledWindowFrame(frame);
        const bool shown = IsShownInTree(pane);
        switch (attachment.kind) {
            case kGuideLeft:
            case kGuideTop: {
                // A near edge of the other direction is ignored.
                if (fVertical != (attachment.kind == kGuideLeft)) break;
                const int32_t edge = attachment.kind == kGuideLeft ? frame.left : frame.top;
                const int32_t delta = (shown ? fPosition + attachment.offset : fPosition) - edge;
                if (delta == 0) break;
                if (attachment.kind == kGuideLeft)
                    pane->MoveBy(delta, 0);
                else
                    pane->MoveBy(0, delta);
                // Added up, not assigned, because a guide may be applied more than once between
                // resets and ResetGuide has to take back the sum.
                attachment.shift += delta;
                break;
            }
            case kGuideRightStretches:
            case kGuideRightMoves: {
                if (!fVertical) break;
                const int32_t delta = fPosition - (frame.right - attachment.offset);
                if (delta <= 0) break;
                if (attachment.kind == kGuideRightStretches)
                    pane->AdjustFrame(0, 0, delta, 0);
                else
                    pane->MoveBy(delta, 0);
                attachment.shift += delta;
                break;
            }
            case kGuideBottomStretches: {
                if (fVertical) break;
                const int32_t delta = fPosition - (frame.bottom - attachment.offset);
                if (delta <= 0) break;
                pane->AdjustFrame(0, 0, 0, delta);
                attachment.shift += delta;
                break;
            }
            default: break;
        }
    }
}

// This guide's position is worked out from the near edge of its far-attached panes, so a guide
// that moves that near edge has to be placed first. A label with its left on guide 1 and its right
// on guide 2 makes 2 depend on 1. Only direct links are seen here; longer ones come out of the
// chain order.
bool KvelUIGuide::DependsOn(const KvelUIGuide* other) const {
    const int32_t nearKind = fVertical ? kGuideLeft : kGuideTop;
    for (const KvelUIGuideAttachment& mine : fAttachments) {
        const bool far = fVertical ? (mine.kind == kGuideRightStretches || mine.kind == kGuideRightMoves)
                                   : mine.kind == kGuideBottomStretches;
        if (!far) continue;
        for (const KvelUIGuideAttachment& theirs : other->fAttachments)
            if (theirs.pane == mine.pane && theirs.kind == nearKind) return true;
    }
    return false;
}

// Drops the attachments without taking back their shifts, so the pane stays where the guide put
// it.
bool KvelUIGuide::RemovePaneAttachments(const KvelUIPane* pane) {
    fAttachments.erase(std::remove_if(fAttachments.begin(), fAttachments.end(),
                                      [pane](const KvelUIGuideAttachment& attachment) { return attachment.pane == pane; }),
                       fAttachments.end());
    return !fAttachments.empty();
}

// The set.

KvelUIGuideSet::~KvelUIGuideSet() { ClearGuides(); }

void KvelUIGuideSet::Init(KvelUIWindow* window) {
    ClearGuides();
    fWindow = window;
}

KvelUIGuide* KvelUIGuideSet::FindGuide(int32_t identifier) const {
    for (KvelUIGuide* guide : fGuides)
        if (guide->fIdentifier == identifier) return guide;
    return nullptr;
}

// An identifier names one guide across both directions. When it exists, it is returned unchanged
// and the position and direction passed in are ignored.
KvelUIGuide* KvelUIGuideSet::GetOrCreateGuide(int32_t identifier, int32_t position, bool vertical) {
    if (KvelUIGuide* existing = FindGuide(identifier)) return existing;
    // For the content edges the caller's position is replaced by the window's content size, or by
    // 0 for left and top, and for all four without a window.
    if (identifier >= kContentLeftGuide && identifier <= kContentBottomGuide) {
        int32_t width = 0, height = 0;
        if (fWindow) fWindow->GetContentSize(width, height);
        position = identifier == kContentRightGuide ? width : identifier == kContentBottomGuide ? height : 0;
    }
    auto* guide = new KvelUIGuide(identifier, this, position, vertical);
    fGuides.push_back(guide);
    // The new guide has no place in the chains, so both are dropped until the next UpdateAll.
    // Until then MoveGuide places only the guide it is given and finds no dependents.
    fHorizontal = fVertical = nullptr;
    return guide;
}

// Searches in the order the guides were created and stops at the first match; guide and offset
// stay untouched when it returns false. Callers with a single kind pass it twice.
bool KvelUIGuideSet::FindAttachment(const KvelUIPane* pane, bool vertical, int32_t kind, int32_t alsoKind,
                                    int32_t& guide, int32_t& offset) const {
    for (const KvelUIGuide* candidate : fGuides) {
        if (candidate->fVertical != vertical) continue;
        for (const KvelUIGuideAttachment& attachment : candidate->fAttachments) {
            if (attachment.pane != pane || (attachment.kind != kind && attachment.kind != alsoKind)) continue;
            guide = candidate->fIdentifier;
            offset = attachment.offset;
            return true;
        }
    }
    return false;
}

bool KvelUIGuideSet::FindTopAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const {
    return FindAttachment(pane, false, kGuideTop, kGuideTop, guide, offset);
}

bool KvelUIGuideSet::FindBottomAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const {
    return FindAttachment(pane, false, kGuideBottomStretches, kGuideBottomStretches, guide, offset);
}

bool KvelUIGuideSet::FindLeftAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const {
    return FindAttachment(pane, true, kGuideLeft, kGuideLeft, guide, offset);
}

bool KvelUIGuideSet::FindRightAttachment(const KvelUIPane* pane, int32_t& guide, int32_t& offset) const {
    return FindAttachment(pane, true, kGuideRightStretches, kGuideRightMoves, guide, offset);
}

// Also deletes guides left without attachments, including ones that never had any, so guide
// pointers held elsewhere may no longer be valid afterwards.
void KvelUIGuideSet::RemovePane(const KvelUIPane* pane) {
    bool removed = false;
    for (auto guide = fGuides.begin(); guide != fGuides.end();) {
        if ((*guide)->RemovePaneAttachments(pane)) {
            ++guide;
            continue;
        }
        delete *guide;
        guide = fGuides.erase(guide);
        removed = true;
    }
    // The chains run through the guides' own fNext links, so a deleted guide could still be
    // reached from them.
    if (removed) fHorizontal = fVertical = nullptr;
}

// Repeatedly takes the guide with the lowest order position among those that depend on no guide
// still waiting. With A at 50, B at 10 depending on A, and C at 30, the chain is C, A, B.
KvelUIGuide* KvelUIGuideSet::OrderChain(bool vertical) {
    std::vector<KvelUIGuide*> left;
    for (KvelUIGuide* guide : fGuides)
        if (guide->fVertical == vertical) left.push_back(guide);
    KvelUIGuide* head = nullptr;
    KvelUIGuide* tail = nullptr;
    for (;;) {
        KvelUIGuide* chosen = nullptr;
        for (KvelUIGuide* candidate : left) {
            // Unplaced guides stay in the waiting list, so guides that depend on them are kept out
            // of the chain too.
            if (candidate->fOrderPosition >= kUnplacedGuidePosition) continue;
            const bool free = std::none_of(left.begin(), left.end(), [candidate](const KvelUIGuide* other) {
                return other != candidate && candidate->DependsOn(other);
            });
            if (free && (!chosen || candidate->fOrderPosition < chosen->fOrderPosition)) chosen = candidate;
        }
        // Also ends when the remaining guides depend on each other in a circle; they stay out of
        // the chain and are not computed.
        if (!chosen) break;
        left.erase(std::find(left.begin(), left.end(), chosen));
        chosen->fNext = nullptr;
        if (tail)
            tail->fNext = chosen;
        else
            head = chosen;
        tail = chosen;
    }
    return head;
}

void KvelUIGuideSet::OrderGuides() {
    for (KvelUIGuide* guide : fGuides) {
        guide->fNext = nullptr;
        // During UpdateAll the positions are already back at 0, so the order positions saved there
        // must be kept.
        if (!fUpdating) guide->fOrderPosition = guide->fPosition;
    }
    fHorizontal = OrderChain(false);
    fVertical = OrderChain(true);
}

// Every guide is reset before any is computed, since a shift left by one guide would distort the
// frames another one reads. The order position is saved first because ResetGuide clears the
// position.
void KvelUIGuideSet::UpdateAll() {
    fUpdating = true;
    for (KvelUIGuide* guide : fGuides) {
        guide->fOrderPosition = guide->fPosition;
        guide->ResetGuide();
    }
    OrderGuides();
    for (KvelUIGuide* guide = fHorizontal; guide; guide = guide->fNext) guide->ComputeGuide();
    for (KvelUIGuide* guide = fVertical; guide; guide = guide->fNext) guide->ComputeGuide();
    fUpdating = false;
}

// The moved guide is applied but not computed, so its own far edges cannot push it back from the
// requested position.
void KvelUIGuideSet::MoveGuide(KvelUIGuide* guide, int32_t delta) {
    if (fUpdating || !guide) return;
    fUpdating = true;
    KvelUIGuide* head = guide->fVertical ? fVertical : fHorizontal;
    for (KvelUIGuide* member = head; member; member = member->fNext) member->fMoved = 0;
    // Read before the reset, which sets it to 0.
    const int32_t position = guide->fPosition;
    guide->ResetGuide();
    guide->fPosition = position + delta;
    guide->ApplyGuide();
    guide->fMoved = 8;
    // The guides after it that depend on a moved one are placed again.
    bool after = false;
    for (KvelUIGuide* member = head; member; member = member->fNext) {
        if (member == guide) {
            after = true;
            continue;
        }
        if (!after) continue;
        bool dependsOnMoved = false;
        // Tests against every guide moved so far, so a move is passed along: if 2 depends on 1 and
        // 3 on 2, moving 1 places 2 again and then 3.
        for (KvelUIGuide* earlier = head; earlier && earlier != member; earlier = earlier->fNext)
            if (earlier->fMoved == 8 && member->DependsOn(earlier)) dependsOnMoved = true;
        if (!dependsOnMoved) continue;
        member->ResetGuide();
        member->ComputeGuide();
        member->fMoved = 8;
    }
    fUpdating = false;
}

// Leaves fUpdating raised, so MoveGuide is ignored until the next UpdateAll. Panes keep their
// shifted frames.
void KvelUIGuideSet::ClearGuides() {
    fHorizontal = fVertical = nullptr;
    fUpdating = true;
    for (KvelUIGuide* guide : fGuides) delete guide;
    fGuides.clear();
}

}  // namespace KvelUI
