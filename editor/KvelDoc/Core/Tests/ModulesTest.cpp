// The module registry (made on request, destroyed newest first) and the
// registry of objects published under an interface's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "Modules.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;
using KvelSys::Core::FourCharCode;

namespace {

// Shared by the tests of this file and compared whole, so both the order and the number of entries
// matter. Modules add "make" and "delete" entries, and AskingModule adds "found" or "null".
std::vector<std::string> gLog;

class NamedModule : public Module {
public:
    // The body has to read fName, because the parameter has already been moved from when it runs.
    explicit NamedModule(std::string name) : fName(std::move(name)) { gLog.push_back("make " + fName); }
    ~NamedModule() override { gLog.push_back("delete " + fName); }
    void GetName(KvelSys::Core::uni16string& name) const override { name = ::AnsiStringToUni16(fName); }

private:
    std::string fName;
};

ModuleFactory Factory(const std::string& name) {
    // The name is captured by copy, so the factory can run long after the argument string is gone.
    // The bare pointer it returns is deleted later by DestroyModules, which is what puts the
    // "delete" entries in the log.
    return [name] { return new NamedModule(name); };
}

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    // The registry outlives a single test. Destroying the modules also forgets the factories, so
    // the next test can register the same code again, as several here do with "Edit".
    void TearDown() override { DestroyModules(); }
};

TEST_F(ModulesTest, TheFirstFactoryOfACodeStays) {
    const int32_t text = FourCharCode("Text");
    EXPECT_TRUE(RegisterModule(text, Factory("first")));
    EXPECT_FALSE(RegisterModule(text, Factory("second")));
    Module* module = GetModule(text);
    ASSERT_NE(module, nullptr);
    KvelSys::Core::uni16string name;
    module->GetName(name);
    EXPECT_EQ(name, u"first");
    EXPECT_EQ(GetModule(text), module);
    // Two lookups but one "make": the module is made at the first request and kept, and the
    // refused factory was never run.
    EXPECT_EQ(gLog, std::vector<std::string>{"make first"});
    module->GetProperties().Set<long>(1, 7);
    EXPECT_EQ(GetModule(text)->GetProperties().Get<long>(1), 7);
}

TEST_F(ModulesTest, AnUnregisteredCodeMakesNothingUntilRegistered) {
    const int32_t view = FourCharCode("View");
    EXPECT_EQ(GetModule(view), nullptr);
    // Asking twice shows that a miss leaves nothing behind. The code can still be registered below
    // and then makes its module.
    EXPECT_EQ(GetModule(view), nullptr);
    EXPECT_TRUE(gLog.empty());
    RegisterModule(view, Factory("view"));
    EXPECT_NE(GetModule(view), nullptr);
    EXPECT_EQ(gLog, std::vector<std::string>{"make view"});
}

TEST_F(ModulesTest, DestroyedNewestFirstAndForgotten) {
    // Registered but never requested, so no "delete layer" appears below. Its factory is forgotten
    // all the same, which the lookup of code 0 after DestroyModules shows.
    RegisterModule(0, Factory("layer"));
    RegisterModule(FourCharCode("Edit"), Factory("A"));
    RegisterModule(FourCharCode("Cert"), Factory("B"));
    RegisterModule(FourCharCode("PdfM"), Factory("C"));
    GetModule(FourCharCode("Edit"));
    GetModule(FourCharCode("Cert"));
    GetModule(FourCharCode("PdfM"));
    // Drops the three "make" entries, leaving the deletions alone to be compared.
    gLog.clear();
    DestroyModules();
    EXPECT_EQ(gLog, (std::vector<std::string>{"delete C", "delete B", "delete A"}));
    EXPECT_EQ(GetModule(FourCharCode("Edit")), nullptr);
    EXPECT_EQ(GetModule(0), nullptr);
    EXPECT_TRUE(RegisterModule(FourCharCode("Edit"), Factory("again")));
    EXPECT_NE(GetModule(FourCharCode("Edit")), nullptr);
}

// A module whose destructor asks for modules, its own code among them.
class AskingModule : public NamedModule {
public:
    AskingModule(std::string name, std::vector<int32_t> codes)
        : NamedModule(std::move(name)), fCodes(std::move(codes)) {}
    // This body runs before the base destructor, so a module's answers stand in the log ahead of
    // its own "delete" entry.
    ~AskingModule() override {
        for (int32_t code : fCodes) gLog.push_back(GetModule(code) ? "found" : "null");
    }

private:
    std::vector<int32_t> fCodes;
};

TEST_F(ModulesTest, ADestructorAskingForModulesFindsNone) {
    const int32_t first = FourCharCode("Crvl"), second = FourCharCode("Trap");
    RegisterModule(first, [=] { return new AskingModule("first", {second, first}); });
    RegisterModule(second, [=] { return new AskingModule("second", {first, second}); });
    GetModule(first);
    GetModule(second);
    gLog.clear();
    DestroyModules();
    // The second module, made last, goes first and gets null both for itself and for the first,
    // whose own deletion is logged later. A lookup that made a module anew would show here as a
    // "make" entry.
    EXPECT_EQ(gLog, (std::vector<std::string>{"null", "null", "delete second", "null", "null", "delete first"}));
}

TEST_F(ModulesTest, AnEmptyFactoryRaisesAndRecordsNothing) {
    // Registering an empty factory does not raise; the exception comes when GetModule calls it. No
    // module results, so DestroyModules has nothing to delete or log.
    RegisterModule(FourCharCode("Edit"), ModuleFactory());
    EXPECT_THROW(GetModule(FourCharCode("Edit")), boost::bad_function_call);
    DestroyModules();
    EXPECT_TRUE(gLog.empty());
}

struct ResourcesWindow : ObjectRegistry::Object {};
struct OtherWindow : ObjectRegistry::Object {};

TEST(ObjectRegistryTest, ALaterObjectReplacesTheFirst) {
    ResourcesWindow first, second;
    const std::string name = TypeName<ResourcesWindow>();
    EXPECT_NE(name, TypeName<OtherWindow>());
    EXPECT_EQ(ObjectRegistry::Find("never published"), nullptr);
    EXPECT_EQ(ObjectRegistry::Find<OtherWindow>(), nullptr);
    // The registry is given the address of a local object, so the entry must not outlast this
    // function.
    ObjectRegistry::Register(name, &first);
    EXPECT_EQ(ObjectRegistry::Find<ResourcesWindow>(), &first);
    ObjectRegistry::Register(name, &second);
    EXPECT_EQ(ObjectRegistry::Find<ResourcesWindow>(), &second);
    EXPECT_EQ(ObjectRegistry::Find(name), &second);
    // An object of another class under the name is not found as this one.
    OtherWindow other;
    ObjectRegistry::Register(name, &other);
    // The name still matches, but the typed lookup also checks the object's class and answers null
    // instead of a wrongly cast pointer.
    EXPECT_EQ(ObjectRegistry::Find<ResourcesWindow>(), nullptr);
    // This test has no fixture to tidy up, and without the erase the name would keep pointing at a
    // destroyed local.
    ObjectRegistry::Instance().erase(name);
}

}  // namespace
