#include "GOVCompressStreams.h"

#include <memory>
#include <vector>

#include "GAASCII85Filter.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GAShallowCloneStrategy.h"
#include "GAStream.h"
#include "GAPDFFile.h"
#include "GAVPackObjects.h"
#include "GInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVCompressStreamsName = 410615;
constexpr int32_t kGOVCompressStreamsMessage = 4308178;
constexpr int32_t kGOVCompressStreamsSummary = 308178;
constexpr int32_t kGOVCompressStreamsUnknownFilter = 4300517;

// What a save of a changed document adds to the objects it writes: the
// modification date (and an information dictionary to hold it), the file
// identifiers, the version; and a margin for the estimate of the rest.
constexpr int64_t kGOVCSSaveAdds = 300;

// The names of a stream's /Filter entry and the matching /DecodeParms
// entries (null where there is none), in the order of decoding.
struct GOVCSFilterEntries {
    std::vector<GAObject> names;
    std::vector<GAObject> parms;
};

void GOVCSReadEntries(const GADict& dict, GOVCSFilterEntries& out) {
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    GAObject parms;
    dict.Get(parms, GName("DecodeParms"));
    if (filter.GetType() == kGAName) {
        out.names.push_back(filter);
        out.parms.push_back(parms);
        return;
    }
    if (filter.GetType() != kGAArray) return;
    const GAArray names(filter);
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        GAObject name;
        names.Get(name, i);
        out.names.push_back(name);
        GAObject parm;
        if (parms.GetType() == kGAArray && i < GAArray(parms).GetCount()) GAArray(parms).Get(parm, i);
        out.parms.push_back(parm);
    }
}

// The empty handle and the null object both mean "no parameters".
bool GOVCSIsDict(const GAObject& object) { return object.IsValid() && object.GetType() == kGADict; }

bool GOVCSIsASCII(int32_t type) { return type == kGAFilterASCIIHex || type == kGAFilterASCII85; }

bool GOVCSIsImageCodec(int32_t type) {
    return type == kGAFilterCCITTFax || type == kGAFilterDCT || type == kGAFilterJBIG2 || type == kGAFilterJPX;
}

// The bytes a /Filter entry of these names takes in the dictionary, near
// enough to weigh two forms of one stream: the key, each name with its
// slash, and the brackets of an array.
int64_t GOVCSFilterEntryBytes(const std::vector<int32_t>& nameLengths) {
    if (nameLengths.empty()) return 0;
    int64_t bytes = 7 + (nameLengths.size() > 1 ? 2 : 0);
    for (int32_t length : nameLengths) bytes += 1 + length;
    return bytes;
}

void GOVCSReadAll(GInStream& in, GBuffer& out) {
    GBuffer block;
    while (in.Read(block, 0x10000) > 0) out.Append(block.CString(), block.Length());
}

}  // namespace

GOVCompressStreams::GOVCompressStreams(bool keepASCII, bool asciiOutput, bool hexToASCII85, bool leaveUnfiltered,
                                       bool smallest)
    : fKeepASCII(keepASCII),
      fASCIIOutput(asciiOutput),
      fHexToASCII85(hexToASCII85),
      fLeaveUnfiltered(leaveUnfiltered),
      fSmallest(smallest) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(2100);
    SetCertifyCategory(2);
}

GOVCompressStreams::GOVCompressStreams(const GOVCompressStreams& other)
    : GOVChangeStreams(other),
      fKeepASCII(other.fKeepASCII),
      fASCIIOutput(other.fASCIIOutput),
      fHexToASCII85(other.fHexToASCII85),
      fLeaveUnfiltered(other.fLeaveUnfiltered),
      fSmallest(other.fSmallest) {}

GOVisitorBase* GOVCompressStreams::Clone() const { return new GOVCompressStreams(*this); }

void GOVCompressStreams::Register() { GOVRegistry::RegisterPrototype(new GOVCompressStreams(false, false, false, false)); }

void GOVCompressStreams::GetName(GString& out) const { GStringTable::GetString(kGOVCompressStreamsName, out); }

void GOVCompressStreams::GetDescription(GString& out) const { GStringTable::GetString(kGOVCompressStreamsName, out); }

void GOVCompressStreams::SetUpMessages() { SetMessage(kGOVCompressStreamsMessage); }

bool GOVCompressStreams::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVCompressStreamsSummary);
}

int32_t GOVCompressStreams::FilterText(int32_t kind) {
    // By the kind codes of the filters, ASCIIHex (0) to JPEG 2000 (8).
    static const int32_t kTexts[] = {4300510, 4300511, 4300515, 4309574, 4309575, 4300512, 4300514, 4308600, 4309576};
    return kind >= 0 && kind < static_cast<int32_t>(sizeof(kTexts) / sizeof(kTexts[0])) ? kTexts[kind]
                                                                                          : kGOVCompressStreamsUnknownFilter;
}

