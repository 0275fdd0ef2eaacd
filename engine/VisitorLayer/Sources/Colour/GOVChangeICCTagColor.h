#pragma once
// Fix that tags colour with an ICC profile (identity 2066): device and
// calibrated colour spaces of one family (gray, RGB, CMYK or Lab) are
// replaced by an ICC-based space made from the chosen profile, wherever
// the objects in scope paint with them; with "ReplaceAlreadyTagged" also
// ICC-based spaces of another profile with as many components. Colour
// values are not touched. "State" chooses the colours concerned: 0 none,
// 1 fill and stroke, 2 fill only, 3 stroke only.
#include <cstdint>

#include "GOVChange.h"
#include "GSharedObject.h"
#include "GString.h"

class GOColorSpaceResource;
class GPathName;

class GOVChangeICCTagColor : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2066;
    // Values of "ColorSpace", the family to tag.
    enum : int32_t { kGraySelector = 0, kRGBSelector = 1, kCMYKSelector = 2, kLabSelector = 5 };

    explicit GOVChangeICCTagColor(bool replaceAlreadyTagged = false, int32_t state = 1);
    // The settings and the shared ICC space; not the working copy of a run.
    GOVChangeICCTagColor(const GOVChangeICCTagColor& other);
    ~GOVChangeICCTagColor() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // "Tag with ICC profile" and the profile's description.
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // Only with an ICC space.
    bool IsReady(GString& message) override;
    void PrepareRun() override;
    void FinishRun() override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeColorSpaceResource(GOColorSpaceResource* space) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    // When the file exists: the ICC space made from it when the profile is
    // of the code's family (else none), the code, and the file's name.
    void SetProfileFile(const GPathName& path, int32_t colorSpace);

    GOColorSpaceResource* GetICCSpace() const { return fSpace.Get(); }
    int32_t GetColorSpace() const { return fColorSpace; }
    const GString& GetICCName() const { return fICCName; }
    bool GetReplaceAlreadyTagged() const { return fReplaceAlreadyTagged; }
    int32_t GetState() const { return fState; }
    void SetState(int32_t state);
    // For run-table dumps: "(retag, state) family profile".
    std::string DescribeArguments() const;

private:
    void ApplyState();

    GSharedObject<GOColorSpaceResource> fSpace;    // in the scratch document
    GSharedObject<GOColorSpaceResource> fWorking;  // in the document of the run
    int32_t fColorSpace = kGraySelector;
    GString fICCName;
    bool fReplaceAlreadyTagged = false;
    int32_t fState = 1;
};
