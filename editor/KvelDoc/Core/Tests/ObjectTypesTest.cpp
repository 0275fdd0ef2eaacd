// Object types: the registry with its replacement by code and its newest-
// first answers, the unknown-object default, objects made from geometry,
// the common properties of a selection, and the visitor that skips groups.
#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentTexts.h"
#include "ObjectTypes.h"
#include "ObjectUpgrader.h"
#include "PathBuilder.h"

using namespace KvelDoc;

namespace group_test {
KvelObj::Compound* GroupSquare(int32_t x, int32_t y, int32_t size);
}

namespace object_types_test {

using group_test::GroupSquare;

// A type of a code of the test's choosing that accepts what its predicate
// accepts and makes objects from geometry when told to.
class TypesTestType : public virtual ObjectType {
public:
    // With makes left false the type answers null in NewObject, which lets an older type have its
    // turn.
    TypesTestType(uint32_t code, boost::function<bool(const ContentObject&)> accepts, bool makes = false)
        : fCode(code), fAccepts(std::move(accepts)), fMakes(makes) {}
    uint32_t GetTypeCode() const override { return fCode; }
    bool IsOfType(const ContentObject& object) const override { return fAccepts(object); }
    ContentObject* NewObject(KvelObj::Compound* geometry) const override {
        // Returns before the geometry is touched, so it is still whole for the next type that is
        // asked.
        if (!fMakes) return nullptr;
        auto* made = new Path(geometry);
        // The name tells this type's objects from those of PathType, which leaves the name empty.
        made->SetName(u"made by test type");
        return made;
    }
    CommonBase* NewCommon() const override { return new GroupCommon; }

private:
    uint32_t fCode;
    boost::function<bool(const ContentObject&)> fAccepts;
    bool fMakes;
};

class ObjectTypesTest : public ::testing::Test {
protected:
    // Registered types are global. Clearing before as well as after a test means it neither sees
    // types left by others nor leaves its own behind.
    void SetUp() override { ClearObjectTypes(); }
    void TearDown() override { ClearObjectTypes(); }
};

// The content takes the path over; the returned pointer is for further changes, such as hiding or
// locking it, and must not be deleted by the caller.
Path* TypesTestPathIn(Content& content, bool clipping = false, bool selected = true) {
    auto* path = new Path(GroupSquare(0, 0, 100));
    content.AddObject(path);
    if (clipping) path->SetClippingPath(true);
    if (selected) path->PushSelection(true);
    return path;
}

}  // namespace object_types_test

using namespace object_types_test;

TEST_F(ObjectTypesTest, ARegistrationReplacesTheTypesOfItsCode) {
    auto* first = new PathType;
    auto* group = new GroupType;
    RegisterObjectType(first);
    RegisterObjectType(group);
    EXPECT_EQ(&FindObjectType(kPathTypeCode), first);
    auto* second = new TypesTestType(kPathTypeCode, [](const ContentObject& o) {
        return dynamic_cast<const Path*>(&o) != nullptr;
    });
    RegisterObjectType(second);
    EXPECT_EQ(&FindObjectType(kPathTypeCode), second);
    EXPECT_EQ(&FindObjectType(kGroupTypeCode), group);
    // Registered in the order path, group, path again. The replacement counts as the newest rather
    // than taking the old place, and the replaced type is gone, so two entries remain: second,
    // then group.
    const auto newest = ObjectTypesNewestFirst();
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].get(), second);
    EXPECT_EQ(newest[1].get(), group);
}

TEST_F(ObjectTypesTest, TheNewestTypeThatAcceptsAnObjectSpeaksForIt) {
    RegisterObjectType(new GroupType);
    // This predicate accepts layers alone. The marked group and the form below fail it and go on
    // to the older GroupType, while the layer stops here.
    auto* layers = new TypesTestType(kLayerTypeCode, [](const ContentObject& o) {
        return dynamic_cast<const Layer*>(&o) != nullptr;
    });
    RegisterObjectType(layers);
    RegisterObjectType(new PathType);
    Layer layer;
    Group group;
    MarkedGroup marked;
    Form form;
    Path path;
    EXPECT_EQ(&FindObjectTypeFor(layer), layers);
    EXPECT_EQ(FindObjectTypeFor(group).GetTypeCode(), kGroupTypeCode);
    EXPECT_EQ(FindObjectTypeFor(marked).GetTypeCode(), kGroupTypeCode);
    EXPECT_EQ(FindObjectTypeFor(form).GetTypeCode(), kGroupTypeCode);
    EXPECT_EQ(FindObjectTypeFor(path).GetTypeCode(), kPathTypeCode);
}

