// The change family: which visits reach which hooks, what is reported and
// what goes to the change and box loggers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GMatrixBase.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVChange.h"
#include "GOVFamilyTestSupport.h"
#include "GOVisitorTestSupport.h"

namespace {

// A fix whose hooks answer what the test asks and note that they ran; its
// logging operations note their calls.
class ChangeTestFix : public GOVDefaultChange {
public:
    ChangeTestFix() { SetLevel(3); }
    GOVisitorBase* Clone() const override { return new ChangeTestFix(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    int32_t ChangePath(GOPath* object) override {
        if (move) object->SetMatrix(GMatrixBase<double>(2, 0, 0, 2, 5, 5));
        return Hook("ChangePath");
    }
    int32_t ChangeBeginPage(GOPage*) override { return Hook("ChangeBeginPage"); }
    int32_t ChangeFontResource(GOFontResource*) override { return Hook("ChangeFontResource"); }
    int32_t ChangeFormResource(GOFormResource*) override { return Hook("ChangeFormResource"); }
    int32_t ChangeEndFormResource(GOFormResource*) override { return Hook("ChangeEndFormResource"); }

    void LogPath(GOPath*) override { calls.push_back("LogPath"); }
    void LogPage(GOPage*) override { calls.push_back("LogPage"); }
    void LogFontResource(GOFontResource*) override { calls.push_back("LogFontResource"); }
    void LogFormResource(GOFormResource*) override { calls.push_back("LogFormResource"); }

    std::map<std::string, int32_t> results;
    std::vector<std::string> calls;
    bool move = false;

private:
    int32_t Hook(const char* name) {
        calls.push_back(name);
        return results[name];
    }
};

// A fix that overrides only the hook of every graphic element.
class ChangeTestElementFix : public GOVDefaultChange {
public:
    GOVisitorBase* Clone() const override { return new ChangeTestElementFix(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t ChangeElement(GOElement* object) override {
        reached.push_back(dynamic_cast<const void*>(object));
        return 0;
    }
    int32_t ChangeTextBase(GOTextBase*) override {
        parts.push_back("TextBase");
        return 0;
    }
    int32_t ChangePathBase(GOPathBase*) override {
        parts.push_back("PathBase");
        return 0;
    }
    int32_t ChangeImageInterface(GOImageInterface*) override {
        parts.push_back("ImageInterface");
        return 0;
    }
    std::vector<const void*> reached;
    std::vector<std::string> parts;
};

class GOVChangeTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        SetChangeLogger(new govfamily::ChangeLog(logged));
        SetBBoxLogger(new govfamily::BoxLog(logged));
    }
    void TearDown() override {
        SetChangeLoggingEnabled(true);
        SetBBoxLogger(nullptr);
        LayerFixture::TearDown();
    }
    std::vector<std::string> logged;
};

}  // namespace

// The family's fixed answers.
TEST_F(GOVChangeTest, TheFamilyAnswers) {
    ChangeTestFix fix;
    EXPECT_EQ(fix.GetFamily(), 1);
    EXPECT_EQ(fix.GetRequiredPermissions(), 4u);
    EXPECT_TRUE(fix.ChangesDocument());
    EXPECT_EQ(fix.GetCategory(), 2);
    EXPECT_TRUE(fix.LogsSelectedObjectsOnly());
    EXPECT_TRUE(fix.GetLogElementBoxes());
    fix.SetLogElementBoxes(false);
    ChangeTestFix copy(fix);
    EXPECT_FALSE(copy.GetLogElementBoxes());
    EXPECT_NE(copy.GetExceptionHandler(), fix.GetExceptionHandler());
    EXPECT_EQ(static_cast<GOVisitorExHandler*>(copy.GetExceptionHandler())->GetVisitor(), &copy);
    GOProcessingStrategy* strategy = fix.GetProcessingStrategy();
    EXPECT_TRUE(strategy->WantsObject(GOTypeSet(55)));
    EXPECT_TRUE(strategy->WantsObject(GOTypeSet(10)));
}

// Bit 0 reports (with a current database and a level other than 1), any
// change is logged; a hook answering 0 leaves no trace.
TEST_F(GOVChangeTest, ResultBitsDecideReportAndChangeLog) {
    govtest::GOVTestObjects objects;
    objects.page.PushSelection(true);
    const struct {
        int32_t result;
        bool database;
        int32_t level;
        std::vector<std::string> calls;
        std::vector<std::string> logged;
    } cases[] = {
        {1, true, 3, {"ChangeBeginPage", "LogPage"}, {"LogChange"}},
        {2, true, 3, {"ChangeBeginPage"}, {"LogChange"}},
        {3, true, 3, {"ChangeBeginPage", "LogPage"}, {"LogChange"}},
        {0, true, 3, {"ChangeBeginPage"}, {}},
        {4, true, 3, {"ChangeBeginPage"}, {}},
        {1, false, 3, {"ChangeBeginPage"}, {"LogChange"}},
        {1, true, 1, {"ChangeBeginPage"}, {"LogChange"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GrReportDatabase> database(c.database ? new GrReportDatabase() : nullptr);
        std::unique_ptr<GrReportDatabaseScope> current(c.database ? new GrReportDatabaseScope(database.get()) : nullptr);
        ChangeTestFix fix;
        fix.SetLevel(c.level);
        fix.results["ChangeBeginPage"] = c.result;
        logged.clear();
        fix.BeginPage(&objects.page);
        EXPECT_EQ(fix.calls, c.calls) << c.result << " " << c.database << " " << c.level;
        EXPECT_EQ(logged, c.logged) << c.result << " " << c.database << " " << c.level;
    }
}

// Unselected objects are not offered to their hooks; resources are,
// whatever their selection; the end of a form resource goes to the hook of
// the form resource.
TEST_F(GOVChangeTest, SelectionDecidesExceptForResources) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    govtest::GOVTestObjects objects;
    ChangeTestFix fix;
    fix.results["ChangeFontResource"] = 1;
    fix.results["ChangeFormResource"] = 1;
    fix.VisitPath(&objects.path);
    fix.BeginPage(&objects.page);
    fix.VisitType1FontResource(&objects.type1Font);
    fix.EndFormResource(&objects.formResource);
    EXPECT_EQ(fix.calls, (std::vector<std::string>{"ChangeFontResource", "LogFontResource", "ChangeFormResource",
                                                   "LogFormResource"}));
    EXPECT_EQ(logged, (std::vector<std::string>{"LogChange", "LogChange"}));
}

// A changed path hands its boxes before and after to both loggers and is
// not reported with result 2; with box logging off nothing is logged; with
// change logging switched off the report stays and the change is lost.
TEST_F(GOVChangeTest, PathsLogTheirBoxes) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"0 0 10 10 re f"}));
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->GetCount(), 1);
    GOPath* path = dynamic_cast<GOPath*>(content->GetAt(0));
    ASSERT_NE(path, nullptr);
    path->PushSelection(true);

    ChangeTestFix fix;
    fix.move = true;
    fix.results["ChangePath"] = 2;
    fix.VisitPath(path);
    EXPECT_EQ(fix.calls, std::vector<std::string>{"ChangePath"});
    EXPECT_EQ(logged, (std::vector<std::string>{"LogBoxes [0 0 10 10] [5 5 25 25]",
                                                "LogBoxChange [0 0 10 10] [5 5 25 25]"}));

    logged.clear();
    ChangeTestFix quiet;
    quiet.SetLogElementBoxes(false);
    quiet.results["ChangePath"] = 1;
    quiet.VisitPath(path);
    EXPECT_EQ(quiet.calls, (std::vector<std::string>{"ChangePath", "LogPath"}));
    EXPECT_TRUE(logged.empty());

    const bool was = SetChangeLoggingEnabled(false);
    EXPECT_TRUE(was);
    ChangeTestFix off;
    off.results["ChangePath"] = 1;
    off.VisitPath(path);
    EXPECT_EQ(off.calls, (std::vector<std::string>{"ChangePath", "LogPath"}));
    EXPECT_EQ(logged.size(), 1u) << "only the box logger hears of it";
    EXPECT_FALSE(SetChangeLoggingEnabled(true));
}

