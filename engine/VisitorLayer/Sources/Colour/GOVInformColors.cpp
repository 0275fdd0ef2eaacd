#include "GOVInformColors.h"

#include "GACachingHashingStrategy.h"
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
constexpr int32_t kGOVInformColorsMinProfile = 20;

void GOVInformColorsRegister() { GOVRegistry::RegisterPrototype(new GOVInformColors()); }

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

GOVInformColors::GOVInformColors(const GOVInformColors& other)
    : GOVInformLogWhenRun(other),
      fListing(other.fListing),
      fErrors(other.fErrors),
      fListingFlag(other.fListingFlag),
      fListingNumber(other.fListingNumber),
      fHashing(new GACachingHashingStrategy(kGOVInformColorsCacheSize)),
      fEntries(other.fEntries),
      fIndex(other.fIndex) {}

GOVInformColors::~GOVInformColors() = default;

void GOVInformColors::GetName(GString& out) const { GStringTable::GetString(kGOVInformColorsName, out); }
void GOVInformColors::GetDescription(GString& out) const { GetName(out); }

GOVRegistrationBlock* GOVInformColors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformColorsRegister, nullptr);
}

void GOVInformColors::SetUpMessages() {
    SetMessage(kGOVInformColorsMessage);
    fListing = CreateConfiguration(GetLevel(), 16);
    if (fListing) SetConfigurationMessage(fListing, kGOVInformColorsListingMessage);
    // The inform steps keep a detail level of 1 ("Ignore") that logging
    // does not raise: the errors then take the visitor's own level, or no
    // run would ever show them.
    fErrors = CreateConfiguration(GetFailureLevel() > 1 ? GetFailureLevel() : GetLevel(), 14);
    if (fErrors) SetConfigurationMessage(fErrors, kGOVInformColorsErrorMessage);
}

void GOVInformColors::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GOVInformLogWhenRun::MakeObjectID(out);
    if (fListingFlag) out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, out.Release(), fListingNumber));
}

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
    SpaceList added;
    for (GOColorSpaceResource* space : {fill, stroke}) {
        if (space && RecordColorSpace(space, added)) {
            SetFound();
            DescendColorSpace(space, added, 0);
        }
    }
    LogNewColorSpaces(added);
}

int32_t GOVInformColors::HashOf(GOColorSpaceResource* space) {
    const GAObject& object = space->GetObject();
    return object.GetType() == kGANull ? 0 : fHashing->Hash(object);
}

// Spaces are equal when they are of one type and their objects are equal in
// every entry; spaces without an object only to themselves.
int32_t GOVInformColors::Find(GOColorSpaceResource* space, int32_t hash) const {
    const auto range = fIndex.equal_range(hash);
    const int32_t type = space->GetColorSpaceType();
    const bool plain = space->GetObject().GetType() == kGANull;
    for (auto it = range.first; it != range.second; ++it) {
        GOColorSpaceResource* known = fEntries[it->second].space.Get();
        if (known == space) return static_cast<int32_t>(it->second);
        if (plain || known->GetObject().GetType() == kGANull || known->GetColorSpaceType() != type) continue;
        if (IsDeepEqual(known->GetObject(), space->GetObject())) return static_cast<int32_t>(it->second);
    }
    return -1;
}

bool GOVInformColors::RecordColorSpace(GOColorSpaceResource* space, SpaceList& added) {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    const int32_t page = pages.IsEmpty() || !pages[pages.Count() - 1] ? 0 : pages[pages.Count() - 1]->GetIndex() + 1;
    const int32_t hash = HashOf(space);
    const int32_t known = Find(space, hash);
    if (known >= 0) {
        if (page > 0) fEntries[static_cast<size_t>(known)].pages.AddValue(page);
        return false;
    }
    added.push_back(GSharedObject<GOColorSpaceResource>(space));
    Entry entry;
    entry.space = space;
    if (page > 0) entry.pages.AddValue(page);
    fIndex.emplace(hash, fEntries.size());
    fEntries.push_back(entry);
    return true;
}

void GOVInformColors::DescendColorSpace(GOColorSpaceResource* space, SpaceList& added, int32_t depth) {
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kIndexed:
        case GOColorSpaceResource::kShadingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern: {
            GOColorSpaceResource* base = space->GetBaseSpace();
            if (!base || base == space || depth >= kGOVInformColorsMaxDepth) return;
            if (RecordColorSpace(base, added)) {
                SetFound();
                DescendColorSpace(base, added, depth + 1);
            }
            return;
        }
        case GOColorSpaceResource::kICCBased: {
            const int32_t before = GEngineErrorList::Instance().Count();
            if (CheckICCProfile(space)) return;
            // A check that noted nothing (no profile, or one without a
            // readable description) still tells of an invalid profile.
            const int32_t message =
                GEngineErrorList::Instance().Count() > before ? GetLastEngineError() : kInvalidProfile;
            if (!fErrors) return;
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
        while (length < kGOVInformColorsMinProfile) {
            const int32_t got = stream->Read(chunk, kGOVInformColorsMinProfile - length);
            if (got <= 0) break;
            length += got;
        }
        if (length < kGOVInformColorsMinProfile) {
            GEngineErrorList::Instance().Append(kInvalidProfile, 1);
            return false;
        }
        stream->Rewind();
        GString description;
        return reader.GetDescription(description);
    } catch (const GException&) {
        return false;
    }
}

void GOVInformColors::LogNewColorSpaces(const SpaceList& added) {
    if (added.empty() || !IsLoggingActive()) return;
    LogHit();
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
                    entry.pages.Format(pages, 0, GString(","), GString("-"));
                    LogFact("ColorSpacePageRange", GAutoPtr<GrValue>(new GrValueString(pages)));
                }
                ++fListingNumber;
            }
        }
    } catch (...) {
        fListingFlag = listing;
        throw;
    }
    fListingFlag = listing;
}
