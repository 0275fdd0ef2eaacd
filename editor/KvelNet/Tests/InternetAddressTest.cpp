/*
 * Builds addresses from text, from a number and from the factory methods, then checks the port,
 * number and texts they report. Making an address and asking for its dotted or host text need no
 * forward look-up; Resolve, GetIP and a comparison of different names start one and throw
 * AddressException when it fails. Names that have to fail end in .invalid, a domain reserved so
 * that it never exists. Connections go to listeners on loopback from LoopbackServer.h, so no
 * outside server takes part in them.
 */
#include <gtest/gtest.h>

#include "InternetAddress.h"
#include "LoopbackServer.h"
#include "NetException.h"

using namespace KvelNet;

TEST(InternetAddress, PortFromTheText) {
    struct Case {
        const char* text;
        uint16_t port;
        const char* host;
        uint16_t expectedPort;
    };
    // The port argument counts only when the text has no colon: "host" keeps 80, but "host:" gives
    // 0. Digits are read up to the first other character, so "12ab" is 12 and "x" is 0. Cut to 16
    // bits, 65536 would be 0 anyway; 70000 would become 4464, so that case tells a refusal from a
    // wrap.
    const Case cases[] = {{"host:8080", 80, "host", 8080}, {"host:", 80, "host", 0}, {"host", 80, "host", 80},
                          {"host:12ab", 80, "host", 12}, {"host:x", 80, "host", 0},
                          // A number no port can have is no port, never one it wraps to.
                          {"host:65535", 80, "host", 65535}, {"host:65536", 80, "host", 0},
                          {"host:70000", 80, "host", 0}, {"host:99999999999999999999", 80, "host", 0}};
    for (const Case& c : cases) {
        InternetAddress address(c.text, c.port);
        // The first flag asks for the port and the second allows a reverse look-up. With both off
        // the bare host must come back, even where the text held a port.
        EXPECT_EQ(address.GetHostText(false, false), c.host) << c.text;
        EXPECT_EQ(address.GetPort(), c.expectedPort) << c.text;
    }
}

TEST(InternetAddress, DottedTextWithoutLookUp) {
    InternetAddress address("10.0.0.1", 0);
    EXPECT_EQ(address.GetIP(), 0x0A000001u);
    EXPECT_EQ(address.GetDottedText(true), "10.0.0.1");
    // Leading zeros do not make a number octal: 010 is ten here, not eight. They are gone when the
    // text is made again from the number.
    InternetAddress leading("010.000.000.001", 21);
    EXPECT_EQ(leading.GetIP(), 0x0A000001u);
    EXPECT_EQ(leading.GetDottedText(true), "10.0.0.1:21");
}

// Only a whole text of four numbers up to 255 is a dotted number: a name
// that begins with one is looked up as a name, an out-of-range number fails.
TEST(InternetAddress, DottedFormOnlyForFourNumbersUpTo255) {
    const char* const failing[] = {"10.0.0.300", "10.0.0.1.example.invalid", "10.0.0", "1.2.3.4.5", "256.1.1.1"};
    for (const char* text : failing) {
        InternetAddress address(text, 0);
        try {
            address.Resolve();
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << text << " resolved to " << address.GetNumber();
        } catch (const AddressException& failure) {
            EXPECT_EQ(failure.GetMessage(), "Lookup failed") << text;
            EXPECT_EQ(failure.GetErrorCode(), 11001) << text;
        }
        EXPECT_EQ(address.GetNumber(), 0u) << text;
    }
}

TEST(InternetAddress, TextOfLoopbackAndAny) {
    // Port 0 is left out of the text even when the port is asked for.
    EXPECT_EQ(InternetAddress::Loopback(0).GetText(true), "127.0.0.1");
    EXPECT_EQ(InternetAddress::Loopback(8080).GetText(true), "127.0.0.1:8080");
    EXPECT_EQ(InternetAddress::Loopback(8080).GetText(false), "127.0.0.1");
    InternetAddress any = InternetAddress::Any(5);
    EXPECT_EQ(any.GetIP(), 0u);
    EXPECT_EQ(any.GetText(true), "0.0.0.0:5");
    // Without a name and without a look-up the result is wholly empty, not ":5".
    EXPECT_EQ(any.GetHostText(true, false), "");
}