void GOVCompressStreams::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fKeepASCII);
    stored.PutBool(2, fASCIIOutput);
    stored.PutBool(3, fHexToASCII85);
    stored.PutBool(4, fLeaveUnfiltered);
    stored.PutBool(5, fSmallest);
}

void GOVCompressStreams::LoadParameters(const GOValueDict& stored) {
    bool* const fields[] = {&fKeepASCII, &fASCIIOutput, &fHexToASCII85, &fLeaveUnfiltered, &fSmallest};
    for (int32_t key = 1; key <= 5; ++key) {
        bool value = false;
        *fields[key - 1] = stored.GetBool(key, value) && value;
    }
}

int32_t GOVCompressStreams::ChangeEndDocument(GODocument* document) {
    fPacked = 0;
    if (!fSmallest || !document) return GOVChangeStreams::ChangeEndDocument(document);
    const GADoc doc = document->GetGADoc();
    // First weighed: what the streams would save, and the size of the saved
    // file with and without the objects that could go into object streams.
    const GAVPackObjects::Plan plan = GAVPackObjects::MakePlan(doc);
    fSavings = 0;
    fMeasuring = true;
    try {
        GOVChangeStreams::ChangeEndDocument(document);
    } catch (...) {
        fMeasuring = false;
        throw;
    }
    fMeasuring = false;
    // The bound to stay under: the file, less what the save of a changed
    // document adds, so that a file that would not shrink is left as it is
    // (and written as it was). A document changed before (repaired when it
    // was read, or by other fixes) is saved anyway: its bound is its save
    // without this fix, and it is made as small as it goes. Where packing
    // stays under the bound, objects go into object streams.
    GAPDFFile* file = doc.GetPDFFile();
    const int64_t unchanged = GAVPackObjects::ProjectedSize(plan, false);
    const int64_t bound = document->IsModified() || !file ? unchanged : file->GetLength() - kGOVCSSaveAdds;
    const int64_t plainSize = unchanged - fSavings;
    const int64_t packedSize = plan.pack.empty() ? plainSize : GAVPackObjects::ProjectedSize(plan, true) - fSavings;
    const bool packing = !plan.pack.empty() && packedSize < bound;
    if (!packing && (fSavings == 0 || plainSize >= bound)) return 0;
    const int32_t result = GOVChangeStreams::ChangeEndDocument(document);
    if (!packing) return result;
    GAVPackObjects::Flag(plan.pack);
    fPacked = static_cast<int32_t>(plan.pack.size());
    // A reader older than 1.5 cannot find objects in object streams.
    int32_t major = 0, minor = 0;
    doc.GetVersion(major, minor);
    if (major < 1 || (major == 1 && minor < 5)) doc.SetVersion(1, 5);
    // The object streams are Flate-compressed: one hit for all of them.
    LogHitWithTextId(GBuffer("FilterType"), FilterText(kGAFilterFlate));
    return 3;
}

