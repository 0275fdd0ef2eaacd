// The registry and the visitor layer's start: prototypes filed by the
// registration functions that the layers above add, clones for callers,
// counted starts and stops, failing lower layers and failing registrations.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GOVCoreLayer.h"
#include "GOVLayer.h"
#include "GOVSupportLayer.h"
#include "GprLayer.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// A test prototype that counts the live instances of its class.
class GOVRTAction : public govtest::GOVTestAction {
public:
    GOVRTAction(int32_t code, double startWidth) {
        SetIdentityNumber(code);
        width = startWidth;
        PublishParameters();
        ++live;
    }
    GOVRTAction(const GOVRTAction& other) : GOVTestAction(other) { ++live; }
    ~GOVRTAction() override { --live; }
    GOVisitorBase* Clone() const override { return new GOVRTAction(*this); }
    static int live;
};
int GOVRTAction::live = 0;

int gGOVRTUnregistered = 0;
int gGOVRTRegistrations = 0;

// One class with two variants, 5001 and 5002.
void GOVRTRegisterVariants() {
    ++gGOVRTRegistrations;
    GOVRegistry::RegisterPrototype(new GOVRTAction(5001, 1.0));
    GOVRegistry::RegisterPrototype(new GOVRTAction(5002, 2.0));
}
void GOVRTUnregister() { ++gGOVRTUnregistered; }
GOVRegistrationBlock* GOVRTVariants() { return new GOVRegistrationBlock(GOVRTRegisterVariants, GOVRTUnregister); }

void GOVRTRegisterOther() { GOVRegistry::RegisterPrototype(new GOVRTAction(5003, 3.0)); }
GOVRegistrationBlock* GOVRTOther() { return new GOVRegistrationBlock(GOVRTRegisterOther, GOVRTUnregister); }

// Files one prototype and then fails.
void GOVRTRegisterFailing() {
    GOVRegistry::RegisterPrototype(new GOVRTAction(5004, 4.0));
    throw std::runtime_error("registration failed");
}
GOVRegistrationBlock* GOVRTFailing() { return new GOVRegistrationBlock(GOVRTRegisterFailing, GOVRTUnregister); }

bool GOVRTRefuseFileLayer() { return false; }

class GOVRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        gGOVRTUnregistered = 0;
        gGOVRTRegistrations = 0;
        GOVAddRegistrationFunction(GOVRTVariants);
        GOVAddRegistrationFunction(GOVRTOther);
    }
    void TearDown() override {
        while (GOVLayerCount() > 0) GOVLayerStop();
        GOVRemoveRegistrationFunction(GOVRTVariants);
        GOVRemoveRegistrationFunction(GOVRTOther);
        GOVRemoveRegistrationFunction(GOVRTFailing);
        SetObjectLayerHooks(GAObjectLayerHooks());
        EXPECT_EQ(GOVRTAction::live, 0);
    }
};

}  // namespace

TEST_F(GOVRegistryTest, CreateGivesANewCloneOfThePrototypePerCall) {
    ASSERT_TRUE(GOVLayerStart());
    EXPECT_EQ(GOVRTAction::live, 3);
    std::unique_ptr<GOVisitorBase> a(GOVRegistry::Create(5001));
    std::unique_ptr<GOVisitorBase> b(GOVRegistry::Create(5001));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), GOVRegistry::Find(5001));
    for (GOVisitorBase* made : {a.get(), b.get()}) {
        EXPECT_EQ(made->GetIdentityCode(), 5001);
        EXPECT_EQ(static_cast<GOVRTAction*>(made)->width, 1.0);
        EXPECT_EQ(made->GetFamily(), GOVisitorBase::kFamilyCheck);
        // Equal to the prototype: its parameter values are shared.
        GOVisitorBase* prototype = const_cast<GOVisitorBase*>(GOVRegistry::Find(5001));
        EXPECT_EQ(made->FindParameter(GBuffer("Width"))->GetImp(), prototype->FindParameter(GBuffer("Width"))->GetImp());
    }
    // The variants of one class differ in their settings.
    std::unique_ptr<GOVisitorBase> variant(GOVRegistry::Create(5002));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(static_cast<GOVRTAction*>(variant.get())->width, 2.0);
    for (int32_t code : {-1, 0, 999999}) EXPECT_EQ(GOVRegistry::Create(code), nullptr) << code;
    // A clone belongs to its caller and outlives the registry.
    GOVLayerStop();
    EXPECT_EQ(GOVRegistry::Create(5001), nullptr);
    EXPECT_EQ(static_cast<GOVRTAction*>(a.get())->width, 1.0);
}

