/*
 * Runs a copied visitor chain over a document in nested frames: Run guards the entry and prepares
 * the copy, RunChain makes the three passes, and CallVisitor wraps each single call. While a call
 * runs, page signals reach the Receive methods, which record an event under fCurrent and shift
 * fWalk and fVisitedPage. CallVisitor and TakeNextSetIndex build maps from the recorded lists and
 * take them off the document before the maps die. Each pass over the chain must first set
 * fNewBatch, so that its events start a batch of their own.
 */
#include "GOVActor.h"

#include <algorithm>
#include <string>

#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GDate.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GName.h"
#include "GOContentEntryGuard.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOVChangeLogger.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GOVisitorBlock.h"
#include "GPrefModule.h"
#include "GProgressStep.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"
#include "GotPageContentSaver.h"
#include "GrDefaultLogging.h"
#include "GrDocumentID.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"

namespace {

// Owned through SetActor, which deletes the old actor when another one takes its place.
GOVActor* gGOVActorHeld = nullptr;

// These three are the signal ids the default actor connects to; the first two share one message
// type, so Receive tells them apart by id.
constexpr int32_t kGOVActorPageRemoved = 302;
constexpr int32_t kGOVActorPageInserted = 304;
constexpr int32_t kGOVActorPagesInserted = 713;
// This id and the next are exception ids that WalkPages compares with, while the two after them
// are the message ids written into the failure record.
constexpr int32_t kGOVActorNoContent = 1121015;
constexpr int32_t kGOVActorNotPermitted = 1122100;
constexpr int32_t kGOVActorCriticalFailure = 4301007;
constexpr int32_t kGOVActorNotAllowed = 4301008;
constexpr int32_t kGOVActorFailureCategory = 13;
constexpr int32_t kGOVActorFailureLevel = 3;
constexpr int32_t kGOVActorPrefModule = 4;
const char* const kGOVActorPrefGroup = "ActionList_Optimization";

void GOVActorWriteAscii(GText2BinStream& writer, const std::string& text) {
    writer.WriteCString(text.c_str());
}

}  // namespace

// The records the actor writes in its own name: category "Failure" and
// action -1. The constants are made once and reused, the context once per
// message, while the database's configurations live.
class GOVDefaultActor::FailureRecords : public GrDefaultLogging {
public:
    int32_t GetActionID() const override { return -1; }
    int32_t GetCategory() const override { return kGOVActorFailureCategory; }

    // Writes one record with the message into the current page's slice (else
    // the document's, else the database's); nothing without a current
    // database.
    void Write(int32_t message) {
        GrReportDatabase* database = GrReportDatabase::GetCurrent();
        if (!database) return;
        // The cached pointers come from the database's store, so they are dropped here and not
        // deleted. The address alone would not do as a key, because a later database can be
        // allocated at the same address; the generation tells them apart.
        if (fDatabase != database || fGeneration != database->GetGeneration()) {
            fDatabase = database;
            fGeneration = database->GetGeneration();
            fConstants = nullptr;
            fContexts.RemoveAll();
        }
        GrRecordContext* context = nullptr;
        for (int32_t i = 0; i < fContexts.Count(); ++i)
            if (fContexts[i].first == message) context = fContexts[i].second;
        if (!context) {
            // The first message takes its constants and context from one new configuration. A
            // second, different message finds the constants in place and asks only for a new
            // context, so both messages share one set of constants.
            if (!fConstants) {
                GrRecordConfiguration* configuration = CreateConfiguration(kGOVActorFailureLevel);
                fConstants = configuration->GetConstants();
                context = configuration->GetContext();
            } else {
                context = database->GetConfigurationStore().NewContext();
            }
            // The message is set once, before the context is cached and looked up in the store;
            // later writes of the same message reuse it as it is.
            context->SetStringID(message);
            fContexts.Append(GPair<int32_t, GrRecordContext*>(message, context));
        }
        GrRecordConfiguration* configuration =
            database->GetConfigurationStore().GetOrCreate(context, fConstants, kGOVActorFailureLevel, false);
        ConfigurationScope scope(*this, configuration);
        GrRecord* record = RecordForCurrentPlace();
        if (record)
            record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(1)),
                             GAutoPtr<GrObjectID>(new GrDocumentID()));
    }

