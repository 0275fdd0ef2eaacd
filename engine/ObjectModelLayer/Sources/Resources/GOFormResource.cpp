/*
 * Gives typed access to a form XObject's stream dictionary, where nearly all state lives: getters
 * look their entry up again on each call, and setters write straight into the dictionary. Two
 * values are kept in the object instead, the group colour space and the trailing clip rule, so
 * they do not follow later edits made directly to the dictionary or the content. Several accessors
 * run under GOFRGuard, which turns object layer failures into numbered messages, while the
 * PieceInfo methods swallow such failures. Writing to the transparency group goes through
 * GetGroupDict, which creates the group on demand.
 */
#include "GOFormResource.h"

#include "GException.h"
#include "GOSimpleContentLexer.h"

#include "GAArray.h"
#include "GASaveStamp.h"
#include "GABool.h"
#include "GACloneUtilities.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOPatternResource.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"
#include "GUTF8Encoding.h"

namespace {

// The validity test comes first, so GetType is asked only of a valid object; a missing entry
// simply fails the test.
bool GOFRIs(const GAObject& object, int32_t type) { return object.IsValid() && object.GetType() == type; }

double GOFRNumberAt(const GAArray& array, int32_t index) {
    GANumber number;
    array.GetNumber(number, index);
    return number.GetValue();
}

// Runs `body`; a failure of the object layer becomes the message `id`.
template <class Body>
void GOFRGuard(int32_t id, Body body) {
    // Only GAException is translated; any other exception passes through with its own type.
    try {
        body();
    } catch (GAException&) {
        throw GOSimpleException(id);
    }
}

// The bounds of the four corners of `box` mapped by `m`.
void GOFRMapRect(const GRectBase<double>& box, const GMatrixBase<double>& m, GRectBase<double>& out) {
    // The corners are copied before `out` is written, so `out` may be the same rectangle as `box`.
    const double xs[4] = {box.left, box.right, box.left, box.right};
    const double ys[4] = {box.bottom, box.bottom, box.top, box.top};
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.e;
        const double y = m.b * xs[i] + m.d * ys[i] + m.f;
        // The first corner seeds all four sides, so what `out` held before does not matter. With
        // box 0, 0, 10, 20 and matrix 0 1 -1 0 0 0, the corners map to (0,0), (0,10), (-20,0) and
        // (-20,10), giving left -20, bottom 0, right 0, top 10.
        if (i == 0 || x < out.left) out.left = x;
        if (i == 0 || x > out.right) out.right = x;
        if (i == 0 || y < out.bottom) out.bottom = y;
        if (i == 0 || y > out.top) out.top = y;
    }
}

}  // namespace

const GOTypeSet& GOFormResource::ClassTypeSet() {
    // Composed once, on the first call, from this class's own kind and the whole set of the base
    // class.
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

GOFormResource::GOFormResource(const GAObject& stream) : GOXObjectResource(stream) {}

GOFormResource::GOFormResource(const GADoc& document, const GRectBase<double>& box) : GOXObjectResource(document) {
    const GADict dict = GetDict();
    dict.Put(GName("Subtype"), GAName(document, GBuffer("Form"), kGADirect));
    dict.Put(GName("FormType"), GANumber(document, 1.0, kGADirect));
    dict.Put(GName("Resources"), GADict(document, kGADirect));
    // A virtual call made during construction runs this class's SetBBox, never an override. It is
    // also the one guarded step here: the entries put above let a GAException through unchanged.
    SetBBox(box);
}

// The group base is default constructed and the two cached members are not copied, so the copy
// starts with no group space and a trailing clip of -1, and works both out from its own stream.
GOFormResource::GOFormResource(const GOFormResource& other, const GAObject& stream)
    : GOXObjectResource(other, stream), GOTransparencyGroup() {}

GOFormResource::~GOFormResource() = default;

const GOTypeSet& GOFormResource::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOFormResource::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(GetObject());
    // Without a PDF strategy this step is skipped and the new resource is built over the same
    // object as this one.
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) copy.Clone(*pdf, strategy.GetTargetDocument());
    GOFormResource* clone = new GOFormResource(*this, copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOFormResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFormResource(this); });
}

// Callers put entries through the returned handle and expect them in the stream's dictionary, so
// it must stay a handle on that dictionary and not become a detached copy.
GADict GOFormResource::GetDict() const {
    GADict dict;
    GetStream().GetDict(dict);
    return dict;
}

