/*
 * Runs the flattener over the selected pages of a document, with settings and results kept in the
 * inherited parameter list. Flatten asks PageNeedsFlattening about each selected page it can
 * fetch, and turns a yes, or an engine exception, into an error code for the logger in that list.
 * The setters and getters work on the same list, so settings belong before the run and counts are
 * read after it.
 */
#include "CQVFlattener.h"

#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPageSet.h"
#include "GSharedObject.h"
#include "PaintRunScope.h"
#include "QVFlattenCheckVisitor.h"
#include "QVTrapError.h"

using namespace FlattenerParameters;

namespace {

constexpr uint32_t kCannotGenerateOutput = 210;

// Puts the flattener's per-run fields back when a run ends, also by an
// exception.
class RunFields {
public:
    // Both references alias the flattener's own members, so this object must not outlive it. The
    // old document is saved; the page index is not, as the destructor sets it to -1 whatever it
    // was.
    RunFields(GODocument*& document, int32_t& pageIndex, GODocument* current)
        : fDocument(document), fPageIndex(pageIndex), fSavedDocument(document) {
        fDocument = current;
    }
    ~RunFields() {
        fDocument = fSavedDocument;
        fPageIndex = -1;
    }
    RunFields(const RunFields&) = delete;
    RunFields& operator=(const RunFields&) = delete;

private:
    GODocument*& fDocument;
    int32_t& fPageIndex;
    GODocument* fSavedDocument;
};

}  // namespace

CQVFlattener::CQVFlattener() {
    RenewErrorList();
    SetDefaults(GetParameters());
}

CQVFlattener::~CQVFlattener() = default;

KvelSys::Core::ErrorLogger* CQVFlattener::Flatten(GODocument* document, GPageSet* pages) {
    KvelSys::ParameterList& list = GetParameters();
    // Declared before the fields, so that a refused run throws before fDocument changes, and the
    // fields are put back before this scope ends.
    PaintRunScope run;
    RunFields fields(fDocument, fPageIndex, document);
    // Null when the logger is of another type: errors are then still reported, but not counted
    // here.
    auto* errors = dynamic_cast<QVTrapper::ErrorList*>(list.Get<ErrorLoggerPtr>(kErrorLogger));
    if (document != nullptr && pages != nullptr) {
        const int32_t count = document->GetPageCount();
        for (int32_t index = 0; index < count; ++index) {
            if (!pages->Contains(index)) continue;
            fPageIndex = index;
            // A page that cannot be read ends that page only.
            uint32_t failure = 0;
            try {
                GSharedObject<GOPage> page = document->GetPage(index);
                // The check itself answers true on an engine error, so such a page gets 210. The
                // catch below serves errors in fetching the page: exception 2451, for example,
                // becomes 242.
                if (page && PageNeedsFlattening(*page, list)) failure = kCannotGenerateOutput;
            } catch (const GException& e) {
                failure = TrapErrorCodeForException(e.GetID());
            }
            if (failure == 0) continue;
            ReportTrapError(list, failure);
            if (errors != nullptr) {
                errors->CountFailure();
                errors->PageDone(false);
            }
        }
    }
    // The flattener still owns this logger and deletes it in its base destructor.
    return list.Get<ErrorLoggerPtr>(kErrorLogger);
}

void CQVFlattener::SetProgress(KvelSys::StatusReporting* progress) { GetParameters().Set(kProgress, progress); }
void CQVFlattener::SetOutputVersion(OutputPDFVersion version) { GetParameters().Set(kOutputVersion, version); }
void CQVFlattener::SetFlattenNonSeparable(bool on) { GetParameters().Set(kFlattenNonSeparable, on); }
void CQVFlattener::SetSplitDeviceN(bool on) { GetParameters().Set(kSplitDeviceN, on); }
void CQVFlattener::SetFlattenOverprint(bool on) { GetParameters().Set(kFlattenOverprint, on); }
void CQVFlattener::SetConvertPSBlends(bool on) { GetParameters().Set(kConvertPSBlends, on); }
void CQVFlattener::SetResolution(double dpi) {
    GetParameters().Set(kResolution, dpi);
    GetParameters().Set(kImageResolution, static_cast<float>(dpi));
}
void CQVFlattener::SetResample(bool on) { GetParameters().Set(kResample, on); }

uint32_t CQVFlattener::GetFlattenedCount() const { return GetParameters().Get<Unsigned>(kFlattenedCount); }
int32_t CQVFlattener::GetRemovedLayerCount() const { return GetParameters().Get<int32_t>(kRemovedLayerCount); }
int32_t CQVFlattener::GetConvertedBlends() const { return GetParameters().Get<int32_t>(kConvertedBlends); }