private:
    GrReportDatabase* fDatabase = nullptr;
    uint64_t fGeneration = 0;
    GrRecordConstants* fConstants = nullptr;
    GTable<GPair<int32_t, GrRecordContext*>> fContexts;
};

GOVActor::~GOVActor() = default;

// Takes ownership, so the actor must come from new. Setting the held actor again has to return
// early, or it would delete the very object it keeps. Do not replace the actor from inside its own
// run, because Run still uses its members after a visitor returns.
void SetActor(GOVActor* actor) {
    if (actor == gGOVActorHeld) return;
    GOVActor* previous = gGOVActorHeld;
    gGOVActorHeld = actor;
    // The new pointer is already in place here, so code reached from the old actor's destructor
    // gets the new actor from GetActor.
    delete previous;
}

GOVActor* GetActor() { return gGOVActorHeld; }

GOVDefaultActor::GOVDefaultActor() {
    GReceiver<GPair<GODocument*, int32_t>>::Connect(kGOVActorPageRemoved);
    GReceiver<GPair<GODocument*, int32_t>>::Connect(kGOVActorPageInserted);
    GReceiver<GADocInsertPagesMessage>::Connect(kGOVActorPagesInserted);
    const GBuffer group(kGOVActorPrefGroup);
    // Defaults are stored only for absent entries, so values already set are kept. The reads below
    // happen with or without the module.
    if (GPrefModule::GetModule(kGOVActorPrefModule)) {
        GPrefModule::SetIfAbsent(kGOVActorPrefModule, group, GBuffer("DisableGroup"), GString("false"));
        GPrefModule::SetIfAbsent(kGOVActorPrefModule, group, GBuffer("DisableJump"), GString("false"));
        GPrefModule::SetIfAbsent(kGOVActorPrefModule, group, GBuffer("Dump"), GString(""));
    }
    // The switches are read once, here; a preference changed later does not affect this actor.
    fDisableGrouping = GPrefModule::GetBool(group, GBuffer("DisableGroup"));
    fDisableJumps = GPrefModule::GetBool(group, GBuffer("DisableJump"));
    const GString dump = GPrefModule::GetString(group, GBuffer("Dump"));
    if (!dump.IsEmpty()) fDumpPath.SetPath(dump);
}

// The signals are disconnected before the batches are freed, so no page message can arrive and
// record into freed lists.
GOVDefaultActor::~GOVDefaultActor() {
    GReceiver<GPair<GODocument*, int32_t>>::DisconnectAll();
    GReceiver<GADocInsertPagesMessage>::DisconnectAll();
    FreeBatches();
}

// A chain of one goes through the same preparation as any other, so the chain that is run may be
// longer than one visitor.
void GOVDefaultActor::RunVisitor(GODocument* document, const GOVisitorBase& visitor, const GOVScope& scope) {
    GOVTable chain;
    chain.Append(visitor.Clone());
    Run(document, chain, scope);
}

void GOVDefaultActor::Run(GODocument* document, const GOVTable& chain, const GOVScope& scope) {
    // A run started from inside a run (by a visitor, say) does nothing.
    if (--fActive < 0) {
        ++fActive;
        return;
    }
    try {
        fDocument = document;
        GOContextScope documentScope(document);
        GOVTable prepared(chain);
        Prepare(document, prepared);
        // Read after Prepare, which can change the number of visitors. RecordEvent sizes its
        // batches by this value, so it must be right before the first visitor is called.
        fChainLength = prepared.Count();
        fNewBatch = true;
        bool changes = false;
        // One visitor that changes the document is enough to open the change logger's run; without
        // any, the logger is left alone.
        for (int32_t i = 0; i < prepared.Count(); ++i) changes = changes || prepared.GetVisitors()[i]->ChangesDocument();
        if (changes) GetChangeLogger()->BeginRun();
        try {
            for (int32_t i = 0; i < prepared.Count(); ++i)
                CallVisitor(prepared, i, false, true, [](GOVisitorBase& visitor) { visitor.PrepareRun(); });
            // FinishAll is reached on both ways out of the walk, but only once the PrepareRun loop
            // has been completed.
            try {
                GProgressStep step(1.0);
                RunChain(document, prepared, scope);
            } catch (...) {
                FinishAll(prepared);
                throw;
            }
            FinishAll(prepared);
        } catch (...) {
            if (changes) {
                // An error from EndRun is dropped here so that the exception that ended the run is
                // the one that is passed on.
                try {
                    GetChangeLogger()->EndRun();
                } catch (...) {
                }
            }
            throw;
        }
        if (changes) GetChangeLogger()->EndRun();
    } catch (...) {
        // The state is cleared before the counter is raised. Without the increment on this path,
        // one failed run would make every later Run return at once.
        ResetAfterRun();
        ++fActive;
        throw;
    }
    ResetAfterRun();
    ++fActive;
}

