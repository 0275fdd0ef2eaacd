/*
 * Builds, copies, walks and destroys marked-content sections, each a mark that owns a content of
 * its own. Copying and deleting run in a loop on the outermost call: nested constructors and
 * destructors find a thread-local work list already set, add their content to it and return, so
 * stack use does not grow with nesting. A walk does recurse, counted by a thread-local depth.
 * Content is made on the first request, and the resource manager is looked up through the
 * surrounding sections and then kept.
 */
#include "GOMarkedContainer.h"

#include <vector>

#include "GException.h"
#include "GOContent.h"
#include "GOMarkedContainerContent.h"
#include "GOProcessingStrategy.h"
#include "GOVisitor.h"

namespace {

// Contents of sections waiting to be deleted while a deletion runs on this thread.
thread_local std::vector<GOMarkedContainerContent*>* gGOMarkedDeleting = nullptr;

// Copies of nested sections waiting for their content while a copy runs on this thread.
struct GOMarkedCopyJob {
    // The nested section that is to receive the content; it already sits inside the copied tree.
    GOMarkedContainer* copy;
    const GOMarkedContainerContent* source;
    GOCloneStrategy* strategy;
};
// Null when no copy is running; otherwise it points at a vector on the stack of the outermost copy
// constructor, which must reset it before leaving.
thread_local std::vector<GOMarkedCopyJob>* gGOMarkedCopying = nullptr;

// Shared by all walks on the thread, so a walk started from inside another one counts on from its
// depth.
thread_local int32_t gGOMarkedWalkDepth = 0;

// "Invalid data to decode": the sections nest deeper than a walk goes.
constexpr int32_t kGOMarkedTooDeep = 2452;

}  // namespace

const GOTypeSet& GOMarkedContainer::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContainer::ClassTypeSet(), &GOMark::ClassTypeSet()});
    return set;
}

GOMarkedContainer::GOMarkedContainer(const GBuffer& tag) : GOMark(tag) { LoadDefaultColorSpaces(); }

GOMarkedContainer::GOMarkedContainer(const GBuffer& tag, GOPropertiesResource* properties) : GOMark(tag, properties) {
    LoadDefaultColorSpaces();
}

GOMarkedContainer::GOMarkedContainer(const GBuffer& tag, const GADict& properties) : GOMark(tag, properties) {
    LoadDefaultColorSpaces();
}

GOMarkedContainer::GOMarkedContainer(const GOMarkedContainer& other, GOCloneStrategy& strategy)
    : GOMark(other, strategy), GOContainer(other, strategy) {
    // A source without content gives a copy without content; GetMarkedContent makes one when it is
    // asked for.
    if (!other.fContent) return;
    if (gGOMarkedCopying) {
        // A section nested in a copy in progress: the copy's loop gives it its content.
        gGOMarkedCopying->push_back({this, other.fContent, &strategy});
        return;
    }
    // For A holding B holding C, cloning A's content constructs B's copy, which only queues
    // itself. The loop then clones B's content, which queues C, and so on, with one content being
    // cloned at a time.
    std::vector<GOMarkedCopyJob> jobs(1, GOMarkedCopyJob{this, other.fContent, &strategy});
    gGOMarkedCopying = &jobs;
    try {
        while (!jobs.empty()) {
            const GOMarkedCopyJob job = jobs.back();
            jobs.pop_back();
            GOMarkedContainerContent* content = static_cast<GOMarkedContainerContent*>(job.source->Clone(*job.strategy));
            content->SetOwner(job.copy);
            job.copy->fContent = content;
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the content
        // attached so far is deleted here. The list is dropped first, because its jobs may name
        // copies that no longer exist.
        gGOMarkedCopying = nullptr;
        DeleteContent(fContent);
        fContent = nullptr;
        throw;
    }
    gGOMarkedCopying = nullptr;
}

GOMarkedContainer::~GOMarkedContainer() {
    GOMarkedContainerContent* content = fContent;
    fContent = nullptr;
    DeleteContent(content);
}

void GOMarkedContainer::DeleteContent(GOMarkedContainerContent* content) {
    if (!content) return;
    // The cast picks the base class overload, since a bare nullptr would fit both SetOwner
    // functions. The content must not point back at a container that is being destroyed.
    content->SetOwner(static_cast<GOContainer*>(nullptr));
    if (gGOMarkedDeleting) {
        gGOMarkedDeleting->push_back(content);
        return;
    }
    // Deleting a content destroys the sections in it, whose destructors come back here and add
    // their own contents to `pending`; the loop ends when no level adds more.
    std::vector<GOMarkedContainerContent*> pending(1, content);
    gGOMarkedDeleting = &pending;
    while (!pending.empty()) {
        GOMarkedContainerContent* next = pending.back();
        pending.pop_back();
        delete next;
    }
    gGOMarkedDeleting = nullptr;
}

const GOTypeSet& GOMarkedContainer::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOMarkedContainer::Clone(GOCloneStrategy& strategy) const { return new GOMarkedContainer(*this, strategy); }

void GOMarkedContainer::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainer(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy && strategy->WantsObject(GOTypeSet(GOMarkedContainerContent::kKind))) {
        // The outermost section is entered at depth 0 and the last one allowed at 4095; at 4096
        // the content is skipped, but the section's begin and end calls are still made around the
        // refusal.
        if (gGOMarkedWalkDepth >= kMaxWalkDepth) {
            GuardedVisit(visitor, [] { throw GSimpleException(kGOMarkedTooDeep); });
        } else {
            ++gGOMarkedWalkDepth;
            try {
                // Makes an empty content if the section has none, so even a walk can change
                // fContent.
                GetMarkedContent()->Accept(visitor);
            } catch (...) {
                // Without this the count would stay raised on the thread and later walks would be
                // refused too early.
                --gGOMarkedWalkDepth;
                throw;
            }
            --gGOMarkedWalkDepth;
        }
    }
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainer(this); });
}

GOContent* GOMarkedContainer::GetContent() { return GetMarkedContent(); }

GOMarkedContainerContent* GOMarkedContainer::GetMarkedContent() {
    if (!fContent) {
        fContent = new GOMarkedContainerContent();
        fContent->SetOwner(this);
    }
    return fContent;
}

GOResourceManager* GOMarkedContainer::GetResourceManager() {
    if (fManager) return fManager;
    // Up through the sections around this one, in a loop however deep they nest.
    std::vector<GOMarkedContainer*> chain(1, this);
    GOResourceManager* manager = nullptr;
    for (GOMarkedContainer* at = this;;) {
        GOContent* parent = at->GetParent();
        GOContainer* owner = parent ? parent->GetOwner() : nullptr;
        // Nothing is stored when the chain breaks off, so a section placed in a content later can
        // still find its manager.
        if (!owner) return nullptr;
        GOMarkedContainer* outer = dynamic_cast<GOMarkedContainer*>(owner);
        if (!outer) {
            manager = owner->GetResourceManager();
            break;
        }
        if (outer->fManager) {
            manager = outer->fManager;
            break;
        }
        chain.push_back(outer);
        at = outer;
    }
    if (manager) {
        // Every section passed on the way gets the answer as well, so later requests from them
        // stop at the first line.
        for (GOMarkedContainer* container : chain) container->fManager = manager;
    }
    return manager;
}

// Writes nothing, so the state the caller passes in stays as it is.
void GOMarkedContainer::GetInitialGraphicsState(GOGraphicsState&) {}
