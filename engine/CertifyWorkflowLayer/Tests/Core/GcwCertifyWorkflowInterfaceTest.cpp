/*
 * Checks that the shared-editing slot owns what is put into it, with a probe that reports its own
 * deletion.
 */
#include <gtest/gtest.h>

#include "GcwCertifyWorkflowInterface.h"
#include "GcwSharedEditingInterface.h"
#include "GcwtSharedEditingCoreImp.h"

namespace {

class ProbeEditing : public GcwtSharedEditingCoreImp {
public:
    explicit ProbeEditing(bool* deleted) : fDeleted(deleted) {}
    ~ProbeEditing() override {
        *fDeleted = true;
        // The slot is cleared before the old implementation goes.
        EXPECT_NE(GetSharedEditing(), this);
    }

private:
    // Belongs to the test and must outlive the probe, whose destructor writes through it.
    bool* fDeleted;
};

TEST(GcwCertifyWorkflowInterfaceTest, SettingAnInterfaceDeletesTheOneBefore) {
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new ProbeEditing(&firstDeleted);
    SetSharedEditing(first);
    // Setting the pointer already held must not delete it, or the slot would keep a dangling
    // pointer.
    SetSharedEditing(first);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(GetSharedEditing(), first);
    SetSharedEditing(new ProbeEditing(&secondDeleted));
    EXPECT_TRUE(firstDeleted);
    SetSharedEditing(nullptr);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(GetSharedEditing(), nullptr);
    EXPECT_FALSE(HasCertifyWorkflow());
    EXPECT_EQ(GetCertifyWorkflow(), nullptr);
}

}  // namespace
