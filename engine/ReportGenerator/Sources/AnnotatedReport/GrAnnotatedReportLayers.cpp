/*
 * Builds the optional-content groups through which a viewer shows the highlights of one item at a
 * time. MakeGroup enters a group in the document's lists and in this report's radio-button group;
 * GetItemGroup and GetEmptyGroup then tie it to overlays that the highlighter makes. The catalog
 * structures are looked up at each call and made where missing, while the radio group and the
 * empty group are kept in members. One object should therefore serve a whole report: a second
 * would start another radio group and number its items from 1 again.
 */
#include "GrAnnotatedReportLayers.h"

#include "GADoc.h"
#include "GAName.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GRangeSet.h"
#include "GrAnnotatedReportHighlights.h"
#include "GrReportItem.h"

namespace {

// The entry when it is of the kind; else a new object of the kind (indirect
// unless said otherwise) takes its place.
template <class T, int32_t kKind>
T ARLEntry(const GADoc& doc, const GADict& dict, const char* key, int32_t mode = kGAIndirect) {
    GAObject value;
    dict.Get(value, GName(key));
    if (value.IsValid() && value.GetType() == kKind) return T(value);
    T made(doc, mode);
    dict.Put(GName(key), made);
    return made;
}

}  // namespace

GrAnnotatedReportLayers::GrAnnotatedReportLayers(GODocument* document, GrAnnotatedReportHighlights* highlighter)
    : fDocument(document), fHighlighter(highlighter) {}

GrAnnotatedReportLayers::~GrAnnotatedReportLayers() = default;

GADict GrAnnotatedReportLayers::GetProperties() {
    const GADoc& doc = fDocument->GetGADoc();
    GADict catalog;
    doc.GetCatalog(catalog);
    return ARLEntry<GADict, kGADict>(doc, catalog, "OCProperties");
}

GADict GrAnnotatedReportLayers::GetDefaultConfiguration() {
    return ARLEntry<GADict, kGADict>(fDocument->GetGADoc(), GetProperties(), "D");
}

GAArray GrAnnotatedReportLayers::GetArray(const GADict& dict, const char* key) {
    return ARLEntry<GAArray, kGAArray>(fDocument->GetGADoc(), dict, key);
}

GAArray GrAnnotatedReportLayers::GetOnArray() { return GetArray(GetDefaultConfiguration(), "ON"); }

GAArray GrAnnotatedReportLayers::GetOffArray() { return GetArray(GetDefaultConfiguration(), "OFF"); }

GAArray GrAnnotatedReportLayers::GetGroupsArray() { return GetArray(GetProperties(), "OCGs"); }

GAArray GrAnnotatedReportLayers::GetRadioGroup() {
    // Made once per object and appended beside the arrays the document already has. Groups spread
    // over two arrays would no longer switch each other off.
    if (!fRadioGroup.IsValid()) {
        fRadioGroup = GAArray(fDocument->GetGADoc(), kGAIndirect);
        GetArray(GetDefaultConfiguration(), "RBGroups").Append(fRadioGroup);
    }
    return fRadioGroup;
}

GADict GrAnnotatedReportLayers::MakeGroup(const GString& name, bool on) {
    const GADoc& doc = fDocument->GetGADoc();
    // Indirect, because the same object is listed in several arrays and also named by the "OC"
    // entries of its overlays.
    GADict group(doc, kGAIndirect);
    group.Put(GName("Type"), GAName(doc, GBuffer("OCG"), kGADirect));
    group.Put(GName("Name"), GAString(doc, name, kGADirect));
    GetGroupsArray().Append(group);
    (on ? GetOnArray() : GetOffArray()).Append(group);
    GetRadioGroup().Append(group);
    return group;
}

GADict GrAnnotatedReportLayers::GetItemGroup(const GrReportItem& item) {
    GString name("ZQRN:AnnotatedReport_");
    // The counter is raised first, so the names start at ZQRN:AnnotatedReport_1. The item is not
    // remembered: a second call would make another group and further highlights.
    name += GString(++fItemGroups);
    const GADict group = MakeGroup(name, false);

    GRangeSet pages;
    int32_t count = 0;
    item.GetOccurrences(pages, count);
    const GADoc& doc = fDocument->GetGADoc();
    const int32_t pageCount = fDocument->GetPageCount();
    // The range set counts pages from 1, the highlighter from 0. For an item on page 2 of 3, index
    // 1 gets a highlight of its own, and the overlays of indexes 0 and 2 gain the group.
    for (int32_t n = 1; n <= pageCount; ++n) {
        if (pages.Contains(n)) {
            const GADict highlight = fHighlighter->MakeItemHighlight(n - 1, item);
            if (highlight.IsValid()) highlight.Put(GName("OC"), group);
            continue;
        }
        const GADict overlay = fHighlighter->GetPageOverlay(n - 1);
        if (!overlay.IsValid()) continue;
        // Items share a page's overlay: the first one off the page makes the membership
        // dictionary, later ones append to it. No visibility policy is written here, and the PDF
        // default shows the content while any listed group is on.
        const GADict membership = ARLEntry<GADict, kGADict>(doc, overlay, "OC");
        if (!membership.Has(GName("Type"))) membership.Put(GName("Type"), GAName(doc, GBuffer("OCMD"), kGADirect));
        // Direct: a viewer may take an indirect "OCGs" of a membership
        // dictionary for one group and show the overlay always.
        ARLEntry<GAArray, kGAArray>(doc, membership, "OCGs", kGADirect).Append(group);
    }
    return group;
}

GADict GrAnnotatedReportLayers::GetEmptyGroup() {
    // The group is kept even when the page gets no overlay, since switching it on still switches
    // the item groups off.
    if (!fEmptyGroup.IsValid()) {
        fEmptyGroup = MakeGroup(GString("ZQRN:AnnotatedReport_EmptyOCG"), true);
        const GADict overlay = fHighlighter->MakeEmptyGroupOverlay();
        if (overlay.IsValid()) overlay.Put(GName("OC"), fEmptyGroup);
    }
    return fEmptyGroup;
}
