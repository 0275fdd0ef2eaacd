// The document's error list: batches and their broadcasts, clearing and
// updates; engine exceptions described for the user.
#include <gtest/gtest.h>

#include <vector>

#include "BroadcastParameter.h"
#include "ErrorAggregator.h"
#include "GException.h"
#include "Listener.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace error_aggregator_test {

// Checks how an error list tells its listeners about growth, clearing and updates, and how engine
// exceptions become text. A recording listener is attached to a local aggregator, and each
// broadcast lands in its list as a code and a number. The tests compare that list with the
// aggregator's own count and errors. Since the list is never emptied, its size is also the number
// of broadcasts so far. Setting the listener's veto makes it answer false, which is how an update
// gets refused.
struct Heard {
    uint32_t code;
    long value;
};

class AggregatorListener : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        // The payload arrives as its base type, so the cast recovers the count. A missing payload,
        // or one of another type, is recorded as -1 to keep it apart from a real count of 0.
        const auto* count = dynamic_cast<KvelSys::BroadcastSingleParameter<unsigned int>*>(payload);
        heard.push_back({code, count != nullptr ? static_cast<long>(count->GetValue()) : -1});
        return !veto;
    }
    std::vector<Heard> heard;
    bool veto = false;
};

}  // namespace error_aggregator_test

using namespace error_aggregator_test;

TEST(ErrorAggregatorTest, OneGrowthBroadcastPerScopeWithTheEarlierCount) {
    ErrorAggregator aggregator;
    AggregatorListener listener;
    aggregator.AddListener(&listener);
    {
        KvelSys::Core::ErrorCollectionScope scope(aggregator, [](const KvelSys::Core::Error&) {});
        aggregator.Report(KvelSys::Core::Error(3));
        aggregator.Report(KvelSys::Core::Error(2));
        EXPECT_TRUE(listener.heard.empty());
    }
    // The closing brace destroys the scope, and only then does the listener hear of the two
    // errors, in one broadcast. Its value is the count before the batch, 0, not the new count of
    // 2.
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].code, ErrorAggregator::kErrorsGrew);
    EXPECT_EQ(listener.heard[0].value, 0);
    // Outside a scope a single report broadcasts at once, with the 2 errors already held as its
    // value.
    aggregator.Report(KvelSys::Core::Error(3));
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[1].value, 2);
    EXPECT_EQ(aggregator.GetCount(), 3u);
    // Indices follow the order of reporting, here codes 3, 2, 3.
    EXPECT_EQ(aggregator.GetError(1)->GetCode(), 2);
    EXPECT_EQ(aggregator.ErrorsEnd() - aggregator.ErrorsBegin(), 3);
}

TEST(ErrorAggregatorTest, AnEmptyBatchAddsAndSendsNothing) {
    ErrorAggregator aggregator;
    AggregatorListener listener;
    aggregator.AddListener(&listener);
    const ErrorAggregator::ErrorList none;
    aggregator.LogErrors(none.begin(), none.end());
    { KvelSys::Core::ErrorCollectionScope scope(aggregator, [](const KvelSys::Core::Error&) {}); }
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(aggregator.GetCount(), 0u);
}

TEST(ErrorAggregatorTest, ClearAlwaysBroadcastsAndUpdatesCanBeRefused) {
    ErrorAggregator aggregator;
    AggregatorListener listener;
    aggregator.AddListener(&listener);
    // The list is still empty here, yet clearing it must broadcast.
    aggregator.Clear();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].code, ErrorAggregator::kErrorsCleared);
    aggregator.Report(KvelSys::Core::Error(3));
    aggregator.Clear();
    EXPECT_EQ(aggregator.GetCount(), 0u);
    EXPECT_TRUE(aggregator.NotifyUpdated());
    listener.veto = true;
    EXPECT_FALSE(aggregator.NotifyUpdated());
    // The listener records a message before it answers, so the refused update is still the last
    // one heard.
    EXPECT_EQ(listener.heard.back().code, ErrorAggregator::kErrorUpdated);
}

TEST(ErrorAggregatorTest, EngineExceptionsAreDescribed) {
    const struct {
        int32_t id;
        const char* key;
    } known[] = {{2456, "JPEG_ERROR"},
                 {1110005, "ERROR_UNKNOWN_CHAR"},
                 {1111000, "ERROR_EXTGSTATE_MISSINGRESOURCE"},
                 {1111002, "ERROR_XOBJECT_MISSINGRESOURCE"},
                 {1122100, "ERROR_MODIFYING_NOT_ALLOWED"},
                 {1122101, "ERROR_MODIFYING_NOT_ALLOWED"}};
    for (const auto& c : known) {
        GExceptionWrapper wrapper{GSimpleException(c.id)};
        EXPECT_EQ(Uni16ToAnsi(wrapper.GetDescription()), c.key);
        EXPECT_EQ(wrapper.GetCode(), 3);
    }
    GExceptionWrapper unknown{GSimpleException(0)};
    const std::string text = Uni16ToAnsi(unknown.GetDescription());
    const std::string prefix = "There was an error parsing the content (ID: 0)\"";
    // The prefix itself ends in a quotation mark. Asking for one more character keeps the check of
    // the last character from passing on the prefix alone.
    ASSERT_GE(text.size(), prefix.size() + 1);
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.back(), '"');
    EXPECT_EQ(unknown.GetCode(), 3);
    // The clone belongs to the caller and is read through the base type, so the wrapper's text and
    // code must survive a copy made without naming its class.
    std::unique_ptr<KvelSys::Core::Error> copy(unknown.Clone());
    EXPECT_EQ(copy->GetDescription(), unknown.GetDescription());
    EXPECT_EQ(copy->GetCode(), 3);
}