// The order matters: composites are expanded before the permission check, so it judges the actions
// they contain, and grouping comes last, so blocks are built only from visitors that will run.
void GOVDefaultActor::Prepare(GODocument* document, GOVTable& chain) {
    chain.EnsureLeadingSelect();
    chain.ExpandAll();
    // The removal happens with or without a report database; the database only decides whether a
    // record is written. There is one record however many visitors were dropped.
    if (chain.RemoveUnsupported(document->GetGrantedPermissions()) && GrReportDatabase::GetCurrent()) {
        FailureRecords records;
        records.Write(kGOVActorNotAllowed);
    }
    GroupAndDump(chain);
}

void GOVDefaultActor::WriteDumpHeader(GText2BinStream& writer) {
    // The two empty lines set this run apart from the text that earlier runs left in the file.
    writer.WriteLineEnd();
    writer.WriteLineEnd();
    GOVActorWriteAscii(writer, std::string(52, '#'));
    writer.WriteLineEnd();
    GBuffer date;
    GDate(true).ToPDFString(date);
    writer.Write(date);
    writer.WriteLineEnd();
}

void GOVDefaultActor::GroupAndDump(GOVTable& chain) {
    GAutoPtr<GText2BinStream> writer;
    if (!fDumpPath.GetString().IsEmpty()) {
        GFileOutStream* file = new GFileOutStream(fDumpPath, false);
        try {
            // Moving to the end of the file makes the dump append. Until the text stream is given
            // the file, nothing else would delete it, hence the catch.
            file->Skip(file->GetSize());
        } catch (...) {
            delete file;
            throw;
        }
        writer = GAutoPtr<GText2BinStream>(new GText2BinStream(file, GUTF8Encoding::Instance()));
        WriteDumpHeader(*writer);
    }
    const int32_t before = chain.Count();
    for (int32_t position = 0; position < chain.Count(); ++position) {
        // Zero or one means no group here, and the visitor stays as it is. Disabling grouping uses
        // the same path by giving 0.
        const int32_t n = fDisableGrouping ? 0 : GOVisitorBlock::GroupLength(chain.GetVisitors(), position);
        if (n > 1) {
            GOVisitorBlock* block = new GOVisitorBlock(chain.GetCompanions(), chain.GetVisitors(), position, n);
            // Jumps are cleared before the dump, so the text shows the program as it will run.
            if (fDisableJumps) block->ClearJumps();
            if (writer.Get()) block->Dump(*writer);
            // The block was built from the chain's own tables and goes in at the same position, so
            // the loop continues behind it.
            chain.InsertAt(position, block);
            continue;
        }
        if (!writer.Get()) continue;
        GOVisitorBase* visitor = chain.GetVisitors()[position];
        std::string line = "ID: " + std::to_string(visitor->GetIdentityCode());
        // Pads to 30 characters so that the colons line up: "ID: 1234" has 8 and gets 22 spaces. A
        // longer line is not cut.
        if (line.size() < 30) line.append(30 - line.size(), ' ');
        line += ": ";
        GOVActorWriteAscii(*writer, line);
        GString name;
        visitor->GetName(name);
        writer->WriteString(name);
        writer->WriteLineEnd();
    }
    if (writer.Get()) {
        GOVActorWriteAscii(*writer, "Reduced amount of visitors: " + std::to_string(chain.Count()) + "/" +
                                        std::to_string(before));
        writer->WriteLineEnd();
    }
}