TEST_F(GOVRegistryTest, OnlyTheLastStopDeletesThePrototypesAndRunsTheUnregisterFunctions) {
    const int32_t before = GOVRegistry::GetCount();
    ASSERT_TRUE(GOVLayerStart());
    ASSERT_TRUE(GOVLayerStart());
    EXPECT_EQ(gGOVRTRegistrations, 1);
    const int32_t started = GOVRegistry::GetCount();
    EXPECT_GE(started, before + 3);
    GOVLayerStop();
    EXPECT_EQ(GOVRegistry::GetCount(), started);
    EXPECT_EQ(GOVRTAction::live, 3);
    EXPECT_EQ(gGOVRTUnregistered, 0);
    GOVLayerStop();
    EXPECT_EQ(GOVRegistry::GetCount(), before);
    EXPECT_EQ(GOVRTAction::live, 0);
    EXPECT_EQ(gGOVRTUnregistered, 2);
    EXPECT_EQ(GOVRegistry::Create(5003), nullptr);
    // Every layer below is stopped as often as it was started.
    EXPECT_EQ(GOVLayerCount(), 0);
    EXPECT_EQ(GOVCoreLayerCount(), 0);
    EXPECT_EQ(GprLayerCount(), 0);
    EXPECT_EQ(GOVSupportLayerCount(), 0);
    // A stop without a start changes nothing.
    GOVLayerStop();
    EXPECT_EQ(GOVLayerCount(), 0);
}

TEST_F(GOVRegistryTest, TheFirstStartRegistersTheMessageTables) {
    GStringTable::Terminate();
    ASSERT_TRUE(GOVLayerStart());
    EXPECT_EQ(GStringTable::GetString(410330).ToStdString(GUTF8Encoding::Instance()), "Unknown action");
}

TEST_F(GOVRegistryTest, AFailingLowerLayerRegistersNothing) {
    GAObjectLayerHooks refusing;
    refusing.startFileLayer = GOVRTRefuseFileLayer;
    SetObjectLayerHooks(refusing);
    EXPECT_FALSE(GOVLayerStart());
    EXPECT_EQ(GOVLayerCount(), 0);
    EXPECT_EQ(gGOVRTRegistrations, 0);
    EXPECT_EQ(GOVRegistry::Find(5001), nullptr);
    EXPECT_EQ(GOVRTAction::live, 0);
}

TEST_F(GOVRegistryTest, AThrowingRegistrationKeepsTheBlocksBeforeItUntilTheLastStop) {
    GOVAddRegistrationFunction(GOVRTFailing);
    GOVRemoveRegistrationFunction(GOVRTOther);
    GOVAddRegistrationFunction(GOVRTOther);  // now after the failing one
    EXPECT_THROW(GOVLayerStart(), std::runtime_error);
    EXPECT_EQ(GOVRegistrationBlock::GetCurrent(), nullptr);
    // The block before it stays; what the failing one filed is gone; the
    // ones after it did not run.
    EXPECT_NE(GOVRegistry::Find(5001), nullptr);
    EXPECT_EQ(GOVRegistry::Find(5004), nullptr);
    EXPECT_EQ(GOVRegistry::Find(5003), nullptr);
    EXPECT_EQ(GOVRTAction::live, 2);
    EXPECT_EQ(GOVLayerCount(), 1);
    GOVLayerStop();
    EXPECT_EQ(GOVRTAction::live, 0);
    EXPECT_EQ(GOVRegistry::Find(5001), nullptr);
}

namespace {

GOVRegistrationBlock* gGOVRTInner = nullptr;
GOVRegistrationBlock* gGOVRTSeenAfterInner = nullptr;

// Makes a failing block inside its own register function.
void GOVRTRegisterOuter() {
    GOVRegistry::RegisterPrototype(new GOVRTAction(5005, 5.0));
    try {
        gGOVRTInner = new GOVRegistrationBlock(GOVRTRegisterFailing, GOVRTUnregister);
    } catch (std::runtime_error&) {
    }
    gGOVRTSeenAfterInner = GOVRegistrationBlock::GetCurrent();
    GOVRegistry::RegisterPrototype(new GOVRTAction(5006, 6.0));
}

}  // namespace

