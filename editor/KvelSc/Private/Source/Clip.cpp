/*
 * Works out which stretches of a scan line a clip leaves visible. Outlines become edges once, when
 * a path is added; a group unites the crossings of its paths, while a clip chain is brought to the
 * requested y from the outermost outdated level inwards, each level narrowing its parent's result
 * by its own members. A level keeps its result along with the y it belongs to, so a line must be
 * computed before its crossings are read.
 */
#include "Clip.h"

namespace KvelSc {

ClipBase::~ClipBase() = default;

ClipObject::ClipObject(const ConverterGeometry& geometry, const KvelObj::Compound& outlines, int32_t fillRule)
    : fEdges(fillRule, false) {
    fEdges.AddOutlines(outlines, geometry);
}

void ClipGroup::AddPath(const ConverterGeometry& geometry, const KvelObj::Compound& outlines, int32_t fillRule) {
    auto path = std::make_shared<Intersections>(fillRule, false);
    path->AddOutlines(outlines, geometry);
    fPaths.push_back(path);
}

void ClipGroup::ComputeLine(double y) {
    fResult.clear();
    for (const auto& path : fPaths) {
        const CrossingList& crossings = path->CrossingsAt(y);
        // A path the line misses adds nothing to a union; the first one that is hit is copied, and
        // later ones are merged through the scratch list.
        if (crossings.empty()) continue;
        if (fResult.empty()) {
            fResult.Assign(crossings.data(), crossings.size());
        } else {
            UniteCrossings(fScratch, fResult, crossings);
            fResult.swap(fScratch);
        }
    }
}

bool ClipGroup::IsEmpty() const {
    for (const auto& path : fPaths)
        if (path->EdgeCount() != 0) return false;
    return true;
}

// A deep chain is released level by level, not by nested destructors.
Clip::~Clip() {
    std::shared_ptr<Clip> parent = std::move(fParent);
    // Taking the grandparent out first leaves the dying level without a parent. The walk stops at
    // a level that something else still owns.
    while (parent && parent.use_count() == 1) {
        std::shared_ptr<Clip> next = std::move(parent->fParent);
        parent = std::move(next);
    }
}

bool HasClipping(const Clip& clip) {
    // Iterative: clip chains nest as deep as the content's groups.
    for (const Clip* c = &clip; c != nullptr; c = c->fParent.get())
        if (!c->fMembers.empty()) return true;
    return false;
}

// Chains nest as deep as the content's groups: the levels that still need
// the line are computed top down without recursion.
void Clip::ComputeLine(double y) {
    if (y == fLastY) return;
    std::vector<Clip*> chain;
    // A level already at y had its ancestors computed before it, so the climb can stop there.
    for (Clip* c = this; c != nullptr && c->fLastY != y; c = c->fParent.get()) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ComputeLevel(y);
}

void Clip::ComputeLevel(double y) {
    fLastY = y;
    fResult.clear();
    const bool parentClips = fParent && fParent->fClips;
    fClips = parentClips || !fMembers.empty();
    if (!fClips) return;
    // Emptiness is permanent: once set, later lines keep an empty result without asking the
    // members.
    if (fEmpty) return;
    size_t next = 0;
    if (parentClips) {
        fEmpty = fEmpty || fParent->fEmpty;
        fResult.Assign(fParent->fResult.data(), fParent->fResult.size());
    } else {
        // With no clipping parent the first member is copied, because intersecting it with the
        // still empty result would leave nothing.
        ClipBase& member = *fMembers.front();
        member.ComputeLine(y);
        fEmpty = fEmpty || member.IsEmpty();
        fResult.Assign(member.FirstCrossing(), static_cast<size_t>(member.EndCrossing() - member.FirstCrossing()));
        next = 1;
    }
    for (; next < fMembers.size(); ++next) {
        ClipBase& member = *fMembers[next];
        member.ComputeLine(y);
        fEmpty = fEmpty || member.IsEmpty();
        IntersectCrossings(fScratch, fResult.data(), fResult.size(), member.FirstCrossing(),
                           static_cast<size_t>(member.EndCrossing() - member.FirstCrossing()));
        fResult.swap(fScratch);
    }
}

}  // namespace KvelSc
