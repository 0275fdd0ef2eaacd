#include <gtest/gtest.h>

#include <string>

#include "GPrInterface.h"
#include "GflFlavorData.h"
#include "GrReportTestSupport.h"

namespace {

struct FlavorTextCase {
    int32_t major, updateValue, releaseKind, preRelease, build;
    const char* version;
    const char* full;
};

TEST(GflFlavorDataTest, VersionTexts) {
    const FlavorTextCase cases[] = {
        {12, 0, 4, 0, 48, "12", "12 Build 48"},
        {9, 200, 2, 3, 7, "09, update 2 Beta 3", "09, update 2 Beta 3 Build 7"},
        {0, 0, 0, 0, 1, "00", "00 Build 1"},
        {11, -100, 4, 0, 2, "11", "11 Build 2"},  // negative update: no update part
        {12, 150, 3, 2, 5, "12, update 1 RC 2", "12, update 1 RC 2 Build 5"},
        {10, 0, 1, 4, 9, "10 Alpha 4", "10 Alpha 4 Build 9"},
    };
    for (const FlavorTextCase& c : cases) {
        GflFlavorData data(GString("Ostrix Vudurudiz"), c.major, c.updateValue, c.releaseKind, c.preRelease, c.build);
        EXPECT_EQ(grtest::U8(data.GetVersionText()), c.version) << c.version;
        EXPECT_EQ(grtest::U8(data.GetFullVersionText()), c.full) << c.full;
        EXPECT_EQ(grtest::U8(data.GetProductName()), "Ostrix Vudurudiz");
    }
}

class FlavorProbe : public GflFlavorData {
public:
    explicit FlavorProbe(bool* deleted) : GflFlavorData(GString("P"), 12, 0, 4, 0, 48), fDeleted(deleted) {}
    ~FlavorProbe() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

TEST(GflFlavorDataTest, SetterReplacesAndDeletesThePreviousInstance) {
    GflFlavorData::SetFlavorData(nullptr);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), nullptr);
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new FlavorProbe(&firstDeleted);
    GflFlavorData::SetFlavorData(first);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), first);
    // Installing the held instance again must not delete it.
    GflFlavorData::SetFlavorData(first);
    EXPECT_FALSE(firstDeleted);
    auto* second = new FlavorProbe(&secondDeleted);
    GflFlavorData::SetFlavorData(second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), second);
    GflFlavorData::SetFlavorData(nullptr);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), nullptr);
}

TEST(GPrInterfaceTest, HostInformationEntriesByNumber) {
    EXPECT_TRUE(GPrInterface::GetHostInfo(GPrInterface::kHostReportAuthor).IsEmpty());
    GPrInterface::SetHostInfo(GPrInterface::kHostReportAuthor, GString("Jane Roe"));
    GPrInterface::SetHostInfo(2000005, GString("Print Shop"));
    EXPECT_EQ(grtest::U8(GPrInterface::GetHostInfo(2000004)), "Jane Roe");
    EXPECT_EQ(grtest::U8(GPrInterface::GetHostInfo(2000005)), "Print Shop");
    GPrInterface::SetHostInfo(2000004, GString(""));
    EXPECT_TRUE(GPrInterface::GetHostInfo(2000004).IsEmpty());
    EXPECT_EQ(grtest::U8(GPrInterface::GetHostInfo(2000005)), "Print Shop");
    GPrInterface::SetHostInfo(2000005, GString(""));

    EXPECT_TRUE(GPrInterface::GetHostAppName().IsEmpty());
    GPrInterface::SetHostApp(GString("Editor"), GString("3.1"));
    EXPECT_EQ(grtest::U8(GPrInterface::GetHostAppName()), "Editor");
    EXPECT_EQ(grtest::U8(GPrInterface::GetHostAppVersion()), "3.1");
    GPrInterface::SetHostApp(GString(), GString());
}

}  // namespace
