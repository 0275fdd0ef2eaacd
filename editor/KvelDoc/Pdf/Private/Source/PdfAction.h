#pragma once
// An undoable step whose work the PDF engine does on the document's engine
// document: preflight fixes, action lists, flattening. The engine keeps its
// own undo history, marked before and after the operation; the editable
// document is not converted back but read afresh after the operation, the
// state from before being kept. Undo and redo move the engine document to
// a mark, exchange the editable states and rebind the kept content objects
// to the engine objects they stood for, found again through page
// signatures recorded while the pages were read.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "DocumentAction.h"
#include "GBuffer.h"

class GODocument;

namespace KvelDoc {

class SwapDocument;

class PdfAction : public DocumentAction {
public:
    explicit PdfAction(Document& document);
    ~PdfAction() override;

    void Do() override;
    void Redo() override;
    void Undo() override;
    void Finish() override;

    // The engine operation; it may throw.
    virtual void RunEngineAction(GODocument& document) = 0;

    // Records the read pages not recorded yet into the set that describes
    // the state before the run, or after it. The read driver calls them.
    void RefreshBeforeSnapshot();
    void RefreshAfterSnapshot();

    // Where a content object's engine object stood: page index and entry of
    // the page's signature.
    using Position = std::pair<int32_t, int32_t>;
    struct SnapshotSet {
        // One slot per engine page, empty until the page is recorded.
        std::vector<std::shared_ptr<const GBuffer>> signatures;
        std::map<uint64_t, Position> objects;
        std::map<uint64_t, Position> auxiliaries;
        // The object number of a form's content stream -> the form content
        // bound to it.
        std::map<uint32_t, uint64_t> formStreams;
    };
    const SnapshotSet& GetBeforeSet() const { return fBefore; }
    const SnapshotSet& GetAfterSet() const { return fAfter; }

private:
    GODocument& EngineDocument();
    void StartSet(SnapshotSet& set);
    void RecordPageSnapshots(SnapshotSet& set);
    void RecordFormStreams(SnapshotSet& set);
    void ReleasePageBindings();
    void RestoreBindings(const SnapshotSet& set);
    // Moves the engine document to the mark, refusing (and changing
    // nothing) when its history no longer holds it.
    void MoveToMark(int32_t mark, bool undo);

    std::shared_ptr<SwapDocument> fKept;
    int32_t fBeforeMark = -1;
    SnapshotSet fBefore;
    int32_t fAfterMark = -1;
    SnapshotSet fAfter;
    uint8_t fUndone = 0;
};

// The nearest engine actions of the document's history: the last done and
// the first undone, or null. The read driver refreshes their snapshots
// after it has read a page.
PdfAction* LastDonePdfAction(Document& document);
PdfAction* FirstUndonePdfAction(Document& document);

}  // namespace KvelDoc
