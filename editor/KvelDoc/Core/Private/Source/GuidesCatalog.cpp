#include "GuidesCatalog.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "ContentClasses.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOXObjectResource.h"
#include "GRectBase.h"
#include "GuideMarks.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

FormContentWriter& InstalledFormContentWriter() {
    static FormContentWriter writer;
    return writer;
}

const GBuffer& DefaultGuidesName() {
    static const GBuffer name("Default");
    return name;
}

// The named dictionary of `holder`: false when absent; the wrong-type error
// for another kind.
bool GuideDict(const GADict& holder, const char* key, GADict& out) {
    if (!holder.Has(GName(key))) return false;
    holder.GetDict(out, GName(key));
    return true;
}

// Whether the stream's dictionary names it "Default"; a "Name" that is no
// string raises the wrong-type error.
bool IsDefaultGuides(const GAStream& stream) {
    GADict dictionary;
    stream.GetDict(dictionary);
    if (!dictionary.Has(GName("Name"))) return false;
    GAString name;
    dictionary.GetString(name, GName("Name"));
    GBuffer bytes;
    name.GetBytes(bytes);
    return bytes == DefaultGuidesName();
}

// The "Guides" array of the catalog; false when a level is absent.
bool FindGuidesArray(const GADict& catalog, GAArray& out) {
    GADict pieceInfo, inPdf;
    if (!GuideDict(catalog, "PieceInfo", pieceInfo) || !GuideDict(pieceInfo, "inPDF", inPdf)) return false;
    if (!inPdf.Has(GName("Guides"))) return false;
    inPdf.GetArray(out, GName("Guides"));
    return true;
}

// The dictionary of `holder` under `key`, a new direct one when absent.
GADict GuideDictMade(const GADict& holder, const char* key, const GADoc& doc) {
    GADict out;
    if (GuideDict(holder, key, out)) return out;
    out = GADict(doc, kGADirect);
    holder.Put(GName(key), out);
    return out;
}

void PutNameIfMissing(const GADict& dictionary, const char* key, const char* value, const GADoc& doc) {
    if (!dictionary.Has(GName(key))) dictionary.Put(GName(key), GAName(doc, GBuffer(value), kGADirect));
}

}  // namespace

void SetFormContentWriter(const FormContentWriter& writer) { InstalledFormContentWriter() = writer; }
bool HasFormContentWriter() { return !InstalledFormContentWriter().empty(); }

void ReadGuides(const GADict& catalog, Document& document) {
    GAArray guides;
    if (!FindGuidesArray(catalog, guides)) return;
    GAStream found;
    for (int32_t index = 0, count = guides.GetCount(); index < count; ++index) {
        GAStream stream;
        guides.GetStream(stream, index);
        if (IsDefaultGuides(stream)) {
            found = stream;
            break;
        }
    }
    if (!found.IsValid()) return;
    GADict dictionary;
    found.GetDict(dictionary);
    const GADoc doc = catalog.GetDoc();
    PutNameIfMissing(dictionary, "Type", "XObject", doc);
    PutNameIfMissing(dictionary, "Subtype", "Form", doc);
    GOXObjectResource* resource = GOXObjectResource::FromStream(found);
    if (resource == nullptr) return;
    FormContent content(&document);
    const auto twin = std::dynamic_pointer_cast<PdfFormContent>(content.GetSource());
    twin->Bind(new GOForm(resource), true);
    // Guides that are not read (no content reader, or a reading that failed
    // in part or whole) stay in the file only: a write must not replace
    // them with what the list holds.
    try {
        content.EnsureParsed();
    } catch (...) {
        document.GetGuides().SetUnreadStoredGuides(true);
        throw;
    }
    if (!content.IsParsed() || twin->IsReadFailed()) document.GetGuides().SetUnreadStoredGuides(true);
}

void WriteGuides(const GADict& catalog, Document& document) {
    // Every kind first: a wrong one leaves the catalog untouched.
    GAArray existing;
    std::vector<int32_t> defaults;
    if (FindGuidesArray(catalog, existing))
        for (int32_t index = 0, count = existing.GetCount(); index < count; ++index) {
            GAStream stream;
            existing.GetStream(stream, index);
            if (IsDefaultGuides(stream)) defaults.push_back(index);
        }
    GuideList& guides = document.GetGuides();
    if (guides.HasUnreadStoredGuides()) return;
    if (guides.GetCount() != 0 && !HasFormContentWriter())
        throw std::runtime_error("guides cannot be written without a form content writer");

    const GADoc doc = catalog.GetDoc();
    FormContent content(&document);
    AddGuidePaths(guides.GetGuides(), content);
    const double low = -8192.0, high = 8191.0;
    std::unique_ptr<GOForm> form(new GOForm(doc, GRectBase<double>(low, low, high, high)));
    if (HasFormContentWriter()) {
        InstalledFormContentWriter()(content, *form);
        form->WriteContent(true);
    }
    const GOFormResource* resource = form->GetFormResource();
    if (resource == nullptr) throw std::runtime_error("the guides form has no stream");
    const GAStream stream = resource->GetStream();
    GADict streamDictionary;
    stream.GetDict(streamDictionary);
    streamDictionary.Put(GName("Name"), GAString(doc, DefaultGuidesName(), kGADirect));

    const GADict pieceInfo = GuideDictMade(catalog, "PieceInfo", doc);
    const GADict inPdf = GuideDictMade(pieceInfo, "inPDF", doc);
    GAArray array;
    if (inPdf.Has(GName("Guides"))) {
        inPdf.GetArray(array, GName("Guides"));
    } else {
        array = GAArray(doc, kGADirect);
        inPdf.Put(GName("Guides"), array);
    }
    // From the end, so that no index is skipped after a removal.
    for (auto at = defaults.rbegin(); at != defaults.rend(); ++at) array.RemoveAt(*at);
    array.Append(stream);
}

}  // namespace KvelDoc
