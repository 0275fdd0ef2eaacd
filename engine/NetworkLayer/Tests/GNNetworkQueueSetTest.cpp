/*
 * Checks the limits of GNNetworkQueueSet, which keeps one queue for each pair of id and sub id. A
 * queue takes 100 messages and a set takes 100 queues; Add returns false beyond either limit, and
 * a full queue does not block the others.
 */
#include <gtest/gtest.h>

#include "GNNetworkQueueSet.h"

TEST(GNNetworkQueueSetTest, RefusesThe101stMessageOfAPair) {
    GNNetworkQueueSet set;
    GNetworkMessage message("m", 7, 2);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(set.Add(message)) << i;
    EXPECT_FALSE(set.Add(message));
    EXPECT_FALSE(set.Add(message));
    const GNNetworkMessageQueue* queue = set.Find(7, 2);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->Count(), 100);
    EXPECT_EQ(queue->At(99)->GetId(), 7);
    // Valid indexes are 0 to 99; one past the end gives null.
    EXPECT_EQ(queue->At(100), nullptr);
    // Another pair still has room.
    EXPECT_TRUE(set.Add(GNetworkMessage(7, 3)));
    EXPECT_EQ(set.Count(), 2);
}

TEST(GNNetworkQueueSetTest, RefusesThe101stPair) {
    GNNetworkQueueSet set;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(set.Add(GNetworkMessage(1, i))) << i;
    EXPECT_FALSE(set.Add(GNetworkMessage(1, 100)));
    // The refused pair must not leave an empty queue behind.
    EXPECT_EQ(set.Find(1, 100), nullptr);
    EXPECT_EQ(set.Count(), 100);
    // Pairs already there still take messages.
    EXPECT_TRUE(set.Add(GNetworkMessage(1, 99)));
    // One message from the loop and the one just added.
    EXPECT_EQ(set.Find(1, 99)->Count(), 2);
    // Queues are kept in the order they were made; messages keep their order.
    GNNetworkQueueSet ordered;
    ordered.Add(GNetworkMessage("first", 5, 5));
    ordered.Add(GNetworkMessage("second", 5, 5));
    EXPECT_STREQ(ordered.Find(5, 5)->At(0)->BodyBytes(), "first");
    EXPECT_STREQ(ordered.Find(5, 5)->At(1)->BodyBytes(), "second");
}
