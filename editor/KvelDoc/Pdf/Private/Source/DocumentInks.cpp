/*
 * Stores the document's inks in the PDF catalog's private data and reads them back, and stores die
 * nicks on pages in the same way. The inks are written as one DeviceN colour space whose
 * attributes hold ink types and angles keyed by colourant name; the reader lets the engine parse
 * that space, resolves its colourants through a ColorantMap, and matches types and angles by the
 * bytes of the spelled names. Editor angles are in radians and stored ones in degrees. Malformed
 * ink data that the reader detects leads to an empty ink list, not an error.
 */
#include "DocumentInks.h"

#include <cmath>
#include <map>
#include <string>

#include "ColorConversions.h"
#include "ColorantMap.h"
#include "ContentClasses.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOPage.h"
#include "GOObjectFactory.h"
#include "Separation.h"
#include "TintTransforms.h"
#include "Uni16Conversions.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

// Applied on writing, with kRadiansPerDegree as its inverse on reading: an angle of 0.785398 is
// stored as about 45.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

const char* const kPieceInfo = "PieceInfo";
const char* const kInPdf = "inPDF";
const char* const kInks = "Inks";
const char* const kInkTypes = "inpd:InkTypes";
const char* const kInkAngles = "inpd:InkAngles";

// The dictionary under the key; an entry of another type is replaced.
GADict MadeDictionary(const GADict& holder, const char* key) {
    const GName name(key);
    if (holder.Has(name)) {
        GAObject value;
        holder.Get(value, name);
        if (value.IsValid() && value.GetType() == kGADict) return GADict(value);
        // Must happen before the call below, which would otherwise return the present entry
        // although it is no dictionary.
        holder.Remove(name);
    }
    return GetOrCreateDictionary(holder, key, holder.GetDoc());
}

// The dictionary under the key, or an invalid handle when there is none.
GADict FoundDictionary(const GADict& holder, const char* key) {
    const GName name(key);
    // An invalid holder is accepted, so lookups can be nested without testing the step between.
    if (!holder.IsValid() || !holder.Has(name)) return GADict();
    GAObject value;
    holder.Get(value, name);
    return value.IsValid() && value.GetType() == kGADict ? GADict(value) : GADict();
}

// The entries of an attributes dictionary by the bytes of their keys.
std::map<std::string, GAObject> EntriesOf(const GADict& dictionary) {
    std::map<std::string, GAObject> out;
    if (!dictionary.IsValid()) return out;
    GADictIterator entries(dictionary);
    GName key("");
    GAObject value;
    while (entries.Next(key, value)) out[BufferBytes(key.GetText())] = value;
    return out;
}

}  // namespace

