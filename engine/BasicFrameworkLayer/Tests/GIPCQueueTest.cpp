/*
 * Checks the message queue in shared memory against raw bytes that PartnerQueue lays out and reads
 * back on its own. After a 4-byte size field comes the data area: version at 0, end of the used
 * part at 4, records from 8 on. Posting appends a record at the end field; taking walks the
 * records in order and sets the end back to 8. A queue must be opened first. The other side can
 * write anything into these fields, so many tests damage one and expect an exception or an early
 * stop. Two tests fork a second process to check the locking.
 */
#include "GIPCQueue.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "GString.h"
#include "IPCTestSupport.h"
#include "StringTestSupport.h"

using ipctest::OwnPid;
using ipctest::PartnerQueue;
using ipctest::RaisedID;
using strtest::BufferOf;
using strtest::Str;

namespace {

// Process id and number together form the queue's name, so any GIPCQueue opened this way works on
// the partner's memory.
void OpenOn(GIPCQueue& queue, const PartnerQueue& partner) {
    queue.Open(-1, partner.ProcessId(), partner.Number());
}

std::vector<std::string> Payloads(const GTable<GIPCReceivedMessage>& messages) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < messages.Count(); ++i) out.push_back(Str(messages[i].payload));
    return out;
}

}  // namespace

// The offsets count from the data area, which is why 256 bytes give a size of 252. The size field
// of a record leaves out kind and size themselves: 12 bytes for sender, id and length, plus 5. The
// end becomes 33 and is not rounded up, so a following record may start at an odd offset.
TEST(GIPCQueueTest, PostWritesTheSharedLayout) {
    PartnerQueue partner(256);
    GIPCQueue queue;
    OpenOn(queue, partner);
    EXPECT_TRUE(queue.IsOpen());
    EXPECT_EQ(queue.GetDataSize(), 252);
    ASSERT_TRUE(queue.Post(4711, 42, BufferOf("hello")));
    EXPECT_EQ(partner.Data(8), 1);           // kind
    EXPECT_EQ(partner.Data(12), 12 + 5);     // size of what follows
    EXPECT_EQ(partner.Data(16), 4711);       // sender
    EXPECT_EQ(partner.Data(20), 42);         // message id
    EXPECT_EQ(partner.Data(24), 5);          // payload length
    EXPECT_EQ(partner.BytesAt(28, 5), "hello");
    EXPECT_EQ(partner.End(), 8 + 20 + 5);
    EXPECT_EQ(partner.Data(0), 1);  // the version stays
}

