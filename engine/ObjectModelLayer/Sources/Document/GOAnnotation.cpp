/*
 * Wraps an annotation dictionary: the getters read entries from it on each call, the setters put
 * new objects into it, and the subtypes build on the protected helpers at the end. Appearances and
 * the popup are the exception, being loaded on first use, kept and owned here. Many setters first
 * create a GOAnnotChangeMessage, which tells listeners before the change and, from its destructor,
 * after it. Hiding for a view mode moves the annotation's own flags into a side dictionary, and
 * the flag methods must go through that dictionary to find or restore them.
 */
#include "GOAnnotation.h"

#include <cmath>
#include <exception>
#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GACloneUtilities.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GAStream.h"
#include "GAUndoSuspender.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GPair.h"
#include "GOAnnotChangeMessage.h"
#include "GOAnnotationAppearance.h"
#include "GOCMYKValue.h"
#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOTintValue.h"
#include "GOVisitor.h"
#include "GSignal.h"
#include "GStringTable.h"

namespace {

// Holds the side dictionary in which HideFlags keeps the annotation's own "F" and the
// "UsingAltFlags" mark.
const char* const kGOAnnotViewModeKey = "ZQRN:ViewModeSupport";

// The subtype-code table, read down its left column and then its right.
const struct {
    const char* name;
    // Each code is a single bit of its own, so a set of subtypes can be tested with one mask, as
    // GetOpacity does with kMarkupMask.
    int32_t code;
} kGOAnnotSubtypeCodes[] = {
    {"Text", 0x1},          {"Link", 0x2},          {"FreeText", 0x10},      {"Line", 0x40},
    {"Square", 0x80},       {"Circle", 0x100},      {"Highlight", 0x400},    {"Underline", 0x800},
    {"Squiggly", 0x10000},  {"StrikeOut", 0x200},   {"Stamp", 0x20},         {"Ink", 0x1000},
    {"Popup", 0x4000},      {"FileAttachment", 0x2000}, {"Sound", 0x8},      {"Movie", 0x4},
    {"Widget", 0x40000},    {"PrinterMark", 0x20000}, {"TrapNet", 0x8000},   {"Polygon", 0x80000},
    {"PolyLine", 0x100000}, {"Caret", 0x200000},    {"Screen", 0x400000},    {"Watermark", 0x800000},
    {"3D", 0x1000000},
};

// Display names, in the order they are compared.
const struct {
    const char* name;
    // Wider than the code table: "Redact", "RichMedia" and "Projection" have a text here but no
    // code of their own, so SubtypeCode gives kCustomCode for them.
    int32_t id;
} kGOAnnotDisplayNames[] = {
    {"Text", 1130000},      {"Link", 1130001},       {"FreeText", 1130002},  {"Line", 1130003},
    {"Square", 1130004},    {"Circle", 1130005},     {"Highlight", 1130006}, {"Underline", 1130007},
    {"Squiggly", 1130008},  {"StrikeOut", 1130009},  {"Stamp", 1130010},     {"Ink", 1130011},
    {"Popup", 1130012},     {"FileAttachment", 1130013}, {"Sound", 1130014}, {"Movie", 1130015},
    {"Widget", 1130016},    {"PrinterMark", 1130017}, {"TrapNet", 1130018},  {"Polygon", 1130020},
    {"PolyLine", 1130021},  {"Caret", 1130022},      {"Screen", 1130023},    {"Watermark", 1130024},
    {"3D", 1130025},        {"Redact", 1130026},     {"RichMedia", 1130027}, {"Projection", 1130028},
};
// The one id between 1130000 and 1130028 that the table leaves out; it doubles as the answer for
// "not found".
constexpr int32_t kGOAnnotCustomText = 1130019;

// The display text id of a subtype name given as bytes or as text.
template <class Name>
int32_t GOAnnotDisplayNameId(const Name& subtype) {
    // Name is GBuffer or GString; the table's text is converted to the same type, so one search
    // serves both.
    for (const auto& entry : kGOAnnotDisplayNames)
        if (subtype == Name(entry.name)) return entry.id;
    return kGOAnnotCustomText;
}

// A change of the annotation's view-mode data: the document's changed
// state and its undo history stay as they were, however the change ends.
class GOAnnotViewModeBracket {
public:
    // The members are built first, so undo is already suspended when the untracked changes begin.
    // On destruction the order is reversed: the untracked changes end, then the suspender goes.
    explicit GOAnnotViewModeBracket(const GADoc& doc) : fDoc(doc), fSuspender(doc) { fDoc.BeginUntrackedChanges(); }
    ~GOAnnotViewModeBracket() { fDoc.EndUntrackedChanges(); }
    // A copy would end the untracked changes a second time.
    GOAnnotViewModeBracket(const GOAnnotViewModeBracket&) = delete;
    GOAnnotViewModeBracket& operator=(const GOAnnotViewModeBracket&) = delete;

private:
    GADoc fDoc;
    GAUndoSuspender fSuspender;
};

// The key of an appearance kind.
const char* GOAnnotKindKey(char kind) { return kind == 'D' ? "D" : kind == 'R' ? "R" : "N"; }

GANumber GOAnnotNumber(const GADoc& doc, double value) { return GANumber(doc, value, kGADirect); }

// Gives the raw bytes of a string object, without turning them into text; dates and titles are
// read this way.
GBuffer GOAnnotStringBytes(const GAObject& object) {
    GBuffer bytes;
    GAString(object).GetBytes(bytes);
    return bytes;
}

}  // namespace

