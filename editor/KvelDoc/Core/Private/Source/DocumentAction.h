#pragma once
// Editing steps of a document as a whole or of its pages: each lands in the
// document's undo history, reports its errors to the document's error list
// and runs only when the document's security permits it. And the entries
// of the document change records that such steps post.
#include <cstdint>

#include "Actions.h"
#include "ChangesNotifier.h"

namespace KvelDoc {

class Document;

class DocumentAction : public Action {
public:
    DocumentAction(Document& document, Permissions required);
    ~DocumentAction() override;

    // Every required bit is granted, or the owner password is known.
    bool CanDo() override;
    Document& GetDocument() const { return fDocument; }

protected:
    Document& fDocument;
};

void AddPageRange(DocumentChanges& changes, uint32_t flags, int32_t firstPage, int32_t lastPage);
// Every page of the record's document, else the document as a whole.
void AddAllPages(DocumentChanges& changes, uint32_t flags, bool allPages);
uint32_t CombinedFlags(std::vector<DocumentChanges::Entry>::const_iterator first,
                       std::vector<DocumentChanges::Entry>::const_iterator last);

// Drops the redo steps of the history before a save, without announcing a
// step of its own: it joins the step before it.
class DisableRedoAction : public DocumentAction {
public:
    explicit DisableRedoAction(Document& document);
    KvelSys::Core::uni16string GetName() const override { return u"<SYSTEM> disable redo"; }
    void Do() override {}
    void Redo() override {}
    void Undo() override {}
    void Finish() override {}
};

}  // namespace KvelDoc
