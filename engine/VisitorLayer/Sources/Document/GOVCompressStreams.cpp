#include "GOVCompressStreams.h"

#include <memory>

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

}  // namespace

GOVCompressStreams::GOVCompressStreams(bool keepASCII, bool asciiOutput, bool hexToASCII85, bool leaveUnfiltered)
    : fKeepASCII(keepASCII), fASCIIOutput(asciiOutput), fHexToASCII85(hexToASCII85), fLeaveUnfiltered(leaveUnfiltered) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(2100);
    SetCertifyCategory(2);
}

GOVCompressStreams::GOVCompressStreams(const GOVCompressStreams& other)
    : GOVChangeStreams(other),
      fKeepASCII(other.fKeepASCII),
      fASCIIOutput(other.fASCIIOutput),
      fHexToASCII85(other.fHexToASCII85),
      fLeaveUnfiltered(other.fLeaveUnfiltered) {}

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
}

void GOVCompressStreams::LoadParameters(const GOValueDict& stored) {
    bool* const fields[] = {&fKeepASCII, &fASCIIOutput, &fHexToASCII85, &fLeaveUnfiltered};
    for (int32_t key = 1; key <= 4; ++key) {
        bool value = false;
        *fields[key - 1] = stored.GetBool(key, value) && value;
    }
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
    GAStream rewritten(doc, own, *data, none, kGAIndirect);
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