// Change messages.

GOAnnotChangeMessage::GOAnnotChangeMessage(const GOAnnotation& annotation, const GName& key)
    : fAnnotation(annotation.GetDict()),
      fPageIndex(annotation.GetPage() ? annotation.GetPage()->GetIndex() : -1),
      fKey(key),
      fExceptions(std::uncaught_exceptions()) {
    // If a listener raises here, the message is never fully constructed: its destructor does not
    // run, no kDidChange follows, and the setter is left before it has touched the dictionary.
    GSignal<GOAnnotChangeMessage>::Get(kWillChange)->Send(*this);
}

GOAnnotChangeMessage::~GOAnnotChangeMessage() {
    if (!fSends) return;
    fSends = false;
    try {
        GSignal<GOAnnotChangeMessage>::Get(kDidChange)->Send(*this);
        // A higher count than at construction means that the change itself is being unwound, so
        // the document is not told of it. Comparing counts, rather than asking for any exception,
        // keeps this right for a message created while another exception was already in flight.
        // "AP" and "M" are left out: a listener that answers this signal by setting the appearance
        // or the date does not set it off again.
        if (std::uncaught_exceptions() == fExceptions && !(fKey == GName("AP")) && !(fKey == GName("M"))) {
            GSignal<GPair<GADoc, GADict>>::Get(kGADocAnnotChanged)
                ->Send(GPair<GADoc, GADict>(fAnnotation.GetDoc(), fAnnotation));
        }
    } catch (...) {
        // A listener's failure may not leave a destructor.
    }
}

// The annotation.

GOAnnotation::GOAnnotation(const GBuffer& subtype, const GRectBase<double>& rect, const GADoc& document)
    : fDict(document, kGAIndirect), fCreated(true) {
    // The minimum for a new annotation: type, subtype and rectangle. The dictionary is indirect,
    // while these values are direct.
    fDict.Put(GName("Type"), GAName(document, GBuffer("Annot"), kGADirect));
    fDict.Put(GName("Subtype"), GAName(document, subtype, kGADirect));
    const GAArray array(document, kGADirect);
    // The array order is left, bottom, right, top, not the order of the rectangle's usual naming.
    PutRect(rect.left, rect.bottom, rect.right, rect.top, array);
    fDict.Put(GName("Rect"), array);
}

GOAnnotation::GOAnnotation(const GADict& dict) : fDict(dict) {}

// The popup and the appearances are owned here, so pointers handed out by GetPopup end with the
// annotation. Each appearance leaves the table before it is deleted, so the table never holds a
// dead pointer.
GOAnnotation::~GOAnnotation() {
    delete fPopup;
    for (int32_t i = fAppearances.Count() - 1; i >= 0; --i) {
        GOAnnotationAppearance* appearance = fAppearances[i];
        fAppearances.RemoveAt(i);
        delete appearance;
    }
}

// Composed on the first call from the annotation's own kind and the set of GOObject, then shared.
const GOTypeSet& GOAnnotation::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOAnnotation::GetTypeSet() const { return ClassTypeSet(); }

// With a PDF strategy the dictionary is cloned for the target document. Without one the clone step
// is skipped, and the new annotation is built over this annotation's own dictionary.
GOObject* GOAnnotation::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(fDict);
    GACloneStrategy* pdf = strategy.GetPDFStrategy();
    if (pdf) copy.Clone(*pdf, strategy.GetTargetDocument());
    return GOObjectFactory::GetInstance()->CreateAnnotation(GADict(copy));
}

