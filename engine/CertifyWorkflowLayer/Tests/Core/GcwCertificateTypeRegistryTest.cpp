/*
 * Checks how certificate types are given slots, found by type id and released. Each successful
 * registration takes a new slot at the end and returns its index; a type that is removed or
 * replaced leaves its slot empty, so the indexes of the others do not shift. The boolean passed
 * along decides whether the registry deletes the client, which the probes report through a flag of
 * the test. The fixture clears the shared registry around each test, so slots start at 0.
 */
#include <gtest/gtest.h>

#include "GcwCertificateType.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwTestSupport.h"

namespace {

using gcwtest::ProbeClient;
namespace reg = GcwCertificateTypeRegistry;

class GcwCertificateTypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { reg::ClearCertificateTypes(); }
    void TearDown() override { reg::ClearCertificateTypes(); }
};

TEST_F(GcwCertificateTypeRegistryTest, ASecondClientOfATypeIdReplacesTheFirstInANewSlot) {
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new ProbeClient("com.example.a", 1, &firstDeleted);
    auto* second = new ProbeClient("com.example.a", 2, &secondDeleted);
    EXPECT_EQ(reg::RegisterCertificateType(first, true, 5), 0);
    EXPECT_EQ(reg::RegisterCertificateType(second, true, 6), 1);
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    // The replaced type leaves a hole that still counts: two slots, one of them empty, and the id
    // now leads to slot 1.
    EXPECT_EQ(reg::GetCertificateType(0), nullptr);
    ASSERT_NE(reg::GetCertificateType(1), nullptr);
    EXPECT_EQ(reg::GetCertificateType(1)->GetClassKind(), 2);
    EXPECT_EQ(reg::GetCertificateTypeCount(), 2);
    EXPECT_EQ(reg::FindCertificateTypeIndex(GBuffer("com.example.a")), 1);
    EXPECT_EQ(reg::FindCertificateType(GBuffer("com.example.a")), reg::GetCertificateType(1));
    EXPECT_EQ(reg::GetCertificateTypeClass(GBuffer("com.example.a")), second);
    EXPECT_EQ(reg::GetCertificateTypeApplication(GBuffer("com.example.a")), 6);
    reg::ClearCertificateTypes();
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(reg::GetCertificateTypeCount(), 0);
}

TEST_F(GcwCertificateTypeRegistryTest, ClassKindZeroIsRefused) {
    bool deleted = false;
    EXPECT_EQ(reg::RegisterCertificateType(new ProbeClient("com.example.z", 0, &deleted), true, 1), -1);
    // The registry owns the client once it is passed with true, even when it refuses it, so the
    // caller must not delete it after a -1.
    EXPECT_TRUE(deleted);
    // A client kept by its caller is refused but not deleted.
    ProbeClient kept("com.example.z", 0, &deleted);
    // The refused probe above has set the flag, so it is reset before it can tell anything about
    // the kept one.
    deleted = false;
    EXPECT_EQ(reg::RegisterCertificateType(&kept, false, 1), -1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(reg::GetCertificateTypeCount(), 0);
    EXPECT_EQ(reg::FindCertificateTypeIndex(GBuffer("com.example.z")), -1);
    EXPECT_EQ(reg::GetCertificateTypeClass(GBuffer("com.example.z")), nullptr);
    EXPECT_EQ(reg::GetCertificateTypeApplication(GBuffer("com.example.z")), -1);
    // A refused type still unregisters the earlier type of its id.
    EXPECT_EQ(reg::RegisterCertificateType(new ProbeClient("com.example.y", 1), true, 1), 0);
    EXPECT_EQ(reg::RegisterCertificateType(new ProbeClient("com.example.y", 0), true, 1), -1);
    // Neither type is left under the id: the first went before the second was refused, so a failed
    // registration is not without effect.
    EXPECT_EQ(reg::FindCertificateTypeIndex(GBuffer("com.example.y")), -1);
}

TEST_F(GcwCertificateTypeRegistryTest, UnregisteringEmptiesTheSlotOnly) {
    bool deleted = false;
    EXPECT_EQ(reg::RegisterCertificateType(new ProbeClient("com.example.a", 1, &deleted), true, 1), 0);
    EXPECT_EQ(reg::RegisterCertificateType(new ProbeClient("com.example.b", 1), true, 1), 1);
    // Slots 0 and 1 are taken, which makes 2 the first index past the end.
    for (int32_t bad : {-1, 2, 100}) EXPECT_FALSE(reg::UnregisterCertificateType(bad)) << bad;
    EXPECT_TRUE(reg::UnregisterCertificateType(0));
    EXPECT_TRUE(deleted);
    // The slot still exists but is empty, and emptying it again reports false.
    EXPECT_FALSE(reg::UnregisterCertificateType(0));
    EXPECT_EQ(reg::FindCertificateTypeIndex(GBuffer("com.example.b")), 1);
    // Slot 0 is free but not used again; the new type gets 2.
    EXPECT_EQ(reg::RegisterCertificateType(new ProbeClient("com.example.a", 1), true, 1), 2);
}

TEST_F(GcwCertificateTypeRegistryTest, AClientRegisteringItsTypeAgainIsKept) {
    bool deleted = false;
    auto* client = new ProbeClient("com.example.a", 1, &deleted);
    EXPECT_EQ(reg::RegisterCertificateType(client, true, 1), 0);
    // Replacing the earlier type of the id would normally delete its client, but here it is the
    // one being registered. Deleting it would leave slot 1 with a dangling pointer.
    EXPECT_EQ(reg::RegisterCertificateType(client, true, 2), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(reg::GetCertificateTypeClass(GBuffer("com.example.a")), client);
    reg::ClearCertificateTypes();
    // The client was registered twice, yet it is deleted only now, when the last slot that holds
    // it goes.
    EXPECT_TRUE(deleted);
}

}  // namespace
