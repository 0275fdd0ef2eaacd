/*
 * Collects the distinct colour spaces that text, paths, images and shadings use and reports them
 * twice: as objects bring new ones, and as a full list with page ranges at document end. Each
 * handler funnels its spaces into InformColorSpacePair, which records them in fEntries, descends
 * into bases and logs what was new. fEntries and its hash index fIndex are the shared state for
 * the run: they decide what counts as new and later feed the listing. SetUpMessages has to run
 * first for the listing and the error records to have configurations. WriteInformEntry is the
 * output side, turning the "ColorSpace" value of a logged record into labelled rows.
 */
#include "GOVInformColors.h"

#include "GAArray.h"
#include "GACachingHashingStrategy.h"
#include "GADict.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GODeviceNSpace.h"
#include "GOIndexedSpace.h"
#include "GOSeparationSpace.h"
#include "GAValueUtilities.h"
#include "GBuffer.h"
#include "GEngineErrorList.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GOICCSpace.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GrRecordConfiguration.h"
#include "GrUniqueObjectID.h"
#include "GrValueColorSpace.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"

namespace {

constexpr int32_t kGOVInformColorsName = 400205;
constexpr int32_t kGOVInformColorsMessage = 4309907;
constexpr int32_t kGOVInformColorsListingMessage = 4309917;
constexpr int32_t kGOVInformColorsErrorMessage = 4309914;
constexpr int32_t kGOVInformColorsCacheSize = 100;
// Bases of bases: a file may nest Indexed spaces, a valid one never does
// more than a pattern over an Indexed over its base.
constexpr int32_t kGOVInformColorsMaxDepth = 8;
// Number of bytes CheckICCProfile must be able to read before it tries the description; the header
// documents the same 20.
constexpr int32_t kGOVInformColorsMinProfile = 20;

void GOVInformColorsRegister() { GOVRegistry::RegisterPrototype(new GOVInformColors()); }

// Wraps one space as a record value. LogNewColorSpaces and the listing both use it, and
// WriteInformEntry recognises the type again by dynamic_cast.
GAutoPtr<GrValue> GOVICSpaceValue(GOColorSpaceResource* space) {
    GrValueColorSpace* value = new GrValueColorSpace();
    value->SetColorSpace(space);
    return GAutoPtr<GrValue>(value);
}

}  // namespace

GOVInformColors::GOVInformColors() : fHashing(new GACachingHashingStrategy(kGOVInformColorsCacheSize)) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(85));
}

// The hashing strategy is held by unique_ptr, so a clone gets a new one with an empty cache.
// fIndex can be copied as it stands because it maps hashes to positions in fEntries, not to
// addresses. The copied keys only keep working if a new strategy gives an object the same hash as
// the old one did.
GOVInformColors::GOVInformColors(const GOVInformColors& other)
    : GOVInformLogWhenRun(other),
      fListing(other.fListing),
      fErrors(other.fErrors),
      fListingFlag(other.fListingFlag),
      fListingNumber(other.fListingNumber),
      fHashing(new GACachingHashingStrategy(kGOVInformColorsCacheSize)),
      fEntries(other.fEntries),
      fIndex(other.fIndex) {}

// Defined here and not in the header, because unique_ptr needs the complete
// GACachingHashingStrategy to delete it and the header only declares that class.
GOVInformColors::~GOVInformColors() = default;

void GOVInformColors::GetName(GString& out) const { GStringTable::GetString(kGOVInformColorsName, out); }
void GOVInformColors::GetDescription(GString& out) const { GetName(out); }

GOVRegistrationBlock* GOVInformColors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformColorsRegister, nullptr);
}

void GOVInformColors::SetUpMessages() {
    SetMessage(kGOVInformColorsMessage);
    // Either configuration may come back null. The listing is then skipped in InformEndDocument,
    // and the colour errors in DescendColorSpace.
    fListing = CreateConfiguration(GetLevel(), 16);
    if (fListing) SetConfigurationMessage(fListing, kGOVInformColorsListingMessage);
    // The inform steps keep a detail level of 1 ("Ignore") that logging
    // does not raise: the errors then take the visitor's own level, or no
    // run would ever show them.
    fErrors = CreateConfiguration(GetFailureLevel() > 1 ? GetFailureLevel() : GetLevel(), 14);
    if (fErrors) SetConfigurationMessage(fErrors, kGOVInformColorsErrorMessage);
}