TEST(InternetAddress, HostTextWithAndWithoutReverseLookUp) {
    InternetAddress numberOnly(0xC0000201u, 80);  // 192.0.2.1, a documentation address
    EXPECT_EQ(numberOnly.GetHostText(true, false), "");
    InternetAddress unnamed(0xC0000201u, 80);
    // No name is found for this number, so the dotted text takes its place, with the port still
    // added.
    EXPECT_EQ(unnamed.GetHostText(true, true), "192.0.2.1:80");
    InternetAddress loopback(0x7F000001u, 0);
    EXPECT_EQ(loopback.GetHostText(false, true), "localhost");
    InternetAddress named("example.test", 8);
    EXPECT_EQ(named.GetHostText(true, true), "example.test:8");
}

TEST(InternetAddress, EqualTextsWithOtherPortsUnequalWithoutLookUp) {
    // A name that cannot be looked up shows that no look-up ran.
    EXPECT_FALSE(InternetAddress("server.invalid", 80) == InternetAddress("server.invalid", 81));
    // Same text and same port settle it; a look-up of this name would throw instead of giving
    // true.
    EXPECT_TRUE(InternetAddress("server.invalid", 80) == InternetAddress("server.invalid", 80));
    EXPECT_TRUE(InternetAddress("LOCALHOST", 80) == InternetAddress("localhost", 80));
    EXPECT_TRUE(InternetAddress("127.0.0.1", 80) == InternetAddress::Loopback(80));
    // Two different names on one port can be told apart only by their numbers, so here the look-up
    // runs and its exception leaves the operator.
    EXPECT_THROW((void)(InternetAddress("a.invalid", 1) == InternetAddress("b.invalid", 1)), AddressException);
}

TEST(InternetAddress, LocalhostResolves) {
    InternetAddress address("localhost", 0);
    EXPECT_EQ(address.GetIP(), 0x7F000001u);
}

TEST(InternetAddress, InvalidDomainFailsWithoutANameServer) {
    // Letter case, a closing dot and the bare domain must make no difference.
    for (const char* name : {"server.invalid", "SERVER.INVALID.", "invalid"}) {
        InternetAddress address(name, 80);
        try {
            address.GetIP();
            ADD_FAILURE() << name;
        } catch (const AddressException& failure) {
            EXPECT_EQ(failure.GetMessage(), "Lookup failed");
            EXPECT_EQ(failure.GetErrorCode(), 11001);
            EXPECT_EQ(failure.GetTypeCode(), FourCharCode("adde"));
        }
        // Unlike GetIP, GetNumber gives 0 after the failure instead of throwing.
        EXPECT_EQ(address.GetNumber(), 0u);
    }
}

TEST(InternetAddress, IsReachableForAListenerNotForAClosedPort) {
    kvelnettest::LoopbackListener listener;
    // The listener never accepts: the system completes the connection from the backlog, which is
    // enough to count as reachable. The port in the text overrides the 0 passed beside it.
    EXPECT_TRUE(InternetAddress::IsReachable(InternetAddress("127.0.0.1:" + std::to_string(listener.Port()), 0), 1000));
    kvelnettest::ClosedPort closed;
    EXPECT_FALSE(InternetAddress::IsReachable(InternetAddress::Loopback(closed.Port()), 1000));
    // A failed look-up is reported as false here and does not escape as an exception.
    EXPECT_FALSE(InternetAddress::IsReachable(InternetAddress("host.invalid", 80), 1000));
}

TEST(InternetAddress, ThisHostKeepsThePort) {
    InternetAddress self = InternetAddress::ThisHost(81);
    EXPECT_EQ(self.GetPort(), 81);
    // Name and number depend on the machine, so the test asks only that there is some text.
    EXPECT_FALSE(self.GetText(false).empty());
}