// Visits the appearances first and the annotation itself last, each step under its own
// GuardedVisit.
void GOAnnotation::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] {
        LoadAppearances();
        // LoadAppearances raises only on the call that fails and returns at once afterwards.
        // Raising the kept failure again lets a later visit see it too.
        if (fAppearanceFailure) std::rethrow_exception(fAppearanceFailure);
    });
    for (int32_t i = 0; i < fAppearances.Count(); ++i)
        GuardedVisit(visitor, [&] { fAppearances[i]->VisitContent(visitor); });
    GuardedVisit(visitor, [&] { visitor.VisitAnnotation(this); });
}

// Lists the states of one kind. The list stays empty when there is no "AP" or when the kind's
// entry is not a dictionary, for instance a single stream.
void GOAnnotation::GetAppearanceStateNames(GTable<GBuffer>& out, char kind) const {
    out.RemoveAll();
    if (!fDict.Has(GName("AP"))) return;
    GADict ap;
    fDict.GetDict(ap, GName("AP"));
    GAObject states;
    ap.Get(states, GName(GOAnnotKindKey(kind)));
    if (states.GetType() != kGADict) return;
    GTable<GName> keys;
    ListKeys(GADict(states), keys);
    for (int32_t i = 0; i < keys.Count(); ++i) out.Append(keys[i].GetText());
}

// Finds a stream in one of two layouts: directly under the kind's key, or one level deeper under
// the state's name. False leaves out untouched.
bool GOAnnotation::GetAppearanceStream(GAStream& out, char kind, const GBuffer& state) const {
    if (!fDict.Has(GName("AP"))) return false;
    GADict ap;
    fDict.GetDict(ap, GName("AP"));
    GAObject value;
    ap.Get(value, GName(GOAnnotKindKey(kind)));
    if (value.GetType() == kGADict) {
        GAObject stream;
        GADict(value).Get(stream, GName(state));
        // The kind has states, but not this one as a stream.
        if (stream.GetType() != kGAStream) return false;
        out = GAStream(stream);
        return true;
    }
    if (value.GetType() == kGANull) return false;
    // A single stream serves the whole kind, so the state asked for plays no part.
    out = GAStream(value);
    return true;
}

// Writes the layouts GetAppearanceStream reads: kind 'N' with state "On" ends up at "AP", "N",
// "On", and an empty state puts the stream directly at "N". Appearance objects already loaded are
// not replaced.
void GOAnnotation::SetAppearanceStream(const GAStream& stream, char kind, const GBuffer& state) {
    GOAnnotChangeMessage message(*this, GName("AP"));
    const GADoc doc = fDict.GetDoc();
    GAObject apObject;
    fDict.Get(apObject, GName("AP"));
    if (apObject.GetType() != kGADict) {
        apObject = GADict(doc, kGAIndirect);
        fDict.Put(GName("AP"), apObject);
    }
    const GADict ap(apObject);
    const GName key(GOAnnotKindKey(kind));
    if (state.IsEmpty()) {
        // Replaces a dictionary of states, if there was one.
        ap.Put(key, stream);
        return;
    }
    GAObject states;
    ap.Get(states, key);
    // A single stream stored here before gives way to a new dictionary of states.
    if (states.GetType() != kGADict) {
        states = GADict(doc, kGADirect);
        ap.Put(key, states);
    }
    GADict(states).Put(GName(state), stream);
}

// Makes one GOAnnotationAppearance for each stream found, normal ones first, then "R" and "D". The
// objects belong to fAppearances and are deleted by the destructor.
void GOAnnotation::LoadAppearances() {
    if (fAppearancesLoaded) return;
    // Set first: a failure part way keeps what was made and is not retried.
    fAppearancesLoaded = true;
    if (!fDict.IsValid()) return;
    try {
        for (char kind : {'N', 'R', 'D'}) {
            GTable<GBuffer> states;
            GetAppearanceStateNames(states, kind);
            // A kind without state names is still tried once with an empty state; that is how a
            // single stream is found. If there is none, the loop below skips it.
            if (states.Count() == 0) states.Append(GBuffer());
            for (int32_t i = 0; i < states.Count(); ++i) {
                GAStream stream;
                if (!GetAppearanceStream(stream, kind, states[i])) continue;
                fAppearances.Append(new GOAnnotationAppearance(stream, kind, states[i], this));
            }
        }
    } catch (const GException&) {
        // Kept for Accept, because the next call returns before it could fail again.
        fAppearanceFailure = std::current_exception();
        throw;
    }
}