// The base class builds the ID first. During the listing that ID is handed over to a
// GrUniqueObjectID together with the running number, so entries logged from the same
// end-of-document call still get different IDs.
void GOVInformColors::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GOVInformLogWhenRun::MakeObjectID(out);
    if (fListingFlag) out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, out.Release(), fListingNumber));
}

// Only colours the text really paints with count: a stroke colour that is set on text that is
// merely filled is passed as null and ignored.
void GOVInformColors::InformText(GOText* object) {
    GOColorSpaceResource* fill = object->IsFilled() ? object->GetFillColor().GetColorSpace() : nullptr;
    GOColorSpaceResource* stroke = object->IsStroked() ? object->GetStrokeColor().GetColorSpace() : nullptr;
    InformColorSpacePair(fill, stroke);
}

void GOVInformColors::InformPath(GOPath* object) {
    GOColorSpaceResource* fill = object->IsFilled() ? object->GetFillColor().GetColorSpace() : nullptr;
    GOColorSpaceResource* stroke = object->IsStroked() ? object->GetStrokeColor().GetColorSpace() : nullptr;
    InformColorSpacePair(fill, stroke);
}

void GOVInformColors::InformImageInterface(GOImageInterface* object) { InformColorSpace(object->GetColorSpace()); }

void GOVInformColors::InformShading(GOShading* object) { InformColorSpace(object->GetColorSpace()); }

void GOVInformColors::InformColorSpace(GOColorSpaceResource* space) { InformColorSpacePair(space, nullptr); }

// A space that an object does not paint with (or has none) adds nothing.
void GOVInformColors::InformColorSpacePair(GOColorSpaceResource* fill, GOColorSpaceResource* stroke) {
    // Fill, stroke and their bases share this one list, so an object yields at most one new-space
    // record. With an Indexed space over DeviceRGB as fill and the same DeviceRGB as stroke, the
    // list ends as Indexed, DeviceRGB; the stroke is already known by then.
    SpaceList added;
    for (GOColorSpaceResource* space : {fill, stroke}) {
        // Descent happens only for a space that was new. This also means that an unreadable ICC
        // profile is reported once per distinct space, not once per object using it.
        if (space && RecordColorSpace(space, added)) {
            SetFound();
            DescendColorSpace(space, added, 0);
        }
    }
    // Runs after both descents so that bases are in the record. A colour error found on the way is
    // therefore logged ahead of the record that lists the space.
    LogNewColorSpaces(added);
}

int32_t GOVInformColors::HashOf(GOColorSpaceResource* space) {
    const GAObject& object = space->GetObject();
    // Spaces without an object all share hash 0; Find then tells them apart by identity.
    return object.GetType() == kGANull ? 0 : fHashing->Hash(object);
}

// Spaces are equal when they are of one type and their objects are equal in
// every entry; spaces without an object only to themselves.
int32_t GOVInformColors::Find(GOColorSpaceResource* space, int32_t hash) const {
    // Different spaces can share a hash, so every candidate in the range is compared and the hash
    // alone never decides.
    const auto range = fIndex.equal_range(hash);
    const int32_t type = space->GetColorSpaceType();
    const bool plain = space->GetObject().GetType() == kGANull;
    for (auto it = range.first; it != range.second; ++it) {
        GOColorSpaceResource* known = fEntries[it->second].space.Get();
        // Identity is tested before anything else because it is the only way a space without an
        // object can match; the next line skips such spaces.
        if (known == space) return static_cast<int32_t>(it->second);
        if (plain || known->GetObject().GetType() == kGANull || known->GetColorSpaceType() != type) continue;
        if (IsDeepEqual(known->GetObject(), space->GetObject())) return static_cast<int32_t>(it->second);
    }
    return -1;
}

bool GOVInformColors::RecordColorSpace(GOColorSpaceResource* space, SpaceList& added) {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    // Page numbers start at 1, so index 4 on top of the page stack gives 5. Zero means that no
    // page is being visited, and such a use adds nothing to the page set.
    const int32_t page = pages.IsEmpty() || !pages[pages.Count() - 1] ? 0 : pages[pages.Count() - 1]->GetIndex() + 1;
    const int32_t hash = HashOf(space);
    const int32_t known = Find(space, hash);
    if (known >= 0) {
        // A known space still gains the current page, even though the false result keeps it out of
        // the new-space record.
        if (page > 0) fEntries[static_cast<size_t>(known)].pages.AddValue(page);
        return false;
    }
    added.push_back(GSharedObject<GOColorSpaceResource>(space));
    Entry entry;
    entry.space = space;
    if (page > 0) entry.pages.AddValue(page);
    // Must come before the push_back: the present size is the position the new entry is about to
    // take.
    fIndex.emplace(hash, fEntries.size());
    fEntries.push_back(entry);
    return true;
}

