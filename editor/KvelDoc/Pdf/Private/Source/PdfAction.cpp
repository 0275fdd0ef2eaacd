/*
 * Runs an engine operation as an undoable step and reconnects the editable document to the
 * engine's objects after undo, redo or a failed run. Do commits pending edits, records the state
 * before, sets marks around the operation and swaps the editable content out. Undo and Redo move
 * the engine to a mark, swap the content back and call RestoreBindings, in that order, because
 * rebinding needs both sides in the same state. A recorded position is a page index and a
 * signature entry, so an object can be found again after the engine has rebuilt it. Page snapshots
 * are filled in gradually, as pages are read.
 */
#include "PdfAction.h"

#include <stdexcept>

#include "ContentClasses.h"
#include "Document.h"
#include "DocumentRegistries.h"
#include "ErrorAggregator.h"
#include "GException.h"
#include "GOContentObject.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GODefaultExHandler.h"
#include "GSharedObject.h"
#include "Page.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"

namespace KvelDoc {

namespace {

// The change kind the document model gives removed objects: their bindings
// are neither recorded nor rebound.
constexpr uint32_t kRemoved = 0x400;

// Runs the step, an engine failure leaving it as the document model's error.
template <class Step>
void WithEngineErrorsWrapped(Step step) {
    // Only GException is translated; other exceptions, such as the logic_error from
    // EngineDocument, pass through unchanged.
    try {
        step();
    } catch (const GException& error) {
        throw GExceptionWrapper(error);
    }
}

// Binds the form contents recorded for a state to the forms of the engine
// pages that draw their streams. Made before the walk, it leaves every form
// content found in a page unbound: one whose stream no page draws any more
// stays so.
class RestorePdfContentVisitor : public GOVDefault {
public:
    RestorePdfContentVisitor(const std::map<uint32_t, uint64_t>& streams, DocumentRegistries::FormBindings& table)
        : fStreams(streams), fTable(table) {
        // A binding that owns its form is skipped here and in RecordFormStreams, so it stays bound
        // throughout.
        for (auto& entry : fTable)
            if (entry.second && entry.second->IsBound() && !entry.second->OwnsForm()) entry.second->Unbind();
    }

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // Goes from the form's stream number to the recorded form content and on to its binding. If
    // stream object 31 was recorded for form content 7, a form drawing stream 31 is bound to entry
    // 7 of the table.
    void BeginForm(GOForm* form) override {
        if (GOFormResource* resource = form->GetFormResource()) {
            const auto stream = fStreams.find(resource->GetObject().GetObjectNumber());
            if (stream != fStreams.end()) {
                const auto binding = fTable.find(stream->second);
                if (binding != fTable.end() && binding->second) binding->second->Bind(form, false);
            }
        }
        // Called for unmatched forms too, so that the default handling of a form takes place in
        // either case.
        GOVDefault::BeginForm(form);
    }

private:
    class VisitEverythingProcessingStrategy : public GOProcessingStrategyDefault {
    public:
        // No object type is filtered out, so the walk is not kept from a form by the kind of
        // objects it holds.
        bool WantsObject(const GOTypeSet&) const override { return true; }
    };

