#pragma once
// Runs the walk that the containers' Accept operations start, without
// recursion: the containers on the current path are frames of an explicit
// stack. A chain of indirect objects (outline items linked by /Next, beads,
// a degenerate page tree) makes the path as long as the chain, which would
// exhaust the machine stack if every level were a nested call.
//
// The events reach visitor and strategy in the same order as a recursive
// walk gives them: begin, then per member the strategy's questions, the key
// or index event and the member's own walk, then end. Progress steps are
// opened and closed in the same nesting.
//
// When a container's Accept is called for the member that the running walk
// is entering, with the same visitor and strategy, it becomes a frame of
// that walk and returns at once; the walk continues with it. Any other call
// (a new walk, or one that a visitor starts from inside an event) runs to
// its end before it returns.
//
// A member whose object the file does not hold in readable form (1000110)
// is passed over, and the walk goes on with the others.
#include <memory>
#include <vector>

class GAArray;
class GADict;
class GAObject;
class GAObjectImp;
class GAProcessingStrategy;
class GAStream;
class GAVisitor;

class GAObjectWalk {
public:
    static void WalkArray(const GAArray& array, GAVisitor& visitor, GAProcessingStrategy& strategy);
    static void WalkDict(const GADict& dict, GAVisitor& visitor, GAProcessingStrategy& strategy);
    static void WalkStream(const GAStream& stream, GAVisitor& visitor, GAProcessingStrategy& strategy);

    GAObjectWalk(const GAObjectWalk&) = delete;
    GAObjectWalk& operator=(const GAObjectWalk&) = delete;

private:
    struct Frame;

    GAObjectWalk(GAVisitor& visitor, GAProcessingStrategy& strategy);
    ~GAObjectWalk();

    // The running walk that is entering `imp` with this visitor and
    // strategy, or null; it stops waiting for the member.
    static GAObjectWalk* TakeEntered(const GAObjectImp* imp, GAVisitor& visitor, GAProcessingStrategy& strategy);

    void PushArray(const GAArray& array);
    void PushDict(const GADict& dict);
    void PushStream(const GAStream& stream);
    void Run();
    // One step of the frame on top: the next member, or the end.
    void Step(Frame& frame);
    // The member's own Accept, which pushes a frame for a container.
    void Enter(const GAObject& member);
    void Pop();

    GAVisitor& fVisitor;
    GAProcessingStrategy& fStrategy;
    std::vector<std::unique_ptr<Frame>> fFrames;
    // The member whose Accept is being called, while it is.
    const GAObjectImp* fEntering;
    GAObjectWalk* fOuter;
};