// Records the bases below a space that was just recorded, and checks the profile of an ICC-based
// one. Tiling patterns that are not uncoloured, and the alternate spaces of Separation and
// DeviceN, are not followed.
void GOVInformColors::DescendColorSpace(GOColorSpaceResource* space, SpaceList& added, int32_t depth) {
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kIndexed:
        case GOColorSpaceResource::kShadingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern: {
            GOColorSpaceResource* base = space->GetBaseSpace();
            // The top call passes depth 0, so at most eight nested bases are recorded, at depths 0
            // to 7. A space that is its own base stops here; a longer loop ends when
            // RecordColorSpace meets a space it already knows.
            if (!base || base == space || depth >= kGOVInformColorsMaxDepth) return;
            if (RecordColorSpace(base, added)) {
                SetFound();
                DescendColorSpace(base, added, depth + 1);
            }
            return;
        }
        case GOColorSpaceResource::kICCBased: {
            // The engine error list also holds errors from earlier work. Only growth during the
            // check shows that the last error belongs to this profile; if the count was 3 and
            // still is 3, kInvalidProfile is used in its place.
            const int32_t before = GEngineErrorList::Instance().Count();
            if (CheckICCProfile(space)) return;
            // A check that noted nothing (no profile, or one without a
            // readable description) still tells of an invalid profile.
            const int32_t message =
                GEngineErrorList::Instance().Count() > before ? GetLastEngineError() : kInvalidProfile;
            if (!fErrors) return;
            // The scope has to be open before IsLoggingActive is asked, so that the answer and the
            // record belong to the error configuration and not to the visitor's own.
            ConfigurationScope scope(*this, fErrors);
            if (!IsLoggingActive()) return;
            LogHit();
            LogFact("ColorErrorMessage", GAutoPtr<GrValue>(new GrValueStringID(message)));
            LogObjectInfo();
            return;
        }
        default: return;
    }
}

// Returns false for a wrong type, a missing stream, a short stream or a failed read. GException is
// caught here, so a broken profile does not end the visit. Only the short stream appends an error
// itself; the caller covers the silent cases.
bool GOVInformColors::CheckICCProfile(GOColorSpaceResource* space) {
    GOICCSpace* icc = dynamic_cast<GOICCSpace*>(space);
    if (!icc) return false;
    GInStream* stream = nullptr;
    try {
        stream = icc->GetProfileStream();
    } catch (const GException&) {
        return false;
    }
    if (!stream) return false;
    // The reader owns the stream and reads at most its bound of it.
    GICCProfileReader reader(stream, true);
    try {
        int32_t length = 0;
        GBuffer chunk;
        // One read may deliver less than asked, so the loop requests the rest: after 12 bytes it
        // asks for 8 more. A result of zero or less ends it, and only the total matters
        // afterwards, not the bytes.
        while (length < kGOVInformColorsMinProfile) {
            const int32_t got = stream->Read(chunk, kGOVInformColorsMinProfile - length);
            if (got <= 0) break;
            length += got;
        }
        if (length < kGOVInformColorsMinProfile) {
            GEngineErrorList::Instance().Append(kInvalidProfile, 1);
            return false;
        }
        // The length probe has moved the stream forward; the description must be read from the
        // start of the profile.
        stream->Rewind();
        GString description;
        return reader.GetDescription(description);
    } catch (const GException&) {
        return false;
    }
}

void GOVInformColors::LogNewColorSpaces(const SpaceList& added) {
    // With logging inactive the spaces stay recorded in fEntries. They still reach the final
    // listing and do not count as new later.
    if (added.empty() || !IsLoggingActive()) return;
    LogHit();
    // A single space is logged as a plain value and several as a table; WriteInformEntry has to
    // accept both forms.
    if (added.size() == 1) {
        LogFact("ColorSpace", GOVICSpaceValue(added[0].Get()));
    } else {
        GAutoPtr<GrValue> table(new GrValueTable());
        for (const auto& space : added)
            static_cast<GrValueTable*>(table.Get())->Append(GOVICSpaceValue(space.Get()));
        LogFact("ColorSpace", table);
    }
    LogObjectInfo();
}

