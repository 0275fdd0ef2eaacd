/*
 * Replaces the LZW layers of a PDF stream's filter chain with Flate layers. RewriteStream reads
 * the filter list, finds how many leading filters can be undone, and runs the data through their
 * decoders and then back through encoders, with Flate standing in for LZW. It then builds a new
 * stream from a shallow copy of the old dictionary whose filter entries match the new chain. An
 * empty handle means that the stream stays as it is. The helpers treat names and parameters by
 * index, so positions must be kept throughout.
 */
#include "GOVChangeRemoveLZWCompression.h"

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAFilterChain.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAFlateFilterImp.h"
#include "GAName.h"
#include "GANull.h"
#include "GANumber.h"
#include "GAShallowCloneStrategy.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVRemoveLZWNoStream = 2452;
constexpr int32_t kGOVRemoveLZWOther = 255;

// The kind of a filter name, full or abbreviated; any other name (Crypt
// included) is a kind above the known ones.
int32_t GOVRemoveLZWKind(const GAObject& name) {
    // A filter entry that is not a name counts as unknown, so the decoding stops in front of it.
    if (name.GetType() != kGAName) return kGOVRemoveLZWOther;
    GBuffer text;
    GAName(name).GetString(text);
    static const struct {
        const char* name;
        int32_t kind;
    } kNames[] = {{"ASCIIHexDecode", 0}, {"AHx", 0}, {"ASCII85Decode", 1}, {"A85", 1}, {"CCITTFaxDecode", 2},
                  {"CCF", 2},           {"DCTDecode", 3}, {"DCT", 3},      {"FlateDecode", 4},    {"Fl", 4},
                  {"LZWDecode", 5},     {"LZW", 5}, {"RunLengthDecode", 6}, {"RL", 6},    {"JBIG2Decode", 7},
                  {"JPXDecode", 8}};
    for (const auto& known : kNames)
        if (text == GBuffer(known.name)) return known.kind;
    return kGOVRemoveLZWOther;
}

// Kinds whose data is decoded and encoded again without loss.
bool GOVRemoveLZWIsRecodable(int32_t kind) { return kind == 0 || kind == 1 || kind == 4 || kind == 5 || kind == 6; }

// The filter names and their parameter entries (null where there are
// none), in decoding order.
struct GOVRemoveLZWList {
    // Both vectors have the same length: entry i of one belongs to entry i of the other.
    std::vector<GAObject> names;
    std::vector<GAObject> parms;
    // Tells RewriteStream whether to replace the "Filter" entry itself or one element of its
    // array; an array of one name is still an array.
    bool isArray = false;
};

GOVRemoveLZWList GOVRemoveLZWReadList(const GADict& dict) {
    GOVRemoveLZWList list;
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    GAObject parms;
    dict.Get(parms, GName("DecodeParms"));
    if (filter.GetType() == kGAName) {
        list.names.push_back(filter);
        // With a single filter name, a parameter array gives its first element; an empty array
        // leaves the entry empty.
        if (parms.GetType() == kGAArray) {
            GAObject first;
            if (GAArray(parms).GetCount() > 0) GAArray(parms).Get(first, 0);
            list.parms.push_back(first);
        } else {
            list.parms.push_back(parms);
        }
        return list;
    }
    if (filter.GetType() != kGAArray) return list;
    list.isArray = true;
    const GAArray names(filter);
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        GAObject name;
        names.Get(name, i);
        GAObject each;
        // A parameter array shorter than the names leaves the later entries empty. A lone
        // dictionary is taken only when there is one name, since with two it would not say which
        // filter it belongs to.
        if (parms.GetType() == kGAArray && i < GAArray(parms).GetCount()) GAArray(parms).Get(each, i);
        else if (parms.GetType() == kGADict && names.GetCount() == 1) each = parms;
        list.names.push_back(name);
        list.parms.push_back(each);
    }
    return list;
}

// A copy of the LZW parameters for Flate: the same entries without
// "EarlyChange"; an empty handle when nothing is left.
GADict GOVRemoveLZWFlateParms(const GADoc& doc, const GAObject& parms) {
    if (parms.GetType() != kGADict) return GADict();
    GAObject copy(parms);
    GAShallowCloneStrategy shallow;
    // The copy comes first, so that "EarlyChange" is not removed from the parameters of the old
    // stream.
    copy.Clone(shallow, doc);
    const GADict dict(copy);
    dict.Remove(GName("EarlyChange"));
    // With EarlyChange 0 alone the result is an empty handle; with Predictor 12, Columns 5 and
    // EarlyChange 0, the first two remain.
    return dict.GetCount() > 0 ? dict : GADict();
}

