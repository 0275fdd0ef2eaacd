/*
 * Repairs XMP packets in two phases, because the containers must not change while they are being
 * walked. During the walk a stack of holders mirrors the open dictionaries and arrays, and the top
 * one remembers the key or index being visited. VisitStream parses a metadata packet, lets
 * RepairMetadata compare the properties used with those described, and queues a new stream
 * together with a copy of the top holder. Apply then writes the queued streams into their holders.
 */
#include "GAVChangePDFAXMPSchemas.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "GAFilter.h"
#include "GAName.h"
#include "GName.h"
#include "GOVDocumentSupport.h"
#include "GAShallowCloneStrategy.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GTable.h"

namespace {

const char kGAVXMPExtension[] = "http://www.aiim.org/pdfa/ns/extension/";
const char kGAVXMPSchema[] = "http://www.aiim.org/pdfa/ns/schema#";
const char kGAVXMPProperty[] = "http://www.aiim.org/pdfa/ns/property#";

// The schemas whose properties a PDF/A file may use without describing
// them, and the schemas of the descriptions themselves.
const char* const kGAVXMPPredefined[] = {
    "http://purl.org/dc/elements/1.1/",
    "http://ns.adobe.com/xap/1.0/",
    "http://ns.adobe.com/xap/1.0/rights/",
    "http://ns.adobe.com/xap/1.0/mm/",
    "http://ns.adobe.com/xap/1.0/bj/",
    "http://ns.adobe.com/xap/1.0/t/pg/",
    "http://ns.adobe.com/xmp/1.0/DynamicMedia/",
    "http://ns.adobe.com/pdf/1.3/",
    "http://ns.adobe.com/photoshop/1.0/",
    "http://ns.adobe.com/camera-raw-settings/1.0/",
    "http://ns.adobe.com/tiff/1.0/",
    "http://ns.adobe.com/exif/1.0/",
    "http://ns.adobe.com/exif/1.0/aux/",
    "http://ns.adobe.com/xmp/Identifier/qual/1.0/",
    "http://www.aiim.org/pdfa/ns/id/",
    "http://www.aiim.org/pdfa/ns/extension/",
    "http://www.aiim.org/pdfa/ns/schema#",
    "http://www.aiim.org/pdfa/ns/property#",
    "http://www.aiim.org/pdfa/ns/type#",
    "http://www.aiim.org/pdfa/ns/field#",
};

bool GAVXMPIsPredefined(const std::string& ns) {
    for (const char* known : kGAVXMPPredefined)
        if (ns == known) return true;
    return false;
}

// Copies by length rather than up to a terminator, so a zero byte inside the buffer does not cut
// the text.
std::string GAVXMPText(const GBuffer& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

GBuffer GAVXMPBytes(const std::string& text) {
    GBuffer out;
    out.Assign(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    return out;
}

// Gives an empty string both for a value that is not found and for one that is empty;
// RepairMetadata skips a schema description whose namespace reads as empty.
std::string GAVXMPValue(const GOXMPMetadata& metadata, const std::string& path) {
    GBuffer value;
    if (metadata.GetValue(GBuffer(kGAVXMPExtension), GAVXMPBytes(path), value) != GOXMPMetadata::kFound)
        return std::string();
    return GAVXMPText(value);
}

bool GAVXMPHas(const GOXMPMetadata& metadata, const std::string& path) {
    return metadata.Exists(GBuffer(kGAVXMPExtension), GAVXMPBytes(path));
}

void GAVXMPSet(GOXMPMetadata& metadata, const std::string& path, const std::string& value) {
    metadata.SetValue(GBuffer(kGAVXMPExtension), GAVXMPBytes(path), GAVXMPBytes(value));
}

// Describes one property as external text, which any value can be read as.
void GAVXMPAddProperty(GOXMPMetadata& metadata, const std::string& schemaPath, const std::string& name) {
    // The index that the append returns becomes part of the path for the four fields: with schema
    // path "schemas[2]" and index 3 they go under "schemas[2]/pdfaSchema:property[3]". The
    // property's name also serves as its description.
    const std::string properties = schemaPath + "/pdfaSchema:property";
    const int32_t index = metadata.AppendStructItem(GBuffer(kGAVXMPExtension), GAVXMPBytes(properties), true);
    const std::string item = properties + "[" + std::to_string(index) + "]";
    GAVXMPSet(metadata, item + "/pdfaProperty:name", name);
    GAVXMPSet(metadata, item + "/pdfaProperty:valueType", "Text");
    GAVXMPSet(metadata, item + "/pdfaProperty:category", "external");
    GAVXMPSet(metadata, item + "/pdfaProperty:description", name);
}

}  // namespace

bool GAVChangePDFAXMPSchemas::RepairMetadata(GOXMPMetadata& metadata) {
    if (!metadata.IsParsed()) return false;
    // The paths used below spell out the pdfaSchema and pdfaProperty prefixes, so the namespaces
    // are registered before the first lookup or write.
    GOXMPMetadata::RegisterNamespace(GBuffer(kGAVXMPExtension), GBuffer("pdfaExtension"));
    GOXMPMetadata::RegisterNamespace(GBuffer(kGAVXMPSchema), GBuffer("pdfaSchema"));
    GOXMPMetadata::RegisterNamespace(GBuffer(kGAVXMPProperty), GBuffer("pdfaProperty"));
    // The top-level properties of the schemas that need a description.
    std::set<std::pair<std::string, std::string>> used;
    {
        // The iterator lives only in this block, so it is gone before the packet is changed
        // further down. A null iterator counts as a packet without properties.
        std::unique_ptr<GOXMPPropertyIterator> it(metadata.BeginProperties(true));
        for (; it && !it->AtEnd(); it->Next()) {
            const GOXMPPropertyIterator::Item* item = it->GetItem();
            // An item without a path names no property and would otherwise ask for a description
            // with an empty name.
            if (!item || item->path.Length() == 0) continue;
            const std::string ns = GAVXMPText(item->ns);
            if (!GAVXMPIsPredefined(ns)) used.insert(std::make_pair(ns, GAVXMPText(item->path)));
        }
    }
    if (used.empty()) return false;
    // The descriptions there are: schema path by namespace, and the
    // properties each one names.
    std::map<std::string, std::string> schemaPaths;
    std::set<std::pair<std::string, std::string>> described;
    // Array items count from 1, and the first index that is absent ends the scan.
    for (int32_t i = 1; GAVXMPHas(metadata, "schemas[" + std::to_string(i) + "]"); ++i) {
        const std::string schema = "schemas[" + std::to_string(i) + "]";
        const std::string ns = GAVXMPValue(metadata, schema + "/pdfaSchema:namespaceURI");
        if (ns.empty()) continue;
        // When several descriptions share a namespace, the first one receives the new properties,
        // though the properties named in all of them count as described.
        if (!schemaPaths.count(ns)) schemaPaths[ns] = schema;
        for (int32_t j = 1; GAVXMPHas(metadata, schema + "/pdfaSchema:property[" + std::to_string(j) + "]"); ++j) {
            // A property description without a name enters as an empty name. That matches nothing
            // in the used set, whose paths are never empty.
            described.insert(std::make_pair(
                ns, GAVXMPValue(metadata,
                                schema + "/pdfaSchema:property[" + std::to_string(j) + "]/pdfaProperty:name")));
        }
    }
    bool added = false;
    for (const auto& property : used) {
        if (described.count(property)) continue;
        const std::string& ns = property.first;
        auto found = schemaPaths.find(ns);
        // A namespace gets one new schema entry at most: with two undescribed properties, the
        // first creates the entry and stores its path in the map, and the second finds it there.
        if (found == schemaPaths.end()) {
            GBuffer prefix;
            GOXMPMetadata::GetNamespacePrefix(GAVXMPBytes(ns), prefix);
            std::string prefixText = GAVXMPText(prefix);
            // The prefix is written without its trailing colon, so "ex:" becomes "ex"; an empty
            // prefix stays empty.
            if (!prefixText.empty() && prefixText.back() == ':') prefixText.pop_back();
            const int32_t index = metadata.AppendStructItem(GBuffer(kGAVXMPExtension), GBuffer("schemas"), false);
            const std::string schema = "schemas[" + std::to_string(index) + "]";
            GAVXMPSet(metadata, schema + "/pdfaSchema:schema", ns);
            GAVXMPSet(metadata, schema + "/pdfaSchema:namespaceURI", ns);
            GAVXMPSet(metadata, schema + "/pdfaSchema:prefix", prefixText);
            found = schemaPaths.emplace(ns, schema).first;
        }
        GAVXMPAddProperty(metadata, found->second, property.second);
        described.insert(property);
        added = true;
    }
    return added;
}

void GAVChangePDFAXMPSchemas::BeginDict(const GADict& dict) {
    // Only the dictionary is set here and only the array in BeginArray; Apply tells the two kinds
    // of holder apart by which one is valid.
    Holder holder;
    holder.dict = dict;
    fHolders.push_back(holder);
}

void GAVChangePDFAXMPSchemas::EndDict(const GADict&) {
    // An end without a matching begin is ignored, since popping an empty vector is undefined.
    if (!fHolders.empty()) fHolders.pop_back();
}

void GAVChangePDFAXMPSchemas::BeginArray(const GAArray& array) {
    Holder holder;
    holder.array = array;
    fHolders.push_back(holder);
}

void GAVChangePDFAXMPSchemas::EndArray(const GAArray&) {
    if (!fHolders.empty()) fHolders.pop_back();
}

void GAVChangePDFAXMPSchemas::VisitKey(const GName& key) {
    // The key belongs to the innermost open container. Closing a nested one uncovers the outer
    // holder with its own key unchanged.
    if (!fHolders.empty()) fHolders.back().key = key;
}

void GAVChangePDFAXMPSchemas::VisitIndex(int32_t index) {
    if (!fHolders.empty()) fHolders.back().index = index;
}

void GAVChangePDFAXMPSchemas::VisitStream(const GAStream& stream) {
    // Without an open container there is no reference that Apply could redirect to a new stream.
    if (fHolders.empty()) return;
    GADict dict;
    stream.GetDict(dict);
    GAObject type;
    dict.Get(type, GName("Type"));
    GAObject subtype;
    dict.Get(subtype, GName("Subtype"));
    GBuffer text;
    // The type test comes first so that only a name object is read as a name; the comma then fills
    // the text before it is compared. Either this or the XML subtype is enough to go on.
    const bool metadataType = type.GetType() == kGAName && (GAName(type).GetString(text), GAVXMPText(text) == "Metadata");
    const bool xmlSubtype = subtype.GetType() == kGAName && (GAName(subtype).GetString(text), GAVXMPText(text) == "XML");
    if (!metadataType && !xmlSubtype) return;
    GBuffer packet;
    try {
        stream.GetData(packet);
    } catch (const GException&) {
        return;  // a stream that does not decode is not ours to repair
    }
    GOXMPMetadata metadata(packet);
    if (!metadata.IsParsed() || !RepairMetadata(metadata)) return;
    GBuffer rewritten;
    metadata.Serialize(rewritten);
    // The same entries in a dictionary of the new stream's own; the packet
    // is written unfiltered.
    const GADoc doc = dict.GetDoc();
    const GADict entries = GOVDocumentSupport::StreamDictCopy(dict);
    const GTable<GAFilter> none;
    // The holder is copied because the stack entry is popped, or its key overwritten, as the walk
    // continues.
    fRepaired.push_back(Repaired{fHolders.back(), GAStream(doc, entries, rewritten, none, kGAIndirect)});
}

int32_t GAVChangePDFAXMPSchemas::Apply() {
    int32_t count = 0;
    // A holder that is neither a valid dictionary nor an array with an index of 0 or more is
    // passed over, so the answer can be lower than GetCount. The queue is kept afterwards.
    for (const Repaired& repaired : fRepaired) {
        if (repaired.holder.dict.IsValid()) {
            repaired.holder.dict.Put(repaired.holder.key, repaired.stream);
            ++count;
        } else if (repaired.holder.array.IsValid() && repaired.holder.index >= 0) {
            repaired.holder.array.Put(repaired.holder.index, repaired.stream);
            ++count;
        }
    }
    return count;
}
