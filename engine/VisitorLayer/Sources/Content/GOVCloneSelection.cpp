/*
 * Clones selected objects during a walk and bakes into each clone the matrix it was drawn under.
 * The Inform methods make the copy and hand it to Place, which applies the matrix and then appends
 * the copy to its container and to the caller's lists. Forms and marked containers also push an
 * entry on fOpen, so that the copies of their children land in the container's copy until the
 * matching end call reaches Close. That stack decides both the target and the matrix of a copy, so
 * begin and end calls have to nest.
 */
#include "GOVCloneSelection.h"

#include <cmath>
#include <memory>

#include "GACloneStrategy.h"
#include "GADict.h"
#include "GAObject.h"
#include "GMatrixBase.h"
#include "GOCloneStratSelMergeRes.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOPropertiesResource.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOFormContent.h"
#include "GOVChangeMatrix.h"
#include "GOVPageBoxSupport.h"
#include "GOVSelectContentsFromForm.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVCloneSelectionName = 494165;
constexpr uint32_t kGOVCloneSelectionCertify = 0x0C01F080;

GOPage* GOVCloneSelectionPage() {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    return pages.IsEmpty() ? nullptr : pages[pages.Count() - 1];
}
}  // namespace

// The lists are only borrowed and have to outlive the walk; the clone strategy is owned and
// deleted by the destructor.
GOVCloneSelection::GOVCloneSelection(const GADoc& target, GTable<GOObject*>* allCopies,
                                     GTable<GOObject*>* topLevelCopies)
    : fTarget(target), fStrategy(new GOCloneStratSelMergeRes(target)), fAll(allCopies), fTop(topLevelCopies) {
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCloneSelectionCertify);
}

// The strategy is created anew because each visitor deletes its own. fOpen is not carried over, so
// a copy starts at the top level even when it is made during a walk.
GOVCloneSelection::GOVCloneSelection(const GOVCloneSelection& other)
    : GOVDefaultInform(other),
      fTarget(other.fTarget),
      fStrategy(new GOCloneStratSelMergeRes(other.fTarget)),
      fRoot(other.fRoot),
      fAll(other.fAll),
      fTop(other.fTop),
      fViewerSpace(other.fViewerSpace) {}

GOVCloneSelection::~GOVCloneSelection() { delete fStrategy; }

void GOVCloneSelection::GetName(GString& out) const { GStringTable::GetString(kGOVCloneSelectionName, out); }

void GOVCloneSelection::GetDescription(GString& out) const { GetName(out); }

// Inside an open container the container's copy takes the new object. At the top level there has
// to be a root or a top-level list, otherwise the clone would be lost.
bool GOVCloneSelection::CanPlace() const { return !fOpen.empty() || fRoot || fTop; }

