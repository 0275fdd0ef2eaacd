#pragma once
// Reports a document whose number of separations does not satisfy the
// comparison with the reference number (0 less than, 1 at most, 2 equal, 3
// not equal, 4 greater than, 5 at least). The plates that the selected
// paths, texts, images and shadings ink are gathered over the whole
// document and counted at its end; "None" never counts, and the flags leave
// out the process plates, plates inked only at 0 % tint, "All" and the names
// of the special list.
#include <cstdint>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOVCheck.h"
#include "GString.h"
#include "GTable.h"

class GOVCheckNumSeparations : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3159;

    GOVCheckNumSeparations(int32_t comparison = 2, int32_t count = 0, int32_t ignoreProcess = 0,
                           int32_t ignoreZeroTint = 1, int32_t ignoreAll = 0, int32_t ignoreNamed = 0,
                           const std::vector<GString>& names = {});
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }

    // Keys 1 to 5, the special names from key 6 ended by an empty string,
    // and ExcludeZero after it when it is off (then version 2, else 1).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void PrepareRun() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* object) override;

    int32_t GetComparison() const { return fCompare; }
    int32_t GetCount() const { return fNumOfSpotColors; }
    int32_t GetIgnoreProcess() const { return fExcludeProcess ? 1 : 0; }
    int32_t GetIgnoreZeroTint() const { return fExcludeZero ? 1 : 0; }
    int32_t GetIgnoreAll() const { return fExcludeAll ? 1 : 0; }
    int32_t GetIgnoreNamed() const { return fExcludeSpecial ? 1 : 0; }
    const GTable<GBuffer>& GetSpecialSpot() const { return fSpecialSpot; }
    const GTable<GBuffer>& GetFoundPlates() const { return fFoundPlates; }
    // The names counted from the plates found.
    void GetCountedPlates(GTable<GBuffer>& out) const;
    // Whether `count` satisfies the comparison.
    bool Passes(int32_t count) const;
    // The arguments as a builder passes them.
    std::string DescribeArguments() const;

private:
    int32_t fCompare;
    int32_t fNumOfSpotColors;
    bool fExcludeProcess;
    bool fExcludeZero;
    bool fExcludeAll;
    bool fExcludeSpecial;
    GTable<GBuffer> fSpecialSpot;
    GTable<GBuffer> fExclusionList;
    GTable<GBuffer> fFoundPlates;
};
