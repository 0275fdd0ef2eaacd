/*
 * Translates between ExtGState dictionaries and graphics states. Reading goes through ApplyTo,
 * which walks the dictionary and hands each entry to GOEGSApplyEntry, where the key selects the
 * setter to call on the state. Writing goes the other way: each setter puts or removes keys in the
 * resource's own dictionary, so there is no second copy of the values to keep in step. Where two
 * keys describe one parameter, such as BG and BG2, the reader prefers the newer key and the
 * writers remove the one they do not use; both sides must change together.
 */
#include "GOExtGStateResource.h"

#include "GAArray.h"
#include "GABool.h"
#include "GACloneUtilities.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GException.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GOFontResource.h"
#include "GOFunction.h"
#include "GOGraphicsState.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOSoftMaskDict.h"
#include "GOVisitor.h"

namespace {

bool GOEGSIsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

bool GOEGSBool(const GAObject& value) { return GABool(value).GetValue(); }

double GOEGSNumber(const GAObject& value) { return GANumber(value).GetValue(); }

// Throws for numbers outside the 32-bit range, where the cast would be undefined. The test is
// written as a negated range so that NaN, which fails both comparisons, is refused too. Fractions
// are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
int32_t GOEGSInteger(const GAObject& value) {
    const double number = GANumber(value).GetValue();
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) throw GAExWrongObjectType();
    return static_cast<int32_t>(number);
}

GBuffer GOEGSNameText(const GAObject& value) {
    GBuffer text;
    GAName(value).GetString(text);
    return text;
}

// The function of a BG2, UCR2 or TR2-style value: a name other than
// Identity gives none.
GOFunction* GOEGSFunction(const GAObject& value) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Without a factory or a value the result is null, which the callers pass on to the state as
    // no function.
    return factory && !GOEGSIsNull(value) ? factory->CreateFunction(value) : nullptr;
}

// A halftone phase component: the engine keeps 16 bits.
int16_t GOEGSPhase(const GAObject& value) {
    const int32_t n = GOEGSInteger(value);
    // Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give a negative
    // phase. Numbers beyond 32 bits have already thrown in GOEGSInteger.
    return static_cast<int16_t>(n < -32768 ? -32768 : (n > 32767 ? 32767 : n));
}

void GOEGSApplyTransfer(GOGraphicsState& state, const GAObject& value) {
    if (value.GetType() == kGAArray) {
        const GAArray array(value);
        // An array needs one function for each of four components; a shorter one throws, and
        // elements after the fourth are ignored.
        if (array.GetCount() < 4) throw GAExWrongObjectType();
        GTable<GOFunction*> functions;
        // Keeps a reference to each function until the state has taken the table, which itself
        // holds only plain pointers.
        GTable<GSharedObject<GOFunction>> held;
        for (int32_t i = 0; i < 4; ++i) {
            GAObject element;
            array.Get(element, i);
            GOFunction* function = GOEGSFunction(element);
            held.Append(function);
            functions.Append(function);
        }
        state.SetTransferFunctions(functions);
    } else {
        GSharedObject<GOFunction> function(GOEGSFunction(value));
        state.SetTransfer(function.Get());
    }
}

// A "[font size]" entry selects the font as "Tf" does. One that is not a
// font dictionary and a number selects nothing; the other entries of the
// dictionary still apply.
void GOEGSApplyFont(GOGraphicsState& state, const GAObject& value) {
    if (value.GetType() != kGAArray) return;
    const GAArray entry(value);
    if (entry.GetCount() < 2) return;
    GAObject font, size;
    entry.Get(font, 0);
    entry.Get(size, 1);
    // Checked before either object is wrapped as a dictionary or number, so a malformed entry is
    // skipped rather than ending ApplyTo with an exception.
    if (font.GetType() != kGADict || size.GetType() != kGANumber) return;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOFontResource* resource = factory ? factory->CreateFontResource(GADict(font)) : nullptr;
    // Font and size change together or not at all: without a resource the size is left alone as
    // well.
    if (!resource) return;
    state.SetFont(resource);
    state.SetFontSize(GANumber(size).GetValue());
}

