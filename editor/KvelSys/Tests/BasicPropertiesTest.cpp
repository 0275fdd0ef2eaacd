// The typed property store: owned values that clone themselves, typed
// reads that insert defaults, and copies that share nothing.
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <typeinfo>

#include "BasicProperties.h"

using KvelProp::BasicProperties;
using KvelSys::Core::uni16string;

namespace {

TEST(BasicPropertiesTest, TypedSetGetAndPresence) {
    BasicProperties<long> store;
    EXPECT_FALSE(store.Has(1));
    store.Set<long>(1, 5);
    store.Set<std::string>(2, "two");
    EXPECT_EQ(store.Get<long>(1), 5);
    store.Set<long>(1, 6);
    EXPECT_EQ(store.Get<long>(1), 6);
    EXPECT_TRUE(store.Has<std::string>(2));
    EXPECT_FALSE(store.Has<long>(2));
    EXPECT_EQ(store.Find<long>(2), nullptr);
    // A read of an absent key stores the default.
    EXPECT_EQ(store.Get<double>(3), 0.0);
    EXPECT_TRUE(store.Has<double>(3));
    EXPECT_FALSE(store.GetBool(4));
    EXPECT_TRUE(store.Has<bool>(4));
    store.SetBool(4, true);
    EXPECT_TRUE(store.GetBool(4));
    // A value of another type is replaced by a set and refused by a get.
    store.Set<bool>(2, true);
    EXPECT_TRUE(store.Has<bool>(2));
    EXPECT_THROW(store.Get<long>(2), std::bad_cast);
    EXPECT_EQ(store.PropertyCount(), 4u);
}

TEST(BasicPropertiesTest, CopiesOwnTheirValues) {
    BasicProperties<uni16string> source;
    source.SetBool(u"IsGuide", true);
    source.SetProperty(u"Name", u"first");
    BasicProperties<uni16string> copy(source);
    copy.Get<bool>(u"IsGuide") = false;
    copy.SetProperty(u"Name", u"second");
    EXPECT_TRUE(source.GetBool(u"IsGuide"));
    uni16string text;
    ASSERT_TRUE(source.GetProperty(u"Name", text));
    EXPECT_EQ(text, u"first");

    BasicProperties<uni16string> assigned;
    assigned.Set<long>(u"Old", 1);
    assigned = source;
    EXPECT_FALSE(assigned.Has(u"Old"));
    source.Get<bool>(u"IsGuide") = false;
    EXPECT_TRUE(assigned.GetBool(u"IsGuide"));
    // A text read of a value of another type finds none.
    EXPECT_FALSE(assigned.GetProperty(u"IsGuide", text));
}

TEST(BasicPropertiesTest, ValuesCloneThemselves) {
    const KvelProp::Value<int> seven(7);
    std::unique_ptr<KvelProp::StorageBase> clone(seven.Clone());
    EXPECT_TRUE(clone->IsSameType(seven));
    EXPECT_FALSE(clone->IsSameType(KvelProp::Value<long>(7)));
    EXPECT_EQ(dynamic_cast<KvelProp::Value<int>&>(*clone).Get(), 7);
}

}  // namespace