void GOAnnotation::UpdateAppearances() {
    // Appearances never loaded cannot have been altered through their objects, and nothing is
    // loaded just to be regenerated.
    if (!fAppearancesLoaded) return;
    GOContextScope scope(this);
    for (int32_t i = 0; i < fAppearances.Count(); ++i) {
        GOAnnotationAppearance* appearance = fAppearances[i];
        // Only streams that Regenerate reports as renewed are written back, under the same kind
        // and state they were loaded from.
        if (appearance->Regenerate(true))
            SetAppearanceStream(appearance->GetStream(), appearance->GetKind(), appearance->GetState());
    }
}

// Compares by exact name, so a missing subtype, which GetSubtype gives as an empty name, ends as
// kCustomCode.
int32_t GOAnnotation::SubtypeCode(const GBuffer& subtype) {
    for (const auto& entry : kGOAnnotSubtypeCodes)
        if (subtype == GBuffer(entry.name)) return entry.code;
    return kCustomCode;
}

void GOAnnotation::GetSubtype(GBuffer& out) const {
    // No subtype name: the annotation is of no known kind (the factory made
    // it so), and whoever describes it gets the empty name.
    out.Clear();
    GAObject name;
    fDict.Get(name, GName("Subtype"));
    if (name.GetType() == kGAName) GAName(name).GetString(out);
}

int32_t GOAnnotation::GetSubtypeCode() const {
    GBuffer subtype;
    GetSubtype(subtype);
    return SubtypeCode(subtype);
}

void GOAnnotation::GetRect(GRectBase<double>& out) const {
    GAArray array;
    fDict.GetArray(array, GName("Rect"));
    double values[4];
    ::GetRect(array, values[0], values[1], values[2], values[3]);
    for (double& v : values) {
        if (v == kGAPositiveInfinityNumber) v = INFINITY;
        if (v == kGANegativeInfinityNumber) v = -INFINITY;
    }
    out = GRectBase<double>(values[0], values[1], values[2], values[3]);
}

void GOAnnotation::SetRect(const GRectBase<double>& rect) {
    GOAnnotChangeMessage message(*this, GName("Rect"));
    const GADoc doc = fDict.GetDoc();
    const GAArray array(doc, kGADirect);
    PutRect(rect.left, rect.bottom, rect.right, rect.top, array);
    fDict.Put(GName("Rect"), array);
}

// False leaves out untouched; the date is handed over as stored, without being parsed.
bool GOAnnotation::GetModificationDate(GBuffer& out) const {
    GAObject date;
    fDict.Get(date, GName("M"));
    if (date.GetType() == kGANull) return false;
    out = GOAnnotStringBytes(date);
    return true;
}

void GOAnnotation::SetModificationDate(const GBuffer& date) {
    GOAnnotChangeMessage message(*this, GName("M"));
    fDict.Put(GName("M"), GAString(fDict.GetDoc(), date, kGADirect));
}

// Gives the annotation's own flags even while it is hidden for a view mode. With "UsingAltFlags"
// set, the "F" of the annotation carries the added hidden bit and the true value lies in the side
// dictionary. No "F" in the place asked means 0.
int32_t GOAnnotation::GetAnnotFlags() const {
    GADict source = fDict;
    const GADict modes = GetViewModeSupport();
    if (modes.IsValid() && modes.Has(GName("UsingAltFlags"))) source = modes;
    GAObject flags;
    source.Get(flags, GName("F"));
    if (flags.GetType() == kGANull) return 0;
    return GANumber(flags).GetLong();
}

// Own flags of 4 become 4 | kHiddenFlag in "F", with 4 kept aside. A second call reads the 4 from
// aside again and writes the same result, so hiding twice does no harm.
void GOAnnotation::HideFlags() {
    const int32_t flags = GetAnnotFlags();
    const GADict modes = GetOrCreateViewModeSupport(true);
    if (!modes.Has(GName("UsingAltFlags"))) {
        GAObject own;
        fDict.Get(own, GName("F"));
        // Without an "F" nothing is kept aside; RestoreFlags takes that absence to mean that "F"
        // has to be removed again.
        if (own.GetType() != kGANull) {
            fDict.Remove(GName("F"));
            modes.Put(GName("F"), GAShallowCopy(own));
        }
        // From here on GetAnnotFlags reads from the side dictionary, which is why the mark follows
        // the move of "F".
        modes.Put(GName("UsingAltFlags"), GABool(fDict.GetDoc(), true, kGADirect));
    }
    fDict.Put(GName("F"), GOAnnotNumber(fDict.GetDoc(), flags | kHiddenFlag));
}