    // Held by reference: the snapshot set and the binding table must outlive the visitor.
    const std::map<uint32_t, uint64_t>& fStreams;
    DocumentRegistries::FormBindings& fTable;
    VisitEverythingProcessingStrategy fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

PdfAction::PdfAction(Document& document) : DocumentAction(document, Permissions(Security::kWrite)) {}
PdfAction::~PdfAction() = default;

// Throws instead of returning null, so callers use the reference without a test of their own.
GODocument& PdfAction::EngineDocument() {
    GODocument* engine = fDocument.GetPdfDocument()->GetDocument();
    if (engine == nullptr) throw std::logic_error("the document has no engine document");
    return *engine;
}

// Discards what the set held and gives it one empty slot per current engine page. The engine must
// therefore already be in the state the set is to describe. A negative page count is treated as
// zero.
void PdfAction::StartSet(SnapshotSet& set) {
    set = SnapshotSet();
    set.signatures.resize(static_cast<size_t>(std::max<int32_t>(0, EngineDocument().GetPageCount())));
}

// Can be called repeatedly on one set: a page whose slot is filled is skipped, and newly read
// pages are added. The engine must still be in the state the set describes, since signatures are
// computed from its current pages.
void PdfAction::RecordPageSnapshots(SnapshotSet& set) {
    GODocument& engine = EngineDocument();
    for (auto at = fDocument.PagesBegin(); at != fDocument.PagesEnd(); ++at) {
        Page& page = **at;
        const int32_t index = page.GetPageIndex();
        if (index < 0 || static_cast<size_t>(index) >= set.signatures.size() || set.signatures[index]) continue;
        const std::shared_ptr<PageContent> content = page.GetContent();
        // A page not read yet keeps its empty slot, so a later refresh can record it.
        if (!content || !content->GetSource() || !content->GetSource()->IsRead()) continue;
        GSharedObject<GOPage> enginePage = engine.GetPage(index);
        if (!enginePage) continue;
        GOPageSignature signature;
        {
            GOContextScope scope(&engine);
            enginePage->ComputeSignature(signature);
        }
        // Notes where the object stands in the page's signature; entry 14 of page 2 becomes (2,
        // 14). An object that the signature does not list has no position to be found by, so the
        // binding lets go of it.
        const auto record = [&](GOObject* object, uint64_t id, std::map<uint64_t, Position>& positions,
                                bool auxiliary, PdfContentObject& binding) {
            if (object == nullptr) return;
            const int32_t entry = signature.IndexOfObject(object);
            if (entry < 0) {
                if (auxiliary)
                    binding.SetAuxiliaryObject(nullptr);
                else
                    binding.SetEngineObject(nullptr);
                return;
            }
            positions[id] = Position(index, entry);
        };
        ForEachContentObject(*content, [&](ContentObject& object) {
            const auto binding = GetPdfContentObject(object);
            // Removed objects are passed over here and again in RestoreBindings, so they are not
            // counted as lost there.
            if (!binding || !binding->IsBound() || binding->HasChanges(kRemoved)) return true;
            record(binding->GetEngineObject(), object.GetID(), set.objects, false, *binding);
            record(binding->GetAuxiliaryObject(), object.GetID(), set.auxiliaries, true, *binding);
            return true;
        });
        GBuffer compact;
        signature.Serialize(compact);
        // Stored last, since a filled slot marks the page as done. The serialized bytes are kept
        // rather than the signature itself, whose entries point to engine objects that an undo may
        // replace.
        set.signatures[index] = std::make_shared<const GBuffer>(compact);
    }
}

void PdfAction::RecordFormStreams(SnapshotSet& set) {
    for (const auto& entry : fDocument.GetRegistries().GetFormBindings()) {
        const std::shared_ptr<PdfFormContent>& binding = entry.second;
        if (!binding || !binding->IsBound() || binding->OwnsForm()) continue;
        const GAStream stream = binding->GetStreamObject();
        // Forms are found again by stream number, so a stream without one cannot be recorded. If
        // two form contents share a stream, the later one in table order takes the slot.
        if (!stream.IsValid() || stream.GetObjectNumber() == 0) continue;
        set.formStreams[stream.GetObjectNumber()] = entry.first;
    }
}

// Must run before the engine runs an operation or moves through its history, so that no page
// binding refers to an engine page being replaced.
void PdfAction::ReleasePageBindings() {
    for (auto at = fDocument.PagesBegin(); at != fDocument.PagesEnd(); ++at)
        if (const auto& binding = (*at)->GetPdfPage()) binding->Unbind();
}

// Works in four stages: bind pages and forms, match stored signatures with current ones, give
// content objects their engine objects back, and mark pages where some were not found. It reads
// the document's present pages and binding table, so Undo and Redo call it after SwapContent.
void PdfAction::RestoreBindings(const SnapshotSet& set) {
    GODocument& engine = EngineDocument();
    const int32_t pageCount = engine.GetPageCount();
    GOContextScope scope(&engine);
    // The constructor unbinds the page forms, so one visitor is made ahead of the loop and shared
    // by the pages. One made per page would undo the bindings of the pages before it.
    RestorePdfContentVisitor forms(set.formStreams, fDocument.GetRegistries().GetFormBindings());
    for (auto at = fDocument.PagesBegin(); at != fDocument.PagesEnd(); ++at) {
        Page& page = **at;
        const int32_t index = page.GetPageIndex();
        if (index < 0 || index >= pageCount) continue;
        GSharedObject<GOPage> enginePage = engine.GetPage(index);
        if (!enginePage) continue;
        page.GetPdfPage()->Bind(enginePage.Get());
        if (const std::shared_ptr<PageContent> content = page.GetContent())
            content->GetPdfPageContent()->Bind(enginePage->GetContent());
        enginePage->Accept(forms);
    }
    // Stored entry -> current object, per recorded page; and the current
    // painted elements no stored entry found.
    std::vector<std::map<int32_t, GOObject*>> correspondence(static_cast<size_t>(std::max<int32_t>(0, pageCount)));
    std::vector<std::vector<GOContentObject*>> unmatched(correspondence.size());
    // Bounded by both counts, as the engine may now have more or fewer pages than when the set was
    // started.
    for (int32_t index = 0; index < pageCount && static_cast<size_t>(index) < set.signatures.size(); ++index) {
        if (!set.signatures[index]) continue;
        GSharedObject<GOPage> enginePage = engine.GetPage(index);
        if (!enginePage) continue;
        GOPageSignature current;
        enginePage->ComputeSignature(current);
        const GOPageSignature stored(*set.signatures[index]);
        GOPageSignature::Mapping pairs;
        GOPageSignature::Match(stored, current, pairs, true);
        std::vector<bool> paired(static_cast<size_t>(current.GetCount()), false);
        // A pair holds the stored index first and the current index second. If stored entry 14 now
        // stands at 16, the pair (14, 16) files the object of current entry 16 under key 14, which
        // is what the recorded positions use. Pairs whose second index is out of range are
        // ignored.
        for (const auto& pair : pairs)
            if (pair.second >= 0 && pair.second < current.GetCount()) {
                correspondence[index][pair.first] = current.GetEntry(pair.second).object;
                paired[static_cast<size_t>(pair.second)] = true;
            }
        for (int32_t at = 0; at < current.GetCount(); ++at) {
            const GOPageSignature::Entry& entry = current.GetEntry(at);
            const bool painted = entry.code == GOPageSignature::kPath || entry.code == GOPageSignature::kText ||
                                 entry.code == GOPageSignature::kImage ||
                                 entry.code == GOPageSignature::kInlineImage ||
                                 entry.code == GOPageSignature::kShading;
            if (painted && !paired[static_cast<size_t>(at)])
                if (auto* element = dynamic_cast<GOContentObject*>(entry.object)) unmatched[index].push_back(element);
        }
    }
    // Follows an id to its recorded position and from there to the current object. A missing link
    // anywhere, such as a page without a stored signature, gives null.
    const auto find = [&](const std::map<uint64_t, Position>& positions, uint64_t id) -> GOObject* {
        const auto found = positions.find(id);
        if (found == positions.end()) return nullptr;
        const Position& where = found->second;
        if (where.first < 0 || static_cast<size_t>(where.first) >= correspondence.size()) return nullptr;
        const auto object = correspondence[where.first].find(where.second);
        return object != correspondence[where.first].end() ? object->second : nullptr;
    };
    std::vector<uint64_t> lost;
    for (auto& entry : fDocument.GetObjectBindings()) {
        // The table holds the bindings of the kept state too: they were
        // unbound by the restore that put the state aside, and find their
        // objects again here.
        PdfContentObject& binding = *entry.second;
        if (binding.HasChanges(kRemoved)) continue;
        // Read before Unbind clears it; the test for lost objects needs the earlier state.
        const bool wasBound = binding.IsBound();
        binding.Unbind();
        const bool recorded = set.objects.count(entry.first) != 0 || set.auxiliaries.count(entry.first) != 0;
        if (GOObject* object = find(set.objects, entry.first))
            binding.SetEngineObject(dynamic_cast<GOContentObject*>(object));
        binding.SetAuxiliaryObject(find(set.auxiliaries, entry.first));
        // Lost means unbound now although it was bound before or has a recorded position. An
        // object that had neither is new to the engine and needs no repair.
        if (!binding.IsBound() && (wasBound || recorded)) lost.push_back(entry.first);
    }
    // A page whose objects did not all find their engine objects again is
    // written again, its lost objects as new elements: the painted elements
    // that matched nothing are theirs as they were, and leave the page when
    // it is written, so that nothing is painted twice.
    if (lost.empty()) return;
    for (auto at = fDocument.PagesBegin(); at != fDocument.PagesEnd(); ++at) {
        const std::shared_ptr<PageContent> content = (*at)->GetContent();
        if (!content || !content->GetSource() || !content->GetSource()->IsRead()) continue;
        for (uint64_t id : lost)
            if (content->FindObject(id) != nullptr) {
                PdfPageContent& binding = *content->GetPdfPageContent();
                binding.SetChanges(PdfContent::kModified);
                const int32_t index = (*at)->GetPageIndex();
                if (index >= 0 && static_cast<size_t>(index) < unmatched.size())
                    binding.SetStaleElements(unmatched[static_cast<size_t>(index)]);
                // One lost object is enough to mark the page, so the remaining ids need not be
                // looked up in it.
                break;
            }
    }
}

void PdfAction::MoveToMark(int32_t mark, bool undo) {
    GODocument& engine = EngineDocument();
    // Past the engine history's maximum the oldest marks are gone: moving
    // to one would do nothing while the editable states were exchanged.
    if (!engine.HasUndoMark(mark))
        throw KvelSys::Core::StdExceptionWrapper(
            std::runtime_error("the engine document no longer holds the state of this step"));
    // Comes after the mark test, so a refused step leaves the pages bound, and before the engine
    // moves.
    ReleasePageBindings();
    if (undo)
        engine.UndoToMark(mark);
    else
        engine.RedoToMark(mark);
}

void PdfAction::Do() {
    WithEngineErrorsWrapped([&] {
        // Pending edits must reach the engine first; otherwise the snapshot and the mark would
        // describe a state without them, and undo would not bring them back.
        fDocument.CommitToPdf(false);
        GODocument& engine = EngineDocument();
        StartSet(fBefore);
        RecordPageSnapshots(fBefore);
        RecordFormStreams(fBefore);
        fBeforeMark = engine.SetUndoMark();
        ReleasePageBindings();
        try {
            RunEngineAction(engine);
        } catch (...) {
            // The content has not been swapped yet, so taking the engine back to the mark and
            // rebinding restores the earlier state. The exception then goes on to the caller
            // through the wrapper.
            engine.UndoToMark(fBeforeMark);
            RestoreBindings(fBefore);
            throw;
        }
        // Set as soon as the operation has finished, so that Redo returns to its result and not to
        // later engine changes.
        fAfterMark = engine.SetUndoMark();
        (void)engine.SetUndoMark();
        // An exchange: the state passed in becomes current and the one taken out is kept for the
        // next call. On the first run nothing is kept yet, and the state from before the operation
        // comes out.
        fKept = fDocument.SwapContent(fKept);
        // Prepares the slots and form streams of the new state; its page snapshots follow in
        // Finish or a refresh, once pages have been read.
        StartSet(fAfter);
        RecordFormStreams(fAfter);
    });
}

void PdfAction::Redo() {
    WithEngineErrorsWrapped([&] {
        MoveToMark(fAfterMark, false);
        fKept = fDocument.SwapContent(fKept);
        RestoreBindings(fAfter);
        // Set last, so a step that throws leaves the flag at its previous value and Finish still
        // picks the matching set.
        fUndone = 0;
    });
}

void PdfAction::Undo() {
    WithEngineErrorsWrapped([&] {
        MoveToMark(fBeforeMark, true);
        fKept = fDocument.SwapContent(fKept);
        RestoreBindings(fBefore);
        fUndone = 1;
    });
}

// The set must match the state the engine is in: the before set after Undo, the after set after Do
// or Redo. Pages read in the meantime get their snapshots here.
void PdfAction::Finish() {
    fDocument.PostDocumentChange(kRemoved);
    RecordPageSnapshots(fUndone == 1 ? fBefore : fAfter);
}

void PdfAction::RefreshBeforeSnapshot() { RecordPageSnapshots(fBefore); }
void PdfAction::RefreshAfterSnapshot() { RecordPageSnapshots(fAfter); }

PdfAction* LastDonePdfAction(Document& document) {
    ActionList& history = document.GetActionList();
    // The test comes before the decrement, so a history with nothing done returns null without
    // stepping in front of its beginning. Actions of other types are stepped over.
    for (auto at = history.Current(false); at != history.Begin(false);) {
        --at;
        if (auto* action = dynamic_cast<PdfAction*>(*at)) return action;
    }
    return nullptr;
}

PdfAction* FirstUndonePdfAction(Document& document) {
    ActionList& history = document.GetActionList();
    // Starts at the current position itself, which is the first undone action; with nothing undone
    // it equals the end and the result is null.
    for (auto at = history.Current(false); at != history.End(false); ++at)
        if (auto* action = dynamic_cast<PdfAction*>(*at)) return action;
    return nullptr;
}

}  // namespace KvelDoc
