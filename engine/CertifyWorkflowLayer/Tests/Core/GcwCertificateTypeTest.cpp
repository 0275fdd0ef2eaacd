/*
 * Checks that a certificate type reads its major and minor numbers from its version text, also
 * after that text is replaced.
 */
#include <gtest/gtest.h>

#include "GcwCertificateType.h"

namespace {

TEST(GcwCertificateTypeTest, MajorAndMinorVersionsComeFromTheTypeVersion) {
    const struct {
        const char* version;
        // A missing part or one without digits counts as 0, so "3" gives 3 and 0. A number too
        // large for 32 bits stops at INT32_MAX, and the minor after it is still read.
        int32_t major, minor;
    } cases[] = {{"1.0", 1, 0}, {"2.15", 2, 15}, {"3", 3, 0}, {"", 0, 0}, {".4", 0, 4}, {"7.x", 7, 0},
                 {"99999999999.1", INT32_MAX, 1}};
    for (const auto& c : cases) {
        GcwCertificateType type(GBuffer("com.example"), GBuffer(c.version), GString("T"), 1);
        EXPECT_EQ(type.GetMajorVersion(), c.major) << c.version;
        EXPECT_EQ(type.GetMinorVersion(), c.minor) << c.version;
    }
    GcwCertificateType type(GBuffer("com.example"), GBuffer("1.0"), GString("T"), 2);
    type.SetTypeVersion(GBuffer("4.2"));
    type.SetTypeDescription(GString("New"));
    EXPECT_EQ(type.GetTypeID(), GBuffer("com.example"));
    EXPECT_EQ(type.GetMajorVersion(), 4);
    EXPECT_EQ(type.GetTypeDescription(), GString("New"));
    EXPECT_EQ(type.GetClassKind(), 2);
}

}  // namespace