void GOVInformColors::InformEndDocument(GODocument*) {
    // The flag switches MakeObjectID to numbered IDs. Its old value is put back on the normal path
    // and in the catch block, since a flag left set would number the IDs of later records too.
    const bool listing = fListingFlag;
    fListingFlag = true;
    fListingNumber = 0;
    try {
        if (fListing) {
            ConfigurationScope scope(*this, fListing);
            // A copy: nothing the logging does may change the entries walked.
            const std::vector<Entry> entries = fEntries;
            for (const Entry& entry : entries) {
                if (IsLoggingActive()) {
                    LogHit();
                    LogFact("ColorSpace", GOVICSpaceValue(entry.space.Get()));
                    GString pages;
                    // Pages 1, 2, 3 and 5 come out as "1-3,5". The text has no pages for a space
                    // that was only met outside a page.
                    entry.pages.Format(pages, 0, GString(","), GString("-"));
                    LogFact("ColorSpacePageRange", GAutoPtr<GrValue>(new GrValueString(pages)));
                }
                // Advances even when nothing was logged, so the number stays the position of the
                // entry in fEntries: the third entry has 2.
                ++fListingNumber;
            }
        }
    } catch (...) {
        fListingFlag = listing;
        throw;
    }
    fListingFlag = listing;
}

namespace {

// Base of the family labels: the family number from GetFamilyNumber is added to it, so 1 to 11
// give 304006 to 304016. The base itself labels the head of an entry.
constexpr int32_t kGOVICLabelSpace = 304005;
constexpr int32_t kGOVICNChannel = 309309;
constexpr int32_t kGOVICWhitePoint = 304017;
constexpr int32_t kGOVICBlackPoint = 304018;
constexpr int32_t kGOVICGamma = 304019;
constexpr int32_t kGOVICMatrix = 304020;
constexpr int32_t kGOVICRange = 304021;
constexpr int32_t kGOVICICCName = 304022;
constexpr int32_t kGOVICICCSpace = 304023;
constexpr int32_t kGOVICName = 304024;
constexpr int32_t kGOVICAlternate = 304025;
constexpr int32_t kGOVICBaseSpace = 304027;
constexpr int32_t kGOVICPatternType = 304028;
constexpr int32_t kGOVICEmptyLabel = 304032;
constexpr int32_t kGOVICSeparations = 304033;
constexpr int32_t kGOVICSeparationNames = 304034;
constexpr int32_t kGOVICNoneChannels = 304035;

// The family word of a space, "NChannel" for a DeviceN space with its
// attributes.
int32_t GOVICFamilyText(GOColorSpaceResource* space) {
    auto* deviceN = dynamic_cast<GODeviceNSpace*>(space);
    if (deviceN && deviceN->IsNChannel()) return kGOVICNChannel;
    const int32_t family = GOVInformColors::GetFamilyNumber(space);
    return family ? kGOVICLabelSpace + family : 0;
}

// The numbers of an entry of the space's parameter dictionary, or the
// defaults when it has none of that length.
std::vector<double> GOVICNumbers(GOColorSpaceResource* space, const char* key, std::vector<double> defaults) {
    try {
        const GAObject& object = space->GetObject();
        if (object.GetType() != kGAArray) return defaults;
        const GAArray array(object);
        // The parameters are expected as the second element of the space's array, as in a CalRGB
        // space: its name, then its dictionary. Any other shape falls back to the defaults.
        if (array.GetCount() < 2) return defaults;
        GAObject second;
        array.Get(second, 1);
        if (second.GetType() != kGADict) return defaults;
        GAObject value;
        GADict(second).Get(value, GName(key));
        // A bare number is returned as a one-element list whatever the length of the defaults, so
        // a caller may rely on index 0 but not on more.
        if (value.GetType() == kGANumber) return {GANumber(value).GetValue()};
        if (value.GetType() != kGAArray) return defaults;
        const GAArray numbers(value);
        std::vector<double> out;
        for (int32_t i = 0; i < numbers.GetCount() && i < 16; ++i) {
            GAObject item;
            numbers.Get(item, i);
            if (item.GetType() != kGANumber) return defaults;
            out.push_back(GANumber(item).GetValue());
        }
        // The length of the defaults is the length required: six numbers where four are expected
        // give the defaults. Empty defaults accept any length, up to the 16 numbers the loop
        // reads.
        return defaults.empty() || out.size() == defaults.size() ? out : defaults;
    } catch (const GException&) {
        return defaults;
    }
}

void GOVICArray(GODBInterpreter& out, int32_t label, const std::vector<double>& values, int32_t precision) {
    out.AddColorArray(label, values.data(), static_cast<int32_t>(values.size()), precision);
}

}  // namespace

