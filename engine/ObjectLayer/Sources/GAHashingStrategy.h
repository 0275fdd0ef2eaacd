#pragma once
// Hashes objects by content, so that callers find candidates for an equal
// object quickly and then compare only those. An object's Hash asks the
// strategy for the hashes of its children, which lets the strategy cache
// them.
//
// The strategy carries a depth budget: a container's hash lowers it while it
// hashes its children and restores it afterwards; at a budget below 0 a
// container hashes as its count alone, so the cost stays bounded however
// large (or cyclic) the object graph is.
#include <cstdint>

class GAObject;

class GAHashingStrategy {
public:
    explicit GAHashingStrategy(int32_t depthBudget) : fDepthBudget(depthBudget) {}
    virtual ~GAHashingStrategy();

    virtual int32_t Hash(const GAObject& object) = 0;

    int32_t GetDepthBudget() const { return fDepthBudget; }
    void SetDepthBudget(int32_t budget) { fDepthBudget = budget; }

private:
    int32_t fDepthBudget;
};

// Lowers the budget for the life of one container's hash.
class GAHashDepthScope {
public:
    explicit GAHashDepthScope(GAHashingStrategy& strategy) : fStrategy(strategy), fSaved(strategy.GetDepthBudget()) {
        fStrategy.SetDepthBudget(fSaved - 1);
    }
    ~GAHashDepthScope() { fStrategy.SetDepthBudget(fSaved); }
    GAHashDepthScope(const GAHashDepthScope&) = delete;
    GAHashDepthScope& operator=(const GAHashDepthScope&) = delete;

    // Whether the children are hashed at this depth.
    bool Descends() const { return fStrategy.GetDepthBudget() >= 0; }

private:
    GAHashingStrategy& fStrategy;
    int32_t fSaved;
};