void GOAnnotation::HideForViewMode() {
    // Declared before the message, so destroyed after it: what listeners do on kDidChange still
    // falls inside the bracket.
    GOAnnotViewModeBracket bracket(fDict.GetDoc());
    GOAnnotChangeMessage message(*this, GName("F"));
    HideFlags();
}

// Undoes HideFlags and drops the side dictionary. True only when the flags had been replaced,
// which tells SetAnnotFlags to hide the annotation again.
bool GOAnnotation::RestoreFlags() {
    GOAnnotViewModeBracket bracket(fDict.GetDoc());
    const GADict modes = GetViewModeSupport();
    if (!modes.IsValid()) return false;
    bool restored = false;
    if (modes.Has(GName("UsingAltFlags"))) {
        // Lives only in this block, so kDidChange goes out once "F" and the mark are settled,
        // before the side dictionary is removed.
        GOAnnotChangeMessage message(*this, GName("F"));
        GAObject own;
        modes.Get(own, GName("F"));
        if (own.GetType() != kGANull) {
            fDict.Put(GName("F"), GAShallowCopy(own));
            modes.Remove(GName("F"));
        } else {
            fDict.Remove(GName("F"));
        }
        modes.Remove(GName("UsingAltFlags"));
        restored = true;
    }
    // Goes even when the mark was not set; in that case the result is still false.
    fDict.Remove(GName(kGOAnnotViewModeKey));
    return restored;
}

// New flags belong to the annotation itself, not to its hidden state. If 64 is set on a hidden
// annotation with own flags 4, "F" goes back to 4, becomes 64, then 64 | kHiddenFlag with 64 kept
// aside. Writing 64 without restoring first would lose it at the next RestoreFlags. Only the Put
// in the middle lies outside the view-mode brackets and so counts as a change of the document.
void GOAnnotation::SetAnnotFlags(int32_t flags) {
    const bool hidden = RestoreFlags();
    GOAnnotChangeMessage message(*this, GName("F"));
    fDict.Put(GName("F"), GOAnnotNumber(fDict.GetDoc(), flags));
    // Sends its own pair of messages while the outer one is still open; the outer kDidChange comes
    // last.
    if (hidden) HideForViewMode();
}

void GOAnnotation::GetBorder(double& horizontalRadius, double& verticalRadius, double& width,
                             GTable<double>& dash) const {
    // The defaults for a missing "Border": square corners, width 1 and no dashes.
    horizontalRadius = 0;
    verticalRadius = 0;
    width = 1;
    dash.RemoveAll();
    if (!fDict.Has(GName("Border"))) return;
    GAArray border;
    fDict.GetArray(border, GName("Border"));
    // An array [0 0 2 [3 1]] gives radii 0 and 0, width 2 and the dashes 3 and 1. Nothing is
    // caught here, so a raise reaches the caller with the outputs filled as far as they were read.
    double* outputs[] = {&horizontalRadius, &verticalRadius, &width};
    for (int32_t i = 0; i < 3; ++i) {
        GANumber number;
        border.GetNumber(number, i);
        *outputs[i] = number.GetValue();
    }
    // The dash pattern is an optional fourth entry.
    if (border.GetCount() <= 3) return;
    GAArray pattern;
    border.GetArray(pattern, 3);
    for (int32_t i = 0; i < pattern.GetCount(); ++i) {
        GANumber number;
        pattern.GetNumber(number, i);
        dash.Append(number.GetValue());
    }
}

// Changes an existing "Border" array in place and creates one only when there is none.
void GOAnnotation::SetBorder(double horizontalRadius, double verticalRadius, double width,
                             const GTable<double>& dash) {
    GOAnnotChangeMessage message(*this, GName("Border"));
    const GADoc doc = fDict.GetDoc();
    GAArray border;
    if (fDict.Has(GName("Border"))) {
        fDict.GetArray(border, GName("Border"));
    } else {
        border = GAArray(doc, kGADirect);
        fDict.Put(GName("Border"), border);
    }
    border.Put(0, GOAnnotNumber(doc, horizontalRadius));
    border.Put(1, GOAnnotNumber(doc, verticalRadius));
    border.Put(2, GOAnnotNumber(doc, width));
    if (dash.Count() > 0) {
        const GAArray pattern(doc, kGADirect);
        for (int32_t i = 0; i < dash.Count(); ++i) pattern.Append(GOAnnotNumber(doc, dash[i]));
        border.Put(3, pattern);
    } else if (border.GetCount() > 3) {
        // Without this an old pattern would survive, and GetBorder would go on reporting dashes
        // that the caller had cleared.
        border.RemoveAt(3);
    }
}

