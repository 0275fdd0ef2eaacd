// OPI pictures wrapped in forms before a save: which objects are wrapped,
// where the forms go, what they carry, and the wrapping undone and redone
// with the step before it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Actions.h"
#include "ContentClasses.h"
#include "OpiForms.h"
#include "OpiInfo.h"
#include "PathBuilder.h"
#include "PictureTestSupport.h"

using namespace KvelDoc;

namespace opi_forms_test {

void Ready() {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
}

// A picture of 4 x 2 pixels, linked to a high-resolution file when a path
// is given, placed over 400 x 200 units at (x, 0).
std::shared_ptr<const KvelPaint::PicturePaint> Picture(const char* opiFile, int32_t x) {
    auto paint = picture_support::MakePaint(picture_support::MakeSource(4, 2, 1, 0, std::vector<uint8_t>(8, 9)), 1,
                                            false, false, KvelPaint::Transformation(400, 0, 0, 200, x, 0));
    if (opiFile) paint->GetPicture()->SetFileSpec(std::make_shared<KvelSys::FileSpec>(opiFile));
    return paint;
}

Path* Pictured(const char* opiFile, int32_t x) {
    auto* path = new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(x, 0, 400, 200)));
    path->SetFillPaint(Picture(opiFile, x));
    return path;
}

std::vector<ContentObject*> Children(Content& content) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

std::vector<ContentObject*> Children(ContentObject& object) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

// A step of its own before the save.
class NothingAction : public ContentAction {
public:
    explicit NothingAction(Content* content) : ContentAction(content, Permissions()) {}
    KvelSys::Core::uni16string GetName() const override { return u"nothing"; }
    void Do() override {}
    void Redo() override {}
    void Undo() override {}
};

struct Scene {
    Document document{KvelObj::Rectangle(0, 0, 100000, 100000)};
    std::shared_ptr<PageContent> content;
    Scene() {
        Ready();
        content = (*document.PagesBegin())->GetContent();
    }
};

TEST(OpiFormsTest, EdgeCases) {
    Scene scene;
    Content& content = *scene.content;
    Path* first = Pictured("/tmp/first-hires.tif", 0);
    Path* plain = Pictured(nullptr, 500);
    Path* second = Pictured("/tmp/second-hires.tif", 1000);
    content.AddObject(first);
    content.AddObject(plain);
    content.AddObject(second);
    // A clipping path with an OPI picture, and one object inside a clip.
    Path* clip = Pictured("/tmp/clip.tif", 0);
    clip->SetClippingPath(true);
    content.AddObject(clip);
    auto* clipGroup = new Group;
    auto* clipped = Pictured("/tmp/clipped.tif", 0);
    auto* groupClip = new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, 10, 10)));
    groupClip->SetClippingPath(true);
    auto* clipping = new Group;
    clipping->SetClippingPath(true);
    clipping->AddObject(clipped);
    clipGroup->AddObject(clipping);
    clipGroup->AddObject(groupClip);
    content.AddObject(clipGroup);
    // A form of an earlier write.
    auto* earlier = new Form;
    Path* inEarlier = Pictured("/tmp/earlier.tif", 2000);
    earlier->AddObject(inEarlier);
    earlier->SetOpiInfo(std::make_shared<KvelImg::OpiInfo>(
        KvelSys::FileSpec("/tmp/earlier.tif"), u"earlier.tif", KvelImg::OpiSize{4, 2}, KvelImg::OpiCropRect{0, 0, 4, 2},
        KvelImg::OpiPosition()));
    content.AddObject(earlier);

    AddFormsForOpiPictures(scene.document);

    const std::vector<ContentObject*> top = Children(content);
    ASSERT_EQ(top.size(), 6u);
    auto* firstForm = dynamic_cast<Form*>(top[0]);
    auto* secondForm = dynamic_cast<Form*>(top[2]);
    ASSERT_NE(firstForm, nullptr);
    ASSERT_NE(secondForm, nullptr);
    EXPECT_EQ(Children(*firstForm), std::vector<ContentObject*>{first});
    EXPECT_EQ(top[1], plain);
    EXPECT_EQ(Children(*secondForm), std::vector<ContentObject*>{second});
    EXPECT_EQ(top[3], clip);
    EXPECT_EQ(Children(*clipping), std::vector<ContentObject*>{clipped});
    EXPECT_EQ(top[5], earlier);
    EXPECT_EQ(Children(*earlier), std::vector<ContentObject*>{inEarlier});
    // What a form carries: the file, the picture's size, its whole pixel
    // rectangle and the placed corners (upper left, upper right, lower right).
    const auto info = secondForm->GetOpiInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(info->GetFile().GetFullPathUtf8()), "/tmp/second-hires.tif");
    EXPECT_EQ(info->GetName(), KvelSys::Core::uni16string(u"/tmp/second-hires.tif"));
    EXPECT_EQ(info->GetSize().width, 4);
    EXPECT_EQ(info->GetSize().height, 2);
    EXPECT_EQ(info->GetCropRect().right, 4);
    EXPECT_EQ(info->GetCropRect().bottom, 2);
    EXPECT_EQ(info->GetPosition().AnchorPoint(0), KvelObj::Point(1000, 200));
    EXPECT_EQ(info->GetPosition().AnchorPoint(2), KvelObj::Point(1400, 200));
    EXPECT_EQ(info->GetPosition().AnchorPoint(8), KvelObj::Point(1400, 0));
    ASSERT_NE(secondForm->GetTransparency(), nullptr);
    EXPECT_TRUE(secondForm->GetTransparency()->IsEqual(KvelBlend::Transparency()));
    // A second write wraps nothing again.
    AddFormsForOpiPictures(scene.document);
    EXPECT_EQ(Children(content), top);
    EXPECT_EQ(Children(*firstForm), std::vector<ContentObject*>{first});
}

// The wrapping belongs to the step before it: undone and redone with it,
// into the same form.
TEST(OpiFormsTest, WrappingIsUndoneAndRedoneWithTheStepBefore) {
    Scene scene;
    Content& content = *scene.content;
    Path* before = Pictured(nullptr, 0);
    Path* pictured = Pictured("/tmp/hires.tif", 500);
    Path* after = Pictured(nullptr, 1000);
    content.AddObject(before);
    content.AddObject(pictured);
    content.AddObject(after);
    ActionList& history = scene.document.GetActionList();
    ASSERT_NE((new NothingAction(&content))->Execute(), nullptr);
    const size_t steps = history.GetSize();
    AddFormsForOpiPictures(scene.document);
    ASSERT_EQ(history.GetSize(), steps + 1);
    auto* form = dynamic_cast<Form*>(Children(content)[1]);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE((*(history.End(false) += -1))->IsLinked());
    history.Undo(true);
    EXPECT_EQ(Children(content), (std::vector<ContentObject*>{before, pictured, after}));
    EXPECT_EQ(history.GetPosition(), int32_t(steps) - 1);
    history.Redo(true);
    EXPECT_EQ(Children(content), (std::vector<ContentObject*>{before, form, after}));
    EXPECT_EQ(Children(*form), std::vector<ContentObject*>{pictured});
    // The history's clearing deletes the form with the document's objects.
}

}  // namespace opi_forms_test