void GOFormResource::GetBBox(GRectBase<double>& out) const {
    GOFRGuard(1115000, [&] {
        GAArray box;
        GetDict().GetArray(box, GName("BBox"));
        // The array order is left, bottom, right, top, and the corners are not sorted. Each side
        // is assigned as it is read, so a failure part way leaves the earlier sides of `out`
        // already changed.
        out.left = GOFRNumberAt(box, 0);
        out.bottom = GOFRNumberAt(box, 1);
        out.right = GOFRNumberAt(box, 2);
        out.top = GOFRNumberAt(box, 3);
    });
}

void GOFormResource::SetBBox(const GRectBase<double>& box) {
    GOFRGuard(1115001, [&] {
        const GADict dict = GetDict();
        const GADoc doc = dict.GetDoc();
        GAArray array(doc, kGADirect);
        // Same order as GetBBox reads; the whole array is replaced rather than edited.
        for (double v : {box.left, box.bottom, box.right, box.top}) array.Append(GANumber(doc, v, kGADirect));
        dict.Put(GName("BBox"), array);
    });
}

void GOFormResource::GetMatrix(GMatrixBase<double>& out) const {
    GOFRGuard(1115003, [&] {
        GAObject value;
        GetDict().Get(value, GName("Matrix"));
        if (!GOFRIs(value, kGAArray)) {
            out = GMatrixBase<double>();
            return;
        }
        const GAArray m(value);
        // All six numbers are read before `out` is assigned, so a failure leaves it as it was.
        out = GMatrixBase<double>(GOFRNumberAt(m, 0), GOFRNumberAt(m, 1), GOFRNumberAt(m, 2), GOFRNumberAt(m, 3),
                                  GOFRNumberAt(m, 4), GOFRNumberAt(m, 5));
    });
}