// A direct array of the dictionary's own with the array's elements: a
// shared (indirect) array must not change under its other holders.
GAArray GOVRemoveLZWOwnArray(const GADoc& doc, const GAObject& value) {
    const GAArray source(value);
    if (!value.IsIndirect()) return source;
    GAArray own(doc, kGADirect);
    for (int32_t i = 0; i < source.GetCount(); ++i) {
        GAObject element;
        source.Get(element, i);
        // Direct elements are cloned so the two arrays do not share them, while indirect ones stay
        // references. A null is appended as a null, because dropping it would shift the index of
        // those after it.
        if (!element.IsIndirect() && element.GetType() != kGANull) {
            GAShallowCloneStrategy shallow;
            element.Clone(shallow, doc);
        }
        own.Append(element.GetType() == kGANull ? GAObject(GANull()) : element);
    }
    return own;
}

// Passes the stream through, or throws on null, so that RewriteStream can nest its calls without
// testing each step.
GInStream* GOVRemoveLZWChecked(GInStream* stream) {
    if (!stream) throw GSimpleException(kGOVRemoveLZWNoStream);
    return stream;
}

}  // namespace

GOVChangeRemoveLZWCompression::GOVChangeRemoveLZWCompression() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x2);
}

void GOVChangeRemoveLZWCompression::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveLZWCompression()); }