// Applies one entry. A key that matches no branch, such as Type, changes nothing. The dictionary
// is passed along because some keys give way to another key, and asking for that key directly
// makes the result independent of the order of the entries.
void GOEGSApplyEntry(GOGraphicsState& state, const GADict& dict, const GBuffer& key, const GAObject& value) {
    const GBuffer& k = key;
    if (k == GBuffer("op")) {
        state.SetFillOverprint(GOEGSBool(value));
    } else if (k == GBuffer("OP")) {
        const bool on = GOEGSBool(value);
        state.SetStrokeOverprint(on);
        // OP alone governs filling too. With op present that entry decides, whether it comes
        // before or after OP.
        if (!dict.Has(GName("op"))) state.SetFillOverprint(on);
    } else if (k == GBuffer("OPM")) {
        state.SetOverprintMode(GOEGSInteger(value));
    } else if (k == GBuffer("LW")) {
        state.SetLineWidth(GOEGSNumber(value));
    } else if (k == GBuffer("LC")) {
        const int32_t cap = GOEGSInteger(value);
        // A number other than 0, 1 or 2 keeps the cap the state already has; joins are treated the
        // same way below.
        if (cap >= 0 && cap <= 2) state.SetLineCap(cap);
    } else if (k == GBuffer("LJ")) {
        const int32_t join = GOEGSInteger(value);
        if (join >= 0 && join <= 2) state.SetLineJoin(join);
    } else if (k == GBuffer("ML")) {
        state.SetMiterLimit(GOEGSNumber(value));
    } else if (k == GBuffer("FL")) {
        state.SetFlatness(GOEGSNumber(value));
    } else if (k == GBuffer("D")) {
        // The entry is a pair of dash array and phase, so [[3 2] 1] gives the lengths 3 and 2 with
        // phase 1.
        const GAArray dash(value);
        GAArray numbers;
        dash.GetArray(numbers, 0);
        GANumber phase;
        dash.GetNumber(phase, 1);
        GTable<double> array;
        for (int32_t i = 0; i < numbers.GetCount(); ++i) {
            GANumber n;
            numbers.GetNumber(n, i);
            array.Append(n.GetValue());
        }
        state.SetDash(array, phase.GetValue());
    } else if (k == GBuffer("RI")) {
        state.SetRenderingIntent(GOEGSNameText(value));
    } else if (k == GBuffer("SA")) {
        // The state's setting has three values, as in SetStrokeAdjustment: an entry gives 2 or 0,
        // and 1 stands for no entry.
        state.SetStrokeAdjustment(GOEGSBool(value) ? 2 : 0);
    } else if (k == GBuffer("SM")) {
        state.SetSmoothness(GOEGSNumber(value));
    } else if (k == GBuffer("BG")) {
        // BG2 wins wherever it stands in the dictionary; UCR and TR give way to UCR2 and TR2
        // likewise.
        if (!dict.Has(GName("BG2"))) {
            GSharedObject<GOFunction> function(GOEGSFunction(value));
            state.SetBlackGeneration(function.Get());
        }
    } else if (k == GBuffer("BG2")) {
        GSharedObject<GOFunction> function(GOEGSFunction(value));
        state.SetBlackGeneration(function.Get());
    } else if (k == GBuffer("UCR")) {
        if (!dict.Has(GName("UCR2"))) {
            GSharedObject<GOFunction> function(GOEGSFunction(value));
            state.SetUndercolorRemoval(function.Get());
        }
    } else if (k == GBuffer("UCR2")) {
        GSharedObject<GOFunction> function(GOEGSFunction(value));
        state.SetUndercolorRemoval(function.Get());
    } else if (k == GBuffer("TR")) {
        if (!dict.Has(GName("TR2"))) GOEGSApplyTransfer(state, value);
    } else if (k == GBuffer("TR2")) {
        GOEGSApplyTransfer(state, value);
    } else if (k == GBuffer("HT")) {
        state.SetHalftone(value);
    } else if (k == GBuffer("HTP")) {
        const GAArray phase(value);
        GAObject x, y;
        phase.Get(x, 0);
        phase.Get(y, 1);
        state.SetHalftonePhase(GOEGSPhase(x), GOEGSPhase(y));
    } else if (k == GBuffer("ca")) {
        state.SetFillAlpha(GOEGSNumber(value));
    } else if (k == GBuffer("CA")) {
        state.SetStrokeAlpha(GOEGSNumber(value));
    } else if (k == GBuffer("BM")) {
        if (value.GetType() == kGAArray) {
            // The whole list of names goes to the state in its order; no choice among them is made
            // here.
            const GAArray array(value);
            GTable<GBuffer> names;
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                names.Append(GOEGSNameText(element));
            }
            state.SetBlendModes(names);
        } else {
            state.SetBlendMode(GOEGSNameText(value));
        }
    } else if (k == GBuffer("AIS")) {
        state.SetAlphaIsShape(GOEGSBool(value));
    } else if (k == GBuffer("TK")) {
        state.SetTextKnockout(GOEGSBool(value));
    } else if (k == GBuffer("Font")) {
        GOEGSApplyFont(state, value);
    } else if (k == GBuffer("SMask")) {
        // Any name clears the mask, not just None; anything else must be a mask dictionary.
        if (value.GetType() == kGAName) {
            state.SetSoftMaskNone();
        } else {
            GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(GADict(value)));
            state.SetSoftMask(mask.Get());
        }
    }
}

}  // namespace

const GOTypeSet& GOExtGStateResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

