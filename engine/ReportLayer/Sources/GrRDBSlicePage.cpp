#include "GrRDBSlicePage.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GrContentObjectID.h"
#include "GrRecordCollection.h"

namespace {
// Content-object identifiers frozen while it lives take their positions
// from the page's signature.
class GrRDBSlicePageFreezeScope {
public:
    explicit GrRDBSlicePageFreezeScope(GOPageSignature* signature)
        : fPrevious(GrContentObjectID::SetFreezeSignature(signature)) {}
    ~GrRDBSlicePageFreezeScope() { GrContentObjectID::SetFreezeSignature(fPrevious); }

private:
    GOPageSignature* fPrevious;
};
}  // namespace

GrRDBSlicePage::GrRDBSlicePage(GOPage& page, GrRecordCollectionParent* holder)
    : fDocument(page.GetDocument()), fPageIndex(page.GetIndex()), fRecords(new GrRecordCollection(this)) {
    SetParentHolder(holder);
    SetTrackModifications(true);
}

GrRDBSlicePage::~GrRDBSlicePage() = default;

GrReportDatabase* GrRDBSlicePage::GetReportDatabase() {
    return GetParentHolder() ? GetParentHolder()->GetReportDatabase() : nullptr;
}

GrRecord* GrRDBSlicePage::AddRecord(GrRecordConfiguration* configuration) {
    return fRecords->GetOrCreateRecord(configuration);
}

void GrRDBSlicePage::FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const {
    fRecords->FindRecordsFor(configuration, out);
}

void GrRDBSlicePage::CollectConfigurations(GTable<GrRecordConfiguration*>& out) const {
    fRecords->GetConfigurations(out);
}

void GrRDBSlicePage::SetPageIndex(int32_t index) {
    fPageIndex = index;
    if (fSignature.Get()) fSignature->SetPageIndex(index);
}

GOPage* GrRDBSlicePage::LivePage() const {
    if (!fDocument || fPageIndex < 0 || fPageIndex >= fDocument->GetPageCount()) return nullptr;
    return fDocument->GetPage(fPageIndex).Get();
}

GOPageSignature* GrRDBSlicePage::GetSignature() {
    if (!fSignature.Get()) {
        GOPage* page = LivePage();
        if (!page) return nullptr;
        GAutoPtr<GOPageSignature> signature(new GOPageSignature());
        page->ComputeSignature(*signature);
        signature->SetPageIndex(fPageIndex);
        fSignature = signature;
    }
    return fSignature.Get();
}

const GTable<int32_t>& GrRDBSlicePage::GetAnnotationSignature() {
    if (!fAnnotationSignature.Get()) {
        GAutoPtr<GTable<int32_t>> kinds(new GTable<int32_t>());
        if (GOPage* page = LivePage()) {
            const GTable<GOAnnotation*>& annotations = page->GetAnnotations();
            for (int32_t i = 0; i < annotations.Count(); ++i)
                kinds->Append(annotations[i] ? annotations[i]->GetSubtypeCode() : 0);
        }
        fAnnotationSignature = kinds;
    }
    return *fAnnotationSignature;
}

bool GrRDBSlicePage::Finish() {
    if (!IsModified()) return false;
    fRecords->NormaliseAll();
    GetSignature();
    GetAnnotationSignature();
    {
        GrRDBSlicePageFreezeScope scope(fSignature.Get());
        fRecords->FreezeAll();
    }
    SetModified(false);
    return true;
}

GADict GrRDBSlicePage::Write(const GADoc& doc) {
    GADict dict(doc, kGAIndirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("PageSlice"), kGADirect));
    dict.Put(GName("PageIndex"), GANumber(doc, fPageIndex, kGADirect));
    GBuffer bytes;
    if (GOPageSignature* signature = GetSignature()) signature->Serialize(bytes);
    GTable<GAFilter> filters;
    // No predictor: the signature is no image, rows mean nothing to it.
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    dict.Put(GName("Signature"), GAStream(doc, GADict(doc, kGADirect), bytes, filters, kGADirect));
    const GTable<int32_t>& kinds = GetAnnotationSignature();
    GAArray annotations(doc, kGADirect);
    for (int32_t i = 0; i < kinds.Count(); ++i) annotations.Append(GANumber(doc, kinds[i], kGADirect));
    dict.Put(GName("AnnotSignature"), annotations);
    {
        GrRDBSlicePageFreezeScope scope(fSignature.Get());
        dict.Put(GName("Records"), fRecords->Write(doc));
    }
    return dict;
}
