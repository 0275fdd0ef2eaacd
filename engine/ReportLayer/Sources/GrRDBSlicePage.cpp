/*
 * Keeps the records of one page together with a signature of the page's content and the kind codes
 * of its annotations. Both are read from the stored dictionary or computed from the live page on
 * first need, then cached. Hits enter through AddRecord; Finish normalises the records and freezes
 * them against the signature, and Write puts everything into a dictionary that the second
 * constructor can read. SetParentSlice links the records to those of a parent slice when the
 * signature at the root of the parent chain matches this page.
 */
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
    // Puts the earlier signature back, also when freezing throws, so scopes can nest.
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

GrRDBSlicePage::GrRDBSlicePage(const GADict& dict, GrRecordCollectionParent* holder)
    : fDocument(nullptr), fPageIndex(-1) {
    // The holder comes first: a record read further down asks its collection's owner for the
    // report database, and GetReportDatabase answers through the holder.
    SetParentHolder(holder);
    GANumber index;
    dict.GetNumber(index, GName("PageIndex"));
    fPageIndex = static_cast<int32_t>(index.GetLong());
    GAStream stream;
    dict.GetStream(stream, GName("Signature"));
    GBuffer bytes;
    stream.GetData(bytes);
    fSignature = GAutoPtr<GOPageSignature>(new GOPageSignature(bytes));
    GAObject annotations;
    dict.Get(annotations, GName("AnnotSignature"));
    if (annotations.GetType() == kGAArray) {
        const GAArray kinds(annotations);
        GAutoPtr<GTable<int32_t>> codes(new GTable<int32_t>());
        for (int32_t i = 0; i < kinds.GetCount(); ++i) {
            GAObject kind;
            kinds.Get(kind, i);
            // An entry that is no number becomes 0 instead of being skipped, so later codes keep
            // their positions: a 4, a name and a 7 are read as 4, 0, 7.
            codes->Append(kind.GetType() == kGANumber ? static_cast<int32_t>(GANumber(kind).GetLong()) : 0);
        }
        fAnnotationSignature = codes;
    }
    GAObject records;
    dict.Get(records, GName("Records"));
    fRecords = GAutoPtr<GrRecordCollection>(records.GetType() == kGAArray
                                                ? new GrRecordCollection(GAArray(records), this)
                                                : new GrRecordCollection(this));
    // Tracking starts after the records are read, because reading logs values through the same
    // NoteModified path as new hits.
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
    // A linked collection already walks the parent collections; a parent
    // this slice refused is asked on its own.
    fRecords->GetConfigurations(out);
    if (fParent && fRecords->GetParentCollection() != fParent->fRecords.Get()) fParent->CollectConfigurations(out);
}

void GrRDBSlicePage::SetPageIndex(int32_t index) {
    fPageIndex = index;
    // The signature carries its own page index, so both change together; one computed later takes
    // fPageIndex in GetSignature.
    if (fSignature.Get()) fSignature->SetPageIndex(index);
}

GOPage* GrRDBSlicePage::LivePage() const {
    // A slice read back has no document until AttachPage, and its index need not fit the document
    // it gets; with 3 pages, 0 to 2 pass.
    if (!fDocument || fPageIndex < 0 || fPageIndex >= fDocument->GetPageCount()) return nullptr;
    return fDocument->GetPage(fPageIndex).Get();
}

GOPageSignature* GrRDBSlicePage::GetSignature() {
    if (!fSignature.Get()) {
        GOPage* page = LivePage();
        // The null is not cached, so a call after AttachPage tries again.
        if (!page) return nullptr;
        GAutoPtr<GOPageSignature> signature(new GOPageSignature());
        page->ComputeSignature(*signature);
        signature->SetPageIndex(fPageIndex);
        fSignature = signature;
    }
    return fSignature.Get();
}

GOPageSignature* GrRDBSlicePage::GetRootSignature() {
    GrRDBSlicePage* root = this;
    // Bounded: the parent databases form no cycle, but a damaged chain
    // must not hang the caller.
    for (int32_t depth = 0; root->fParent && depth < 1000; ++depth) root = root->fParent.Get();
    return root->GetSignature();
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
    // Called for its effect: it fills fSignature, which the scope below reads directly.
    GetSignature();
    GetAnnotationSignature();
    {
        GrRDBSlicePageFreezeScope scope(fSignature.Get());
        fRecords->FreezeAll();
    }
    // Cleared last, since freezing can call NoteModified itself when pending states settle.
    SetModified(false);
    return true;
}

void GrRDBSlicePage::AttachPage(GOPage* page) {
    if (!page) {
        fDocument = nullptr;
        return;
    }
    if (fDocument == page->GetDocument() && fSignature.Get()) return;
    fDocument = page->GetDocument();
    // Nothing stored to compare with; GetSignature computes one from the new document when it is
    // needed.
    if (!fSignature.Get()) return;
    GAutoPtr<GOPageSignature> live(new GOPageSignature());
    page->ComputeSignature(*live);
    live->SetPageIndex(fPageIndex);
    GOPageSignature::Mapping mapping;
    // On a mismatch the stored signature stays, because identifiers frozen earlier took their
    // positions from it.
    if (GOPageSignature::Match(*fSignature, *live, mapping, false)) fSignature = live;
}

bool GrRDBSlicePage::SetParentSlice(GrRDBSlicePage* parent) {
    fParent = parent;
    bool matches = true;
    if (parent) {
        GOPageSignature* root = parent->GetRootSignature();
        GOPageSignature* own = GetSignature();
        GOPageSignature::Mapping mapping;
        // The comparison is with the root of the chain, not the direct parent. A missing signature
        // on either side counts as no match; a null parent leaves `matches` true and just unlinks
        // the records.
        matches = root && own && GOPageSignature::Match(*root, *own, mapping, false);
    }
    // A refused parent leaves the records unlinked: a link kept to the
    // previous parent would outlive that parent's slice.
    fRecords->SetParentCollection(matches && parent ? parent->fRecords.Get() : nullptr);
    return matches;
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
        // An identifier that is frozen during the writing uses this page's signature, as in
        // Finish.
        GrRDBSlicePageFreezeScope scope(fSignature.Get());
        dict.Put(GName("Records"), fRecords->Write(doc));
    }
    return dict;
}