// Every call of a visitor: the current position, the map of the events of
// later positions installed on the document for the call, the logging
// part's preparation and finish around visits, and for the calls that are
// not page visits the visitor's exception handler for what the call throws.
template <class F>
void GOVDefaultActor::CallVisitor(GOVTable& chain, int32_t position, bool logging, bool guarded, F call) {
    // From here page events raised by the visitor are recorded under this position.
    fCurrent = position;
    GOVisitorBase* visitor = chain.GetVisitors()[position];
    GTable<const GOPageEventList*> lists;
    // Only later positions count, since their changes have not happened yet from this visitor's
    // point of view. In a chain of two where position 1 has removed a page, position 0 gets a map
    // with that event on the next page and position 1 gets none. Events raised during the call go
    // into the list of this position, so the lists behind the map do not grow meanwhile.
    CollectLaterLists(position, lists);
    GAutoPtr<GOPageIndexMap> map;
    if (!lists.IsEmpty()) {
        map = GAutoPtr<GOPageIndexMap>(new GOPageIndexMap(lists));
        fDocument->SetPageIndexMap(map.Get());
    }
    // Declared after the map and therefore destroyed before it, so the document never keeps a
    // pointer to a freed map, even when the call throws.
    struct Uninstall {
        GODocument* document;
        bool installed;
        ~Uninstall() {
            if (installed) document->SetPageIndexMap(nullptr);
        }
    } uninstall{fDocument, map.Get() != nullptr};
    try {
        if (logging) visitor->PrepareConfiguration();
        try {
            call(*visitor);
        } catch (...) {
            // A failure while finishing the log is dropped so that the visitor's own exception
            // goes on.
            if (logging) {
                try {
                    visitor->FinishLogging();
                } catch (...) {
                }
            }
            throw;
        }
        if (logging) visitor->FinishLogging();
    } catch (GException&) {
        // Page visits come unguarded, so their exceptions go on to WalkPages. The handler takes no
        // argument and must be called while the exception is still being handled.
        GExceptionHandler* handler = guarded ? visitor->GetExceptionHandler() : nullptr;
        if (!handler) throw;
        handler->HandleCurrentException();
    }
}

// Every visitor gets its FinishRun, whatever an earlier one throws. Nothing may leave this method,
// because Run also calls it while it is about to rethrow another exception.
void GOVDefaultActor::FinishAll(GOVTable& chain) {
    fNewBatch = true;
    for (int32_t i = 0; i < chain.Count(); ++i) {
        try {
            CallVisitor(chain, i, false, true, [](GOVisitorBase& visitor) { visitor.FinishRun(); });
        } catch (...) {
        }
    }
}

// Used only to divide up the progress. The walk reads the page count anew for each page, so pages
// added or removed meanwhile do not make this number wrong for it.
int32_t GOVDefaultActor::ScopePageCount(GODocument* document, const GOVScope& scope) const {
    if (scope.GetKind() == GOVScope::kEveryPage) return std::max(document->GetPageCount(), 0);
    if (scope.GetKind() == GOVScope::kPageSet) return scope.GetPages().Count();
    return 0;
}