GAStream GOVCompressStreams::RewriteStream(const GADoc&, const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    // Data in another file are not ours to rewrite.
    if (dict.Has(GName("F"))) return GAStream();
    GTable<GAFilter> filters;
    stream.GetFilters(filters);
    GOVCSFilterEntries entries;
    GOVCSReadEntries(dict, entries);
    // A filter name that made no filter (unknown, or a crypt filter) would
    // be lost by a rewrite: such a stream stays as it is.
    if (static_cast<size_t>(filters.Count()) != entries.names.size()) return GAStream();
    if (filters.IsEmpty() && fLeaveUnfiltered) return GAStream();

    // The chain still to be undone when reading, front first: each entry is
    // one of the stream's own filters (by its index) or a new one (-1). The
    // filters kept so far, an ASCII one (A) and a Flate one (Z), lie in
    // front of the one being examined.
    struct Link {
        GAFilter filter;
        int32_t own;
    };
    std::vector<Link> chain;
    for (int32_t i = 0; i < filters.Count(); ++i) chain.push_back(Link{filters[i], i});
    size_t at = 0;
    std::unique_ptr<GInStream> data(stream.GetInStream(false));
    bool changed = false;
    bool haveA = false, haveZ = false;
    auto decodeFront = [&]() {
        const GAFilter filter = chain.front().filter;
        chain.erase(chain.begin());
        --at;
        data.reset(filter.MakeOwningDecodeStream(data.release()));
        changed = true;
    };
    auto putInFront = [&](const GAFilter& filter) {
        data.reset(filter.MakeOwningEncodeStream(data.release()));
        chain.insert(chain.begin(), Link{filter, -1});
        ++at;
        changed = true;
    };
    // A lies before Z whenever both are kept, so each is at the front when
    // it is undone in this order.
    auto decodeKept = [&]() {
        if (haveA) decodeFront();
        if (haveZ) decodeFront();
        haveA = haveZ = false;
    };
    const bool stripASCII = !fKeepASCII && !fASCIIOutput;
    bool stopped = false;
    while (!stopped && at < chain.size()) {
        const int32_t type = chain[at].filter.GetType();
        ++at;
        if (GOVCSIsASCII(type)) {
            decodeKept();
            if (stripASCII) {
                decodeFront();
            } else if (fHexToASCII85 && type == kGAFilterASCIIHex) {
                decodeFront();
                putInFront(GAASCII85Filter());
                haveA = true;
            } else {
                haveA = true;
            }
        } else if (type == kGAFilterFlate) {
            // Two Flate filters become one.
            if (haveZ) {
                decodeKept();
            }
            haveZ = true;
        } else if (type == kGAFilterLZW || type == kGAFilterRunLength) {
            decodeKept();
            decodeFront();
        } else if (GOVCSIsImageCodec(type)) {
            // A Flate over an image codec gains nothing: it goes.
            if (haveZ) {
                decodeKept();
            }
            stopped = true;
        } else {
            stopped = true;
        }
    }
    if (!stopped && !haveZ) {
        if (haveA) decodeFront();
        haveA = false;
        putInFront(GAFlateFilter(1, 1, 1, 8));
    }
    if (fASCIIOutput && !haveA) putInFront(GAASCII85Filter());
    if (!changed) return GAStream();

    // For the smallest file the new form replaces the stored one only when
    // it is smaller, its filter entry counted; ASCII output has to end
    // 7-bit whatever that costs.
    const bool weigh = fSmallest && !fASCIIOutput;
    GBuffer encoded;
    if (weigh) {
        GOVCSReadAll(*data, encoded);
        std::vector<int32_t> before, after;
        for (const GAObject& name : entries.names) {
            GBuffer text;
            GAName(name).GetString(text);
            before.push_back(text.Length());
        }
        for (const Link& link : chain) after.push_back(GAFilter::GetNameOfType(link.filter.GetType()).Length());
        const int64_t saved = GAVPackObjects::StoredLength(stream) + GOVCSFilterEntryBytes(before) -
                              (encoded.Length() + GOVCSFilterEntryBytes(after));
        if (saved <= 0) return GAStream();
        if (fMeasuring) {
            fSavings += saved;
            return GAStream();
        }
    }

    // The same entries with the new chain, in a dictionary of the new
    // stream's own; objects it refers to stay shared.
    const GADoc doc = dict.GetDoc();
    const GADict own = GOVDocumentSupport::StreamDictCopy(dict);
    GAShallowCloneStrategy shallow;
    std::vector<GAObject> names, parms;
    for (const Link& link : chain) {
        if (link.own < 0) {
            names.push_back(GAName(doc, GAFilter::GetNameOfType(link.filter.GetType()), kGADirect));
            parms.push_back(GAObject());
        } else {
            // Copies: a direct object belongs to one container only.
            GBuffer name;
            GAName(entries.names[static_cast<size_t>(link.own)]).GetString(name);
            names.push_back(GAName(doc, name, kGADirect));
            GAObject parm = entries.parms[static_cast<size_t>(link.own)];
            if (GOVCSIsDict(parm) && !parm.IsIndirect()) parm.Clone(shallow, doc);
            parms.push_back(parm);
        }
    }
    bool anyParms = false;
    for (const GAObject& parm : parms) anyParms = anyParms || GOVCSIsDict(parm);
    if (names.size() == 1) {
        own.Put(GName("Filter"), names[0]);
        if (anyParms) own.Put(GName("DecodeParms"), parms[0]);
    } else if (!names.empty()) {
        const GAArray filterArray(doc, kGADirect);
        const GAArray parmArray(doc, kGADirect);
        for (size_t i = 0; i < names.size(); ++i) {
            filterArray.Append(names[i]);
            parmArray.Append(GOVCSIsDict(parms[i]) ? parms[i] : GAObject());
        }
        own.Put(GName("Filter"), filterArray);
        if (anyParms) own.Put(GName("DecodeParms"), parmArray);
    }
    const GTable<GAFilter> none;
    // The data are read as stored, already encoded by the chain above.
    // A stream that cannot be made (its data do not decode, or the
    // document is read-only) throws here and is not reported as rewritten.
    GAStream rewritten = weigh ? GAStream(doc, own, encoded, none, kGAIndirect)
                               : GAStream(doc, own, *data, none, kGAIndirect);
    ++fRewritten;
    // One hit per rewritten stream, naming the filters it keeps.
    if (chain.size() == 1) {
        LogHitWithTextId(GBuffer("FilterType"), FilterText(chain.front().filter.GetType()));
    } else if (chain.empty()) {
        LogHitWithText(GBuffer("FilterType"), GString());
    } else {
        GTable<int32_t> texts;
        for (const Link& link : chain) texts.Append(FilterText(link.filter.GetType()));
        LogHitWithTextIdList(GBuffer("FilterType"), texts);
    }
    return rewritten;
}
