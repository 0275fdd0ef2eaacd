#include "GAObjectWalk.h"

#include <cstdint>
#include <optional>

#include "GAArray.h"
#include "GAArrayIterator.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "GAObject.h"
#include "GAProcessingStrategy.h"
#include "GAStream.h"
#include "GAVisitor.h"
#include "GName.h"
#include "GProgressStep.h"

namespace {

// The walk running on this thread, innermost first.
thread_local GAObjectWalk* tRunning = nullptr;

// What reading an object that the file does not hold in readable form raises.
constexpr int32_t kUnreadableObject = 1000110;

// The iterator's next member (`next` answers false at the end). A member
// whose object cannot be read is passed over as if the entry were not
// there: the damage is the document's, which its repair on open reports,
// and the walk goes on with the other members. The iterator has moved past
// the member before reading it, so each failure leaves one member behind.
template <class Next>
bool NextReadable(Next next) {
    for (;;) {
        try {
            return next();
        } catch (const GAException& e) {
            if (e.GetID() != kUnreadableObject) throw;
        }
    }
}

}  // namespace

// One container on the current path. Members are destroyed in reverse
// order: the member's progress step closes before the container's own, and
// the iterators go before the handle that keeps their container alive.
struct GAObjectWalk::Frame {
    enum Kind { kArray, kDict, kStream };

    explicit Frame(Kind k) : kind(k) {}

    Kind kind;
    GAArray array;
    GADict dict;
    GAStream stream;
    std::unique_ptr<GProgressStep> whole;
    std::unique_ptr<GAArrayIterator> elements;
    std::unique_ptr<GADictIterator> entries;
    // In place: every member of every container has one.
    std::optional<GProgressStep> member;
    double share = 1.0;
    bool streamDictDone = false;
};

GAObjectWalk::GAObjectWalk(GAVisitor& visitor, GAProcessingStrategy& strategy)
    : fVisitor(visitor), fStrategy(strategy), fEntering(nullptr), fOuter(tRunning) {
    tRunning = this;
}

GAObjectWalk::~GAObjectWalk() {
    // After a failure the open steps close innermost first, as unwinding
    // nested calls would close them.
    while (!fFrames.empty()) Pop();
    tRunning = fOuter;
}

GAObjectWalk* GAObjectWalk::TakeEntered(const GAObjectImp* imp, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    GAObjectWalk* walk = tRunning;
    if (!walk || !imp || walk->fEntering != imp || &walk->fVisitor != &visitor || &walk->fStrategy != &strategy)
        return nullptr;
    walk->fEntering = nullptr;
    return walk;
}

void GAObjectWalk::WalkArray(const GAArray& array, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    if (GAObjectWalk* running = TakeEntered(array.GetObjectImp(), visitor, strategy)) {
        running->PushArray(array);
        return;
    }
    GAObjectWalk walk(visitor, strategy);
    walk.PushArray(array);
    walk.Run();
}

void GAObjectWalk::WalkDict(const GADict& dict, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    if (GAObjectWalk* running = TakeEntered(dict.GetObjectImp(), visitor, strategy)) {
        running->PushDict(dict);
        return;
    }
    GAObjectWalk walk(visitor, strategy);
    walk.PushDict(dict);
    walk.Run();
}

void GAObjectWalk::WalkStream(const GAStream& stream, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    if (GAObjectWalk* running = TakeEntered(stream.GetObjectImp(), visitor, strategy)) {
        running->PushStream(stream);
        return;
    }
    GAObjectWalk walk(visitor, strategy);
    walk.PushStream(stream);
    walk.Run();
}

void GAObjectWalk::PushArray(const GAArray& array) {
    fStrategy.MarkVisited(array);
    std::unique_ptr<Frame> frame(new Frame(Frame::kArray));
    frame->array = array;
    frame->whole.reset(new GProgressStep(1.0));
    Frame& f = *frame;
    fFrames.push_back(std::move(frame));
    fVisitor.BeginArray(array);
    const int32_t count = array.GetCount();
    f.share = 1.0 / (count > 0 ? count : 1);
    f.elements.reset(new GAArrayIterator(array, fStrategy.WalksArraysBackwards()));
}

void GAObjectWalk::PushDict(const GADict& dict) {
    fStrategy.MarkVisited(dict);
    std::unique_ptr<Frame> frame(new Frame(Frame::kDict));
    frame->dict = dict;
    frame->whole.reset(new GProgressStep(1.0));
    Frame& f = *frame;
    fFrames.push_back(std::move(frame));
    fVisitor.BeginDict(dict);
    const int32_t count = dict.GetCount();
    f.share = 1.0 / (count > 0 ? count : 1);
    f.entries.reset(new GADictIterator(dict));
}

void GAObjectWalk::PushStream(const GAStream& stream) {
    fStrategy.MarkVisited(stream);
    fVisitor.VisitStream(stream);
    std::unique_ptr<Frame> frame(new Frame(Frame::kStream));
    frame->stream = stream;
    fFrames.push_back(std::move(frame));
}

void GAObjectWalk::Run() {
    while (!fFrames.empty()) Step(*fFrames.back());
}

void GAObjectWalk::Step(Frame& frame) {
    // The previous member's walk is over when its container is on top again.
    frame.member.reset();
    switch (frame.kind) {
        case Frame::kArray: {
            GAObject element;
            if (!NextReadable([&] { return frame.elements->Next(element); })) {
                fVisitor.EndArray(frame.array);
                Pop();
                return;
            }
            frame.member.emplace(frame.share);
            if (!fStrategy.WasVisited(element) && fStrategy.WantsElement(element)) {
                fVisitor.VisitIndex(frame.elements->GetIndex());
                Enter(element);
            }
            return;
        }
        case Frame::kDict: {
            GName key("");
            GAObject value;
            if (!NextReadable([&] { return frame.entries->Next(key, value); })) {
                fVisitor.EndDict(frame.dict);
                Pop();
                return;
            }
            frame.member.emplace(frame.share);
            if (!fStrategy.WasVisited(value) && fStrategy.WantsEntry(key, value)) {
                fVisitor.VisitKey(key);
                Enter(value);
            }
            return;
        }
        case Frame::kStream: {
            if (!frame.streamDictDone) {
                frame.streamDictDone = true;
                // The dictionary is entered even when it was visited: it is
                // reached from its stream only.
                GADict dict;
                frame.stream.GetDict(dict);
                if (fStrategy.WantsElement(dict)) Enter(dict);
                return;
            }
            fVisitor.EndStream(frame.stream);
            Pop();
            return;
        }
    }
}

void GAObjectWalk::Enter(const GAObject& member) {
    fEntering = member.GetObjectImp();
    try {
        member.GetObjectImp()->Accept(fVisitor, fStrategy);
    } catch (...) {
        fEntering = nullptr;
        throw;
    }
    fEntering = nullptr;
}

void GAObjectWalk::Pop() { fFrames.pop_back(); }
