/*
 * Keeps colours in CMYK, RGB and Lab side by side, together with a registry of named separations
 * that carry them. A Representation tells values that were set, marked by the fHas flags, from
 * values converted on demand and cached; conversions start only from set values, and each new
 * definition goes through Define. SeparationManager files Separation objects by name, begins with
 * the four process inks, and hands out shared pointers, so updates and renames change the filed
 * object in place.
 */
#include "Separation.h"

#include <algorithm>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "ColorConverter.h"

namespace KvelColor {

// These strings are built during static initialisation, and the SeparationManager constructor uses
// the first four. Static initialisers in other files therefore cannot count on them, nor on
// Instance().
const KvelSys::Core::uni16string kCyanName(u"Cyan");
const KvelSys::Core::uni16string kMagentaName(u"Magenta");
const KvelSys::Core::uni16string kYellowName(u"Yellow");
const KvelSys::Core::uni16string kBlackName(u"Black");
const KvelSys::Core::uni16string kAllName(u"All");
const KvelSys::Core::uni16string kNoneName(u"None");

namespace {

// The member color has to stay first: members are built in declaration order, and the other four
// take its address as their parent.
struct ColorSwitches {
    KvelSys::DebugSwitch color{"Color", "Color", &KvelSys::GetRootSwitch()};
    KvelSys::DebugSwitch trace{"Trace", "Tracing color changes", &color};
    KvelSys::DebugSwitch representation{"Representation", "Representation", &color};
    KvelSys::DebugSwitch separation{"Separation", "Separation", &color};
    KvelSys::DebugSwitch manager{"SeparationManager", "SeparationManager", &color};
};
const ColorSwitches gColorSwitches;

// One colour through a converter made for the call; the slot is written
// only when the conversion succeeds.
void ConvertInto(ColorSpace from, ColorSpace to, const std::vector<float>& values, std::vector<float>& slot) {
    std::vector<float> out(static_cast<size_t>(GetComponentCount(to)));
    CreateConverter(from, to, 4)->Convert(values.data(), out.data(), GetComponentCount(from), 1);
    slot = out;
}

// Native Lab as the representation keeps it.
std::vector<float> NormalisedLab(const std::vector<float>& lab) {
    // Maps L from 0..100 and a and b from -128..127 onto 0..1. Native {50, 0, 0} becomes {0.5,
    // 0.502, 0.502}, as 128 / 255 is about 0.502.
    return {lab[0] / 100.0f, (lab[1] + 128.0f) / 255.0f, (lab[2] + 128.0f) / 255.0f};
}

}  // namespace

// --- Representation ---------------------------------------------------------

void Representation::Define(std::vector<float>& slot, const std::vector<float>& values, bool& flag) {
    // The size of the slot fixes how many values are accepted; a mismatch throws before anything
    // changes.
    if (values.size() != slot.size()) throw std::logic_error("<KvelColor::Representation> wrong number of values");
    slot = values;
    flag = true;
    // Values converted earlier may rest on the definition just replaced, so the caches are cleared
    // after each one.
    ClearCaches();
}

void Representation::SetCmyk(const std::vector<float>& values) { Define(fCmyk, values, fHasCmyk); }
void Representation::SetRgb(const std::vector<float>& values) { Define(fRgb, values, fHasRgb); }
void Representation::SetLab(const std::vector<float>& values) { Define(fLab, values, fHasLab); }

void Representation::SetCmykPercent(double c, double m, double y, double k) {
    SetCmyk({static_cast<float>(c / 100.0), static_cast<float>(m / 100.0), static_cast<float>(y / 100.0),
             static_cast<float>(k / 100.0)});
}

void Representation::SetRgb255(double r, double g, double b) {
    SetRgb({static_cast<float>(r / 255.0), static_cast<float>(g / 255.0), static_cast<float>(b / 255.0)});
}

void Representation::SetLabValues(double l, double a, double b) {
    // The same scale as NormalisedLab, so Lab set here and Lab converted from device colours can
    // be compared directly.
    SetLab({static_cast<float>(l / 100.0), static_cast<float>((a + 128.0) / 255.0),
            static_cast<float>((b + 128.0) / 255.0)});
}

void Representation::SetCachedRgb(const std::vector<float>& values) {
    // A defined RGB takes precedence, so the call is then ignored, even with a wrong number of
    // values.
    if (fHasRgb) return;
    if (values.size() != fRgb.size()) throw std::logic_error("<KvelColor::Representation> wrong number of values");
    fRgb = values;
    fRgbCached = true;
    // The other cached values are marked stale, so their getters convert again from the defined
    // values; the RGB stored here is not a source for them.
    fCmykCached = false;
    fLabCached = false;
}

const std::vector<float>& Representation::GetCmyk() const {
    if (fHasCmyk || fCmykCached) return fCmyk;
    // Lab is preferred over RGB as the source. Only defined values are used, never cached ones, so
    // no conversion builds on the result of another. With nothing defined the slot is returned as
    // it stands and is not marked as cached.
    if (fHasLab)
        ConvertInto(Lab, Cmyk, fLab, fCmyk);
    else if (fHasRgb)
        ConvertInto(Rgb, Cmyk, fRgb, fCmyk);
    else
        return fCmyk;
    fCmykCached = true;
    return fCmyk;
}

const std::vector<float>& Representation::GetRgb() const {
    if (fHasRgb || fRgbCached) return fRgb;
    // Lab comes first here too, then CMYK. A value from SetCachedRgb has already been returned
    // above, without any conversion.
    if (fHasLab)
        ConvertInto(Lab, Rgb, fLab, fRgb);
    else if (fHasCmyk)
        ConvertInto(Cmyk, Rgb, fCmyk, fRgb);
    else
        return fRgb;
    fRgbCached = true;
    return fRgb;
}

const std::vector<float>& Representation::GetLab() const {
    if (fHasLab || fLabCached) return fLab;
    // The device-to-Lab converters give native Lab; the representation
    // keeps every Lab value normalised, so that one getter has one scale.
    std::vector<float> native;
    // Here CMYK is preferred over RGB. The result goes to a local first, so a conversion that
    // throws leaves fLab untouched.
    if (fHasCmyk)
        ConvertInto(Cmyk, Lab, fCmyk, native);
    else if (fHasRgb)
        ConvertInto(Rgb, Lab, fRgb, native);
    else
        return fLab;
    fLab = NormalisedLab(native);
    fLabCached = true;
    return fLab;
}

float Representation::GetLightness() const {
    // Only defined values are consulted, in the order Lab, RGB, CMYK, and no conversion is
    // started. Normalised L is already in 0..1.
    if (fHasLab) return fLab[0];
    if (fHasRgb) return 0.59f * fRgb[1] + 0.30f * fRgb[0] + 0.11f * fRgb[2];
    if (!fHasCmyk) return 1.0f;
    // The weights of the three colour inks add up to 1 and black counts in full. Pure cyan gives
    // 0.30 and so a lightness of 0.70; all four inks at 1 give 2.0, which the next line limits to
    // 1 for a lightness of 0.
    const float ink = 0.59f * fCmyk[1] + 0.30f * fCmyk[0] + 0.11f * fCmyk[2] + fCmyk[3];
    return 1.0f - std::min(1.0f, ink);
}

bool Representation::operator==(const Representation& other) const {
    // The floats are compared exactly, and the getters may run conversions on either side to fill
    // values that are not defined.
    return GetCmyk() == other.GetCmyk() && GetRgb() == other.GetRgb() && GetLab() == other.GetLab();
}

bool Representation::IsClose(const Representation& other, float tolerance) const {
    auto close = [tolerance](const std::vector<float>& a, const std::vector<float>& b) {
        if (a.size() != b.size()) return false;
        // The negated test also rejects NaN. The bound is strict, so a tolerance of 0 makes even
        // equal values differ.
        for (size_t i = 0; i < a.size(); ++i)
            if (!(std::abs(a[i] - b[i]) < tolerance)) return false;
        return true;
    };
    // Only the spaces defined on this side are compared, with the other side converting where
    // needed. Swapping the operands can therefore change the answer, and a representation with
    // nothing defined is close to any other.
    if (fHasCmyk && !close(fCmyk, other.GetCmyk())) return false;
    if (fHasRgb && !close(fRgb, other.GetRgb())) return false;
    if (fHasLab && !close(fLab, other.GetLab())) return false;
    return true;
}

void Representation::Complete(const Representation& other) {
    // Values already defined here are kept; only missing ones are taken over, and cached values of
    // the other side are not copied.
    if (!fHasCmyk && other.fHasCmyk) Define(fCmyk, other.fCmyk, fHasCmyk);
    if (!fHasRgb && other.fHasRgb) Define(fRgb, other.fRgb, fHasRgb);
    if (!fHasLab && other.fHasLab) Define(fLab, other.fLab, fHasLab);
}

// --- Separation ---------------------------------------------------------------

void Separation::CheckName(const KvelSys::Core::uni16string& name) {
    if (name == kAllName) throw std::logic_error("Don't you ever call me All!");
}

Separation::Separation(const KvelSys::Core::uni16string& name, const KvelSys::Core::uni16string& text, int32_t index,
                       int32_t inkType, const Representation& representation, bool process)
    : fName(name), fText(text), fIndex(index), fInkType(inkType), fRepresentation(representation), fProcess(process) {
    CheckName(name);
}

// --- SeparationManager ----------------------------------------------------------

bool CaseInsensitiveLess::operator()(const KvelSys::Core::uni16string& a, const KvelSys::Core::uni16string& b) const {
    return KvelSys::Core::CompareUni16(a.c_str(), b.c_str(), 1) == 1;
}

SeparationManager& SeparationManager::Instance() {
    static SeparationManager manager;
    return manager;
}

SeparationManager::SeparationManager() {
    struct Process {
        const KvelSys::Core::uni16string& name;
        float display[3];
    };
    const Process kProcess[] = {{kCyanName, {0.0f, 166.0f, 214.0f}},
                                {kMagentaName, {214.0f, 0.0f, 110.0f}},
                                {kYellowName, {245.0f, 230.0f, 23.0f}},
                                {kBlackName, {43.0f, 41.0f, 38.0f}}};
    // The index serves both as the ink's position in the CMYK values and as the separation's
    // index. Since it is never -1, Add marks all four as process separations.
    for (int32_t index = 0; index < 4; ++index) {
        std::vector<float> unit(4, 0.0f);
        unit[static_cast<size_t>(index)] = 1.0f;
        Representation representation;
        representation.SetCmyk(unit);
        const float* rgb = kProcess[index].display;
        // This has to follow SetCmyk, whose Define clears the caches. GetRgb then returns these
        // display values instead of converting: cyan's {0, 166, 214} becomes about {0, 0.651,
        // 0.839}.
        representation.SetCachedRgb({rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f});
        Add(kProcess[index].name, kProcess[index].name, index, Normal, representation);
    }
}

SeparationManager::const_iterator SeparationManager::Find(const KvelSys::Core::uni16string& name) const {
    return fSeparations.find(name);
}

SeparationManager::const_iterator SeparationManager::FindByIndex(int32_t index) const {
    // A linear search in map order, so when several separations share an index the first by name
    // order is found.
    return std::find_if(fSeparations.begin(), fSeparations.end(),
                        [index](const Map::value_type& entry) { return entry.second->GetIndex() == index; });
}

std::shared_ptr<Separation> SeparationManager::File(const KvelSys::Core::uni16string& name,
                                                    const KvelSys::Core::uni16string& text, int32_t index,
                                                    int32_t inkType, const Representation& representation,
                                                    bool process) {
    // The Separation constructor refuses the name "All", so a throw there leaves the map
    // unchanged.
    auto made = std::make_shared<Separation>(name, text, index, inkType, representation, process);
    // The assignment would replace an existing entry, so the callers make sure beforehand that the
    // name is free.
    fSeparations[name] = made;
    return made;
}

std::shared_ptr<Separation> SeparationManager::GetOrAdd(const KvelSys::Core::uni16string& name,
                                                        const KvelSys::Core::uni16string& text, int32_t index,
                                                        int32_t inkType, const Representation& representation) {
    auto found = fSeparations.find(name);
    // An existing separation is returned unchanged, and the other arguments are ignored.
    if (found != fSeparations.end()) return found->second;
    return File(name, text, index, inkType, representation, false);
}

std::shared_ptr<Separation> SeparationManager::AddOrUpdate(const KvelSys::Core::uni16string& name,
                                                           const KvelSys::Core::uni16string& text, int32_t index,
                                                           int32_t inkType, const Representation& representation) {
    auto found = fSeparations.find(name);
    if (found == fSeparations.end()) return File(name, text, index, inkType, representation, false);
    // The object is updated in place, so pointers handed out earlier see the new values. Its name
    // and process flag stay as they were.
    Separation& separation = *found->second;
    separation.SetText(text);
    separation.SetIndex(index);
    separation.SetInkType(inkType);
    separation.SetRepresentation(representation);
    return found->second;
}

std::shared_ptr<Separation> SeparationManager::Add(const KvelSys::Core::uni16string& name,
                                                   const KvelSys::Core::uni16string& text, int32_t index,
                                                   int32_t inkType, const Representation& representation) {
    if (fSeparations.count(name)) throw std::logic_error("<KvelColor::SeparationManager> Can't add a separation twice");
    // An index of -1 marks a separation that is not a process ink; GetOrAdd and AddOrUpdate pass
    // false whatever the index.
    return File(name, text, index, inkType, representation, index != -1);
}

void SeparationManager::Rename(const KvelSys::Core::uni16string& current, const KvelSys::Core::uni16string& name) {
    auto found = fSeparations.find(current);
    if (found == fSeparations.end()) return;
    Separation::CheckName(name);
    // This may find the same entry again when the map treats both names as equal; such a rename is
    // allowed.
    auto taken = fSeparations.find(name);
    // Filing over another separation would drop it while pointers to it
    // live on in colours.
    if (taken != fSeparations.end() && taken != found)
        throw std::logic_error("<KvelColor::SeparationManager> Can't rename onto another separation");
    // This pointer keeps the separation alive across the erase, which also invalidates found.
    std::shared_ptr<Separation> separation = found->second;
    fSeparations.erase(found);
    // The stored name and the map key have to change together, or the separation would be filed
    // under a name it no longer bears.
    separation->fName = name;
    fSeparations[name] = separation;
}

}  // namespace KvelColor
