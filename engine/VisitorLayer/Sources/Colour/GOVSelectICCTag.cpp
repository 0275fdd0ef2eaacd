/*
 * Judges the colour spaces of paths, texts, images and shadings by a rule about ICC profiles: rule
 * 0 breaks on a space that is not ICC-based, rule 1 on a space that does not carry the reference
 * profile, rule 2 on one that is ICC-based. GOVSelectICCTag collects the spaces of the painted
 * sides and asks GOVICCTagRule::Breaks. The rule remembers profile comparisons by stream, so those
 * answers have to be dropped whenever the reference or the document changes. The static Rule
 * helpers save, load, publish and apply a rule for whichever visitor is passed in.
 */
#include "GOVSelectICCTag.h"

#include <string>

#include "GAArray.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOICCSpace.h"
#include "GOImage.h"
#include "GOPDFXSupport.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByColorSpace.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVICCTagSelectName = 473250;
constexpr int32_t kGOVICCTagNoProfile = 410624;
constexpr int32_t kGOVICCTagContentKey = 0x7FFFFFF0;
// Indexed spaces over Indexed spaces are damaged files; this ends them.
constexpr int32_t kGOVICCTagMaxDepth = 16;

// The profile stream of an [/ICCBased stream] space, or an absent object.
GAObject GOVICCTagStreamOf(GOColorSpaceResource* space) {
    GAObject stream;
    const GAObject& object = space->GetObject();
    if (object.GetType() != kGAArray) return GAObject();
    GAArray array(object);
    // The profile stream is the second element, after the family name; a shorter array has none.
    if (array.GetCount() < 2) return GAObject();
    array.Get(stream, 1);
    return stream;
}

// The profile data of an ICC-based space, or null (no stream, or one the
// object layer cannot read).
GInStream* GOVICCTagOpen(GOColorSpaceResource* space) {
    auto* icc = dynamic_cast<GOICCSpace*>(space);
    // The stream is checked before the profile is asked for, so a space whose array holds no
    // stream yields null.
    if (!icc || GOVICCTagStreamOf(space).GetType() != kGAStream) return nullptr;
    return icc->GetProfileStream();
}

}  // namespace

// The remembered answers and the opened reference are left out; the copy starts empty and builds
// its own.
GOVICCTagRule::GOVICCTagRule(const GOVICCTagRule& other)
    : fCheckType(other.fCheckType),
      fFillStrokeType(other.fFillStrokeType),
      fColorSpaceType(other.fColorSpaceType),
      fICCSpace(other.fICCSpace),
      fICCProfileDescription(other.fICCProfileDescription) {}

GOVICCTagRule& GOVICCTagRule::operator=(const GOVICCTagRule& other) {
    if (this == &other) return *this;
    fCheckType = other.fCheckType;
    fFillStrokeType = other.fFillStrokeType;
    fColorSpaceType = other.fColorSpaceType;
    fICCSpace = other.fICCSpace;
    fICCProfileDescription = other.fICCProfileDescription;
    // Answers compared with the old reference would be wrong for the new one.
    ForgetAnswers();
    return *this;
}

GOVICCTagRule::~GOVICCTagRule() = default;

void GOVICCTagRule::ForgetAnswers() {
    fAnswers.clear();
    fReference.reset();
    fReferenceRead = false;
}

// Starts from a rule without a profile, then fills it from the file for rule 1. Any number other
// than 1 or 2 becomes rule 0. A file that gives no ICC-based space leaves the reference null,
// which IsReady reports later instead of failing here.
void GOVICCTagRule::SetRuleFromFile(int32_t rule, const GPathName& path) {
    ForgetAnswers();
    fICCSpace = nullptr;
    fICCProfileDescription = GString();
    fColorSpaceType = 2;
    fCheckType = rule == 1 || rule == 2 ? rule : 0;
    if (rule == 1) {
        fICCSpace = GOPDFXSupport::ReadICCProfileFile(path, GOPDFXSupport::kAnyColorModel);
        GOColorSpaceResource* space = fICCSpace.Get();
        if (space && space->GetColorSpaceType() == GOColorSpaceResource::kICCBased) {
            // Rule 1 judges only spaces of the reference's own colour model, so the model is taken
            // from the profile.
            fColorSpaceType = GOGetColorModel(space);
            fICCProfileDescription = DescriptionOf(space);
        } else {
            fICCSpace = nullptr;
        }
    }
    RestoreInvariant();
}

