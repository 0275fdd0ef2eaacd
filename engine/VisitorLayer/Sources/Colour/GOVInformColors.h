#pragma once
// Gathers the colour spaces of the report (identity 1207): each selected
// object that brings colour spaces not met before in the run gets one
// record listing them (an Indexed or pattern space brings its base with
// it); at the end of the document every space is listed with the pages it
// was used on ("1-3,5"). An ICC-based space whose profile cannot be read
// gets a colour-error record. "No colors" when nothing used a colour space.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GRangeSet.h"
#include "GSharedObject.h"
#include "GOVInformLogWhenRun.h"

class GACachingHashingStrategy;
class GOColorSpaceResource;
class GOVRegistrationBlock;
class GrRecordConfiguration;
class GString;

class GOVInformColors : public GOVInformLogWhenRun {
public:
    static constexpr int32_t kIdentity = 1207;
    static constexpr int32_t kInvalidProfile = 1200010;

    GOVInformColors();
    GOVInformColors(const GOVInformColors& other);
    ~GOVInformColors() override;

    GOVisitorBase* Clone() const override { return new GOVInformColors(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetCategory() const override { return 5; }
    int32_t GetNothingFoundMessage() const override { return 4309871; }
    // The new-space records go under the visitor's own configuration; the
    // listing and the colour errors under two more.
    void SetUpMessages() override;
    // While the listing runs each listed space is an object of its own.
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void InformText(GOText* object) override;
    void InformPath(GOPath* object) override;
    void InformImageInterface(GOImageInterface* object) override;
    void InformShading(GOShading* object) override;
    void InformEndDocument(GODocument* object) override;

    // True when the ICC-based space's profile stream exists, holds at least
    // 20 bytes and its description can be read; a shorter stream notes
    // error 1200010 in the engine error list.
    static bool CheckICCProfile(GOColorSpaceResource* space);

    // One entry per colour space of the record's "ColorSpace": a head with
    // the family, the rows of the family, the end of the line.
    bool WriteInformEntry(const GOVInformValues& values, int32_t page, const GRectBase<double>& box) override;
    // The family number of a space (1 Gray to 11 Pattern; 0 for none).
    static int32_t GetFamilyNumber(GOColorSpaceResource* space);

    GrRecordConfiguration* GetListingConfiguration() const { return fListing; }
    GrRecordConfiguration* GetErrorConfiguration() const { return fErrors; }

    static GOVRegistrationBlock* MakeRegistration();

private:
    typedef std::vector<GSharedObject<GOColorSpaceResource>> SpaceList;
    struct Entry {
        GSharedObject<GOColorSpaceResource> space;
        GRangeSet pages;
    };

    void InformColorSpace(GOColorSpaceResource* space);
    void InformColorSpacePair(GOColorSpaceResource* fill, GOColorSpaceResource* stroke);
    bool RecordColorSpace(GOColorSpaceResource* space, SpaceList& added);
    void DescendColorSpace(GOColorSpaceResource* space, SpaceList& added, int32_t depth);
    void LogNewColorSpaces(const SpaceList& added);
    static void WriteSpaceEntry(GOColorSpaceResource* space, int32_t page, const GRectBase<double>& box);
    // The entry of an equal space, or -1.
    int32_t Find(GOColorSpaceResource* space, int32_t hash) const;
    int32_t HashOf(GOColorSpaceResource* space);

    GrRecordConfiguration* fListing = nullptr;
    GrRecordConfiguration* fErrors = nullptr;
    bool fListingFlag = false;
    int32_t fListingNumber = 0;
    std::unique_ptr<GACachingHashingStrategy> fHashing;
    std::vector<Entry> fEntries;
    std::unordered_multimap<int32_t, size_t> fIndex;
};