void GOVDefaultActor::RunChain(GODocument* document, GOVTable& chain, const GOVScope& scope) {
    // In floating point: a scope of every page counts 2147483647 pages.
    const double pages = ScopePageCount(document, scope);
    // The document visits and the document ends get a share of w each and the pages get the rest.
    // Up to 18 pages w is 0.05; with 98 pages it is 1/100, which leaves 0.98 for the pages.
    const double w = std::min(0.05, 1.0 / (pages + 2.0));
    const int32_t n = chain.Count();
    try {
        {
            GProgressStep step(w);
            fNewBatch = true;
            fCurrent = 0;
            for (int32_t i = 0; i < n; ++i) {
                GProgressStep part(1.0 / n);
                CallVisitor(chain, i, true, true, [&](GOVisitorBase& visitor) { visitor.VisitDocument(document); });
            }
        }
        {
            GProgressStep step(1.0 - 2.0 * w);
            WalkPages(document, chain, scope);
        }
        {
            GProgressStep step(w);
            fNewBatch = true;
            fCurrent = 0;
            for (int32_t i = 0; i < n; ++i) {
                GProgressStep part(1.0 / n);
                GOVisitorBase* visitor = chain.GetVisitors()[i];
                CallVisitor(chain, i, true, true, [&](GOVisitorBase& v) { v.EndDocument(document); });
                // The full reset waits for the end of the document; between pages VisitPage resets
                // only the shared children. A visitor may have no strategy.
                if (GOProcessingStrategy* strategy = visitor->GetProcessingStrategy()) strategy->Reset();
            }
        }
    } catch (GAbortException&) {
        // With no visitor current, RecordEvent ignores page changes until FinishAll makes its own
        // calls.
        fCurrent = -1;
        throw;
    }
}

void GOVDefaultActor::WalkPages(GODocument* document, GOVTable& chain, const GOVScope& scope) {
    const double pages = ScopePageCount(document, scope);
    // TakeNextPage advances before it looks, so the walk starts one before the first page.
    fWalk = -1;
    fLastSetIndex = -1;
    // Kept for the whole walk so that failures on many pages reuse the cached constants and
    // contexts.
    FailureRecords records;
    GODefaultExHandler fallback;
    for (;;) {
        // Declared outside the try so that the catch can tell a page that failed while being
        // visited from one that could not be fetched.
        GSharedObject<GOPage> page;
        try {
            page = TakeNextPage(document, scope);
            if (!page) break;
            GCColorManipulation::Level level;
            GOContextScope pageScope(page.Get());
            GProgressStep step(pages > 0 ? 1.0 / pages : 0.0);
            VisitPage(page.Get(), chain);
        } catch (GException& exception) {
            const int32_t id = exception.GetID();
            if ((id == kGOVActorNoContent || id == kGOVActorNotPermitted) && page) {
                // The scope opened in the try has been closed by the unwinding, so the page is
                // made current again for the record to land in its slice.
                GOContextScope pageScope(page.Get());
                records.Write(id == kGOVActorNoContent ? kGOVActorCriticalFailure : kGOVActorNotAllowed);
            } else {
                // The first visitor's handler serves the whole chain, whichever visitor threw. If
                // it returns, the walk goes on with the next page.
                GExceptionHandler* handler = chain.Count() > 0 ? chain.GetVisitors()[0]->GetExceptionHandler() : nullptr;
                if (!handler) handler = &fallback;
                handler->HandleCurrentException();
            }
        }
    }
}

GSharedObject<GOPage> GOVDefaultActor::TakeNextPage(GODocument* document, const GOVScope& scope) {
    int32_t index;
    if (scope.GetKind() == GOVScope::kEveryPage) {
        // Advanced before the lookup, so a page that throws is not tried again.
        ++fWalk;
        if (fWalk >= document->GetPageCount()) return GSharedObject<GOPage>();
        index = fWalk;
    } else if (scope.GetKind() == GOVScope::kPageSet) {
        index = TakeNextSetIndex(document, scope);
        if (index < 0) return GSharedObject<GOPage>();
        fWalk = index;
    } else {
        return GSharedObject<GOPage>();
    }
    try {
        return document->GetPage(index);
    } catch (GException&) {
        // A page count larger than the page tree is corrected by the failed
        // lookup: the walk ends at the first page the tree does not hold
        // instead of failing once for every page the count claims.
        if (index >= document->GetPageCount()) return GSharedObject<GOPage>();
        throw;
    }
}