TEST_F(GOVRegistryTest, AThrowingRegisterFunctionLeavesThePreviousBlockCurrent) {
    ASSERT_TRUE(GOVLayerStart());
    {
        GOVRegistrationBlock outer(GOVRTRegisterOuter, nullptr);
        EXPECT_EQ(gGOVRTInner, nullptr);
        EXPECT_EQ(gGOVRTSeenAfterInner, &outer);
        EXPECT_EQ(GOVRegistrationBlock::GetCurrent(), nullptr);
        ASSERT_EQ(outer.GetCodes().Count(), 2);
        EXPECT_EQ(outer.GetCodes()[0], 5005);
        EXPECT_EQ(outer.GetCodes()[1], 5006);
        EXPECT_EQ(GOVRegistry::Find(5004), nullptr);
        EXPECT_NE(GOVRegistry::Find(5006), nullptr);
    }
    EXPECT_EQ(GOVRegistry::Find(5005), nullptr);
    EXPECT_EQ(GOVRTAction::live, 3);
}

TEST_F(GOVRegistryTest, FilingACodeAgainReplacesAndDeletesTheOldPrototype) {
    ASSERT_TRUE(GOVLayerStart());
    {
        GOVRegistrationBlock again([] { GOVRegistry::RegisterPrototype(new GOVRTAction(5001, 9.0)); }, nullptr);
        EXPECT_EQ(GOVRTAction::live, 3);
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(5001));
        EXPECT_EQ(static_cast<GOVRTAction*>(made.get())->width, 9.0);
    }
    // The block that filed it last took it away; the first block finds no
    // entry for the code when it goes.
    EXPECT_EQ(GOVRegistry::Find(5001), nullptr);
    GOVLayerStop();
    EXPECT_EQ(GOVRTAction::live, 0);
}

TEST_F(GOVRegistryTest, APrototypeFiledOutsideABlockIsRefused) {
    EXPECT_THROW(GOVRegistry::RegisterPrototype(new GOVRTAction(5007, 7.0)), GException);
    EXPECT_EQ(GOVRegistry::Find(5007), nullptr);
    EXPECT_EQ(GOVRTAction::live, 0);
}

namespace {

GOVRegistrationBlock* gGOVRTNested = nullptr;

// Files one code, makes a block that files two of its own, files one more.
void GOVRTRegisterAroundNested() {
    GOVRegistry::RegisterPrototype(new GOVRTAction(5008, 8.0));
    gGOVRTNested = new GOVRegistrationBlock(GOVRTRegisterVariants, nullptr);
    GOVRegistry::RegisterPrototype(new GOVRTAction(5009, 9.0));
}

}  // namespace

TEST_F(GOVRegistryTest, NestedBlocksFileIntoTheInnermostAndEachTakesOnlyItsOwn) {
    ASSERT_TRUE(GOVLayerStart());
    const int32_t before = GOVRegistry::GetCount();
    {
        // A register function that files nothing: no codes, and its end
        // changes nothing.
        GOVRegistrationBlock empty([] {}, nullptr);
        EXPECT_EQ(empty.GetCodes().Count(), 0);
    }
    EXPECT_EQ(GOVRegistry::GetCount(), before);
    {
        GOVRegistrationBlock outer(GOVRTRegisterAroundNested, nullptr);
        std::unique_ptr<GOVRegistrationBlock> inner(gGOVRTNested);
        ASSERT_EQ(outer.GetCodes().Count(), 2);
        EXPECT_EQ(outer.GetCodes()[0], 5008);
        EXPECT_EQ(outer.GetCodes()[1], 5009);
        ASSERT_EQ(inner->GetCodes().Count(), 2);
        EXPECT_EQ(inner->GetCodes()[0], 5001);
        EXPECT_EQ(inner->GetCodes()[1], 5002);
        // The inner block replaced the layer's 5001 and 5002; ending it
        // takes exactly those two away.
        inner.reset();
        EXPECT_EQ(GOVRegistry::Create(5001), nullptr);
        EXPECT_EQ(GOVRegistry::Create(5002), nullptr);
        std::unique_ptr<GOVisitorBase> still(GOVRegistry::Create(5008));
        EXPECT_NE(still, nullptr);
        EXPECT_NE(GOVRegistry::Find(5003), nullptr);
    }
    EXPECT_EQ(GOVRegistry::Find(5008), nullptr);
    EXPECT_EQ(GOVRegistry::Find(5009), nullptr);
    EXPECT_NE(GOVRegistry::Find(5003), nullptr);
}
