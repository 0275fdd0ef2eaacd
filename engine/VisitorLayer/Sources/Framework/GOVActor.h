#pragma once
// The actor runs chains of visitors over a document. It prepares a private
// copy of the chain (a leading selection, the expansion of composite
// actions, the actions the document's permissions forbid dropped and
// reported, neighbouring visitors grouped into programs, an optional dump of
// the result appended to a text file) and then walks: every visitor's
// document visit, then page by page every visitor of the chain on the page
// before the next page is taken, then every visitor's document end.
//
// Because the chain is applied page by page, a visitor that inserts or
// removes pages changes the numbering under the visitors around it. The
// actor records every page event of a run with the chain position that
// caused it and installs, around each visitor call, a page-index map through
// which the document shows the visitor the numbering it would see if the
// chain ran visitor by visitor.
//
// One actor serves the process (SetActor, GetActor); a run started while
// another runs on the same actor does nothing.
#include <cstdint>

#include "GADocInsertPagesMessage.h"
#include "GOPageIndexMap.h"
#include "GPair.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GSharedObject.h"
#include "GTable.h"

class GODocument;
class GOPage;
class GOVScope;
class GOVTable;
class GOVisitorBase;
class GrRecordConstants;
class GrRecordContext;
class GText2BinStream;

class GOVActor {
public:
    virtual void Run(GODocument* document, const GOVTable& chain, const GOVScope& scope) = 0;
    // Runs a clone of the visitor; the caller's visitor is not touched.
    virtual void RunVisitor(GODocument* document, const GOVisitorBase& visitor, const GOVScope& scope) = 0;
    virtual ~GOVActor();
};

// Deletes the actor held so far (if any) and keeps `actor` (or none).
void SetActor(GOVActor* actor);
GOVActor* GetActor();

class GOVDefaultActor : public GOVActor,
                        public GReceiver<GPair<GODocument*, int32_t>>,
                        public GReceiver<GADocInsertPagesMessage> {
public:
    // Connects to the page signals and reads the preference switches of the
    // group "ActionList_Optimization" ("DisableGroup", "DisableJump", "Dump").
    GOVDefaultActor();
    ~GOVDefaultActor() override;

    void Run(GODocument* document, const GOVTable& chain, const GOVScope& scope) override;
    void RunVisitor(GODocument* document, const GOVisitorBase& visitor, const GOVScope& scope) override;

    void Receive(int32_t id, const GPair<GODocument*, int32_t>& message) override;
    void Receive(int32_t id, const GADocInsertPagesMessage& message) override;

    bool IsGroupingDisabled() const { return fDisableGrouping; }
    bool AreJumpsDisabled() const { return fDisableJumps; }
    const GPathName& GetDumpPath() const { return fDumpPath; }
    // Index of the visitor being called, -1 when none is.
    int32_t GetCurrentPosition() const { return fCurrent; }

protected:
    virtual void RunChain(GODocument* document, GOVTable& chain, const GOVScope& scope);
    virtual void WalkPages(GODocument* document, GOVTable& chain, const GOVScope& scope);
    virtual void VisitPage(GOPage* page, GOVTable& chain);

private:
    typedef GTable<GOPageEventList*> Batch;

    // A failure record of the run (category "Failure", action -1) with the
    // message, for the current place.
    class FailureRecords;

    void Prepare(GODocument* document, GOVTable& chain);
    void GroupAndDump(GOVTable& chain);
    void WriteDumpHeader(GText2BinStream& writer);
    // The framed call of the visitor at `position` (see the source).
    template <class F>
    void CallVisitor(GOVTable& chain, int32_t position, bool logging, bool guarded, F call);
    void FinishAll(GOVTable& chain);
    // The number of pages the scope covers.
    int32_t ScopePageCount(GODocument* document, const GOVScope& scope) const;
    // The next page of the walk, or null; moves the walk position. A page
    // that cannot be had is thrown as the page's failure.
    GSharedObject<GOPage> TakeNextPage(GODocument* document, const GOVScope& scope);
    int32_t TakeNextSetIndex(GODocument* document, const GOVScope& scope);
    // The lists of the chain positions after `position`, in event order.
    void CollectLaterLists(int32_t position, GTable<const GOPageEventList*>& out) const;
    void RecordEvent(int32_t index, int32_t delta);
    int32_t MapThroughInstalled(int32_t index) const;
    void FreeBatches();
    void ResetAfterRun();

    int32_t fCurrent = 0;
    int32_t fWalk = -1;
    int32_t fVisitedPage = -1;
    GODocument* fDocument = nullptr;
    GTable<Batch*> fBatches;
    bool fNewBatch = true;
    int32_t fChainLength = 0;
    int32_t fActive = 1;
    bool fDisableGrouping = false;
    bool fDisableJumps = false;
    GPathName fDumpPath;
    // The start-numbered index of the page of the set taken last (scope
    // kind 1), so that the walk never goes back in the set.
    int32_t fLastSetIndex = -1;
};