int32_t GOVDefaultActor::TakeNextSetIndex(GODocument* document, const GOVScope& scope) {
    const int32_t saved = fCurrent;
    // No visitor is being called while the next page is sought; the old position comes back
    // through Restore on every way out.
    fCurrent = -1;
    GTable<const GOPageEventList*> lists;
    // Unlike in CallVisitor, the lists of all positions are taken, because the set keeps the
    // numbering from the start of the run and has to be brought to the present one.
    for (int32_t b = 0; b < fBatches.Count(); ++b)
        for (int32_t q = 0; q < fBatches[b]->Count(); ++q) lists.Append((*fBatches[b])[q]);
    GOPageIndexMap map(lists);
    document->SetPageIndexMap(&map);
    struct Restore {
        GOVDefaultActor& actor;
        GODocument* document;
        int32_t saved;
        ~Restore() {
            document->SetPageIndexMap(nullptr);
            actor.fCurrent = saved;
        }
    } restore{*this, document, saved};
    const GPageSet& set = scope.GetPages();
    // fWalk is a present index and must be mapped back before it is compared with the set. With
    // the set {1, 3}, page 1 is taken and then removed: fWalk drops to 0, fLastSetIndex is still
    // 1, so the search goes on from 1, finds 3 and maps it to page 2.
    int32_t from = fWalk < 0 ? -1 : std::max(map.MapBack(fWalk), fLastSetIndex);
    const int32_t count = document->GetPageCount();
    for (;;) {
        const int32_t next = set.Next(from);
        // A result not above from means that the set has no further entry.
        if (next <= from) return -1;
        const int32_t mapped = map.MapForward(next);
        fLastSetIndex = next;
        if (mapped >= count) return -1;
        // A negative result gives no page to visit, so the loop tries the following entry.
        if (mapped >= 0) return mapped;
        from = next;
    }
}