// Keeps the fields consistent: the reference is ICC-based or null, and without one there is no
// description and the colour model is not 0.
void GOVICCTagRule::RestoreInvariant() {
    if (fICCSpace.Get() && fICCSpace->GetColorSpaceType() != GOColorSpaceResource::kICCBased) fICCSpace = nullptr;
    if (!fICCSpace.Get()) {
        fICCProfileDescription = GString();
        if (fColorSpaceType == 0) fColorSpaceType = 2;
    }
}

GString GOVICCTagRule::DescriptionOf(GOColorSpaceResource* space) {
    GString out;
    GICCProfileReader reader(GOVICCTagOpen(space), true);
    if (reader.HasProfile()) reader.GetDescription(out);
    return out;
}

bool GOVICCTagRule::IsReady(GString& message) const {
    if (fCheckType != 1) return true;
    if (fICCSpace.Get() && fICCSpace->GetColorSpaceType() == GOColorSpaceResource::kICCBased) return true;
    GStringTable::GetString(kGOVICCTagNoProfile, message);
    return false;
}

// The stored numbers differ from the models used in memory: 3 is saved as 2 and read back as 3.
// Models without a number of their own are saved as 1 and so come back as 2.
int32_t GOVICCTagRule::StoredColorModel(int32_t model) {
    switch (model) {
        case 3: return 2;
        case 4: return 3;
        case 8: return 6;
        default: return 1;
    }
}

int32_t GOVICCTagRule::ColorModelOfStored(int32_t stored) {
    switch (stored) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        case 6: return 8;
        default: return 0;
    }
}

bool GOVICCTagRule::Breaks(GOColorSpaceResource* space) {
    if (!space) return false;
    // Under rule 1 a space of another colour model is outside the rule and does not break it: with
    // fColorSpaceType 3, a space of model 4 is passed over.
    if (fCheckType == 1 && GOGetColorModel(space) != fColorSpaceType) return false;
    return BreaksAt(space, 0);
}

bool GOVICCTagRule::BreaksAt(GOColorSpaceResource* space, int32_t depth) {
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kIndexed) {
        GOColorSpaceResource* base = space->GetBaseSpace();
        // An Indexed space is judged by its base. If there is none, if it is its own base or if
        // the depth reaches 16, it counts as not ICC-based, which breaks rules 0 and 1 but not 2.
        if (!base || base == space || depth >= kGOVICCTagMaxDepth) return fCheckType != 2;
        return BreaksAt(base, depth + 1);
    }
    if (type != GOColorSpaceResource::kICCBased) return fCheckType != 2;
    if (fCheckType == 0) return false;
    if (fCheckType == 2) return true;
    // Without a reference nothing can match it, so every ICC-based space that gets here breaks
    // rule 1.
    if (!fICCSpace.Get()) return true;
    return !IsReferenceProfile(space);
}

bool GOVICCTagRule::IsReferenceProfile(GOColorSpaceResource* space) {
    const GAObject stream = GOVICCTagStreamOf(space);
    // An answer can be kept only for an indirect stream, because document, object number and
    // generation then identify it. A direct stream is compared anew each time.
    const bool keyed = stream.GetType() == kGAStream && stream.IsIndirect() && stream.GetObjectNumber() != 0;
    StreamKey key(keyed ? stream.GetDoc().GetObjectImp() : nullptr, keyed ? stream.GetObjectNumber() : 0,
                  keyed ? stream.GetGeneration() : 0);
    if (keyed) {
        auto found = fAnswers.find(key);
        if (found != fAnswers.end()) return found->second;
    }
    // The reference's bytes are read once; its reader keeps them.
    if (!fReferenceRead) {
        // Set before the attempt, so a reference that cannot be opened is not tried again for each
        // space.
        fReferenceRead = true;
        GInStream* data = GOVICCTagOpen(fICCSpace.Get());
        if (data) fReference.reset(new GICCProfileReader(data, true));
    }
    GICCProfileReader other(GOVICCTagOpen(space), true);
    bool same = false;
    // If neither side yields a profile they count as the same; if just one does, they differ.
    if (!fReference && !other.HasProfile())
        same = true;
    else if (fReference && other.HasProfile())
        same = fReference->IsSameProfile(other);
    if (keyed) fAnswers[key] = same;
    return same;
}

GOVSelectICCTag::GOVSelectICCTag(int32_t rule, const GPathName& profilePath) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    // The rule is filled before PublishParameters, which copies its fields into the parameters.
    fRule.SetRuleFromFile(rule, profilePath);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

