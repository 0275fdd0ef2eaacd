#pragma once
// Clips on one scan line: a clip's spans are its parent's spans intersected
// with those of every member; a member is one clip path or a group of paths
// whose spans are united.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Edges.h"

namespace KvelSc {

class ClipBase {
public:
    virtual ~ClipBase();
    virtual void ComputeLine(double y) = 0;
    virtual const Crossing* FirstCrossing() const = 0;
    virtual const Crossing* EndCrossing() const = 0;
    // No edges left: the member clips everything away.
    virtual bool IsEmpty() const = 0;
};

class ClipObject : public ClipBase {
public:
    ClipObject(const ConverterGeometry& geometry, const KvelObj::Compound& outlines, int32_t fillRule);

    void ComputeLine(double y) override { fEdges.CrossingsAt(y); }
    const Crossing* FirstCrossing() const override { return fEdges.Crossings().begin(); }
    const Crossing* EndCrossing() const override { return fEdges.Crossings().end(); }
    bool IsEmpty() const override { return fEdges.EdgeCount() == 0; }

    Intersections& Edges() { return fEdges; }

private:
    Intersections fEdges;
};

class ClipGroup : public ClipBase {
public:
    ClipGroup() = default;

    void AddPath(const ConverterGeometry& geometry, const KvelObj::Compound& outlines, int32_t fillRule);
    // A path already filled by the caller.
    void AddPath(const std::shared_ptr<Intersections>& path) { fPaths.push_back(path); }

    void ComputeLine(double y) override;
    const Crossing* FirstCrossing() const override { return fResult.begin(); }
    const Crossing* EndCrossing() const override { return fResult.end(); }
    bool IsEmpty() const override;

private:
    std::vector<std::shared_ptr<Intersections>> fPaths;
    CrossingList fResult;
    CrossingList fScratch;
};

class Clip {
public:
    explicit Clip(const std::shared_ptr<Clip>& parent = nullptr) : fParent(parent) {}
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    ~Clip();

    void AddMember(const std::shared_ptr<ClipBase>& member) { fMembers.push_back(member); }
    // Computed once per line; an empty result restricts nothing unless the
    // clip has clipping.
    void ComputeLine(double y);
    const Crossing* FirstCrossing() const { return fResult.begin(); }
    const Crossing* EndCrossing() const { return fResult.end(); }
    const CrossingList& Result() const { return fResult; }
    const std::shared_ptr<Clip>& Parent() const { return fParent; }

    friend bool HasClipping(const Clip& clip);
    friend bool IsEmpty(const Clip& clip) { return clip.fEmpty; }

private:
    // This level alone, its parent already computed for the line.
    void ComputeLevel(double y);

    std::shared_ptr<Clip> fParent;
    std::vector<std::shared_ptr<ClipBase>> fMembers;
    CrossingList fResult;
    CrossingList fScratch;
    double fLastY = -std::numeric_limits<double>::max();
    bool fEmpty = false;
    // Whether this level or one above it had a member on the last line.
    bool fClips = false;
};

bool HasClipping(const Clip& clip);
inline bool HasClipping(const std::shared_ptr<Clip>& clip) { return clip && HasClipping(*clip); }

}  // namespace KvelSc
