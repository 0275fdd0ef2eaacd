// The add and inform families: which containers and objects reach the
// hooks, and what an addition reports and logs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOContent.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVAdd.h"
#include "GOVFamilyTestSupport.h"
#include "GOVInform.h"
#include "GOVisitorTestSupport.h"

namespace {

// Adds what the test gives it and notes the hooks and reports in one line
// of events with the loggers.
class AddTestStep : public GOVDefaultAdd {
public:
    explicit AddTestStep(std::vector<std::string>& events) : fEvents(events) { SetLevel(3); }
    GOVisitorBase* Clone() const override { return new AddTestStep(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t AddBeginPage(GOPage*, GOVAddedObjects& added) override {
        fEvents.push_back("AddBeginPage");
        for (GOObject* object : objects) added.Append(object);
        return result;
    }
    int32_t AddDocument(GODocument*, GOVAddedObjects&) override {
        fEvents.push_back("AddDocument");
        return result;
    }
    int32_t AddBeginContent(GOContent*, GOVAddedObjects&) override {
        fEvents.push_back("AddBeginContent");
        return 0;
    }
    void LogPage(GOPage*) override { fEvents.push_back("LogPage"); }
    void LogDocument(GODocument*) override { fEvents.push_back("LogDocument"); }
    std::vector<GOObject*> objects;
    int32_t result = 1;

private:
    std::vector<std::string>& fEvents;
};

// Notes the order in which the general hooks are reached.
class InformTestStep : public GOVDefaultInform {
public:
    GOVisitorBase* Clone() const override { return new InformTestStep(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void InformElement(GOElement* object) override { Note("Element", object); }
    void InformPathBase(GOPathBase*) override { calls.push_back("PathBase"); }
    void InformTextBase(GOTextBase*) override { calls.push_back("TextBase"); }
    void InformImageInterface(GOImageInterface*) override { calls.push_back("ImageInterface"); }
    void InformFontResource(GOFontResource*) override { calls.push_back("FontResource"); }
    void InformEndPage(GOPage*) override { calls.push_back("EndPage"); }
    std::vector<std::string> calls;
    std::vector<const void*> elements;

private:
    void Note(const char* name, GOElement* object) {
        calls.push_back(name);
        elements.push_back(dynamic_cast<const void*>(object));
    }
};

class GOVAddInformTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        SetChangeLogger(new govfamily::ChangeLog(events));
        SetBBoxLogger(new govfamily::BoxLog(boxes));
    }
    void TearDown() override {
        SetBBoxLogger(nullptr);
        LayerFixture::TearDown();
    }
    std::vector<std::string> events;
    std::vector<std::string> boxes;
};

}  // namespace

// Two paths and an annotation added to a page: one box change per path,
// from the empty box, none for the annotation, then the page's report; an
// addition to the document is reported and logged as one change; an
// unselected page is not offered; a hook answering other than 1 leaves no
// trace.
TEST_F(GOVAddInformTest, AdditionsLogTheirElementsAndReportTheContainer) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document(govfamily::MakeDocument({"0 0 10 10 re f 20 20 5 5 re f", ""}));
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_EQ(content->GetCount(), 2);
    omtest::Concrete<GOAnnotation> annotation;
    AddTestStep step(events);
    EXPECT_EQ(step.GetFamily(), 6);
    EXPECT_EQ(step.GetRequiredPermissions(), 4u);
    EXPECT_TRUE(step.ChangesDocument());
    EXPECT_EQ(step.GetCategory(), 2);
    EXPECT_TRUE(step.GetProcessingStrategy()->WantsObject(GOTypeSet(3)));
    step.objects = {content->GetAt(0), &annotation, content->GetAt(1)};

    step.BeginPage(page.Get());
    EXPECT_EQ(events, std::vector<std::string>{}) << "an unselected page is not offered";
    page->PushSelection(true);
    step.BeginPage(page.Get());
    EXPECT_EQ(events, (std::vector<std::string>{"AddBeginPage", "LogBoxChange [0 0 0 0] [0 0 10 10]",
                                                "LogBoxChange [0 0 0 0] [20 20 25 25]", "LogPage"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"LogBoxes [0 0 0 0] [0 0 10 10]", "LogBoxes [0 0 0 0] [20 20 25 25]"}));

    events.clear();
    document->PushSelection(true);
    step.VisitDocument(document.get());
    EXPECT_EQ(events, (std::vector<std::string>{"AddDocument", "LogDocument", "LogChange"}));

    events.clear();
    step.result = 2;
    step.BeginPage(page.Get());
    step.VisitDocument(document.get());
    EXPECT_EQ(events, (std::vector<std::string>{"AddBeginPage", "AddDocument"}));

    // The content hooks forward to AddBeginContent; other visits do nothing.
    events.clear();
    content->PushSelection(true);
    step.BeginPageContent(static_cast<GOPageContent*>(content));
    static_cast<GOPath*>(content->GetAt(0))->PushSelection(true);
    step.VisitPath(static_cast<GOPath*>(content->GetAt(0)));
    EXPECT_EQ(events, std::vector<std::string>{"AddBeginContent"});
}

// Inform hooks see selected objects only (resources and end visits
// included), a path's element hook before its path part, an image through
// its XObject part; inform steps start without logging.
TEST_F(GOVAddInformTest, InformHooksSeeSelectedObjectsInOrder) {
    govtest::GOVTestObjects objects;
    InformTestStep step;
    EXPECT_EQ(step.GetFamily(), 3);
    EXPECT_EQ(step.GetRequiredPermissions(), 0u);
    EXPECT_FALSE(step.ChangesDocument());
    EXPECT_EQ(step.GetCategory(), 0);
    EXPECT_EQ(step.GetLevel(), 1);
    EXPECT_EQ(step.GetFailureLevel(), 1);
    step.SetLevel(3);
    InformTestStep copy(step);
    EXPECT_EQ(copy.GetLevel(), 3);

    step.VisitPath(&objects.path);
    step.VisitType1FontResource(&objects.type1Font);
    EXPECT_TRUE(step.calls.empty());
    for (GOObject* object : std::vector<GOObject*>{&objects.path, &objects.text, &objects.inlineImage, &objects.image,
                                                   &objects.shading, &objects.xobject, &objects.type1Font,
                                                   &objects.page})
        object->PushSelection(true);
    step.VisitPath(&objects.path);
    step.VisitText(&objects.text);
    step.VisitInlineImage(&objects.inlineImage);
    step.VisitImage(&objects.image);
    step.VisitShading(&objects.shading);
    step.VisitXObject(&objects.xobject);
    step.VisitType1FontResource(&objects.type1Font);
    step.EndPage(&objects.page);
    step.VisitPathBase(&objects.path);
    EXPECT_EQ(step.calls, (std::vector<std::string>{"Element", "PathBase", "Element", "TextBase", "Element",
                                                    "ImageInterface", "Element", "ImageInterface", "Element",
                                                    "Element", "FontResource", "EndPage"}));
    std::vector<const void*> expected;
    for (GOObject* object : std::vector<GOObject*>{&objects.path, &objects.text, &objects.inlineImage, &objects.image,
                                                   &objects.shading, &objects.xobject})
        expected.push_back(dynamic_cast<const void*>(object));
    EXPECT_EQ(step.elements, expected);
}