void GOVCloneSelection::Place(GOContentObject* made) {
    std::unique_ptr<GOContentObject> copy(made);
    if (!copy) return;
    GMatrixBase<double> m;
    GOContent* target = nullptr;
    // The matrix has to be read before the page scope below changes the context. At the top level
    // it is the full matrix to the page. Inside a container it is relative to that container's
    // content, since the container's copy already carries the outer part, which would otherwise be
    // applied twice.
    if (fOpen.empty()) {
        target = fRoot;
        GOContext::GetCurrentMatrix(m, GOPage::kCropBox, fViewerSpace);
    } else {
        target = fOpen.back().target;
        GOContext::GetRelativeMatrix(fOpen.back().content, m, fViewerSpace);
    }
    {
        // The matrix is the copy's own: it is applied in a content whose
        // space is the page's, not in the content being walked.
        GOPage* page = GOVCloneSelectionPage();
        std::unique_ptr<GOContextScope> pageSpace;
        if (page && page->GetContent()) pageSpace.reset(new GOContextScope(page->GetContent()));
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVSetLastAdded mark(true);
        GOVSelectContentsFromForm outsideForms(1);
        GOVSelectOperator both(GOVSelectOperator::kAnd);
        // The steps run in array order: the change has to come after the selection operators are
        // combined and before the last step pops their result.
        GOVChangeMatrix change(m, false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
        GOVSelectOperator pop(GOVSelectOperator::kPop);
        if (fRoot) {
            GOVisitorBase* const steps[] = {&all, &mark, &outsideForms, &both, &change, &pop};
            GOVPageBoxSupport::RunSteps(copy.get(), steps, 6);
        } else {
            GOVisitorBase* const steps[] = {&all, &outsideForms, &both, &change, &pop};
            GOVPageBoxSupport::RunSteps(copy.get(), steps, 5);
        }
    }
    // From here on the copy is held by plain pointers. The first list receives copies at any
    // depth, the top-level list only those made with no container open. For a form with two
    // selected paths the first gets three entries and the second gets one.
    GOContentObject* placed = copy.release();
    if (target) target->Append(placed);
    if (fAll) fAll->Append(placed);
    if (fTop && fOpen.empty()) fTop->Append(placed);
}

void GOVCloneSelection::InformContentObject(GOContentObject* object) {
    if (!object || !CanPlace()) return;
    GOObject* made = object->Clone(*fStrategy);
    // A clone of an unexpected type is deleted through the original pointer, because the failed
    // cast leaves nothing to place.
    auto* copy = dynamic_cast<GOContentObject*>(made);
    if (!copy) {
        delete made;
        return;
    }
    Place(copy);
}

// Sub-paths go with their path.
void GOVCloneSelection::InformSubPath(GOSubPath*) {}

void GOVCloneSelection::InformPath(GOPath* object) {
    if (!object || !CanPlace()) return;
    GOObject* made = object->Clone(*fStrategy);
    auto* copy = dynamic_cast<GOPath*>(made);
    if (!copy) {
        delete made;
        return;
    }
    // Only the selected sub-paths; a path selected as a whole, with none of
    // its sub-paths selected, is copied whole rather than emptied.
    const int32_t count = object->GetSubPathCount();
    bool anySelected = false;
    for (int32_t i = 0; i < count; ++i)
        if (const GOSubPath* sub = object->GetSubPath(i)) anySelected = anySelected || sub->IsSelected();
    if (anySelected && copy->GetSubPathCount() == count) {
        // Runs from the last index down, so that a deletion doesn't shift the ones still to be
        // checked. With three sub-paths and only index 1 selected, 2 goes, 1 stays and 0 goes. The
        // equal counts tested above are what lets an index of the source stand for the same
        // sub-path in the copy.
        for (int32_t i = count - 1; i >= 0; --i) {
            const GOSubPath* sub = object->GetSubPath(i);
            if (!sub || !sub->IsSelected()) copy->DeleteSubPathAt(i);
        }
    }
    Place(copy);
}

void GOVCloneSelection::InformBeginForm(GOForm* object) {
    if (!object || !CanPlace()) return;
    std::unique_ptr<GOForm> copy(object->CopyShellToDocument(*fStrategy));
    if (!copy) return;
    GOContent* target = copy->GetContent();
    GOContent* source = object->GetContent();
    GOForm* placed = copy.get();
    Place(copy.release());
    // Pushed only after Place, which looks at the top of the stack: pushed earlier, the form's
    // copy would be appended to its own content.
    if (target && source) fOpen.push_back({object, source, placed->GetContent()});
}

void GOVCloneSelection::InformBeginMarkedContainer(GOMarkedContainer* object) {
    if (!object || !CanPlace()) return;
    std::unique_ptr<GOMarkedContainer> copy;
    // Properties can come from a shared resource, which the strategy clones for the target, or
    // from an inline dictionary, which is cloned as a PDF object. With neither, the copy has just
    // the tag.
    if (GOPropertiesResource* properties = object->GetPropertiesResource()) {
        copy.reset(new GOMarkedContainer(object->GetTag(),
                                         static_cast<GOPropertiesResource*>(fStrategy->CloneResource(properties))));
    } else if (object->HasProperties() && object->GetInlineProperties().IsValid()) {
        GAObject properties(object->GetInlineProperties());
        if (GACloneStrategy* pdf = fStrategy->GetPDFStrategy()) properties.Clone(*pdf, fTarget);
        copy.reset(new GOMarkedContainer(object->GetTag(), GADict(properties)));
    } else {
        copy.reset(new GOMarkedContainer(object->GetTag()));
    }
    GOContent* source = object->GetContent();
    GOMarkedContainer* placed = copy.get();
    Place(copy.release());
    if (source) fOpen.push_back({object, source, placed->GetContent()});
}

// The comparison matters because some containers are never pushed, for example when nothing could
// be placed or the content was null. Their end call then leaves the enclosing entry open.
void GOVCloneSelection::Close(GOObject* source) {
    if (!fOpen.empty() && fOpen.back().source == source) fOpen.pop_back();
}

void GOVCloneSelection::InformEndForm(GOForm* object) { Close(object); }

void GOVCloneSelection::InformEndMarkedContainer(GOMarkedContainer* object) { Close(object); }
