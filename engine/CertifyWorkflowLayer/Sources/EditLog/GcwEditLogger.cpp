#include "GcwEditLogger.h"

#include "GAArray.h"
#include "GANumber.h"
#include "GNumerics.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GOSignatureField.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwEditLog.h"
#include "GcwEditLogRecord.h"
#include "GcwHistoryValues.h"
#include "GcwSessionHost.h"
#include "GcwWorkflowSignature.h"

namespace {

constexpr uint32_t kGcwComposition = 0x00000004;
constexpr uint32_t kGcwPageBoxes = 0x00000020;
constexpr uint32_t kGcwAnnotations = 0x00000C00;
constexpr uint32_t kGcwPageContent = 0x0C01F080;
constexpr uint32_t kGcwThumbnails = 0x00400000;
constexpr uint32_t kGcwBookmarks = 0x00800000;
constexpr uint32_t kGcwThreads = 0x01000000;
constexpr uint32_t kGcwLabelsAndTrees = 0x02000000;

// Which receiver takes a signal.
enum GcwMessageType { kGcwDoc, kGcwPage, kGcwDict, kGcwObject, kGcwAdd, kGcwRemove, kGcwPages, kGcwInsert,
                      kGcwDelete, kGcwReplace };

// The signals in the order they are connected.
const struct {
    int32_t id;
    GcwMessageType type;
} kGcwSignals[] = {
    {737, kGcwPage},   {738, kGcwPage},    {722, kGcwPages},  {716, kGcwDelete}, {718, kGcwReplace},
    {713, kGcwInsert}, {715, kGcwInsert},  {721, kGcwDoc},    {710, kGcwDoc},    {740, kGcwAdd},
    {742, kGcwRemove}, {711, kGcwDict},    {723, kGcwDict},   {724, kGcwDict},   {725, kGcwDict},
    {726, kGcwDict},   {727, kGcwDict},    {728, kGcwDoc},    {729, kGcwDoc},    {730, kGcwDict},
    {731, kGcwDoc},    {732, kGcwDoc},     {733, kGcwObject}, {734, kGcwObject}, {735, kGcwObject},
    {736, kGcwObject},
};

template <class M>
void GcwLink(GReceiver<M>& receiver, bool connect, int32_t id) {
    if (connect) {
        receiver.Connect(id);
    } else {
        receiver.Disconnect(id);
    }
}

int32_t GcwDefaultApplication() {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    return workflow ? workflow->GetDefaultApplicationId() : -1;
}

}  // namespace

GcwEditLogger::GcwEditLogger(GcwSessionHost* manager, GcwEditLog& log) : fManager(manager), fLog(log) {}

GcwEditLogger::~GcwEditLogger() = default;

void GcwEditLogger::Link(bool connect) {
    for (const auto& signal : kGcwSignals) {
        switch (signal.type) {
            case kGcwDoc:
                GcwLink<GADoc>(*this, connect, signal.id);
                break;
            case kGcwPage:
                GcwLink<GPair<GADoc, int32_t>>(*this, connect, signal.id);
                break;
            case kGcwDict:
                GcwLink<GPair<GADoc, GADict>>(*this, connect, signal.id);
                break;
            case kGcwObject:
                GcwLink<GPair<GADoc, GAObject>>(*this, connect, signal.id);
                break;
            case kGcwAdd:
                GcwLink<GAPageAddAnnotMessage>(*this, connect, signal.id);
                break;
            case kGcwRemove:
                GcwLink<GAPageRemoveAnnotMessage>(*this, connect, signal.id);
                break;
            case kGcwPages:
                GcwLink<GADocDidChangePagesMessage>(*this, connect, signal.id);
                break;
            case kGcwInsert:
                GcwLink<GADocInsertPagesMessage>(*this, connect, signal.id);
                break;
            case kGcwDelete:
                GcwLink<GADocDeletePagesMessage>(*this, connect, signal.id);
                break;
            case kGcwReplace:
                GcwLink<GADocReplacePagesMessage>(*this, connect, signal.id);
                break;
        }
    }
}

void GcwEditLogger::Start() {
    if (fStarted) return;
    Link(true);
    fStarted = true;
}

void GcwEditLogger::Stop() {
    if (!fStarted) return;
    Link(false);
    fStarted = false;
}

void GcwEditLogger::Resume() {
    if (fSuspension <= 0) return;
    if (--fSuspension > 0 || fPending == 0) return;
    const uint32_t pending = fPending;
    fPending = 0;
    Report(pending);
}

void GcwEditLogger::Report(uint32_t mask) {
    if (fSuspension > 0) {
        fPending |= mask;
        return;
    }
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    if (workflow && fManager) workflow->RecordChange(fManager->GetCertifiedDocument(), mask);
}

int32_t GcwEditLogger::AddRecord(int32_t application, const GcwEditLogRecord& record, int32_t kind) {
    const int32_t id = fLog.AddRecord(static_cast<uint32_t>(application), record);
    fLastKind = kind;
    if (record.GetCertificateEvent() != 1) Report(record.GetCategory());
    return id;
}

bool GcwEditLogger::RemoveRecord(int32_t, int32_t recordId) {
    const GcwEditLogRecord* record = fLog.FindRecord(recordId);
    const uint32_t mask = record ? record->GetCategory() : 0;
    const bool removed = fLog.RemoveRecord(recordId);
    Report(mask);
    return removed;
}

bool GcwEditLogger::Accepts(const GADoc& doc) const {
    return fSuspension <= 0 && fManager && doc.IsValid() &&
           doc.GetDocImp() == fManager->GetCertifiedDocument().GetDocImp();
}