void GOFormResource::SetMatrix(const GMatrixBase<double>& matrix) {
    GOFRGuard(1115007, [&] {
        const GADict dict = GetDict();
        const GADoc doc = dict.GetDoc();
        GAObject value;
        dict.Get(value, GName("Matrix"));
        GAArray array;
        // An existing array is rewritten in place, so anything else that refers to it sees the new
        // matrix as well. A new one enters the dictionary while still empty and is filled through
        // the same handle below.
        if (GOFRIs(value, kGAArray)) {
            array = GAArray(value);
        } else {
            array = GAArray(doc, kGADirect);
            dict.Put(GName("Matrix"), array);
        }
        const double values[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
        // Brings the array to exactly six numbers whatever its length. With four entries, indexes
        // 0 to 3 are replaced and two are appended; with eight, six are replaced and the last two
        // are then removed from the end.
        for (int32_t i = 0; i < 6; ++i) {
            const GANumber number(doc, values[i], kGADirect);
            if (i < array.GetCount())
                array.Put(i, number);
            else
                array.Append(number);
        }
        while (array.GetCount() > 6) array.RemoveAt(array.GetCount() - 1);
    });
}

void GOFormResource::GetBoundingBox(GRectBase<double>& out) const {
    // Reads through the virtual getters, so a subclass that overrides either one changes this
    // result too.
    GRectBase<double> box;
    GetBBox(box);
    GMatrixBase<double> matrix;
    GetMatrix(matrix);
    GOFRMapRect(box, matrix, out);
}

GAObject GOFormResource::GetOPI() const {
    GAObject value;
    GetDict().Get(value, GName("OPI"));
    return value;
}

void GOFormResource::SetOPI(const GAObject& opi) {
    const GADict dict = GetDict();
    // Adoption works on a local handle because `opi` is const; the adopted object is the one
    // stored.
    GAObject usable(opi);
    GAAdoptObject(usable, dict.GetDoc(), false);
    dict.Put(GName("OPI"), usable);
}

void GOFormResource::RemoveOPI() { GetDict().Remove(GName("OPI")); }

int32_t GOFormResource::GetStructParent() const {
    int32_t result = -1;
    GOFRGuard(1115004, [&] {
        GAObject value;
        GetDict().Get(value, GName("StructParent"));
        // A number that is not an integer, such as 3.5, leaves -1, the same answer as no entry at
        // all.
        if (GOFRIs(value, kGANumber) && GANumber(value).IsInteger()) result = GANumber(value).GetLong();
    });
    return result;
}

void GOFormResource::GetLastModified(GDate& out) const {
    // Without a stamp of its own the moment is now, as a reproducible run
    // fixes it.
    out = GASaveStampNow();
    GOFRGuard(1115005, [&] {
        GAObject value;
        GetDict().Get(value, GName("LastModified"));
        // This return leaves only the lambda, with `out` still holding the current moment set
        // above.
        if (!GOFRIs(value, kGAString)) return;
        GBuffer text;
        GAString(value).GetBytes(text);
        out.ParsePDFDate(text);
    });
}

void GOFormResource::SetLastModified() {
    const GADict dict = GetDict();
    GBuffer text;
    GASaveStampNow().ToPDFString(text);
    dict.Put(GName("LastModified"), GAString(dict.GetDoc(), text, kGADirect));
}

// Tests for the key alone, whatever the type of its value, while the methods below need a
// dictionary.
bool GOFormResource::HasPieceInfo() const { return GetDict().Has(GName("PieceInfo")); }

void GOFormResource::GetPieceInfoNames(GTable<GString>& out) const {
    // Emptied before anything can fail, so old names never survive. If the iteration fails part
    // way, the names gathered until then stay in `out` and no error is reported.
    out.RemoveAll();
    try {
        GAObject value;
        GetDict().Get(value, GName("PieceInfo"));
        if (!GOFRIs(value, kGADict)) return;
        GADictIterator it{GADict(value)};
        GName key("");
        while (it.NextKey(key)) out.Append(GString(GBuffer(key.GetText().Data(), key.GetText().Length()), GUTF8Encoding::Instance()));
    } catch (GAException&) {
    }
}

// A missing PieceInfo, one that is no dictionary and a failed read all yield the null object, so a
// caller cannot tell them apart.
GAObject GOFormResource::GetPieceInfoEntry(const GBuffer& name) const {
    try {
        GAObject value;
        GetDict().Get(value, GName("PieceInfo"));
        if (!GOFRIs(value, kGADict)) return GAObject();
        GAObject entry;
        GADict(value).Get(entry, GName(name));
        return entry;
    } catch (GAException&) {
        return GAObject();
    }
}

// PieceInfo itself stays even when its last entry goes, so HasPieceInfo can still answer true
// afterwards.
void GOFormResource::RemovePieceInfoEntry(const GBuffer& name) {
    try {
        GAObject value;
        GetDict().Get(value, GName("PieceInfo"));
        if (GOFRIs(value, kGADict)) GADict(value).Remove(GName(name));
    } catch (GAException&) {
    }
}

bool GOFormResource::IsTransparencyGroup() const {
    GAObject group;
    GetDict().Get(group, GName("Group"));
    // A Group dictionary alone is not enough: its S must be the name Transparency.
    if (!GOFRIs(group, kGADict)) return false;
    GAObject s;
    GADict(group).Get(s, GName("S"));
    return GOFRIs(s, kGAName) && GAName(s).Equals("Transparency");
}

void GOFormResource::RemoveTransparencyGroup() {
    // A Group with some other S is left in place.
    if (IsTransparencyGroup()) GetDict().Remove(GName("Group"));
}

GOColorSpaceResource* GOFormResource::GetGroupColorSpace() {
    // Only a space that was found is kept; a null answer is worked out again on the next call.
    if (fGroupSpace) return fGroupSpace.Get();
    GAObject group;
    GetDict().Get(group, GName("Group"));
    if (!GOFRIs(group, kGADict)) return nullptr;
    GAObject cs;
    GADict(group).Get(cs, GName("CS"));
    if (!cs.IsValid() || cs.GetType() == kGANull) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* space = factory ? factory->CreateColorSpace(cs, false) : nullptr;
    // A pattern space paints nothing of its own: no blending space.
    if (space && !space->GetTypeSet().Intersects(GOTypeSet(GOPatternResource::kKind))) fGroupSpace = space;
    return fGroupSpace.Get();
}

void GOFormResource::SetGroupColorSpace(GOColorSpaceResource* space) {
    // Clearing touches only a group that already exists, so it never turns a plain form into a
    // group.
    if (!space) {
        GAObject group;
        GetDict().Get(group, GName("Group"));
        if (GOFRIs(group, kGADict)) GADict(group).Remove(GName("CS"));
        fGroupSpace = nullptr;
        return;
    }
    GOFRGuard(1115006, [&] {
        // The dictionary is written before the cached space changes, so when 1115006 is thrown
        // fGroupSpace keeps its former value.
        const GADict group = GetGroupDict();
        GAObject usable(space->GetObject());
        GAAdoptObject(usable, group.GetDoc(), false);
        group.Put(GName("CS"), usable);
    });
    fGroupSpace = space;
}

bool GOFormResource::GroupFlag(const char* key) const {
    GAObject group;
    GetDict().Get(group, GName("Group"));
    if (!GOFRIs(group, kGADict)) return false;
    GAObject flag;
    GADict(group).Get(flag, GName(key));
    // Only a boolean true counts; a missing key or a value of another type reads as false.
    return GOFRIs(flag, kGABool) && GABool(flag).GetValue();
}

bool GOFormResource::IsKnockout() const { return GroupFlag("K"); }
bool GOFormResource::IsIsolated() const { return GroupFlag("I"); }

void GOFormResource::SetKnockout(bool knockout) {
    // Even a false value makes the form a transparency group, because GetGroupDict creates one
    // when there is none. Reading the flag has no such effect.
    const GADict group = GetGroupDict();
    group.Put(GName("K"), GABool(group.GetDoc(), knockout, kGADirect));
}

void GOFormResource::SetIsolated(bool isolated) {
    const GADict group = GetGroupDict();
    group.Put(GName("I"), GABool(group.GetDoc(), isolated, kGADirect));
}

GADict GOFormResource::GetGroupDict() {
    const GADict dict = GetDict();
    const GADoc doc = dict.GetDoc();
    GAObject value;
    dict.Get(value, GName("Group"));
    if (GOFRIs(value, kGADict)) {
        const GADict group(value);
        GAObject s;
        group.Get(s, GName("S"));
        // An existing dictionary keeps its other entries; only a missing or different S is
        // overwritten.
        if (!GOFRIs(s, kGAName) || !GAName(s).Equals("Transparency"))
            group.Put(GName("S"), GAName(doc, GBuffer("Transparency"), kGADirect));
        return group;
    }
    const GADict group(doc, kGADirect);
    group.Put(GName("S"), GAName(doc, GBuffer("Transparency"), kGADirect));
    dict.Put(GName("Group"), group);
    return group;
}

int32_t GOFormResource::GetTrailingClipRule() const {
    if (fTrailingClip >= 0) return fTrailingClip;
    // Stored before reading starts, so the early returns below are remembered as 0 and the content
    // is not scanned again.
    fTrailingClip = 0;
    const GAStream stream = GetStream();
    if (!stream.IsValid()) return 0;
    GTable<GAStream> streams;
    streams.Append(stream);
    int32_t pending = 0;
    bool path = false;
    try {
        GOSimpleContentLexer lexer(streams);
        // Follows whether a path is open and which clip operator came last; operands and other
        // operators fall to the default case. Content ending in "re f W*" gives 1 and a lone "W"
        // gives 2, while "re W n" gives 0 because n uses up the clip.
        for (int32_t token = lexer.NextToken(); token != kGOTokEnd; token = lexer.NextToken()) {
            switch (token) {
            case kGOTokm: case kGOTokl: case kGOTokc: case kGOTokv: case kGOToky: case kGOTokh: case kGOTokre:
                path = true;
                break;
            case kGOTokW:
                pending = 2;
                break;
            case kGOTokWStar:
                pending = 1;
                break;
            case kGOTokn: case kGOTokf: case kGOTokfStar: case kGOTokS: case kGOToks:
            case kGOTokb: case kGOTokB: case kGOTokbStar: case kGOTokBStar:
                // A painting operator, or n, ends the path and consumes the clip with it, so
                // nothing stays pending.
                path = false;
                pending = 0;
                break;
            case kGOTokID:
                // The data that follows is no tokens.
                return 0;
            default:
                break;
            }
        }
    } catch (const GMemoryException&) {
        // Running out of memory is passed on, where other GException failures count as no trailing
        // clip.
        throw;
    } catch (const GException&) {
        return 0;
    }
    // A path still open at the end cancels the pending clip: "re W" with nothing after it gives 0.
    fTrailingClip = path ? 0 : pending;
    return fTrailingClip;
}