// Replaces the stored inks with the given ones. Keys and colourant names come from the same
// strings, because the reader joins them by exact bytes.
void WriteDocumentInks(const GADict& catalog, const SeparationInfo& inks) {
    const GADoc doc = catalog.GetDoc();
    KvelColor::TintList list;
    std::vector<std::string> names;
    for (auto at = inks.Begin(); at != inks.End(); ++at) {
        const auto found = KvelColor::SeparationManager::InstanceFind(at->fName);
        // Inks without a separation in the manager are left out, and one that resolves to a
        // separation already listed is written once.
        if (found == KvelColor::SeparationManager::Instance().end()) continue;
        if (list.Find(*found->second) != list.end()) continue;
        list.FindOrAdd(*found->second);
        // Names are added in step with the list, and the loop below pairs the two by position, so
        // nothing may be added to one without the other.
        names.push_back(Uni16ToAnsi(found->second->GetName()));
    }
    // With nothing to store, an old entry is removed, but no private dictionaries are created for
    // its sake.
    if (list.empty()) {
        const GADict inPdf = FoundDictionary(FoundDictionary(catalog, kPieceInfo), kInPdf);
        if (inPdf.IsValid() && inPdf.Has(GName(kInks))) inPdf.Remove(GName(kInks));
        return;
    }
    const GADict inPdf = MadeDictionary(MadeDictionary(catalog, kPieceInfo), kInPdf);
    inPdf.Remove(GName(kInks));
    GAArray space(doc, kGADirect);
    GADict types(doc, kGADirect), angles(doc, kGADirect);
    GAArray colorants(doc, kGADirect);
    size_t index = 0;
    for (const auto& entry : list) {
        const KvelColor::Separation& separation = entry.GetSeparation();
        const GName key(BytesBuffer(names[index]));
        colorants.Append(GAName(doc, BytesBuffer(names[index]), kGADirect));
        // Stays in force when the separation is not found among the inks under its own name.
        double angle = SeparationInfo::kDefaultAngle;
        const auto ink = inks.Find(separation.GetName());
        if (ink != inks.End()) angle = ink->fAngle;
        angles.Put(key, GANumber(doc, angle * kDegreesPerRadian, kGADirect));
        KvelSys::Core::uni16string stored;
        KvelColor::Representation look;
        // Starts as the separation's own type, for the case that the lookup leaves it alone. The
        // name and appearance it also takes are not written.
        InkType type = separation.GetInkType();
        inks.GetDefinition(separation.GetName(), stored, look, type);
        types.Put(key, GAName(doc, GBuffer(InkTypeName(type)), kGADirect));
        ++index;
    }
    GADict attributes(doc, kGADirect);
    attributes.Put(GName(kInkTypes), types);
    attributes.Put(GName(kInkAngles), angles);
    // The order is fixed by the DeviceN form: family, colourants, alternate space, tint transform,
    // attributes. ReadDocumentInks depends on it, taking the colourants from position 1 and the
    // attributes from position 4.
    space.Append(GAName(doc, GBuffer("DeviceN"), kGADirect));
    space.Append(colorants);
    space.Append(GAName(doc, GBuffer("DeviceCMYK"), kGADirect));
    space.Append(MakeSeparationsTintTransformFromList(list, doc));
    space.Append(attributes);
    inPdf.Put(GName(kInks), space);
}

// Besides returning the inks, this can define missing separations through the map and sets the ink
// type of spot separations that exist in the manager.
SeparationInfo ReadDocumentInks(const GADict& catalog, Document& document) {
    SeparationInfo inks;
    const GADict inPdf = FoundDictionary(FoundDictionary(catalog, kPieceInfo), kInPdf);
    if (!inPdf.IsValid() || !inPdf.Has(GName(kInks))) return inks;
    GAObject value;
    inPdf.Get(value, GName(kInks));
    if (!value.IsValid() || value.GetType() != kGAArray) return inks;
    const GAArray array(value);
    std::map<std::string, GAObject> types, angles;
    // The attributes are optional; without them the inks still load, with standard type and
    // default angle.
    if (array.GetCount() > 4) {
        GAObject attributes;
        array.Get(attributes, 4);
        if (attributes.IsValid() && attributes.GetType() == kGADict) {
            types = EntriesOf(FoundDictionary(GADict(attributes), kInkTypes));
            angles = EntriesOf(FoundDictionary(GADict(attributes), kInkAngles));
        }
    }
    GOColorSpaceResource* space = nullptr;
    // An engine error while parsing the space is treated like missing ink data, so it does not
    // stop the caller.
    try {
        space = GOObjectFactory::GetInstance()->CreateColorSpace(array, false);
    } catch (const GException&) {
        return inks;
    }
    if (space == nullptr || space->GetColorSpaceType() != GOColorSpaceResource::kDeviceN) return inks;
    GSharedObject<GOColorSpaceResource> held(space);
    // The colourants as the file spells them, for the attributes' keys.
    GAObject colorants;
    array.Get(colorants, 1);
    if (!colorants.IsValid() || colorants.GetType() != kGAArray) return inks;
    KvelColor::SeparationSet met;
    ColorantMap map(document);
    // Gives one name per colourant in component order, which lets the loop match it with the
    // spelled name at the same index. The set it fills is not used further.
    const std::vector<KvelSys::Core::uni16string> names = map.SeparationsFor(*space, met);
    const GAArray spelled(colorants);
    for (size_t i = 0; i < names.size() && static_cast<int32_t>(i) < spelled.GetCount(); ++i) {
        GAObject element;
        spelled.Get(element, static_cast<int32_t>(i));
        if (!element.IsValid() || element.GetType() != kGAName) continue;
        GBuffer raw;
        GAName(element).GetString(raw);
        // The attributes are keyed by the file's spelling, while names[i] may be the different
        // name of the mapped separation.
        const std::string key = BufferBytes(raw);
        InkType type = kInkStandard;
        const auto typed = types.find(key);
        if (typed != types.end() && typed->second.IsValid() && typed->second.GetType() == kGAName) {
            GBuffer typeName;
            GAName(typed->second).GetString(typeName);
            type = InkTypeFromName(BufferBytes(typeName));
        }
        double angle = SeparationInfo::kDefaultAngle;
        const auto angled = angles.find(key);
        // A missing or non-numeric entry keeps the default; a stored 45 becomes about 0.785398.
        if (angled != angles.end() && IsNumber(angled->second)) angle = GANumber(angled->second).GetValue() * kRadiansPerDegree;
        const auto found = KvelColor::SeparationManager::InstanceFind(names[i]);
        KvelColor::Representation look;
        if (found != KvelColor::SeparationManager::Instance().end()) {
            look = found->second->GetRepresentation();
            // Process separations keep their own type; the type read from the file still goes into
            // the definition below.
            if (!found->second->IsProcess()) found->second->SetInkType(type);
        }
        inks.Append(SeparationInfo::Entry(names[i], angle));
        inks.SetDefinition(names[i], look, type);
    }
    return inks;
}