void GOVDefaultActor::VisitPage(GOPage* page, GOVTable& chain) {
    GOContextScope pageScope(page);
    // Content past the walk budget is one failure of the page, not one per
    // check.
    GOContentEntryGuard::PageVisitScope budget;
    const int32_t n = chain.Count();
    // Saving gets a share of v and the visitors divide the rest. With 3 visitors v is 0.1 and each
    // gets 0.3; with 19 all shares are 0.05.
    const double v = std::min(0.1, 1.0 / (n + 1.0));
    fNewBatch = true;
    fCurrent = 0;
    bool stopped = false;
    for (int32_t i = 0; i < n; ++i) {
        GOVisitorBase* visitor = chain.GetVisitors()[i];
        // An exception here leaves the page's remaining visitors uncalled and its content unsaved
        // by this method.
        CallVisitor(chain, i, true, false, [&](GOVisitorBase& v2) {
            // This must happen inside the call, while the visitor's map is installed: Receive
            // compares fVisitedPage with indexes in the visitor's numbering, whereas the page
            // gives its index in the document's.
            GOPageIndexMapBase* map = fDocument->GetPageIndexMap();
            fVisitedPage = map ? map->FromDocumentIndex(page->GetIndex()) : page->GetIndex();
            GProgressStep step((1.0 - v) / n);
            page->Accept(v2);
        });
        if (GOProcessingStrategy* strategy = visitor->GetProcessingStrategy()) strategy->ResetSharedChildren();
        // Receive sets -1 when the visited page is removed. The test has to come right after the
        // call, since the next CallVisitor would overwrite fCurrent; the removed page is then
        // neither visited further nor saved.
        if (fCurrent == -1) {
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        GProgressStep step(v);
        GotPageContentSaver::Instance().SavePageContent(page);
    }
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->ReleaseUnusedResources(fDocument->GetGADoc());
}

// The last position gets nothing, as no list follows it. Batches are taken oldest first, and empty
// lists are left out so that CallVisitor can do without a map when nothing changed.
void GOVDefaultActor::CollectLaterLists(int32_t position, GTable<const GOPageEventList*>& out) const {
    for (int32_t b = 0; b < fBatches.Count(); ++b) {
        const Batch& batch = *fBatches[b];
        for (int32_t q = position + 1; q < batch.Count(); ++q)
            if (!batch[q]->IsEmpty()) out.Append(batch[q]);
    }
}

void GOVDefaultActor::RecordEvent(int32_t index, int32_t delta) {
    // With no visitor current there is no list to record into (the page
    // being visited was removed and its visitor goes on changing pages).
    if (fCurrent < 0 || fCurrent >= fChainLength) return;
    // The batch is made at the first event, so a pass without page changes adds none. It holds one
    // list for each chain position, which lets CollectLaterLists index it by position.
    if (fNewBatch) {
        GAutoPtr<Batch> batch(new Batch());
        for (int32_t q = 0; q < fChainLength; ++q) {
            GAutoPtr<GOPageEventList> list(new GOPageEventList());
            batch->Append(list.Get());
            // The list is let go only after the batch has taken its pointer.
            list.Release();
        }
        fBatches.Append(batch.Get());
        batch.Release();
        fNewBatch = false;
    }
    GOPageEvent event;
    event.index = index;
    event.delta = delta;
    (*fBatches[fBatches.Count() - 1])[fCurrent]->Append(event);
}

// Turns an index as the running visitor sees it into the document's own; without a map the two are
// the same.
int32_t GOVDefaultActor::MapThroughInstalled(int32_t index) const {
    GOPageIndexMapBase* map = fDocument ? fDocument->GetPageIndexMap() : nullptr;
    return map ? map->ToDocumentIndex(index) : index;
}

// Two numberings are kept apart here: i, as the visitor sees it, goes with fVisitedPage, and m,
// the document's own, goes with fWalk and the recorded event.
void GOVDefaultActor::Receive(int32_t id, const GPair<GODocument*, int32_t>& message) {
    if (!fDocument || message.first != fDocument) return;
    const int32_t i = message.second;
    const int32_t m = MapThroughInstalled(i);
    if (id == kGOVActorPageRemoved) {
        // Must come before fCurrent can become -1 below, or the removal of the visited page would
        // not be recorded.
        RecordEvent(m, -1);
        if (i == fVisitedPage) fCurrent = -1;
        // If page 4 is removed while fWalk is 4, fWalk becomes 3 and the next step takes index 4
        // again, where the former page 5 now stands.
        if (m <= fWalk) --fWalk;
        if (i <= fVisitedPage) --fVisitedPage;
    } else if (id == kGOVActorPageInserted) {
        RecordEvent(m, 1);
        // With fWalk at 4 and a page inserted at 4, the visited page moves to 5 and so does fWalk,
        // so the next step takes 6, the former page 5.
        if (m <= fWalk) ++fWalk;
        if (i <= fVisitedPage) ++fVisitedPage;
    }
}

void GOVDefaultActor::Receive(int32_t, const GADocInsertPagesMessage& message) {
    if (!fDocument || message.GetDoc().GetObjectImp() != fDocument->GetGADoc().GetObjectImp()) return;
    // Counted in 64 bits because the range 0 to 2147483647 holds one page more than 32 bits can
    // express; such a count is ignored, as is an empty range. Pages 2 to 4 give 3, recorded as one
    // event.
    const int64_t k = static_cast<int64_t>(message.GetLastPage()) - message.GetFirstPage() + 1;
    if (k <= 0 || k > 0x7fffffff) return;
    // The message names the page before the inserted ones, so -1 means an insertion at the front,
    // index 0.
    const int32_t a = message.GetAfter() + 1;
    const int32_t m = MapThroughInstalled(a);
    RecordEvent(m, static_cast<int32_t>(k));
    // As for a single page: every position at or after the first inserted
    // page moves up by the pages inserted, so no page is taken twice and the
    // inserted pages are not visited in this run.
    if (m <= fWalk) fWalk += static_cast<int32_t>(k);
    if (a <= fVisitedPage) fVisitedPage += static_cast<int32_t>(k);
}

// The tables hold plain pointers, so the lists are deleted before their batch. Emptying fBatches
// makes a second call, such as the one from the destructor, harmless.
void GOVDefaultActor::FreeBatches() {
    for (int32_t b = 0; b < fBatches.Count(); ++b) {
        Batch* batch = fBatches[b];
        for (int32_t q = 0; q < batch->Count(); ++q) delete (*batch)[q];
        delete batch;
    }
    fBatches.RemoveAll();
}

void GOVDefaultActor::ResetAfterRun() {
    FreeBatches();
    // Without a document, both Receive methods ignore page signals that arrive between runs.
    fDocument = nullptr;
    fCurrent = -1;
    fChainLength = 0;
    fNewBatch = true;
}
