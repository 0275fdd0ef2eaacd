// The flattener's content walk and the clip optimiser over pages whose
// clips cover each case: containing rectangles dropped, others kept, groups
// thinned, rotated clips left alone, and forms visited at every use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClipOptimizeVisitor.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOPath.h"
#include "QVFlattenerTestSupport.h"

namespace {

// Shares the steps from a content string to a short text for the clip that remains, so a case can
// be written as input and expected letters.
class ClipOptimizeTest : public qvtest::DocumentTest {
protected:
    // The clip of the first path of the page's content after the optimiser
    // walked it; `kinds` lists what remains (P a clip path, T a text clip,
    // G a group), "-" for no clip.
    std::string ClipAfter(const std::string& content) {
        std::unique_ptr<GODocument> document = PageOfContent(content);
        // Declared between the document and the page: locals are destroyed in reverse, so the page
        // handle goes first, then the scope, then the document.
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        QVTrapper::ClipOptimizeVisitor visitor;
        page->GetContent()->Accept(visitor);
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i)
            if (auto* path = dynamic_cast<GOPath*>(page->GetContent()->GetAt(i))) return Kinds(path->GetClip());
        return "no path";
    }

    // Calls itself for the members of a group, so a group of a path and a text clip reads G(PT)
    // and nesting shows as inner brackets. An unknown class gives \"?\", which matches no expected
    // text.
    static std::string Kinds(GOClippingObject* clip) {
        if (clip == nullptr) return "-";
        if (dynamic_cast<GOClipPath*>(clip)) return "P";
        if (dynamic_cast<GOClipText*>(clip)) return "T";
        auto* group = dynamic_cast<GOClippingGroup*>(clip);
        if (group == nullptr) return "?";
        std::string text = "G(";
        for (int32_t i = 0; i < group->GetCount(); ++i) text += Kinds(group->GetAt(i));
        return text + ")";
    }
};

// Each case paints the same rectangle under a different clip and names what must be left. A
// failure prints the case's name.
TEST_F(ClipOptimizeTest, ClipsThatCannotCutAreDropped) {
    struct Case {
        const char* name;
        std::string content;
        std::string clip;
    };
    // Covers 20 to 50 in both directions. A clip from 10 to 90 contains it and can go, while one
    // from 10 to 30 cuts it and must stay.
    const std::string fill = "0 0 1 rg 20 20 30 30 re f";
    // The cases with five lines, a diagonal and a rotated matrix keep their clip although it
    // surrounds the path, since only a plain upright four-cornered rectangle is dropped. When all
    // members go, no empty group remains; when a text clip is left, it stays inside its group.
    const Case cases[] = {
        {"a containing rectangle", "q 10 10 80 80 re W n " + fill + " Q", "-"},
        {"a rectangle the path sticks out of", "q 10 10 20 20 re W n " + fill + " Q", "P"},
        {"move and three lines, closed", "q 10 10 m 90 10 l 90 90 l 10 90 l h W n " + fill + " Q", "-"},
        {"five lines", "q 10 10 m 50 10 l 90 10 l 90 90 l 10 90 l h W n " + fill + " Q", "P"},
        {"a diagonal", "q 10 10 m 90 10 l 95 95 l 10 90 l h W n " + fill + " Q", "P"},
        {"a rotated clip matrix", "q 0.8 0.6 -0.6 0.8 50 0 cm -500 -500 1000 1000 re W n " + fill + " Q", "P"},
        {"two containing rectangles", "q 10 10 80 80 re W n 5 5 90 90 re W n " + fill + " Q", "-"},
        {"a containing rectangle and a text clip",
         "q 10 10 80 80 re W n BT 7 Tr /F 24 Tf 20 30 Td (Hi) Tj ET " + fill + " Q", "G(T)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipAfter(c.content), c.clip) << c.name;
}

// Two paths share one clip group: dropping it for the first leaves the
// second's group whole.
TEST_F(ClipOptimizeTest, SharedGroupsAreCopiedBeforeTheyChange) {
    // The clips span 10 to 90 and 5 to 100. The first path, 20 to 50, lies inside both and loses
    // its clip; the second, 0 to 100, sticks out of both and needs them.
    const std::string content = "q 10 10 80 80 re W n 5 5 95 95 re W n 20 20 30 30 re f 0 0 100 100 re f Q";
    std::unique_ptr<GODocument> document =
        Pages({"/Contents 4 0 R"}, {"<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                        "\nendstream"});
    GOContextScope scope(document.get());
    GSharedObject<GOPage> page = document->GetPage(0);
    QVTrapper::ClipOptimizeVisitor visitor;
    page->GetContent()->Accept(visitor);
    std::vector<std::string> clips;
    for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i)
        if (auto* path = dynamic_cast<GOPath*>(page->GetContent()->GetAt(i))) clips.push_back(Kinds(path->GetClip()));
    // Thinning the group in place for the first path would have taken both members from the
    // second, whose text would then no longer be G(PP).
    EXPECT_EQ(clips, (std::vector<std::string>{"-", "G(PP)"}));
}

// The page draws form X twice, the second time moved by 20 in both directions, because what a clip
// cuts can depend on where the form is placed.
TEST_F(ClipOptimizeTest, FormsAreVisitedAtEveryUse) {
    const std::string form = "0 0 1 rg 0 0 10 10 re f";
    const std::string content = "q /X Do Q q 1 0 0 1 20 20 cm /X Do Q";
    std::unique_ptr<GODocument> document = Pages(
        {"/Resources << /XObject << /X 5 0 R >> >> /Contents 4 0 R"},
        {"<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length " + std::to_string(form.size()) + " >>\nstream\n" +
             form + "\nendstream"});
    GOContextScope scope(document.get());
    GSharedObject<GOPage> page = document->GetPage(0);
    // Counts each call and passes it on to the base class, so the optimiser's own work still
    // happens during the count.
    struct Counting : QVTrapper::ClipOptimizeVisitor {
        int forms = 0, paths = 0;
        void BeginForm(GOForm* form) override {
            ++forms;
            ClipOptimizeVisitor::BeginForm(form);
        }
        void VisitPath(GOPath* path) override {
            ++paths;
            ClipOptimizeVisitor::VisitPath(path);
        }
    } counting;
    page->GetContent()->Accept(counting);
    // One form object used twice must count as 2; a walk that remembered forms already seen would
    // give 1.
    EXPECT_EQ(counting.forms, 2);
    // The page has no path of its own and the form has one, so two uses make 2.
    EXPECT_EQ(counting.paths, 2);
}

}  // namespace