bool GOAnnotation::GetAppearanceDict(GADict& out) const {
    if (!fDict.Has(GName("AP"))) return false;
    fDict.GetDict(out, GName("AP"));
    return true;
}

// An invalid dictionary removes "AP". Appearance objects already loaded stay as they are.
void GOAnnotation::SetAppearanceDict(const GADict& dict) {
    GOAnnotChangeMessage message(*this, GName("AP"));
    if (dict.IsValid())
        fDict.Put(GName("AP"), dict);
    else
        fDict.Remove(GName("AP"));
}

bool GOAnnotation::GetAppearanceState(GBuffer& out) const {
    if (!fDict.Has(GName("AS"))) return false;
    GAName name;
    fDict.GetName(name, GName("AS"));
    name.GetString(out);
    return true;
}

void GOAnnotation::SetAppearanceState(const GBuffer& state) {
    GOAnnotChangeMessage message(*this, GName("AS"));
    fDict.Put(GName("AS"), GAName(fDict.GetDoc(), state, kGADirect));
}

// The number of entries picks the colour space: 1 is gray, 3 is RGB, 4 is CMYK. Another count,
// such as the empty array, gives false and leaves out untouched.
bool GOAnnotation::ColorFromArray(const GAArray& array, GOColorSpec& out) const {
    const int32_t n = array.GetCount();
    if (n != 1 && n != 3 && n != 4) return false;
    // The numbers are read before a colour value is allocated, so a raise while reading leaves
    // nothing behind.
    double c[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < n; ++i) {
        GANumber number;
        array.GetNumber(number, i);
        c[i] = number.GetValue();
    }
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* space = nullptr;
    GOColorValue* value = nullptr;
    if (n == 1) {
        // The page's default space goes before the device space, here and in the two cases below.
        // The same array can therefore give different spaces before and after SetPage.
        space = fPage && fPage->GetDefaultGray() ? fPage->GetDefaultGray() : factory->GetDeviceGraySpace();
        value = new GOTintValue(c[0]);
    } else if (n == 3) {
        space = fPage && fPage->GetDefaultRGB() ? fPage->GetDefaultRGB() : factory->GetDeviceRGBSpace();
        value = new GORGBValue(c[0], c[1], c[2]);
    } else {
        space = fPage && fPage->GetDefaultCMYK() ? fPage->GetDefaultCMYK() : factory->GetDeviceCMYKSpace();
        value = new GOCMYKValue(c[0], c[1], c[2], c[3]);
    }
    out.Set(space, value);
    return true;
}

// Turns a colour back into bare components. The colour space itself is not stored: any accepted
// colour with three components is read back by ColorFromArray as RGB. On false the callers remove
// their key.
bool GOAnnotation::ColorToArray(const GOColorSpec& color, const GADoc& doc, GAArray& out) {
    if (!color.HasColorSpace() || !color.GetValue()) return false;
    static const GOTypeSet patterns = [] {
        GOTypeSet set(74);
        set |= GOTypeSet(75);
        set |= GOTypeSet(76);
        return set;
    }();
    // Colours of these spaces have no form as 1, 3 or 4 plain numbers in this array.
    if (color.GetColorSpace()->GetTypeSet().Intersects(patterns)) return false;
    GTable<double> components;
    color.GetValue()->AppendComponents(components);
    const int32_t n = components.Count();
    if (n != 1 && n != 3 && n != 4) return false;
    out = GAArray(doc, kGADirect);
    for (int32_t i = 0; i < n; ++i) out.Append(GOAnnotNumber(doc, components[i]));
    return true;
}

bool GOAnnotation::GetColor(GOColorSpec& out) const {
    GAObject color;
    fDict.Get(color, GName("C"));
    if (color.GetType() != kGAArray) return false;
    return ColorFromArray(GAArray(color), out);
}

// A colour that ColorToArray refuses removes "C", so the old colour does not stay behind.
void GOAnnotation::SetColor(const GOColorSpec& color) {
    GOAnnotChangeMessage message(*this, GName("C"));
    GAArray array;
    if (ColorToArray(color, fDict.GetDoc(), array))
        fDict.Put(GName("C"), array);
    else
        fDict.Remove(GName("C"));
}

bool GOAnnotation::GetTitle(GBuffer& out) const {
    GAObject title;
    fDict.Get(title, GName("T"));
    if (title.GetType() == kGANull) return false;
    out = GOAnnotStringBytes(title);
    return true;
}

void GOAnnotation::SetTitle(const GBuffer& title) {
    GOAnnotChangeMessage message(*this, GName("T"));
    fDict.Put(GName("T"), GAString(fDict.GetDoc(), title, kGADirect));
}

