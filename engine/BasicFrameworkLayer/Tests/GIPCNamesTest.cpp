/*
 * Checks how names of shared IPC objects are built from short fixed parts and decimal numbers, and
 * which characters such a part may hold. A queue name, for example, is part 1, the process id,
 * part 101 and the queue number, and a refused character raises 40162.
 */
#include "GIPCNames.h"

#include <gtest/gtest.h>

#include <string>

#include "IPCTestSupport.h"
#include "StringTestSupport.h"

using ipctest::RaisedID;
using strtest::Str;

TEST(GIPCNamesTest, NamePartsByKind) {
    GIPCNames::Initialize();
    // Unknown kinds, here 0, 4 and -1, give an empty part and no exception.
    const struct {
        int32_t kind;
        const char* text;
    } cases[] = {{1, "P"},    {2, "G"},      {3, "M"},         {101, "MQ"}, {102, "PS"},
                 {201, "GIPC"}, {202, "GIPCTest"}, {0, ""}, {4, ""},    {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(Str(GIPCNames::GetPart(c.kind)), c.text) << c.kind;
    GIPCNames::Terminate();
    // Used after the shut-down (or before the start-up), the parts are there.
    EXPECT_EQ(Str(GIPCNames::GetPart(101)), "MQ");
    GIPCNames::Terminate();
}

TEST(GIPCNamesTest, ObjectKindTextsAndNamespace) {
    EXPECT_EQ(Str(GIPCNames::GetObjectKindText(0)), "PlvDef");
    EXPECT_EQ(Str(GIPCNames::GetObjectKindText(1)), "PlvMtx");
    EXPECT_EQ(Str(GIPCNames::GetObjectKindText(2)), "PlvShD");
    EXPECT_EQ(Str(GIPCNames::GetObjectKindText(3)), "PlvShL");
    EXPECT_EQ(Str(GIPCNames::GetObjectKindText(4)), "");
    // The backslash is a character that Join refuses, so this prefix cannot be passed through it
    // as a part.
    EXPECT_EQ(Str(GIPCNames::GetNamespacePrefix()), "Global\\");
}

TEST(GIPCNamesTest, QueueNames) {
    EXPECT_EQ(Str(GIPCNames::GetQueueName(1234, 5)), "P1234MQ5");
    EXPECT_EQ(Str(GIPCNames::GetQueueName(0, 0)), "P0MQ0");
    EXPECT_EQ(Str(GIPCNames::GetQueueName(2147483647, 12)), "P2147483647MQ12");
    // The minus sign of a negative number is not an allowed character, hence the same exception as
    // for a bad part.
    EXPECT_EQ(RaisedID([] { GIPCNames::GetQueueName(-1, 5); }), 40162);
    EXPECT_EQ(RaisedID([] { GIPCNames::GetQueueName(7, -5); }), 40162);
}

TEST(GIPCNamesTest, OnlyLettersDigitsAndUnderscoreJoin) {
    EXPECT_EQ(Str(GIPCNames::Join(GBuffer("Plv_1"), GBuffer("Az09_"))), "Plv_1Az09_");
    EXPECT_EQ(Str(GIPCNames::Join(GBuffer(""), GBuffer(""))), "");
    const char* bad[] = {"a-b", "a b", "a.b", "a\\b", "a/b", "\xC3\xA9", "a:b"};
    for (const char* part : bad) {
        EXPECT_EQ(RaisedID([&] { GIPCNames::Join(GBuffer(part), GBuffer("x")); }), 40162) << part;
        EXPECT_EQ(RaisedID([&] { GIPCNames::Join(GBuffer("x"), GBuffer(part)); }), 40162) << part;
    }
    // The length is given explicitly so that the zero byte and the "b" behind it belong to the
    // checked buffer.
    const char zero[] = {'a', '\0', 'b'};
    EXPECT_EQ(RaisedID([&] { GIPCNames::Check(GBuffer(zero, 3)); }), 40162);
}
