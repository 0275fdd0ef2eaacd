/*
 * Ties an editing step to one document: the constructor hands the base action that document's
 * action list and error aggregator, CanDo asks the document about the required permissions, and
 * the free functions fill and summarise change records.
 */
#include "DocumentAction.h"

#include "Document.h"

namespace KvelDoc {

DocumentAction::DocumentAction(Document& document, Permissions required)
    : Action(&document.GetActionList(), required), fDocument(document) {
    SetErrorLogger(&document.GetErrorAggregator());
}

DocumentAction::~DocumentAction() = default;

bool DocumentAction::CanDo() { return fDocument.HasPermission(GetPermissions()); }

void AddPageRange(DocumentChanges& changes, uint32_t flags, int32_t firstPage, int32_t lastPage) {
    changes.Add(firstPage, lastPage, flags);
}

void AddAllPages(DocumentChanges& changes, uint32_t flags, bool allPages) {
    // Page indices start at 0 and the last is included, so 5 pages give 0 to 4; the pair -1, -1
    // stands for the document itself.
    if (allPages && changes.GetDocument() != nullptr)
        changes.Add(0, static_cast<int32_t>(changes.GetDocument()->GetPageCount()) - 1, flags);
    else
        changes.Add(-1, -1, flags);
}

uint32_t CombinedFlags(std::vector<DocumentChanges::Entry>::const_iterator first,
                       std::vector<DocumentChanges::Entry>::const_iterator last) {
    uint32_t flags = 0;
    for (; first != last; ++first) flags |= first->what;
    return flags;
}

DisableRedoAction::DisableRedoAction(Document& document) : DocumentAction(document, Permissions()) {
    SetLinked(true);
}

}  // namespace KvelDoc
