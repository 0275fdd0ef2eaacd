/*
 * Changes sign-offs in a report by running a pair of visitors over the document, then recounts the
 * report. The public methods look the item up in the current generator, make their refusals before
 * anything is run, and hand a selection and a sign-off visitor to RunProgram. That commits the
 * database, replaces the generator and records the new status. Items and indexes obtained before a
 * call therefore must not be reused after it.
 */
#include "GPrReportSignOff.h"

#include "GBuffer.h"
#include "GDCException.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVSignOffSelectedObjects.h"
#include "GOVTable.h"
#include "GOVUnSignOffSelectedObjects.h"
#include "GPrReportQuery.h"
#include "GPrReportStatsGenerator.h"
#include "GPrSelectReportObjects.h"
#include "GcpVudurudizData.h"
#include "GrCertifiedVudurudizInfo.h"
#include "GrRDBHolder.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"

#include <memory>

GPrReportSignOff::GPrReportSignOff(GrRDBHolder* store, GODocument* document)
    : fStore(store), fGenerator(new GPrReportStatsGenerator(store)), fDocument(document) {
    // Attached before the count below, so Run sees the store with its document. With either one
    // null the attachment is skipped.
    if (fStore && fDocument) {
        fStore->SetDocument(fDocument->GetGADoc());
        fStore->Attach();
    }
    fGenerator->Run();
}

GPrReportSignOff::~GPrReportSignOff() = default;

GrReportItem* GPrReportSignOff::FindItem(int32_t category, int32_t index) const {
    GrReportItem* item = fGenerator->GetItem(category, index);
    if (!item) throw GDCException(GPrReportQuery::MissingItemCode(category));
    return item;
}

void GPrReportSignOff::CheckObjectIndex(const GrReportItem& item, int32_t objectIndex) {
    // An item with 3 entries accepts 0 to 2.
    if (objectIndex < 0 || objectIndex >= item.GetEntryCount()) throw GDCException(GPrReportQuery::kNoObject);
}

bool GPrReportSignOff::SignOffItem(int32_t errorIndex, const GString& reason) {
    GrReportItem* item = FindItem(GPrReportQuery::kError, errorIndex);
    if (!item->GetAllowSignOff()) throw GDCException(GPrReportQuery::kSignOffNotAllowed);
    fCurrentItem = item;
    // The whole item is signed off with false and -1, where SignOffObject passes true and the
    // object's index.
    RunProgram(new GPrSelectReportObjects(item, fDocument, fStore),
               new GOVSignOffSelectedObjects(item, false, -1, reason));
    return true;
}

bool GPrReportSignOff::SignOffObject(int32_t errorIndex, int32_t objectIndex, const GString& reason) {
    GrReportItem* item = FindItem(GPrReportQuery::kError, errorIndex);
    // Checked before the permission, so a bad object index on an item that allows no sign-off
    // gives 3410, not 3414.
    CheckObjectIndex(*item, objectIndex);
    if (!item->GetAllowSignOff()) throw GDCException(GPrReportQuery::kSignOffNotAllowed);
    fCurrentItem = item;
    RunProgram(new GPrSelectReportObjects(item, fDocument, fStore, objectIndex),
               new GOVSignOffSelectedObjects(item, true, objectIndex, reason));
    return true;
}

bool GPrReportSignOff::UnSignOffItem(int32_t signOffIndex) {
    // The index counts within the sign-off category; it is not the error index the item was signed
    // off under.
    GrReportItem* item = FindItem(GPrReportQuery::kSignOff, signOffIndex);
    fCurrentItem = item;
    RunProgram(new GPrSelectReportObjects(item, fDocument, fStore),
               new GOVUnSignOffSelectedObjects(&item->GetConfiguration(), item, -1));
    return true;
}

bool GPrReportSignOff::UnSignOffObject(int32_t signOffIndex, int32_t objectIndex) {
    GrReportItem* item = FindItem(GPrReportQuery::kSignOff, signOffIndex);
    CheckObjectIndex(*item, objectIndex);
    fCurrentItem = item;
    RunProgram(new GPrSelectReportObjects(item, fDocument, fStore, objectIndex),
               new GOVUnSignOffSelectedObjects(&item->GetConfiguration(), item, objectIndex));
    return true;
}

void GPrReportSignOff::RunProgram(GPrSelectReportObjects* select, GOVisitorBase* visitor) {
    {
        GOVTable table;
        // The selection must come first, since the visitor after it works on the objects selected.
        table.Append(select);
        table.Append(visitor);
        // Tested after both visitors are in the table, which has taken them by then. Nothing is
        // run, and the generator, status and summary stay as they were.
        if (!fStore || !fDocument) return;
        GrReportDatabase* database = fStore->GetCurrent(true);
        GrReportDatabaseScope current(database);
        const GOVScope scope(GOVScope::kEveryPage);
        if (GOVActor* actor = GetActor())
            actor->Run(fDocument, table, scope);
        else
            GOVDefaultActor().Run(fDocument, table, scope);
        database->Commit();
    }
    // The items the visitors were made for belong to the generator being
    // replaced: it goes only now.
    fCurrentItem = nullptr;
    // Counted in a separate pointer first, so if Run throws, the previous generator stays in
    // place.
    GAutoPtr<GPrReportStatsGenerator> counted(new GPrReportStatsGenerator(fStore));
    counted->Run();
    fGenerator = counted;
    // Errors and failures are ruled out first, so IsClean only decides about warnings: no errors
    // and two warnings give 4, no warnings either gives 5.
    if (!fGenerator->IsPassed())
        fLastStatus = GrCertifiedVudurudizInfo::kStatusWithErrors;
    else if (fGenerator->IsClean())
        fLastStatus = GrCertifiedVudurudizInfo::kStatusSuccessfulToo;
    else
        fLastStatus = GrCertifiedVudurudizInfo::kStatusSuccessful;
    fLastSummary = GString();
    fGenerator->AppendSummaryText(fLastSummary);
    {
        std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(fDocument->GetGADoc()));
        data->RecordStatus(data->GetCurrentRecordID(), fLastStatus, fLastSummary);
    }
}