// Writes the points as one flat array of x, y pairs, so three nicks give six numbers. An empty
// list is stored as an empty array.
void WriteDieNicks(GOPage& page, const std::vector<KvelObj::Point>& nicks) {
    const GADict& dict = page.GetDict();
    if (!dict.IsValid()) return;
    double unit = 1.0;
    page.GetUserUnit(unit);
    // The negated comparison also catches a NaN, and the second test an infinity; with 1.0 the
    // division below leaves the values in points.
    if (!(unit > 0) || !std::isfinite(unit)) unit = 1.0;
    std::vector<double> values;
    for (const KvelObj::Point& point : nicks) {
        // The page scales its coordinates by the user unit, so it is divided out: 144 points on a
        // page with a unit of 2 are stored as 72.
        values.push_back(UnitsToPoints(point.x) / unit);
        values.push_back(UnitsToPoints(point.y) / unit);
    }
    const GADict stored = FoundDictionary(FoundDictionary(dict, kPieceInfo), kInPdf);
    if (stored.IsValid() && stored.Has(GName("Nicks"))) {
        GAObject value;
        stored.Get(value, GName("Nicks"));
        if (value.IsValid() && value.GetType() == kGAArray) {
            const GAArray old(value);
            // Compares with the stored array and returns if nothing differs, so that an unchanged
            // page is not modified. The count is compared first, which keeps the index into values
            // within range.
            bool same = old.GetCount() == static_cast<int32_t>(values.size());
            for (int32_t i = 0; same && i < old.GetCount(); ++i) {
                GAObject element;
                old.Get(element, i);
                // The comparison is exact, so any difference, even from rounding, or an element
                // that is no number causes a rewrite.
                same = IsNumber(element) && GANumber(element).GetValue() == values[static_cast<size_t>(i)];
            }
            if (same) return;
        }
    }
    const GADoc doc = dict.GetDoc();
    GAArray array(doc, kGADirect);
    for (double v : values) array.Append(GANumber(doc, v, kGADirect));
    MadeDictionary(MadeDictionary(dict, kPieceInfo), kInPdf).Put(GName("Nicks"), array);
}

}  // namespace KvelDoc