GOVSelectICCTag::GOVSelectICCTag(int32_t rule, int32_t fillStrokeType, int32_t colorModel,
                                 const GSharedObject<GOColorSpaceResource>& space, const GString& description,
                                 bool invert)
    : fInvertSelection(invert) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    fRule.fCheckType = rule;
    fRule.fFillStrokeType = fillStrokeType;
    fRule.fColorSpaceType = colorModel;
    fRule.fICCSpace = space;
    fRule.fICCProfileDescription = description;
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

GOVSelectICCTag::GOVSelectICCTag(const GOVSelectICCTag& other)
    : GOVDefaultSelect(other), fRule(other.fRule), fInvertSelection(other.fInvertSelection) {
    PublishParameters();
}

void GOVSelectICCTag::Register() { GOVRegistry::RegisterPrototype(new GOVSelectICCTag(0, GPathName())); }

GOVisitorBase* GOVSelectICCTag::Clone() const { return new GOVSelectICCTag(*this); }

void GOVSelectICCTag::GetName(GString& out) const { GStringTable::GetString(kGOVICCTagSelectName, out); }

void GOVSelectICCTag::GetDescription(GString& out) const { GetName(out); }

bool GOVSelectICCTag::IsReady(GString& message) { return fRule.IsReady(message); }

void GOVSelectICCTag::PrepareRun() {
    GOVDefaultSelect::PrepareRun();
    fRule.ForgetAnswers();
}