TEST(GIPCQueueTest, TakeAllReturnsMessagesInOrderAndEmptiesTheQueue) {
    PartnerQueue partner(512);
    GIPCQueue queue;
    OpenOn(queue, partner);
    ASSERT_TRUE(queue.Post(1, 10, BufferOf("first")));
    ASSERT_TRUE(queue.Post(2, 11, GBuffer()));
    // The zero byte inside the payload shows that the length field decides where a payload ends,
    // not a terminator.
    partner.AppendMessage(3, 12, std::string("th\0rd", 5));
    GTable<GIPCReceivedMessage> messages;
    queue.TakeAll(messages);
    ASSERT_EQ(messages.Count(), 3);
    EXPECT_EQ(messages[0].senderProcessId, 1);
    EXPECT_EQ(messages[0].messageId, 10);
    EXPECT_EQ(messages[1].senderProcessId, 2);
    EXPECT_EQ(messages[1].messageId, 11);
    EXPECT_EQ(messages[2].messageId, 12);
    EXPECT_EQ(Payloads(messages), (std::vector<std::string>{"first", "", std::string("th\0rd", 5)}));
    EXPECT_EQ(partner.End(), 8);
    GTable<GIPCReceivedMessage> none;
    queue.TakeAll(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST(GIPCQueueTest, OtherRecordKindsAreSkipped) {
    PartnerQueue partner(512);
    partner.AppendMessage(5, 1, "one");
    // A record of another kind is passed over by its size field alone, whatever its body holds;
    // the second one has no body at all. Both are removed together with the messages.
    partner.AppendRecord(2, {7, 8, 9}, "xyz");
    partner.AppendRecord(0, {});
    partner.AppendMessage(5, 2, "two");
    GIPCQueue queue;
    OpenOn(queue, partner);
    GTable<GIPCReceivedMessage> messages;
    queue.TakeAll(messages);
    EXPECT_EQ(Payloads(messages), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(partner.End(), 8);
}

TEST(GIPCQueueTest, APostNeedsTwentyBytesBesideItsPayload) {
    // Data area of 100 bytes: 92 free after the header.
    PartnerQueue partner(104);
    GIPCQueue queue;
    OpenOn(queue, partner);
    // A refused post must not change a single byte, so the whole memory is compared. With 73 bytes
    // of payload 93 would be needed and 92 are free; 72 fit exactly.
    const std::vector<uint8_t> before = partner.Snapshot();
    EXPECT_FALSE(queue.Post(1, 1, BufferOf(std::string(73, 'x'))));
    EXPECT_EQ(partner.Snapshot(), before);
    EXPECT_TRUE(queue.Post(1, 1, BufferOf(std::string(72, 'x'))));
    EXPECT_EQ(partner.End(), 100);
    EXPECT_FALSE(queue.Post(1, 1, GBuffer()));
}

TEST(GIPCQueueTest, PostUniqueAddsNoSecondEqualMessage) {
    PartnerQueue partner(512);
    GIPCQueue queue;
    OpenOn(queue, partner);
    ASSERT_TRUE(queue.Post(1, 7, BufferOf("same")));
    const int32_t end = partner.End();
    EXPECT_TRUE(queue.Find(7, BufferOf("same")));
    // The sender differs from the first post, yet nothing is added: id and payload alone decide.
    // The result is still true, because the message is in the queue, so false keeps its meaning of
    // no room.
    EXPECT_TRUE(queue.PostUnique(2, 7, BufferOf("same")));
    EXPECT_EQ(partner.End(), end);
    EXPECT_FALSE(queue.Find(7, BufferOf("other")));
    EXPECT_FALSE(queue.Find(8, BufferOf("same")));
    EXPECT_TRUE(queue.PostUnique(2, 7, BufferOf("other")));
    EXPECT_TRUE(queue.PostUnique(2, 8, BufferOf("same")));
    GTable<GIPCReceivedMessage> messages;
    queue.TakeAll(messages);
    EXPECT_EQ(Payloads(messages), (std::vector<std::string>{"same", "other", "same"}));
}

TEST(GIPCQueueTest, OpeningFailures) {
    GIPCQueue queue;
    // A number without a queue behind it. After each failure below the queue must be closed again,
    // since the same object goes into the next attempt.
    const int32_t missing = ipctest::NextNumber();
    const ipctest::NameRemoval removal(ipctest::LockName(OwnPid(), missing));
    // No such queue: the system's text under 2450.
    try {
        queue.Open(-1, OwnPid(), missing);
        FAIL() << "opened a missing queue";
    } catch (const GCustomException& e) {
        EXPECT_EQ(e.GetID(), 2450);
        ASSERT_NE(e.GetCustomText(), nullptr);
        EXPECT_FALSE(e.GetCustomText()->IsEmpty());
    }
    EXPECT_FALSE(queue.IsOpen());

    PartnerQueue version2(64, 64, 2);
    EXPECT_EQ(RaisedID([&] { OpenOn(queue, version2); }), 40154);
    EXPECT_FALSE(queue.IsOpen());
    EXPECT_EQ(RaisedID([&] { queue.Open(-1, -OwnPid(), 1); }), 40162);
    EXPECT_EQ(RaisedID([&] { queue.Open(-1, OwnPid(), -1); }), 40162);
    EXPECT_FALSE(queue.IsOpen());
}

TEST(GIPCQueueTest, ASizeFieldBeyondTheRealMappingIsRefused) {
    // The declared size must lie between the 4 bytes of the size field itself and the real size of
    // the mapping. With a real size of 2 or 0 not even that field can be read. The smallest int32
    // is written as a difference because 2147483648 does not fit into an int.
    const struct {
        uint64_t realSize;
        int32_t declared;
    } cases[] = {
        {64, 65}, {64, 4096}, {64, 2147483647}, {64, -1 - 2147483647}, {64, -12},
        {64, -1}, {64, 3},    {64, 0},          {2, 2},                {0, 0},
    };
    for (const auto& c : cases) {
        PartnerQueue partner(c.realSize, c.declared);
        GIPCQueue queue;
        EXPECT_EQ(RaisedID([&] { OpenOn(queue, partner); }), 40161) << c.realSize << " " << c.declared;
        EXPECT_FALSE(queue.IsOpen());
    }
    // A size field of 4 leaves an empty data area: not even the version fits.
    PartnerQueue empty(64, 4);
    GIPCQueue queue;
    EXPECT_EQ(RaisedID([&] { OpenOn(queue, empty); }), 40161);
}

TEST(GIPCQueueTest, TheSizeFieldBoundsTheDataArea) {
    // The mapping is larger than its size field says: nothing beyond it is
    // touched.
    PartnerQueue partner(4096, 64);
    GIPCQueue queue;
    OpenOn(queue, partner);
    EXPECT_EQ(queue.GetDataSize(), 60);
    // 8 + 20 + 32 = 60 fills the declared area to the last byte. The next post must fail although
    // the mapping goes on to 4096.
    EXPECT_TRUE(queue.Post(1, 1, BufferOf(std::string(32, 'a'))));
    EXPECT_FALSE(queue.Post(1, 1, GBuffer()));
    for (int32_t offset = 64; offset < 4096; offset += 4) ASSERT_EQ(partner.Raw(offset), 0) << offset;
}

TEST(GIPCQueueTest, DamagedRecordsEndTheTakingWithoutReadingBeyond) {
    // The fields follow kind and size: sender, message id, payload length. With a record size of
    // 2147483640, adding the position would overflow an int32. The payload length of 40 in the
    // last case still lies within the 252-byte area, so a check against the area alone would not
    // notice it.
    const struct {
        const char* what;
        std::vector<int32_t> fields;
        std::string tail;
        std::optional<int32_t> size;  // none: the true size
    } cases[] = {
        {"negative record size", {5, 9, 0}, "", -8},
        {"record size beyond the end", {5, 9, 0}, "", 400},
        {"record size beyond the data area", {5, 9, 0}, "", 2147483640},
        {"record too short for a message", {5, 9}, "", std::nullopt},
        {"negative payload length", {5, 9, -1}, "", std::nullopt},
        {"payload length beyond the data area", {5, 9, 2147483647}, "", std::nullopt},
        {"payload length beyond its record", {5, 9, 40}, "abcd", std::nullopt},
    };
    for (const auto& c : cases) {
        PartnerQueue partner(256);
        partner.AppendMessage(5, 1, "good");
        partner.AppendRecord(1, c.fields, c.tail, c.size);
        partner.AppendMessage(5, 2, "after");
        const int32_t end = partner.End();
        GIPCQueue queue;
        OpenOn(queue, partner);
        GTable<GIPCReceivedMessage> messages;
        // The good record in front is delivered, then the walk stops. The end field is left as it
        // was, and "after" is not reached, because a damaged size gives no reliable start for the
        // next record.
        queue.TakeAll(messages);
        EXPECT_EQ(Payloads(messages), std::vector<std::string>{"good"}) << c.what;
        EXPECT_EQ(partner.End(), end) << c.what;
        // No message has id 3, so the search has to go past the good record and meets the damaged
        // one. Unlike TakeAll, Find raises.
        EXPECT_EQ(RaisedID([&] { queue.Find(3, GBuffer()); }), 40161) << c.what;
    }
}

TEST(GIPCQueueTest, AnEndFieldOutsideTheDataAreaIsRefused) {
    // Valid ends run from 8, an empty queue, to 252, a full area; 7 and 253 lie just outside.
    // Posting raises, whereas taking returns nothing and does not repair the field.
    for (int32_t end : {-4, 0, 4, 7, 253, 1000, 2147483647}) {
        PartnerQueue partner(256);
        partner.SetData(4, end);
        const std::vector<uint8_t> before = partner.Snapshot();
        GIPCQueue queue;
        OpenOn(queue, partner);
        EXPECT_EQ(RaisedID([&] { queue.Post(1, 1, BufferOf("x")); }), 40161) << end;
        GTable<GIPCReceivedMessage> messages;
        queue.TakeAll(messages);
        EXPECT_EQ(messages.Count(), 0) << end;
        EXPECT_EQ(partner.Snapshot(), before) << end;
    }
}

TEST(GIPCQueueTest, RawReadsAndWritesStayInTheDataArea) {
    PartnerQueue partner(24);  // data area of 20 bytes
    GIPCQueue queue;
    OpenOn(queue, partner);
    char bytes[32] = {};
    // Raw reads are cut short at the end of the area and return the count: 2 of 8 bytes here.
    // Positions before or behind the area give 0, not an exception.
    queue.SetPosition(18);
    EXPECT_EQ(queue.ReadBytes(bytes, 8), 2);
    EXPECT_EQ(queue.GetPosition(), 20);
    EXPECT_EQ(queue.ReadBytes(bytes, 8), 0);
    queue.SetPosition(-4);
    EXPECT_EQ(queue.ReadBytes(bytes, 8), 0);
    EXPECT_EQ(queue.WriteBytes(bytes, 8), 0);
    queue.SetPosition(100);
    EXPECT_EQ(queue.WriteBytes(bytes, 8), 0);

    // Three bytes are left and an integer needs four. Typed access does not take a part: it
    // raises, 40161 for reading and 40160 for writing, and leaves the position alone.
    queue.SetPosition(17);
    EXPECT_EQ(RaisedID([&] { queue.ReadInt32(); }), 40161);
    EXPECT_EQ(queue.GetPosition(), 17);
    EXPECT_EQ(RaisedID([&] { queue.WriteInt32(1); }), 40160);
    EXPECT_EQ(queue.GetPosition(), 17);

    queue.SetPosition(8);
    // A string is a 4-byte length and its bytes: 8 + 4 + 8 = 20 fits exactly. One more byte must
    // be refused before the length is written, or the old string would be damaged.
    queue.WriteString(BufferOf("abcdefgh"));
    EXPECT_EQ(queue.GetPosition(), 20);
    queue.SetPosition(8);
    GBuffer read;
    queue.ReadString(read);
    EXPECT_EQ(Str(read), "abcdefgh");
    queue.SetPosition(8);
    EXPECT_EQ(RaisedID([&] { queue.WriteString(BufferOf("abcdefghi")); }), 40160);
    EXPECT_EQ(queue.GetPosition(), 8);
    EXPECT_EQ(partner.Data(8), 8);  // the string written before is intact
    queue.WriteInt32(9);            // a length one byte beyond the area
    queue.SetPosition(8);
    // The position goes back to before the length, and the output keeps its former text, so a
    // failed read has no partial effect.
    EXPECT_EQ(RaisedID([&] { queue.ReadString(read); }), 40161);
    EXPECT_EQ(queue.GetPosition(), 8);
    EXPECT_EQ(Str(read), "abcdefgh");
}

TEST(GIPCQueueTest, AClosedQueueHasNoData) {
    GIPCQueue queue;
    char bytes[4];
    EXPECT_EQ(queue.ReadBytes(bytes, 4), 0);
    EXPECT_EQ(RaisedID([&] { queue.ReadInt32(); }), 40161);
    EXPECT_EQ(RaisedID([&] { queue.Post(1, 1, GBuffer()); }), 40161);
    // Closing a queue that was never opened must do no harm.
    queue.Close();
    PartnerQueue partner(64);
    OpenOn(queue, partner);
    queue.Close();
    EXPECT_FALSE(queue.IsOpen());
    EXPECT_EQ(RaisedID([&] { queue.ReadInt32(); }), 40161);
}

TEST(GIPCQueueTest, TwoProcessesExchangeMessages) {
    constexpr int kEach = 100;
    // 200 records of at most 29 bytes take under 6 KB, so no post can fail for lack of room.
    PartnerQueue partner(64 * 1024);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Test macros in the child would not reach the parent's results, so failures travel in the
        // exit code: bit 1 for a refused post, bit 2 for an exception. _exit runs no destructors,
        // so the child does not tear down its copy of the partner.
        int failures = 0;
        try {
            GIPCQueue queue;
            OpenOn(queue, partner);
            for (int i = 0; i < kEach; ++i) {
                if (!queue.Post(OwnPid(), 2, BufferOf("child " + std::to_string(i)))) failures |= 1;
            }
        } catch (...) {
            failures |= 2;
        }
        ::_exit(failures);
    }
    {
        GIPCQueue queue;
        OpenOn(queue, partner);
        for (int i = 0; i < kEach; ++i) ASSERT_TRUE(queue.Post(OwnPid(), 1, BufferOf("parent " + std::to_string(i))));
    }
    int status = 0;
    // All posts of the child are finished only after this wait; taking earlier could miss some.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    GIPCQueue queue;
    OpenOn(queue, partner);
    GTable<GIPCReceivedMessage> messages;
    queue.TakeAll(messages);
    ASSERT_EQ(messages.Count(), 2 * kEach);
    int fromParent = 0;
    int fromChild = 0;
    for (int32_t i = 0; i < messages.Count(); ++i) {
        const GIPCReceivedMessage& m = messages[i];
        // The two senders may interleave in any way, but each one's messages must keep their own
        // order, hence a separate counter for each.
        if (m.messageId == 1) {
            EXPECT_EQ(m.senderProcessId, OwnPid());
            EXPECT_EQ(Str(m.payload), "parent " + std::to_string(fromParent++));
        } else {
            EXPECT_EQ(m.messageId, 2);
            EXPECT_EQ(m.senderProcessId, static_cast<int32_t>(child));
            EXPECT_EQ(Str(m.payload), "child " + std::to_string(fromChild++));
        }
    }
    EXPECT_EQ(partner.End(), 8);
}

TEST(GIPCQueueTest, LocksNestWithinTheQueue) {
    PartnerQueue partner(256);
    GIPCQueue queue;
    OpenOn(queue, partner);
    queue.Lock();
    queue.Lock();
    // Posting while this object already holds the lock must not block on itself.
    EXPECT_TRUE(queue.Post(1, 1, BufferOf("a")));
    queue.Unlock();
    // Another process must wait until the outer level is given up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes: 0 for two messages, 3 for another count, 2 for an exception. Getting in
        // before the outer Unlock would show up as 3, with only "a" in the queue.
        int result = 1;
        try {
            // The child opens its own queue, because the inherited copy still carries the parent's
            // lock state.
            GIPCQueue other;
            OpenOn(other, partner);
            GTable<GIPCReceivedMessage> messages;
            other.TakeAll(messages);
            result = messages.Count() == 2 ? 0 : 3;
        } catch (...) {
            result = 2;
        }
        ::_exit(result);
    }
    EXPECT_TRUE(queue.Post(1, 1, BufferOf("b")));
    queue.Unlock();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(partner.End(), 8);
}