// The base's copy constructor hands on only its GOVDefaultChange part, so a clone starts with an
// empty cache and a count of zero.
GOVisitorBase* GOVChangeRemoveLZWCompression::Clone() const {
    GOVChangeRemoveLZWCompression* clone = new GOVChangeRemoveLZWCompression(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveLZWCompression::GetName(GString& out) const { GStringTable::GetString(410616, out); }
void GOVChangeRemoveLZWCompression::GetDescription(GString& out) const { GStringTable::GetString(410616, out); }
void GOVChangeRemoveLZWCompression::SetUpMessages() { SetMessage(4308190); }

GAStream GOVChangeRemoveLZWCompression::RewriteStream(const GADoc& doc, const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    // External data is the external-stream fix's business.
    if (!dict.IsValid() || dict.Has(GName("F"))) return GAStream();
    const GOVRemoveLZWList list = GOVRemoveLZWReadList(dict);
    const int32_t count = static_cast<int32_t>(list.names.size());
    // The filters decoded: up to the last LZW filter, stopping before one
    // that cannot be encoded again unchanged.
    int32_t lastLZW = -1;
    // For [A85 LZW DCT] lastLZW is 1 and decoded ends at 2, so the DCT data is carried along
    // untouched. For [LZW Crypt LZW] lastLZW is 2, but decoded stops at 1: the first LZW is
    // replaced and the second stays.
    for (int32_t i = 0; i < count; ++i)
        if (GOVRemoveLZWKind(list.names[i]) == 5) lastLZW = i;
    int32_t decoded = 0;
    while (decoded <= lastLZW && GOVRemoveLZWIsRecodable(GOVRemoveLZWKind(list.names[decoded]))) ++decoded;
    // An LZW filter may exist only beyond the stopping point, as in [Crypt LZW], where decoded is
    // 0; then there is nothing to do.
    bool replacing = false;
    for (int32_t i = 0; i < decoded; ++i)
        if (GOVRemoveLZWKind(list.names[i]) == 5) replacing = true;
    if (!replacing) return GAStream();

    // The decoders and the encoders that take their place.
    GTable<GAFilter> decoders;
    GTable<GAFilter> encoders;
    // Indexed like the filters; an entry stays an empty handle for a filter that is not LZW or has
    // no parameters left.
    std::vector<GADict> flateParms(static_cast<size_t>(decoded));
    for (int32_t i = 0; i < decoded; ++i) {
        GTable<GAFilter> one;
        GADict parms;
        if (list.parms[i].GetType() == kGADict) parms = GADict(list.parms[i]);
        GBuffer name;
        GAName(list.names[i]).GetString(name);
        MakeFilter(one, name, parms, dict);
        // Each name must yield exactly one filter, or the index shared by decoders, encoders and
        // names would no longer match.
        if (one.Count() != 1) return GAStream();
        decoders.Append(one[0]);
        if (GOVRemoveLZWKind(list.names[i]) == 5) {
            flateParms[i] = GOVRemoveLZWFlateParms(doc, list.parms[i]);
            encoders.Append(flateParms[i].IsValid() ? GAFlateFilter(flateParms[i]) : GAFlateFilter(1, 1, 1, 8));
        } else {
            // Other filters encode with the same filter object that decodes, so their parameters
            // stay as they were.
            encoders.Append(one[0]);
        }
    }
    std::unique_ptr<GInStream> data(GOVRemoveLZWChecked(stream.GetInStream(false)));
    // Each call takes over the stream it is given, hence the release and reset. Decoding runs from
    // the first filter to the last.
    for (int32_t i = 0; i < decoded; ++i) data.reset(GOVRemoveLZWChecked(decoders[i].MakeOwningDecodeStream(data.release())));
    // Encoding runs backwards, so that filter 0 ends up outermost again: [A85 LZW] is decoded as
    // A85, LZW and encoded as Flate, A85.
    for (int32_t i = decoded - 1; i >= 0; --i) data.reset(GOVRemoveLZWChecked(encoders[i].MakeOwningEncodeStream(data.release())));

    // The new dictionary: the old entries with FlateDecode in the place of
    // each replaced LZWDecode and its parameters.
    GAObject copy(dict);
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, doc);
    const GADict entries(copy);
    // The old length counts the LZW data and would not fit the new data.
    entries.Remove(GName("Length"));
    for (int32_t i = 0; i < decoded; ++i) {
        if (GOVRemoveLZWKind(list.names[i]) != 5) continue;
        GAObject parms;
        if (flateParms[i].IsValid()) {
            // A Flate encoder that writes no predictor (15 chooses per row)
            // says so in its filter: the entries must describe what was written.
            if (GAFlateFilterImp* imp = encoders[i].GetImp() ? encoders[i].GetImp()->AsFlateFilter() : nullptr)
                flateParms[i].Put(GName("Predictor"), GANumber(doc, imp->GetPredictor(), kGADirect));
            parms = flateParms[i];
        }
        // With a single name the whole entry is replaced, and so is "DecodeParms" in whatever form
        // it had, even an array.
        if (!list.isArray) {
            entries.Put(GName("Filter"), GAName(doc, GBuffer("FlateDecode"), kGADirect));
            if (parms.IsValid()) entries.Put(GName("DecodeParms"), parms);
            else entries.Remove(GName("DecodeParms"));
            continue;
        }
        GAObject namesValue;
        entries.Get(namesValue, GName("Filter"));
        const GAArray names = GOVRemoveLZWOwnArray(doc, namesValue);
        names.Put(i, GAName(doc, GBuffer("FlateDecode"), kGADirect));
        // A direct array was changed in place, so only a fresh copy of an indirect one must be put
        // in. For [LZW LZW] the second round then finds the direct copy and edits that.
        if (namesValue.IsIndirect()) entries.Put(GName("Filter"), names);
        GAObject parmsValue;
        entries.Get(parmsValue, GName("DecodeParms"));
        if (parmsValue.GetType() == kGAArray) {
            const GAArray parmsArray = GOVRemoveLZWOwnArray(doc, parmsValue);
            // When the array ends before i, the filter had no parameters and none are needed;
            // otherwise a null holds the place.
            if (i < parmsArray.GetCount()) parmsArray.Put(i, parms.IsValid() ? parms : GAObject(GANull()));
            if (parmsValue.IsIndirect()) entries.Put(GName("DecodeParms"), parmsArray);
        } else if (parmsValue.GetType() == kGADict && count == 1) {
            if (parms.IsValid()) entries.Put(GName("DecodeParms"), parms);
            else entries.Remove(GName("DecodeParms"));
        }
    }
    // The data already comes encoded from the chain above, so the filter table passed here is
    // empty.
    GAStream replacement(doc, entries, *data, GTable<GAFilter>(), 1);
    // The count is reset at the start of each walk, so a document logs one hit however many
    // streams are rewritten.
    if (fRewritten == 0) LogHit();
    ++fRewritten;
    return replacement;
}