void GOVSelectICCTag::SaveRule(GOVisitorBase& visitor, GOVICCTagRule& rule, GOValueDict& stored,
                               GOContainerFile* container, bool check) {
    // The version follows from what is written: 1 for a plain rule, 2 with a profile, and with a
    // fill/stroke choice other than 2 it is 3 for a check, 2 otherwise.
    int32_t version = 1;
    stored.PutLong(1, rule.fCheckType);
    stored.PutLong(2, GOVICCTagRule::StoredColorModel(rule.fColorSpaceType));
    if (rule.fCheckType == 1 && rule.fICCSpace.Get()) {
        version = 2;
        stored.PutString(4, rule.fICCProfileDescription);
        int32_t key = kGOVICCTagContentKey;
        GOVisitorBase::SaveColorSpace(stored, container, key, GBuffer(std::to_string(visitor.GetIdentityCode()).c_str()),
                                      rule.fICCSpace.Get());
    }
    if (rule.fFillStrokeType != 2) {
        stored.PutLong(5, rule.fFillStrokeType);
        version = check ? 3 : 2;
    }
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVSelectICCTag::LoadRule(GOVisitorBase& visitor, GOVICCTagRule& rule, const GOValueDict& stored,
                               GOContainerFile* container, bool check) {
    const int32_t version = visitor.GetStoredVersion(stored);
    rule.ForgetAnswers();
    GOVDocumentSupport::TakeLong(stored, 1, rule.fCheckType);
    int32_t model = 0;
    if (stored.GetLong(2, model)) rule.fColorSpaceType = GOVICCTagRule::ColorModelOfStored(model);
    // SaveRule leaves out key 5 when the value is 2, so the default has to be restored before
    // reading.
    rule.fFillStrokeType = 2;
    if (!check || version >= 3) GOVDocumentSupport::TakeLong(stored, 5, rule.fFillStrokeType);
    rule.fICCSpace = nullptr;
    if (rule.fCheckType == 1) {
        // Checks stored below version 2 hold the description as bytes under key 3 instead of a
        // string under key 4.
        if (check && version < 2) {
            GBuffer ascii;
            if (stored.GetBytes(3, ascii))
                rule.fICCProfileDescription =
                    GString(std::string(reinterpret_cast<const char*>(ascii.Data()), static_cast<size_t>(ascii.Length()))
                                .c_str());
        } else {
            GOVDocumentSupport::TakeString(stored, 4, rule.fICCProfileDescription);
        }
        if (stored.Has(kGOVICCTagContentKey)) {
            int32_t key = kGOVICCTagContentKey;
            GSharedObject<GOColorSpaceResource> space;
            GOVisitorBase::LoadColorSpace(stored, container, key, space);
            if (space.Get() && space->GetColorSpaceType() == GOColorSpaceResource::kICCBased) {
                rule.fICCSpace = space;
                // The model of the loaded profile takes precedence over the number stored under
                // key 2.
                rule.fColorSpaceType = GOGetColorModel(space.Get());
            }
        }
    }
    rule.RestoreInvariant();
}

void GOVSelectICCTag::PublishRule(GOVisitorBase& visitor, const GOVICCTagRule& rule, bool replace) {
    auto put = [&](const char* key, const GValue& value) {
        if (replace)
            visitor.ReplaceParameter(GBuffer(key), value);
        else
            visitor.SetParameter(GBuffer(key), value);
    };
    put("CheckType", GValue(rule.fCheckType));
    put("ICCProfileDescription", GValue(rule.fICCProfileDescription));
    put("ICCSpace", GValue(rule.fICCSpace));
    put("ColorSpaceType", GValue(rule.fColorSpaceType));
    put("FillStrokeType", GValue(rule.fFillStrokeType));
}

void GOVSelectICCTag::ApplyRule(GOVisitorBase& visitor, GOVICCTagRule& rule) {
    GOVDocumentSupport::ReadParameter(visitor, "CheckType", rule.fCheckType);
    GOVDocumentSupport::ReadParameter(visitor, "ICCProfileDescription", rule.fICCProfileDescription);
    GSharedObject<GOColorSpaceResource> space = rule.fICCSpace;
    GOVDocumentSupport::ReadParameter(visitor, "ICCSpace", space);
    // Only a different reference invalidates the answers: they record whether a stream equals the
    // reference, which the other fields do not affect.
    if (space.Get() != rule.fICCSpace.Get()) {
        rule.fICCSpace = space;
        rule.ForgetAnswers();
    }
    GOVDocumentSupport::ReadParameter(visitor, "ColorSpaceType", rule.fColorSpaceType);
    GOVDocumentSupport::ReadParameter(visitor, "FillStrokeType", rule.fFillStrokeType);
}

void GOVSelectICCTag::SaveParameters(GOValueDict& stored) {
    SaveRule(*this, fRule, stored, GetValueContainer(), false);
}

void GOVSelectICCTag::LoadParameters(const GOValueDict& stored) {
    LoadRule(*this, fRule, stored, GetValueContainer(), false);
    UpdateParameters();
}

void GOVSelectICCTag::PublishParameters() {
    PublishRule(*this, fRule, false);
    SetParameter(GBuffer("InvertSelection"), GValue(fInvertSelection));
}

void GOVSelectICCTag::UpdateParameters() {
    PublishRule(*this, fRule, true);
    ReplaceParameter(GBuffer("InvertSelection"), GValue(fInvertSelection));
}

void GOVSelectICCTag::ApplyParameters() {
    ApplyRule(*this, fRule);
    GOVDocumentSupport::ReadParameter(*this, "InvertSelection", fInvertSelection);
}

bool GOVSelectICCTag::SelectDocument(GODocument* object) {
    // Answers kept for another document's streams would name other objects.
    fRule.ForgetAnswers();
    return GOVDefaultSelect::SelectDocument(object);
}

template <class Painted>
bool GOVSelectICCTag::SelectPainted(Painted* object) {
    if (!object) return false;
    const int32_t sides = fRule.fFillStrokeType;
    const bool filled = object->IsFilled(), stroked = object->IsStroked();
    // These returns bypass Answer, so an object without a side the rule looks at is not selected
    // whatever fInvertSelection says. fFillStrokeType 0 looks at the fill, 1 at the stroke, 2 at
    // both.
    if (!filled && !stroked && sides == 2) return false;
    if (!filled && sides == 0) return false;
    if (!stroked && sides == 1) return false;
    bool violation = false;
    if (filled && sides != 1) violation = fRule.Breaks(object->GetFillColor().GetColorSpace());
    // One breaking side is enough; the stroke is asked only if the fill did not break the rule.
    if (!violation && stroked && sides != 0) violation = fRule.Breaks(object->GetStrokeColor().GetColorSpace());
    return Answer(violation);
}

bool GOVSelectICCTag::SelectPath(GOPath* object) { return SelectPainted(object); }

bool GOVSelectICCTag::SelectText(GOText* object) { return SelectPainted(object); }

bool GOVSelectICCTag::SelectImage(GOImage* object) {
    // Images and shadings count as fills here, so a rule for strokes only passes them by.
    if (!object || fRule.fFillStrokeType == 1) return false;
    return Answer(fRule.Breaks(GOVSelectByColorSpace::ImageSpaceOf(object)));
}

bool GOVSelectICCTag::SelectShading(GOShading* object) {
    if (!object || fRule.fFillStrokeType == 1) return false;
    return Answer(fRule.Breaks(object->GetColorSpace()));
}
