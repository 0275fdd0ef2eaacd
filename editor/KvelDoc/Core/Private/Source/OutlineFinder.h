#pragma once
// A click with a tolerance picks the leaf whose outline passes nearest to
// the point. Outlines measured within 0.7 of the best distance so far start
// the candidates anew, within 1.5 of it join them; among close candidates
// one whose area holds the point wins, the latest in paint order first, a
// clipping path only when nothing else qualifies.
#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "SelectionVisitor.h"

namespace KvelDoc {

class Content;

class OutlineFinder {
public:
    // Searches at once; objects the filter rejects are skipped with
    // everything inside them.
    OutlineFinder(Content& content, const SelectionPredicate& filter, const KvelObj::Point& point, int32_t tolerance);
    OutlineFinder(const OutlineFinder&) = delete;
    OutlineFinder& operator=(const OutlineFinder&) = delete;

    // Null when no outline lies within the tolerance.
    Selectable* GetResult() const { return fResult; }
    int32_t GetBestDistance() const { return fBest; }
    const std::vector<Selectable*>& GetCandidates() const { return fCandidates; }

    bool Test(Selectable& object);

private:
    Selectable* Choose() const;

    KvelObj::Point fPoint;
    std::vector<Selectable*> fCandidates;
    Selectable* fResult = nullptr;
    int32_t fBest = INT32_MAX;
    int32_t fTolerance;
};

}  // namespace KvelDoc