GOExtGStateResource::GOExtGStateResource(const GAObject& dict) : GOResource(dict) {}

GOExtGStateResource::~GOExtGStateResource() = default;

GOExtGStateResource* GOExtGStateResource::FromDict(const GAObject& object) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    GOResource* resource = factory->CreateExtGStateResource(GADict(object));
    // The factory answers a general GOResource, so the kind is tested before the cast; a resource
    // of another kind gives null.
    if (resource && resource->GetTypeSet().Intersects(GOTypeSet(kKind))) return static_cast<GOExtGStateResource*>(resource);
    return nullptr;
}

const GOTypeSet& GOExtGStateResource::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOExtGStateResource::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(GetObject());
    // Without a PDF strategy the clone refers to the same dictionary, so a setter called on either
    // resource then shows in both.
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) copy.Clone(*pdf, strategy.GetTargetDocument());
    GOExtGStateResource* clone = new GOExtGStateResource(*this, copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOExtGStateResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitExtGStateResource(this); });
}

GOResource* GOExtGStateResource::CreateFromObject(const GAObject& object) const { return FromDict(GADict(object)); }

void GOExtGStateResource::SetObject(const GAObject& object) { GOResource::SetObject(GADict(object)); }

void GOExtGStateResource::ApplyTo(GOGraphicsState& state) const {
    try {
        const GADict dict = GetDict();
        GADictIterator entries(dict);
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) {
            // An owned copy: interning another name may move the name table.
            const GBuffer& text = key.GetText();
            GOEGSApplyEntry(state, dict, GBuffer(text.Data(), text.Length()), value);
        }
    } catch (GAException&) {
        throw GOSimpleException(kInvalidMessage);
    }
}

GAObject GOExtGStateResource::Usable(const GAObject& object) const {
    GAObject usable(object);
    // Adopts through a local handle, so the caller's const object is not rebound to the
    // dictionary's document.
    GAAdoptObject(usable, GetObject().GetDoc(), GetObject().IsInline());
    return usable;
}

void GOExtGStateResource::PutName(const char* key, const char* name) const {
    const GADict dict = GetDict();
    dict.Put(GName(key), GAName(dict.GetDoc(), GBuffer(name), dict.IsInline() ? kGAInline : kGADirect));
}

// Writes one of the two keys and removes the other. A BG2 left over beside a new BG would win when
// the dictionary is read, and the new function would be ignored.
void GOExtGStateResource::PutFunctionOrDefault(const char* key, const char* key2, GOFunction* function) const {
    const GADict dict = GetDict();
    if (function) {
        dict.Put(GName(key), Usable(function->GetObject()));
        dict.Remove(GName(key2));
    } else {
        PutName(key2, "Default");
        dict.Remove(GName(key));
    }
}

namespace {

// New values follow the form of the dictionary that will hold them: inline inside an inline
// dictionary, direct otherwise.
int32_t GOEGSMode(const GADict& dict) { return dict.IsInline() ? kGAInline : kGADirect; }

void GOEGSPutBool(const GADict& dict, const char* key, bool value) {
    dict.Put(GName(key), GABool(dict.GetDoc(), value, GOEGSMode(dict)));
}

void GOEGSPutNumber(const GADict& dict, const char* key, double value) {
    dict.Put(GName(key), GANumber(dict.GetDoc(), value, GOEGSMode(dict)));
}

// PDF treats Compatible as a synonym of Normal.
GBuffer GOEGSWrittenBlendName(const GBuffer& name) {
    return name == GBuffer("Compatible") ? GBuffer("Normal") : name;
}

}  // namespace

// OP written without op also sets the fill overprint when read back, so a state whose two settings
// differ needs SetOverprintFill as well.
void GOExtGStateResource::SetOverprintStroke(bool on) { GOEGSPutBool(GetDict(), "OP", on); }
void GOExtGStateResource::SetOverprintFill(bool on) { GOEGSPutBool(GetDict(), "op", on); }
void GOExtGStateResource::SetOverprintMode(int32_t mode) { GOEGSPutNumber(GetDict(), "OPM", mode); }
void GOExtGStateResource::SetSmoothness(double value) { GOEGSPutNumber(GetDict(), "SM", value); }

void GOExtGStateResource::SetStrokeAdjustment(int32_t value) {
    if (value == 0 || value == 2)
        GOEGSPutBool(GetDict(), "SA", value == 2);
    else if (value == 1)
        GetDict().Remove(GName("SA"));
}

void GOExtGStateResource::SetBlackGeneration(GOFunction* function) { PutFunctionOrDefault("BG", "BG2", function); }
void GOExtGStateResource::SetUndercolorRemoval(GOFunction* function) { PutFunctionOrDefault("UCR", "UCR2", function); }
void GOExtGStateResource::SetTransfer(GOFunction* function) { PutFunctionOrDefault("TR", "TR2", function); }

