// Counted references and typed parameter lists keyed by four-character codes.
#include <gtest/gtest.h>

#include "ApplicationFolders.h"
#include "Parametrized.h"
#include "RefObject.h"

using KvelSys::Core::FourCharCode;

namespace {

// Checks parameter lists, chains of typed nodes found by a four-character code, the handing of a
// list from one Parametrized object to another, and the counting of references. This worker counts
// its ParametersChanged calls, so a test can see whether a list reached the receiver.
class ParameterWorker : public KvelSys::Parametrized {
public:
    int changes = 0;

protected:
    void ParametersChanged(KvelSys::ParameterList*) override { ++changes; }
};

}  // namespace

TEST(ParametrizedTest, NewListHoldsOnlyTheStarNode) {
    KvelSys::ParameterList list;
    EXPECT_TRUE(list.Has(FourCharCode("****")));
    EXPECT_TRUE(list.Get<bool>(FourCharCode("****")));
    EXPECT_FALSE(list.Has(FourCharCode("keep")));
    EXPECT_EQ(list.GetFirst()->GetNext(), nullptr);
}

TEST(ParametrizedTest, SetOverwritesTheFirstNode) {
    KvelSys::ParameterList list;
    list.Set<int>(FourCharCode("keep"), 1);
    list.Set<int>(FourCharCode("keep"), 2);
    // The star node comes first in the chain, so the first node set by a caller is the one after
    // it.
    const KvelSys::BGenParam* node = list.GetFirst()->GetNext();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->HasKey(FourCharCode("keep")));
    EXPECT_EQ(node->GetNext(), nullptr);
    EXPECT_EQ(list.Get<int>(FourCharCode("keep")), 2);
}

TEST(ParametrizedTest, GetChecksKeyAndType) {
    KvelSys::ParameterList list;
    list.Set<int>(FourCharCode("keep"), 1);
    EXPECT_THROW(list.Get<double>(FourCharCode("keep")), KvelSys::ParameterError);
    EXPECT_THROW(list.Get<int>(FourCharCode("none")), KvelSys::ParameterError);
    // Setting under another type throws as well, and the old value stays.
    EXPECT_THROW(list.Set<float>(FourCharCode("keep"), 1.0f), KvelSys::ParameterError);
    EXPECT_EQ(list.Get<int>(FourCharCode("keep")), 1);
}

TEST(ParametrizedTest, PassingParameters) {
    KvelSys::ParameterList list;
    list.Set<long>(FourCharCode("size"), 7L);
    ParameterWorker empty, other;
    // A worker without a list passes nothing on, so the receiver is not notified.
    empty.PassParametersTo(other);
    EXPECT_EQ(other.GetParameters(), nullptr);
    EXPECT_EQ(other.changes, 0);
    ParameterWorker source;
    source.SetParameters(&list);
    source.PassParametersTo(other);
    // The receiver holds the same list, not a copy, so the list must outlive both workers.
    EXPECT_EQ(other.GetParameters(), &list);
    EXPECT_EQ(other.changes, 1);
    EXPECT_TRUE(other.HasParameter(FourCharCode("size")));
    EXPECT_FALSE(other.HasParameter(FourCharCode("errl")));
}

TEST(ParametrizedTest, ReferenceCounting) {
    KvelSys::RefObject object;
    object.AddReference();
    object.AddReference();
    EXPECT_FALSE(object.ReleaseReference());
    // True reports that the count has reached zero. The object is used again below, so the release
    // itself does not destroy it.
    EXPECT_TRUE(object.ReleaseReference());
    object.AddReference();
    KvelSys::RefObject copy(object);
    // References belong to one object, so a copy starts without any.
    EXPECT_EQ(copy.GetReferenceCount(), 0);
}