TEST_F(ObjectTypesTest, TheUnknownTypeAnswersWhenNoneDoes) {
    Text text;
    Path path;
    // Comparing addresses shows that the default is one shared object, handed out by each failed
    // lookup.
    EXPECT_EQ(&FindObjectTypeFor(text), &GetDefaultObjectType());
    EXPECT_EQ(FindObjectTypeFor(path).GetTypeCode(), kUnknownTypeCode);
    RegisterObjectType(new PathType);
    EXPECT_EQ(&FindObjectTypeFor(text), &GetDefaultObjectType());
    // A lookup by an unregistered code also gives the default type. The result is a reference, so
    // callers have no null to check for.
    EXPECT_EQ(&FindObjectType(0x42617320), &GetDefaultObjectType());
    // It accepts everything, registered kinds too, but is asked last.
    UnknownObjectType unknown;
    EXPECT_TRUE(unknown.IsOfType(path));
    EXPECT_TRUE(unknown.IsOfType(text));
    EXPECT_EQ(unknown.NewObject(nullptr), nullptr);
    // Null from Upgrade means that the object stays as it is.
    EXPECT_EQ(unknown.Upgrade(path), nullptr);
    EXPECT_EQ(FindObjectTypeFor(path).GetTypeCode(), kPathTypeCode);
}

TEST_F(ObjectTypesTest, TheUnknownCommonNameIsAlwaysTheSame) {
    KvelSys::Core::uni16string expected;
    // The expected text goes through the same localization as the code under test, so the
    // comparison does not depend on the language in use.
    LocalizeDoc(expected, kUnknownTypeCode, 0x436F6D6D, "UNKNOWN OBJECT");
    // None, one and several objects: the name must not change with how many were accumulated.
    for (int count : {0, 1, 5}) {
        // The caller owns what NewCommon returns. The type here is a temporary that is gone by the
        // next line, so the common object has to stand on its own.
        std::unique_ptr<CommonBase> common(UnknownObjectType().NewCommon());
        ASSERT_NE(dynamic_cast<UnknownObjectCommon*>(common.get()), nullptr);
        Text text;
        for (int i = 0; i < count; ++i) common->Accumulate(text);
        KvelSys::Core::uni16string name;
        common->GetName(name);
        EXPECT_EQ(name, expected);
    }
    KvelSys::Core::uni16string group, groupExpected;
    GroupCommon().GetName(group);
    LocalizeDoc(groupExpected, kGroupTypeCode, 0x436F6D6D, "GROUP");
    EXPECT_EQ(group, groupExpected);
}

TEST_F(ObjectTypesTest, NewCommonForAccumulatesTheObject) {
    RegisterObjectType(new PathType);
    Path path(GroupSquare(0, 0, 100));
    std::unique_ptr<CommonBase> common(NewCommonFor(path));
    auto* paths = dynamic_cast<PathCommon*>(common.get());
    ASSERT_NE(paths, nullptr);
    // The path has one outline, so a count of 1 shows that NewCommonFor has already accumulated
    // the object; a caller that did so again would count it twice.
    EXPECT_EQ(paths->GetOutlineCount(), 1);
    Text text;
    std::unique_ptr<CommonBase> unknown(NewCommonFor(text));
    EXPECT_NE(dynamic_cast<UnknownObjectCommon*>(unknown.get()), nullptr);
}

TEST_F(ObjectTypesTest, GeometryBecomesTheNewestTypesObjectMarkedUpToDate) {
    std::unique_ptr<KvelObj::Compound> kept(GroupSquare(0, 0, 100));
    // With no type registered nothing is made and the geometry stays with the caller. That is why
    // kept still owns it here and releases it only for the call that succeeds.
    EXPECT_EQ(NewObjectFromGeometry(kept.get()), nullptr);
    RegisterObjectType(new PathType);
    // The predicate refuses everything, yet this type makes the object below: making from geometry
    // asks NewObject, not IsOfType. Being newer than PathType, it is asked first.
    RegisterObjectType(new TypesTestType(0x426F7820, [](const ContentObject&) { return false; }, true));
    std::unique_ptr<ContentObject> made(NewObjectFromGeometry(kept.release()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), u"made by test type");
    // The test type does not set this mark itself, so it comes from NewObjectFromGeometry.
    EXPECT_TRUE(IsUpToDate(*made));
    // A type that makes nothing leaves the older one to answer.
    RegisterObjectType(new TypesTestType(0x456C6C69, [](const ContentObject&) { return false; }));
    std::unique_ptr<ContentObject> again(NewObjectFromGeometry(GroupSquare(0, 0, 10)));
    EXPECT_EQ(again->GetName(), u"made by test type");
    // The objects made so far are held by the test and outlive the types that made them.
    ClearObjectTypes();
    RegisterObjectType(new PathType);
    std::unique_ptr<ContentObject> plain(NewObjectFromGeometry(GroupSquare(0, 0, 10)));
    EXPECT_NE(dynamic_cast<Path*>(plain.get()), nullptr);
    EXPECT_TRUE(plain->GetName().empty());
    EXPECT_TRUE(IsUpToDate(*plain));
}

