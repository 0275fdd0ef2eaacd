#pragma once
// Reports ICC-based colour spaces whose embedded profile is newer than a
// configured ICC version: colour-space resources (an Indexed space through
// its base) and the blending space of pages and form XObjects that are
// transparency groups. A revision of -1 stands for any: 2 with minor and
// bug fix -1 lets every 2.x.x profile pass. Every hit marks the shared
// compliance flag failed.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOColorSpaceResource;

// The version word of an ICC profile header for major.minor.bugfix: the
// major revision in binary-coded decimal in the top byte, then the minor and
// the bug-fix revision a nibble each (2.3.0 is 0x02300000). Nothing is
// checked: pass major 0 to 99 and minor and bug fix 0 to 9.
uint32_t MakeICCVersionWord(int32_t major, int32_t minor, int32_t bugFix);

// The ICC-based space whose profile a colour space paints by: the space
// itself, or the base of an Indexed space or of a pattern space (through an
// uncoloured pattern's [/Pattern base] step). Null for a tiling pattern's
// own space and for spaces that rest on no ICC profile.
GOColorSpaceResource* GOVICCBasedSpaceBeneath(GOColorSpaceResource* space);

class GOVCheckICCProfileVersion : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4328;

    GOVCheckICCProfileVersion(int32_t major, int32_t minor, int32_t bugFix);
    // Copies the revisions; the storage flags start clear.
    GOVCheckICCProfileVersion(const GOVCheckICCProfileVersion& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    int32_t GetVersion() const override { return 2; }
    // False at the first of: major outside 1 to 99, minor or bug fix
    // outside -1 to 9, a bug fix without a minor revision.
    bool IsReady(GString& message) override;

    // Version 1: key 1 the packed version word. Version 2: keys 1 to 3 the
    // three revisions, and keys 4 and 5 the storage flags when they are not
    // both set. A check read from either form keeps to the form it can.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    void LogColorSpaceResource(GOColorSpaceResource* object) override;
    void LogPage(GOPage* object) override;
    void LogForm(GOForm* object) override;
    void LogDocument(GODocument*) override {}

    // Whether the space's profile is newer than the configured version.
    bool IsNewer(GOColorSpaceResource* space) const;
    // Whether a found version (major, minor, bug fix) is newer.
    bool IsNewerVersion(int32_t major, int32_t minor, int32_t bugFix) const;
    // "2", "2.3" or "2.3.0".
    GString VersionText() const;
    int32_t GetMajorRevision() const { return fMajor; }
    int32_t GetMinorRevision() const { return fMinor; }
    int32_t GetBugFixRevision() const { return fBugFix; }
    std::string DescribeArguments() const;

private:
    void Test(GOColorSpaceResource* space);

    int32_t fMajor;
    int32_t fMinor;
    int32_t fBugFix;
    bool fStoredFirst = false;
    bool fStoredSecond = false;
};