void GOExtGStateResource::SetTransfers(const GTable<GOFunction*>& functions) {
    switch (functions.Count()) {
        case 0:
            SetTransfer(nullptr);
            return;
        case 1:
            SetTransfer(functions[0]);
            return;
        case 4:
            break;
        default:
            return;
    }
    const GADict dict = GetDict();
    const GADoc doc = dict.GetDoc();
    GAArray array(doc, GOEGSMode(dict));
    // One missing function moves the whole array to TR2, because PDF allows the name Default there
    // but not under TR. Functions f, none, g, h are written as TR2 [f /Default g h], and TR is
    // removed.
    bool anyNone = false;
    for (int32_t i = 0; i < 4; ++i) {
        if (functions[i]) {
            array.Append(Usable(functions[i]->GetObject()));
        } else {
            anyNone = true;
            array.Append(GAName(doc, GBuffer("Default"), GOEGSMode(dict)));
        }
    }
    dict.Put(GName(anyNone ? "TR2" : "TR"), array);
    dict.Remove(GName(anyNone ? "TR" : "TR2"));
}

void GOExtGStateResource::SetHalftonePhase(int16_t x, int16_t y) {
    const GADict dict = GetDict();
    GAArray array(dict.GetDoc(), GOEGSMode(dict));
    array.Append(GANumber(dict.GetDoc(), x, GOEGSMode(dict)));
    array.Append(GANumber(dict.GetDoc(), y, GOEGSMode(dict)));
    dict.Put(GName("HTP"), array);
}

void GOExtGStateResource::SetAlphaIsShape(bool value) { GOEGSPutBool(GetDict(), "AIS", value); }
void GOExtGStateResource::SetTextKnockout(bool value) { GOEGSPutBool(GetDict(), "TK", value); }
void GOExtGStateResource::SetFillAlpha(double alpha) { GOEGSPutNumber(GetDict(), "ca", alpha); }
void GOExtGStateResource::SetStrokeAlpha(double alpha) { GOEGSPutNumber(GetDict(), "CA", alpha); }

void GOExtGStateResource::SetBlendMode(const GBuffer& name) {
    const GADict dict = GetDict();
    dict.Put(GName("BM"), GAName(dict.GetDoc(), GOEGSWrittenBlendName(name), GOEGSMode(dict)));
}

void GOExtGStateResource::SetBlendModes(const GTable<GBuffer>& names) {
    if (names.Count() == 0) {
        GetDict().Remove(GName("BM"));
        return;
    }
    GTable<GBuffer> distinct;
    for (int32_t i = 0; i < names.Count(); ++i) {
        // Renaming comes before the duplicate test, so that Compatible and Normal count as one.
        // The names Normal, Compatible, Multiply become [Normal Multiply] in order of first
        // appearance, while Compatible, Normal collapses to the single name Normal.
        const GBuffer written = GOEGSWrittenBlendName(names[i]);
        if (distinct.Find(written) < 0) distinct.Append(written);
    }
    if (distinct.Count() == 1) {
        SetBlendMode(distinct[0]);
        return;
    }
    const GADict dict = GetDict();
    GAArray array(dict.GetDoc(), GOEGSMode(dict));
    for (int32_t i = 0; i < distinct.Count(); ++i)
        array.Append(GAName(dict.GetDoc(), distinct[i], GOEGSMode(dict)));
    dict.Put(GName("BM"), array);
}

// Removing the key is not the same as SetSoftMaskNone: ApplyTo touches only what the dictionary
// lists, so a missing SMask leaves the state's current mask in force, while the name None clears
// it.
void GOExtGStateResource::SetSoftMask(GOSoftMaskDict* mask) {
    const GADict dict = GetDict();
    if (mask)
        dict.Put(GName("SMask"), Usable(mask->GetDict()));
    else
        dict.Remove(GName("SMask"));
}

void GOExtGStateResource::SetSoftMaskNone() { PutName("SMask", "None"); }

// Without HT, applying the dictionary leaves the state's halftone as it was; SetDeviceHalftone
// writes an entry that replaces it.
void GOExtGStateResource::SetHalftone(const GAObject& halftone) {
    if (GOEGSIsNull(halftone))
        GetDict().Remove(GName("HT"));
    else
        GetDict().Put(GName("HT"), Usable(halftone));
}

void GOExtGStateResource::SetDeviceHalftone() { PutName("HT", "Default"); }

double GOExtGStateResource::GetSmoothness() const {
    GAObject value;
    GetDict().Get(value, GName("SM"));
    // The null test comes first so that GetType is not asked of an invalid object. A result of 0
    // can mean a written 0 or no usable entry.
    return !GOEGSIsNull(value) && value.GetType() == kGANumber ? GANumber(value).GetValue() : 0.0;
}