// These numbers are both the cases of WriteSpaceEntry and the offsets from kGOVICLabelSpace, so
// changing one means changing the switch and the label texts with it. The four pattern types share
// 11; code that must tell them apart has to look at the type itself.
int32_t GOVInformColors::GetFamilyNumber(GOColorSpaceResource* space) {
    if (!space) return 0;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceGray: return 1;
        case GOColorSpaceResource::kDeviceRGB: return 2;
        case GOColorSpaceResource::kDeviceCMYK: return 3;
        case GOColorSpaceResource::kCalGray: return 4;
        case GOColorSpaceResource::kCalRGB: return 5;
        case GOColorSpaceResource::kLab: return 6;
        case GOColorSpaceResource::kICCBased: return 7;
        case GOColorSpaceResource::kSeparation: return 8;
        case GOColorSpaceResource::kDeviceN: return 9;
        case GOColorSpaceResource::kIndexed: return 10;
        case GOColorSpaceResource::kShadingPattern:
        case GOColorSpaceResource::kTilingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern:
        case GOColorSpaceResource::kPatternWithBase: return 11;
        default: return 0;
    }
}

// False means the record carries no "ColorSpace" value, as with the colour-error records. A table
// is written as one complete entry per space, each with the same page and box.
bool GOVInformColors::WriteInformEntry(const GOVInformValues& values, int32_t page, const GRectBase<double>& box) {
    auto found = values.find("ColorSpace");
    if (found == values.end()) return false;
    if (const auto* one = dynamic_cast<const GrValueColorSpace*>(found->second)) {
        WriteSpaceEntry(one->GetColorSpace(), page, box);
    } else if (const auto* table = dynamic_cast<const GrValueTable*>(found->second)) {
        for (int32_t i = 0; i < table->GetCount(); ++i)
            if (const auto* each = dynamic_cast<const GrValueColorSpace*>(table->GetAt(i)))
                WriteSpaceEntry(each->GetColorSpace(), page, box);
    }
    return true;
}

