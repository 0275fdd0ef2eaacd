/*
 * Stores byte strings as streams under an id in the document's catalog. Each call looks its
 * dictionaries up again from the catalog, so no dictionary handle is held between calls. The
 * constructor takes over the filter recorded by earlier writes, SetFilter replaces it, and Write
 * encodes with it and records it beside the data. Apart from the document, that filter is the only
 * state, and Write has to copy it into the document before using it.
 */
#include "GcwPrivateDataReaderWriter.h"

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADocFactory.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GTable.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwStreamFilters.h"

namespace {

GADict GcwPDCatalog(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    return catalog;
}

// A deep copy of the object in the target document; the null object stays
// itself.
GAObject GcwPDCopy(const GAObject& object, const GADoc& target) {
    if (!object.IsValid() || object.GetType() == kGANull) return GAObject();
    GAObject copy = object;
    GADeepCloneStrategy strategy;
    copy.Clone(strategy, target);
    return copy;
}

}  // namespace

GcwPrivateDataReaderWriter::GcwPrivateDataReaderWriter(const GADoc& document) : fDocument(document) {
    GAObject filter;
    const GADict vp2 = FindVP2();
    if (vp2.IsValid()) {
        // Only a filter name or a list of them names a chain.
        const GAObject stored = GcwHistoryValues::Get(vp2, kPrivateDataFilter);
        if (stored.GetType() == kGAName || stored.GetType() == kGAArray) filter = stored;
    }
    SetFilter(filter);
}

// The copy goes to the scratch document, so the kept filter does not depend on the document the
// argument came from. A null or empty handle is kept as an empty object.
void GcwPrivateDataReaderWriter::SetFilter(const GAObject& filter) { fFilter = GcwPDCopy(filter, GADoc::GetScratchDoc()); }

GADict GcwPrivateDataReaderWriter::FindVP2() const {
    GADict vp2;
    GcwHistoryValues::GetDict(GcwPDCatalog(fDocument), kVP2, vp2);
    return vp2;
}

GADict GcwPrivateDataReaderWriter::FindPrivateData() const {
    GADict privateData;
    GcwHistoryValues::GetDict(FindVP2(), kPrivateData, privateData);
    return privateData;
}

void GcwPrivateDataReaderWriter::Read(const std::string& id, std::string& bytes) {
    // Cleared first, so an unknown id and an entry that is no stream both give empty bytes. The
    // caller cannot tell these from a stream stored empty.
    bytes.clear();
    GAStream stream;
    if (!GcwHistoryValues::GetStream(FindPrivateData(), id.c_str(), stream)) return;
    GBuffer data;
    stream.GetData(data);
    bytes.assign(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
}

void GcwPrivateDataReaderWriter::Write(const std::string& id, const std::string& bytes) {
    GAObject chain;
    GTable<GAFilter> filters;
    if (fFilter.GetType() != kGANull) {
        chain = GcwPDCopy(fFilter, fDocument);
        // A single name is wrapped, so from here on the chain is an array, both for
        // GcwEncodingFilters and for the recorded key. The name FlateDecode, for example, is
        // recorded as an array of one element.
        if (chain.GetType() != kGAArray) {
            const GAArray wrapped(fDocument, kGAIndirect);
            wrapped.Append(chain);
            chain = wrapped;
        }
        filters = GcwEncodingFilters(fDocument, chain);
    }
    // 0: the data are encoded through the filters, which the stream's
    // dictionary then names.
    const GAStream stream(fDocument, GADict(fDocument, kGADirect),
                          GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), filters, 0);
    const GADict vp2 = GcwHistoryValues::GetOrCreateDict(fDocument, GcwPDCatalog(fDocument), kVP2);
    GcwHistoryValues::GetOrCreateDict(fDocument, vp2, kPrivateData).Put(GName(id.c_str()), stream);
    // The null object removes the key: data written without a filter leave
    // no "PrivateDataFilter".
    vp2.Put(GName(kPrivateDataFilter), chain);
}

void GcwPrivateDataReaderWriter::Delete(const std::string& id) {
    const GADict vp2 = FindVP2();
    if (!vp2.IsValid()) return;
    GADict privateData;
    // Cleans up from the inside out. "VP2" goes only when no key at all is left in it, so a
    // recorded filter keeps it in place.
    if (GcwHistoryValues::GetDict(vp2, kPrivateData, privateData)) {
        privateData.Remove(GName(id.c_str()));
        if (privateData.GetCount() == 0) vp2.Remove(GName(kPrivateData));
    }
    if (vp2.GetCount() == 0) GcwPDCatalog(fDocument).Remove(GName(kVP2));
}

void GcwPrivateDataReaderWriter::Enumerate(std::set<std::string>& ids) {
    ids.clear();
    const GADict privateData = FindPrivateData();
    if (!privateData.IsValid()) return;
    GADictIterator it(privateData);
    GName key("");
    while (it.NextKey(key)) {
        const GBuffer& text = key.GetText();
        std::string id(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Length()));
        // An entry that is no stream holds no data, as Read sees it.
        GAStream stream;
        if (GcwHistoryValues::GetStream(privateData, id.c_str(), stream)) ids.insert(id);
    }
}
