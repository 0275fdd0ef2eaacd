/*
 * Checks the texts, codes and copies that the exception classes give, and the table that turns
 * errno values and look-up results into socket error numbers. The exceptions are built directly,
 * not thrown, and read back through their getters. Expected system texts are fetched from
 * SystemErrorText at run time, so the checks hold whatever wording the system uses.
 */
#include <gtest/gtest.h>

#include <memory>

#include "NetException.h"
#include "platform/PlatformErrors.h"
#include "platform/PlatformSockets.h"

#include <cerrno>
#include <netdb.h>

using namespace KvelNet;

TEST(NetException, WithoutMessageAnswersTheDisplayName) {
    const NoObjectException noObject;
    EXPECT_STREQ(noObject.what(), "No object exception");
    EXPECT_EQ(noObject.GetMessage(), "No object exception");
    // Type name and message are each followed by a full stop and a space; without a message the
    // display name fills both places.
    EXPECT_EQ(noObject.GetDescription(), "No object exception. No object exception. ");
    // The first letter lies in the highest byte: 0x6E is n, 0x6A is j.
    EXPECT_EQ(noObject.GetTypeCode(), 0x6E6F626Au);  // 'nobj'
    const UnknownException unknown;
    EXPECT_STREQ(unknown.what(), "Unknown exception");
    EXPECT_EQ(unknown.GetTypeCode(), FourCharCode("unkn"));
    const ErrorException error;
    EXPECT_EQ(error.GetMessage(), "Error exception");
    EXPECT_EQ(error.GetTypeCode(), FourCharCode("eror"));
}

TEST(NetException, CodeZeroHasNoCodePart) {
    const ErrorException error("Request failed", 0);
    EXPECT_EQ(error.GetDescription(), "Error exception. Request failed. ");
}

TEST(NetException, CodeWithTheSystemsText) {
    const AddressException timedOut("Lookup failed", 10060);
    std::string text;
    ovplatform::SystemErrorText(ETIMEDOUT, ovplatform::ErrorTextLanguage::kUser, text);
    // With an empty text the comparisons below would pass without showing that a text was found.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(timedOut.GetSystemErrorText(), text);
    EXPECT_EQ(timedOut.GetDescription(), "Address lookup error. Lookup failed. (10060) " + text);
    // A number the system has no text for keeps the code part alone.
    const ErrorException unknown("x", 19999);
    EXPECT_EQ(unknown.GetSystemErrorText(), "");
    EXPECT_EQ(unknown.GetDescription(), "Error exception. x. (19999) ");
}

TEST(NetException, NonAsciiFirstByteIsLeftOutOfTheDescription) {
    // 0x80 is the first value outside ASCII and 0x7F the last inside it, so the two cases pin the
    // limit. Only the description drops the message; what() keeps it whole.
    const ErrorException error("\x80hidden", 0);
    EXPECT_EQ(error.GetDescription(), "Error exception. ");
    EXPECT_STREQ(error.what(), "\x80hidden");
    const ErrorException ascii("\x7Fshown", 0);
    EXPECT_EQ(ascii.GetDescription(), "Error exception. \x7Fshown. ");
}

TEST(NetException, CloneOfAnAddressException) {
    const AddressException original("Lookup failed", 11001);
    std::unique_ptr<Exception> clone(original.Clone());
    auto* address = dynamic_cast<AddressException*>(clone.get());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetMessage(), "Lookup failed");
    EXPECT_EQ(address->GetErrorCode(), 11001);
    EXPECT_EQ(address->GetTypeCode(), FourCharCode("adde"));
    EXPECT_STREQ(address->GetTypeName(), "Address lookup error");
}

// The socket error numbers of errno values and look-up codes, and back.
TEST(PlatformSocketErrors, OneTableBothWays) {
    struct Case {
        int err;
        int code;
    };
    // ENOENT has no socket number and answers 0, so the loop skips its text.
    const Case cases[] = {{EWOULDBLOCK, 10035}, {EINPROGRESS, 10036}, {EALREADY, 10037}, {ETIMEDOUT, 10060},
                          {ECONNREFUSED, 10061}, {ECONNRESET, 10054}, {EINTR, 10004}, {ENOENT, 0}};
    EXPECT_EQ(ovplatform_SocketErrorCode(EPIPE), 10058);
    for (const Case& c : cases) {
        EXPECT_EQ(ovplatform_SocketErrorCode(c.err), c.code) << c.err;
        if (c.code == 0) continue;
        std::string text;
        ovplatform::SystemErrorText(c.err, ovplatform::ErrorTextLanguage::kUser, text);
        EXPECT_EQ(ovplatform::SocketErrorText(c.code), text) << c.code;
    }
    EXPECT_EQ(ovplatform_LookupErrorCode(EAI_NONAME, 0), 11001);
    EXPECT_EQ(ovplatform_LookupErrorCode(EAI_AGAIN, 0), 11002);
    // EAI_SYSTEM means that the cause is in errno, so here the second argument picks the number.
    EXPECT_EQ(ovplatform_LookupErrorCode(EAI_SYSTEM, ECONNREFUSED), 10061);
    EXPECT_EQ(ovplatform_LookupErrorCode(0, 0), 0);
    EXPECT_FALSE(ovplatform::SocketErrorText(11001).empty());
    EXPECT_EQ(ovplatform::SocketErrorText(10067), "");
    EXPECT_EQ(ovplatform::SocketErrorText(0), "");
}
