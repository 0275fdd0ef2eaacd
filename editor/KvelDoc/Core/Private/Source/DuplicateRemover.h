#pragma once
// The bookkeeping that keeps the engine's content tree in line with the
// editable one across writes: engine objects of editable objects that left
// their content wait (pending) until the next write takes them out of the
// engine tree (removed); an editable object that comes back brings its
// engine objects back (revived, or simply no longer pending). Editable
// objects still linked to a pending engine object lose the link before a
// write, so that the writer makes fresh engine objects for them.
#include <vector>

#include "GOVDefault.h"
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "Visitor.h"

class GOObject;
class GOContentObject;

namespace KvelDoc {

class ContentObject;
class Document;

class DuplicateRemover {
public:
    using EngineObjects = std::vector<GOObject*>;

    explicit DuplicateRemover(Document* document) : fDocument(document) {}
    // Deletes the removed engine objects; one inside another removed one
    // goes with that one.
    ~DuplicateRemover();
    DuplicateRemover(const DuplicateRemover&) = delete;
    DuplicateRemover& operator=(const DuplicateRemover&) = delete;

    void ObjectRemoved(ContentObject& object);
    void ObjectAdded(ContentObject& object);
    // Before a write: unlink the duplicates, then take the pending engine
    // objects out of the engine tree.
    void UnlinkDuplicates();
    void DisposeRemoved();

    const EngineObjects& GetPending() const { return fPending; }
    const EngineObjects& GetRemoved() const { return fRemoved; }
    const EngineObjects& GetRevived() const { return fRevived; }
    // The engine objects bound to an editable object, clipping objects left
    // out.
    EngineObjects EngineObjectsOf(const ContentObject& object) const;

private:
    void MoveDescendants(GOObject* object, EngineObjects& from, EngineObjects& to);

    Document* fDocument;
    EngineObjects fPending;
    EngineObjects fRemoved;
    EngineObjects fRevived;
};

// Finds the engine objects of a list below a root (the root itself and
// inline PostScript never count), visiting every kind of object.
class FindChildrenInListVisitor : public GOVDefault {
public:
    class VisitEverythingProcessingStrategy : public GOProcessingStrategyDefault {
    public:
        bool WantsObject(const GOTypeSet&) const override { return true; }
    };

    FindChildrenInListVisitor(GOObject* root, const std::vector<GOObject*>* list) : fRoot(root), fList(list) {}

    void VisitInlinePS(GOInlinePS* object) override;
    void VisitContentObject(GOContentObject* object) override;
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    const std::vector<GOObject*>& GetFound() const { return fFound; }

private:
    GOObject* fRoot;
    const std::vector<GOObject*>* fList;
    VisitEverythingProcessingStrategy fStrategy;
    GODefaultExHandler fHandler;
    std::vector<GOObject*> fFound;
};

// Unlinks editable objects from pending engine objects.
class RemoveDuplicateVisitor : public VisitorBase {
public:
    explicit RemoveDuplicateVisitor(const std::vector<GOObject*>* pending) : fPending(pending) {}
    bool VisitDocument(Document& document) override;
    // Pages and contents never read hold no editable objects: they are not
    // read for the walk.
    bool VisitPage(Page& page) override;
    bool VisitContent(Content& content) override;
    bool VisitContentObject(ContentObject& object) override;

private:
    Document* fDocument = nullptr;
    const std::vector<GOObject*>* fPending;
};

}  // namespace KvelDoc