// Creates the popup's object on first use and keeps it. The pointer still belongs to this
// annotation, so the caller must not delete it.
GOAnnotation* GOAnnotation::GetPopup() {
    if (!fPopup && fDict.Has(GName("Popup"))) {
        GADict popup;
        fDict.GetDict(popup, GName("Popup"));
        fPopup = GOObjectFactory::GetInstance()->CreateAnnotation(popup);
    }
    return fPopup;
}

// False leaves out untouched, so GetExternalActionKind can stop on it.
bool GOAnnotation::GetAction(GADict& out) const {
    if (!fDict.Has(GName("A"))) return false;
    fDict.GetDict(out, GName("A"));
    return true;
}

void GOAnnotation::SetAction(const GADict& action) {
    GOAnnotChangeMessage message(*this, GName("A"));
    fDict.Put(GName("A"), action);
}

bool GOAnnotation::GetAdditionalActions(GADict& out) const {
    if (!fDict.Has(GName("AA"))) return false;
    fDict.GetDict(out, GName("AA"));
    return true;
}

void GOAnnotation::SetAdditionalActions(const GADict& actions) {
    GOAnnotChangeMessage message(*this, GName("AA"));
    fDict.Put(GName("AA"), actions);
}

// Opacity counts for the subtypes in kMarkupMask only; others give 1.0 even if their dictionary
// has a "CA". A "CA" that is no number also gives 1.0.
double GOAnnotation::GetOpacity() const {
    if ((GetSubtypeCode() & kMarkupMask) == 0) return 1.0;
    GAObject opacity;
    fDict.Get(opacity, GName("CA"));
    return opacity.GetType() == kGANumber ? GANumber(opacity).GetValue() : 1.0;
}

void GOAnnotation::SetOpacity(double opacity) {
    // For other subtypes the call does nothing, matching GetOpacity, which would not read the
    // value.
    if ((GetSubtypeCode() & kMarkupMask) == 0) return;
    fDict.Put(GName("CA"), GOAnnotNumber(fDict.GetDoc(), opacity));
}

// The page is remembered but not owned, and null detaches it. "P" is written only for an
// annotation created here that has none yet; one read from an existing dictionary keeps its
// entries as they were.
void GOAnnotation::SetPage(GOPage* page) {
    fPage = page;
    if (page && fCreated && !fDict.Has(GName("P")) && page->GetDict().IsValid())
        fDict.Put(GName("P"), page->GetDict());
}

GADict GOAnnotation::GetViewModeSupport() const {
    GAObject modes;
    fDict.Get(modes, GName(kGOAnnotViewModeKey));
    // An absent entry and one of another type both give an invalid dictionary, which callers test
    // with IsValid.
    return modes.GetType() == kGADict ? GADict(modes) : GADict();
}

// With create false this only looks up, and the result may be invalid.
GADict GOAnnotation::GetOrCreateViewModeSupport(bool create) {
    GADict modes = GetViewModeSupport();
    if (modes.IsValid() || !create) return modes;
    modes = GADict(fDict.GetDoc(), kGAIndirect);
    fDict.Put(GName(kGOAnnotViewModeKey), modes);
    return modes;
}

int32_t GOAnnotation::SubtypeDisplayNameId(const GBuffer& subtype) { return GOAnnotDisplayNameId(subtype); }

// Goes by the display names, not by the codes: "Redact" is standard here although SubtypeCode
// gives kCustomCode for it.
bool GOAnnotation::IsStandardSubtype(const GBuffer& subtype) {
    return GOAnnotDisplayNameId(subtype) != kGOAnnotCustomText;
}

GString GOAnnotation::GetSubtypeDisplayName(const GString& subtype) {
    GString text;
    GStringTable::GetString(GOAnnotDisplayNameId(subtype), text);
    return text;
}

// Helpers of the subtypes.

bool GOAnnotation::ReadContentsLenient(GString& out) const {
    // Cleared before the read, so an absent or non-string entry leaves no earlier text of the
    // caller's.
    out = GString();
    try {
        GAObject contents;
        fDict.Get(contents, GName("Contents"));
        if (contents.GetType() != kGAString) return false;
        GAString(contents).GetText(out);
        return true;
    } catch (GAException&) {
        return false;
    }
}

// Leaves out untouched when there is no entry and, unlike the lenient reader, lets the object
// layer's exception through.
bool GOAnnotation::ReadContentsStrict(GString& out) const {
    if (!fDict.Has(GName("Contents"))) return false;
    GAString contents;
    fDict.GetString(contents, GName("Contents"));
    contents.GetText(out);
    return true;
}

