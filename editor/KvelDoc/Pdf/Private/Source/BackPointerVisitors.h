#pragma once
// Walks that take an editable subtree off the engine elements its bindings
// point at: one only forgets the links, the other also takes the elements
// out of their engine contents. The content writer uses them when it writes
// a content from scratch and when one outline clip stands for a whole
// clipping group.
#include <vector>

#include "Visitor.h"

class GOObject;

namespace KvelDoc {

class ContentObject;

// Every object met (the first one excepted with skip-first) forgets its
// engine object and auxiliary engine object.
class ClearBackPointerVisitor : public VisitorBase {
public:
    explicit ClearBackPointerVisitor(bool skipFirst = false) : fSkipFirst(skipFirst) {}
    bool VisitContentObject(ContentObject& object) override;

private:
    bool fSkipFirst;
};

// Every object met (the first one excepted with skip-first) hands its
// engine elements to the list and forgets them; DeleteCollectedElements
// then removes the outermost of them from their contents. Nothing else may
// remove a collected element before that.
class DeleteBackPointerVisitor : public VisitorBase {
public:
    explicit DeleteBackPointerVisitor(bool skipFirst = false) : fSkipFirst(skipFirst) {}
    bool VisitContentObject(ContentObject& object) override;
    // Removing an element removes what lies inside it: an element inside
    // another collected one is not removed again. An element in no engine
    // content (a clip) is left alone. The list is empty afterwards.
    void DeleteCollectedElements();
    // Sorted by address; repeats are kept until the clean-up.
    const std::vector<GOObject*>& GetCollected() const { return fCollected; }

private:
    bool fSkipFirst;
    std::vector<GOObject*> fCollected;
};

}  // namespace KvelDoc