void GOVInformColors::WriteSpaceEntry(GOColorSpaceResource* space, int32_t page, const GRectBase<double>& box) {
    GODBInterpreter* out = GODBInterpreter::Current();
    // Leaves before the head is written, so a head is never left without its EndColorLine.
    if (!out || !space) return;
    out->AddColorPlaced(kGOVICLabelSpace, GOVICFamilyText(space), page, 0, box);
    const std::vector<double> white = GOVICNumbers(space, "WhitePoint", {0, 0, 0});
    const std::vector<double> black = GOVICNumbers(space, "BlackPoint", {0, 0, 0});
    switch (GetFamilyNumber(space)) {
        case 4:
            GOVICArray(*out, kGOVICWhitePoint, white, 4);
            GOVICArray(*out, kGOVICBlackPoint, black, 4);
            // Index 0 exists on every path: a bare number and the default both give one element,
            // and an array is accepted only with exactly one.
            out->AddColorReal(kGOVICGamma, GOVICNumbers(space, "Gamma", {1})[0], 2);
            break;
        case 5:
            GOVICArray(*out, kGOVICWhitePoint, white, 4);
            GOVICArray(*out, kGOVICBlackPoint, black, 4);
            GOVICArray(*out, kGOVICGamma, GOVICNumbers(space, "Gamma", {1, 1, 1}), 2);
            GOVICArray(*out, kGOVICMatrix, GOVICNumbers(space, "Matrix", {1, 0, 0, 0, 1, 0, 0, 0, 1}), 4);
            break;
        case 6:
            GOVICArray(*out, kGOVICWhitePoint, white, 4);
            GOVICArray(*out, kGOVICBlackPoint, black, 4);
            GOVICArray(*out, kGOVICRange, GOVICNumbers(space, "Range", {-100, 100, -100, 100}), 2);
            break;
        case 7: {
            auto* icc = dynamic_cast<GOICCSpace*>(space);
            std::vector<double> range = GOVICNumbers(space, "Range", {});
            // Without a Range each component gets 0 to 1, for at most eight components; three
            // components give 0 1 0 1 0 1. If the cast failed the list stays empty.
            if (range.empty())
                for (int32_t i = 0; icc && i < icc->GetComponentCount() && i < 8; ++i) range.insert(range.end(), {0, 1});
            GOVICArray(*out, kGOVICRange, range, 2);
            GString description;
            int32_t kind = 0;
            try {
                GICCProfileReader reader(icc ? icc->GetProfileStream() : nullptr, true);
                if (reader.GetDescription(description)) kind = reader.GetColorSpaceKind();
            } catch (const GException&) {
                // An exception may come after the description was filled, for instance while the
                // kind is read. Clearing it sends the entry to the warning branch below.
                description.Clear();
            }
            if (!description.IsEmpty()) {
                out->AddColorText(kGOVICICCName, description);
                // Translates the reader's kind into a family number of GetFamilyNumber: 3 becomes
                // family 2, DeviceRGB, and so label 304007. Other kinds give 0, no label.
                const int32_t family = kind == 2 ? 1 : kind == 3 ? 2 : kind == 4 ? 3 : kind == 8 ? 6 : 0;
                out->AddColorFact(kGOVICICCSpace, family ? kGOVICLabelSpace + family : 0);
            } else {
                // The check notes its error at level 1: a warning.
                out->AddColorText(GODBInterpreter::kSeverityWarning, GStringTable::GetString(kInvalidProfile));
            }
            break;
        }
        case 8: {
            GBuffer name;
            if (auto* separation = dynamic_cast<GOSeparationSpace*>(space)) separation->GetColorantName(name);
            out->AddColorText(kGOVICName, GString(GBufferToStdString(name).c_str()));
            out->AddColorFact(kGOVICAlternate, GOVICFamilyText(space->GetFinalSpace()));
            break;
        }
        case 9: {
            GTable<GBuffer> names;
            if (auto* deviceN = dynamic_cast<GODeviceNSpace*>(space)) deviceN->GetColorantNames(names);
            // Colorants named "None" are counted apart and left out of the names. Cyan, None and
            // Spot give a count of 2, the rows Cyan and Spot, and a none-channel count of 1.
            int32_t none = 0;
            GTable<GBuffer> used;
            for (int32_t i = 0; i < names.Count(); ++i) {
                if (GBufferToStdString(names[i]) == "None")
                    ++none;
                else
                    used.Append(names[i]);
            }
            out->AddColorReal(kGOVICSeparations, used.Count(), 0);
            // Only the first name carries the heading; the following rows use the empty label so
            // that they read as one list.
            for (int32_t i = 0; i < used.Count(); ++i)
                out->AddColorText(i == 0 ? kGOVICSeparationNames : kGOVICEmptyLabel,
                                  GString(GBufferToStdString(used[i]).c_str()));
            out->AddColorFact(kGOVICAlternate, GOVICFamilyText(space->GetFinalSpace()));
            if (none > 0) out->AddColorReal(kGOVICNoneChannels, none, 0);
            break;
        }
        case 10: {
            out->AddColorFact(kGOVICBaseSpace, GOVICFamilyText(space->GetBaseSpace()));
            auto* indexed = dynamic_cast<GOIndexedSpace*>(space);
            // This is the highest index, not the number of colours: a table of 256 colours shows
            // 255.
            out->AddColorReal(kGOVICRange, indexed ? indexed->GetHival() : 0, 0);
            break;
        }
        case 11: {
            const int32_t type = space->GetColorSpaceType();
            // Yields labels 304029 to 304031. Kind 2 takes the remaining pattern types,
            // kTilingPattern and kPatternWithBase, and is the one written without a base-space
            // row.
            const int32_t kind = type == GOColorSpaceResource::kUncoloredTilingPattern ? 1
                                 : type == GOColorSpaceResource::kShadingPattern        ? 3
                                                                                         : 2;
            out->AddColorFact(kGOVICPatternType, kGOVICPatternType + kind);
            if (kind != 2) out->AddColorFact(kGOVICBaseSpace, GOVICFamilyText(space->GetBaseSpace()));
            break;
        }
        default: break;
    }
    // Closes the entry for every family, including those that add no rows, such as the device
    // spaces.
    out->EndColorLine();
}