void GcwEditLogger::Log(int32_t textId, uint32_t mask, int32_t page, int32_t kind) {
    GcwEditLogRecord record(textId);
    record.SetCategory(mask);
    if (page >= 0) record.AddPage(page);
    AddRecord(GcwDefaultApplication(), record, kind);
}

uint32_t GcwEditLogger::PageChangeMask(int32_t kind) {
    if ((kind >= 1 && kind <= 4) || kind == 15) return kGcwComposition;
    if (kind >= 7 && kind <= 10) return kGcwPageContent;
    if (kind == 5 || kind == 6 || (kind >= 11 && kind <= 14)) return kGcwPageBoxes;
    return 0;
}

bool GcwEditLogger::IsInvisibleWidget(const GADict& annotation) {
    GBuffer subtype;
    double flags = 0;
    GAArray rect;
    if (!GcwHistoryValues::GetName(annotation, "Subtype", subtype) || !(subtype == GBuffer("Widget")) ||
        !GcwHistoryValues::GetNumber(annotation, "F", flags) || flags != 4 ||
        !GcwHistoryValues::GetArray(annotation, "Rect", rect) || rect.GetCount() != 4)
        return false;
    const GEngineTolerance tolerance = GGetEngineTolerance();
    for (const double corner : {0.0, -10.0}) {
        bool all = true;
        for (int32_t i = 0; i < 4 && all; ++i) {
            double value = 0;
            all = GcwHistoryValues::GetNumber(rect, i, value) &&
                  GIsEqualDouble(value, corner, tolerance.tolerance, tolerance.relative);
        }
        if (all) return true;
    }
    return false;
}

bool GcwEditLogger::IsWorkflowSignature(const GADict& annotation) const {
    // Without the document model nothing is a form field.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOInteractiveFormManager* forms = factory ? factory->GetInteractiveFormManager(annotation.GetDoc()) : nullptr;
    if (!forms) return false;
    const GOInteractiveFormManager::FieldRef field = forms->GetField(annotation);
    return field.Get() && field.Get()->GetFieldType() == GOSignatureField::GetFieldTypeName() &&
           GcwWorkflowSignature::IsWorkflowSignatureField(*field.Get());
}

void GcwEditLogger::Receive(int32_t id, const GADoc& message) {
    if (!Accepts(message)) return;
    switch (id) {
        case 710:
            Log(1201017, kGcwAnnotations, -1);
            break;
        case 721:
            Log(1201016, kGcwComposition, -1);
            break;
        case 728:
            Log(1201018, kGcwThreads, -1);
            break;
        case 729:
            Log(1201019, kGcwThreads, -1);
            break;
        case 731:
            Log(1201020, kGcwThumbnails, -1);
            break;
        case 732:
            Log(1201021, kGcwLabelsAndTrees, -1);
            break;
        default:
            break;
    }
}

void GcwEditLogger::Receive(int32_t, const GPair<GADoc, int32_t>& message) {
    // Changes while the document is not marked changed (loading it) are no
    // edits.
    if (!Accepts(message.first) || !message.first.IsModified()) return;
    Log(1201022, kGcwPageContent, message.second);
}

void GcwEditLogger::Receive(int32_t id, const GPair<GADoc, GADict>& message) {
    if (!Accepts(message.first)) return;
    if (id == 711) {
        const GAObject parent = GcwHistoryValues::Get(message.second, "P");
        if (!parent.IsValid() || parent.GetType() == kGANull || fLastKind == kAnnotationChanged) return;
        if (IsWorkflowSignature(message.second)) {
            Log(1201028, 0, -1, kAnnotationChanged);
        } else {
            Log(1201010, kGcwAnnotations, -1, kAnnotationChanged);
        }
    } else if (id >= 723 && id <= 727) {
        Log(1201011, kGcwBookmarks, -1);
    } else if (id == 730) {
        Log(1201012, kGcwThreads, -1);
    }
}

void GcwEditLogger::Receive(int32_t id, const GPair<GADoc, GAObject>& message) {
    if (!Accepts(message.first)) return;
    Log(id <= 734 ? 1201013 : 1201014, kGcwLabelsAndTrees, -1);
}

void GcwEditLogger::Receive(int32_t, const GAPageAddAnnotMessage& message) {
    if (!Accepts(message.GetDoc())) return;
    Log(1201025, IsInvisibleWidget(message.GetAnnotation()) ? 0 : kGcwAnnotations, message.GetPage(),
        kAnnotationAdded);
}

void GcwEditLogger::Receive(int32_t, const GAPageRemoveAnnotMessage& message) {
    if (!Accepts(message.GetDoc())) return;
    Log(1201026, kGcwAnnotations, message.GetPage(), kAnnotationRemoved);
}

void GcwEditLogger::Receive(int32_t, const GADocDidChangePagesMessage& message) {
    if (!Accepts(message.GetDoc()) || !message.GetDoc().IsModified()) return;
    Log(1201027, PageChangeMask(message.GetKind()), -1);
}

void GcwEditLogger::Receive(int32_t, const GADocInsertPagesMessage& message) {
    if (Accepts(message.GetDoc())) Log(1201015, kGcwComposition, -1);
}

void GcwEditLogger::Receive(int32_t, const GADocDeletePagesMessage& message) {
    if (Accepts(message.GetDoc())) Log(1201023, kGcwComposition, -1);
}

void GcwEditLogger::Receive(int32_t, const GADocReplacePagesMessage& message) {
    if (Accepts(message.GetDoc())) Log(1201024, kGcwComposition, -1);
}