// A fix that overrides only ChangeElement sees every graphic element, texts
// and paths after their base parts and images after their image part.
TEST_F(GOVChangeTest, ElementHookSeesEveryGraphicElement) {
    govtest::GOVTestObjects objects;
    ChangeTestElementFix fix;
    // The bare test objects have no geometry to measure.
    fix.SetLogElementBoxes(false);
    std::vector<const void*> expected;
    const auto select = [](GOObject& object) { object.PushSelection(true); };
    select(objects.path);
    select(objects.text);
    select(objects.inlineImage);
    select(objects.shading);
    select(objects.xobject);
    select(objects.form);
    select(objects.image);
    select(objects.psXObject);
    fix.VisitPath(&objects.path);
    fix.VisitText(&objects.text);
    fix.VisitInlineImage(&objects.inlineImage);
    fix.VisitShading(&objects.shading);
    fix.VisitXObject(&objects.xobject);
    fix.BeginForm(&objects.form);
    fix.VisitImage(&objects.image);
    fix.VisitPSXObject(&objects.psXObject);
    for (GOObject* object : std::vector<GOObject*>{&objects.path, &objects.text, &objects.inlineImage, &objects.shading,
                                                   &objects.xobject, &objects.form, &objects.image, &objects.psXObject})
        expected.push_back(dynamic_cast<const void*>(object));
    EXPECT_EQ(fix.reached, expected);
    EXPECT_EQ(fix.parts, (std::vector<std::string>{"PathBase", "TextBase", "ImageInterface", "ImageInterface"}));
    // The part visits and the end of a form do not reach it.
    fix.reached.clear();
    fix.VisitPathBase(&objects.path);
    fix.VisitTextBase(&objects.text);
    fix.EndForm(&objects.form);
    EXPECT_TRUE(fix.reached.empty());
}

// GetChangeLogger is never null: without an installed logger one is made.
TEST_F(GOVChangeTest, TheChangeLoggerIsNeverNull) {
    SetChangeLogger(nullptr);
    GOVChangeLogger* made = GetChangeLogger();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GOVChangeLoggerNull*>(made), nullptr);
    EXPECT_EQ(GetChangeLogger(), made);
    SetChangeLoggingEnabled(false);
    EXPECT_NE(GetChangeLogger(), made);
    EXPECT_NE(dynamic_cast<GOVChangeLoggerNull*>(GetChangeLogger()), nullptr);
}