void GOAnnotation::WriteContents(const GString& text) {
    fDict.Put(GName("Contents"), GAString(fDict.GetDoc(), text, kGADirect));
}

// Must not touch out when the key is absent: getters such as GetIconName put their default there
// before they call.
bool GOAnnotation::ReadName(const char* key, GBuffer& out) const {
    if (!fDict.Has(GName(key))) return false;
    GAName name;
    fDict.GetName(name, GName(key));
    name.GetString(out);
    return true;
}

void GOAnnotation::WriteName(const char* key, const GBuffer& name) {
    fDict.Put(GName(key), GAName(fDict.GetDoc(), name, kGADirect));
}

bool GOAnnotation::ReadOpen() const {
    // No entry means closed.
    if (!fDict.Has(GName("Open"))) return false;
    GABool open;
    fDict.GetBool(open, GName("Open"));
    return open.GetValue();
}

void GOAnnotation::WriteOpen(bool open) { fDict.Put(GName("Open"), GABool(fDict.GetDoc(), open, kGADirect)); }

bool GOAnnotation::ReadInteriorColor(GOColorSpec& out) const {
    GAObject color;
    fDict.Get(color, GName("IC"));
    if (color.GetType() != kGAArray) return false;
    return ColorFromArray(GAArray(color), out);
}

// As with SetColor, a colour that cannot be written as an array removes the entry.
void GOAnnotation::WriteInteriorColor(const GOColorSpec& color) {
    GOAnnotChangeMessage message(*this, GName("IC"));
    GAArray array;
    if (ColorToArray(color, fDict.GetDoc(), array))
        fDict.Put(GName("IC"), array);
    else
        fDict.Remove(GName("IC"));
}

// Both defaults are set first and the names are read in order. A raise at index 1 keeps the
// beginning already read, leaves end at "None" and returns false.
bool GOAnnotation::ReadLineEndings(GBuffer& beginning, GBuffer& end) const {
    beginning = GBuffer("None");
    end = GBuffer("None");
    try {
        GAArray endings;
        fDict.GetArray(endings, GName("LE"));
        GAName name;
        endings.GetName(name, 0);
        name.GetString(beginning);
        endings.GetName(name, 1);
        name.GetString(end);
        return true;
    } catch (GAException&) {
        return false;
    }
}

void GOAnnotation::WriteLineEndings(const GBuffer& beginning, const GBuffer& end) {
    const GADoc doc = fDict.GetDoc();
    const GAArray endings(doc, kGADirect);
    endings.Append(GAName(doc, beginning, kGADirect));
    endings.Append(GAName(doc, end, kGADirect));
    fDict.Put(GName("LE"), endings);
}

void GOAnnotation::ReadVertices(GTable<GPointBase<double>>& out) const {
    out.RemoveAll();
    try {
        GAArray vertices;
        fDict.GetArray(vertices, GName("Vertices"));
        const int32_t n = vertices.GetCount() / 2;
        out.Reserve(n);
        // Filled up front so that the count fits the array even if a read fails. With 7 numbers
        // there are 3 points; a raise at index 2 leaves the first one read and the other two at
        // (0, 0).
        for (int32_t i = 0; i < n; ++i) out.Append(GPointBase<double>(0, 0));
        for (int32_t i = 0; i < n; ++i) {
            GANumber x;
            GANumber y;
            vertices.GetNumber(x, 2 * i);
            vertices.GetNumber(y, 2 * i + 1);
            out[i] = GPointBase<double>(x.GetValue(), y.GetValue());
        }
    } catch (GAException&) {
        // The points not reached stay (0, 0).
    }
}

// Writes the points flat as x, y, x, y, so 2 points become 4 numbers. An empty table writes an
// empty array and does not remove the key.
void GOAnnotation::WritePoints(const char* key, const GTable<GPointBase<double>>& points) {
    const GADoc doc = fDict.GetDoc();
    const GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < points.Count(); ++i) {
        array.Append(GOAnnotNumber(doc, points[i].x));
        array.Append(GOAnnotNumber(doc, points[i].y));
    }
    fDict.Put(GName(key), array);
}

// Collects the keys into a table first, so callers walk a fixed list and not a live iterator while
// they read or store entries.
void GOAnnotation::ListKeys(const GADict& dict, GTable<GName>& out) {
    out.RemoveAll();
    GADictIterator it(dict);
    GName key("");
    while (it.NextKey(key)) out.Append(key);
}