TEST_F(ObjectTypesTest, AClipAndAPlainPathKeepThePlainKindAndReportTheMix) {
    RegisterObjectType(new GroupType);
    RegisterObjectType(new PathType);
    // Both orders of adding must give the same answer, so the result cannot hang on which path
    // came first.
    for (bool clipFirst : {true, false}) {
        SCOPED_TRACE(clipFirst);
        Content content;
        auto* group = new Group;
        content.AddObject(group);
        group->PushSelection(true);
        Path* clip = new Path(GroupSquare(0, 0, 10));
        group->AddObject(clip);
        clip->SetClippingPath(true);
        Path* plain = new Path(GroupSquare(0, 0, 10));
        group->AddObject(plain);
        ObjectCommon common;
        common.Add(clipFirst ? *clip : *plain);
        common.Add(clipFirst ? *plain : *clip);
        EXPECT_EQ(common.GetTypeCode(), kPathTypeCode);
        ASSERT_NE(common.GetCommon(), nullptr);
        // Two paths were added, but one outline is counted: the clipping path and the plain one
        // are not summed up together. The mix shows in IsSameClipState instead.
        EXPECT_EQ(dynamic_cast<PathCommon&>(*common.GetCommon()).GetOutlineCount(), 1);
        EXPECT_FALSE(common.IsSameClipState());
        EXPECT_FALSE(common.IsInClip());
    }
}

TEST_F(ObjectTypesTest, MixedKindsHaveNothingInCommon) {
    RegisterObjectType(new GroupType);
    RegisterObjectType(new PathType);
    Content content;
    Path* a = TypesTestPathIn(content);
    Path* b = TypesTestPathIn(content);
    ObjectCommon common;
    common.Add(*a);
    common.Add(*b);
    EXPECT_EQ(common.GetTypeCode(), kPathTypeCode);
    EXPECT_EQ(dynamic_cast<PathCommon&>(*common.GetCommon()).GetOutlineCount(), 2);
    EXPECT_TRUE(common.IsSameClipState());
    Group group;
    common.Add(group);
    // A group among paths takes away the common object, but the type code keeps its earlier value.
    // Code that wants to know whether the kinds agree must therefore check GetCommon for null, not
    // the type code.
    EXPECT_EQ(common.GetCommon(), nullptr);
    EXPECT_EQ(common.GetTypeCode(), kPathTypeCode);
    // Adding a path again does not bring the common object back. Once lost it stays null until
    // Reset.
    common.Add(*a);
    EXPECT_EQ(common.GetCommon(), nullptr);
    common.Reset();
    EXPECT_EQ(common.GetTypeCode(), static_cast<uint32_t>(kNoTypeCode));
    // With nothing added the clip state is not reported as the same, so false here does not by
    // itself mean a mix.
    EXPECT_FALSE(common.IsSameClipState());
}

TEST_F(ObjectTypesTest, CollectSurveysTheSelectedVisibleUnlockedLeaves) {
    RegisterObjectType(new GroupType);
    RegisterObjectType(new PathType);
    Content content;
    TypesTestPathIn(content);
    // Five paths are made in all. This one is not selected, the next two are selected but then
    // hidden or locked, and so just the first and the one inside the group are left to count.
    TypesTestPathIn(content, false, false);
    TypesTestPathIn(content)->SetHidden(true);
    TypesTestPathIn(content)->SetLocked(true);
    auto* group = new Group;
    content.AddObject(group);
    group->PushSelection(true);
    auto* inner = new Path(GroupSquare(0, 0, 10));
    group->AddObject(inner);
    inner->PushSelection(true);
    ObjectCommon common;
    common.Collect(content);
    EXPECT_EQ(common.GetTypeCode(), kPathTypeCode);
    ASSERT_NE(common.GetCommon(), nullptr);
    // The first path and the one inside the group; the group itself is a
    // container, not a member.
    EXPECT_EQ(dynamic_cast<PathCommon&>(*common.GetCommon()).GetOutlineCount(), 2);
    // A second survey gives 2 again and not 4, because Collect starts afresh instead of adding to
    // the earlier result.
    common.Collect(content);
    EXPECT_EQ(dynamic_cast<PathCommon&>(*common.GetCommon()).GetOutlineCount(), 2);
}

TEST_F(ObjectTypesTest, TheNotGroupVisitorDescendsIntoEveryKindOfGroup) {
    Content content;
    auto* layer = new Layer;
    content.AddObject(layer);
    auto* marked = new MarkedGroup;
    // The nesting is layer, marked group, form, path, so the deepest path is reached only if each
    // of the three containers is entered.
    layer->AddObject(marked);
    auto* form = new Form;
    marked->AddObject(form);
    auto* deep = new Path;
    form->AddObject(deep);
    auto* top = new Path;
    content.AddObject(top);
    auto* text = new Text;
    content.AddObject(text);
    std::vector<const ContentObject*> seen;
    ContentObjectNotGroupVisitor visitor([&](const ContentObject& o) { seen.push_back(&o); },
                                         [&](const ContentObject& o) { return &o != text; });
    content.Accept(visitor);
    // Content order, with no container in the list: the layer's path comes before the top one. The
    // text was reached but turned down by the predicate.
    EXPECT_EQ(seen, (std::vector<const ContentObject*>{deep, top}));

    // Building a visitor with an empty predicate is allowed. It raises once the visit has an
    // object to ask about.
    ContentObjectNotGroupVisitor empty([](const ContentObject&) {}, ContentObjectNotGroupVisitor::Predicate());
    EXPECT_THROW(content.Accept(empty), boost::bad_function_call);
}
