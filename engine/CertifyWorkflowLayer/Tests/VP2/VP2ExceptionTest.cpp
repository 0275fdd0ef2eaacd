// The version-2 history's failures: one family outside the engine's
// exceptions, each type with its fixed English text.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "GException.h"
#include "VP2Exception.h"

namespace vp2exceptiontest {

// Checks the types, texts and copies of the history's exceptions. The static assertions fix the
// inheritance at compile time. Make throws the class a type number belongs to and hands back a
// copy, which the test over kCases compares with the table. The other tests build exceptions
// directly and look at the edges: types outside a class's range, copies whose original is gone,
// and which handler catches the family. They share just the constant table, so their order is
// free.
static_assert(std::is_base_of<std::exception, VP2::Exception>::value, "the family is a standard exception");
static_assert(!std::is_base_of<GException, VP2::Exception>::value, "and never an engine exception");
static_assert(!std::is_base_of<GException, VP2::SimpleException>::value, "");
static_assert(!std::is_base_of<GException, VP2::PropertyException>::value, "");
static_assert(!std::is_base_of<GException, VP2::XMPException>::value, "");
// is_constructible also answers false for a constructor that is not public, so the base may still
// have one with these arguments for its derived classes.
static_assert(!std::is_constructible<VP2::Exception, int32_t, std::string>::value,
              "the base is made only through a type of the family");

struct Case {
    int32_t type;
    const char* text;
};

// Types 9 to 14 are prefixes; the name follows them directly.
const Case kCases[] = {
    {0, "The Adobe XMP ToolKit could not be initialized."},
    {1, "A string could not be interpreted into a certificate state."},
    {2, "A required property is absent or empty in the Proof of Vudurudiz ticket."},
    {3, "A property of the Proof of Vudurudiz ticket contains invalid data."},
    {4, "There is no active session."},
    {5, "You cannot start a session when there is already an active session."},
    {6, "The Root object was not configured to read and/or write referenced private data."},
    {7, "You cannot read or write Certificates for which no CertificateClass was registered."},
    {8, "Sorting can only be done on all existing Certificates."},
    {9, "A required property is absent or empty : "},
    {10, "A property is of the wrong type or is incomplete : "},
    {11, "A duplicate user_id was found in a user : "},
    {12, "An invalid user_id_ref was found in a session : "},
    {13, "An invalid session_id was found in a session : "},
    {14, "An invalid session_id_ref was found in a certificate : "},
    {15, "An error occurred while reading or writing the XMP metadata (bad value)"},
};

// The exception of the type's class, caught through the family's base.
std::unique_ptr<VP2::Exception> Make(int32_t type, const std::string& name) {
    // Types up to 8 go to SimpleException, 9 to 14 to PropertyException and anything above to
    // XMPException, so 16 would come back as 15.
    try {
        if (type <= 8) throw VP2::SimpleException(type);
        if (type <= 14) throw VP2::PropertyException(type, name);
        VP2::XMPError error;
        error.id = -5;
        error.message = name;
        throw VP2::XMPException(error);
    } catch (const VP2::SimpleException& e) {
        // The handler names the concrete class because the copy is built from it; a handler for
        // the base could not tell which class to make.
        return std::unique_ptr<VP2::Exception>(new VP2::SimpleException(e));
    } catch (const VP2::PropertyException& e) {
        return std::unique_ptr<VP2::Exception>(new VP2::PropertyException(e));
    } catch (const VP2::XMPException& e) {
        return std::unique_ptr<VP2::Exception>(new VP2::XMPException(e));
    }
}

TEST(VP2ExceptionTest, EveryTypeGivesItsFixedText) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        // The row for type 15 holds its finished text, so its message has to be the one already
        // spelled there between the parentheses.
        const std::string name = c.type == 15 ? "bad value" : "VP2:users[1]";
        const std::unique_ptr<VP2::Exception> e = Make(c.type, name);
        EXPECT_EQ(e->GetType(), c.type);
        // Type 11 gives "A duplicate user_id was found in a user : VP2:users[1]", while types 0 to
        // 8 do not use the name.
        const std::string expected = c.type >= 9 && c.type <= 14 ? c.text + name : c.text;
        EXPECT_EQ(std::string(e->what()), expected);
        EXPECT_EQ(e->GetMessage(), expected);
    }
}

TEST(VP2ExceptionTest, TheNameFollowsThePrefixDirectly) {
    const VP2::PropertyException e(12, "VP2:sessions[2]");
    EXPECT_STREQ(e.what(), "An invalid user_id_ref was found in a session : VP2:sessions[2]");
    EXPECT_EQ(e.GetName(), "VP2:sessions[2]");
}

TEST(VP2ExceptionTest, ATypeOutsideTheClassesRangeHasNoMessage) {
    // 9 and 15 belong to the sibling classes, so a number that is valid in the family still gives
    // an empty text here.
    for (const int32_t type : {-1, 9, 15, 100}) {
        SCOPED_TRACE(type);
        EXPECT_STREQ(VP2::SimpleException(type).what(), "");
        EXPECT_EQ(VP2::SimpleException(type).GetType(), type);
    }
    // 8 and 15 are the direct neighbours of the range 9 to 14. Type and name can still be read
    // back although what() is empty.
    for (const int32_t type : {-1, 0, 8, 15}) {
        SCOPED_TRACE(type);
        const VP2::PropertyException e(type, "VP2:x");
        EXPECT_STREQ(e.what(), "");
        EXPECT_EQ(e.GetType(), type);
        EXPECT_EQ(e.GetName(), "VP2:x");
    }
}

TEST(VP2ExceptionTest, CopiesKeepEverythingAndOutliveTheOriginal) {
    // The originals live on the heap so that they can be destroyed before the checks; a copy that
    // merely pointed into its original would then read freed memory.
    std::unique_ptr<VP2::PropertyException> property(new VP2::PropertyException(10, "VP2:sessions[1]/VP2:start_byte"));
    const VP2::PropertyException propertyCopy(*property);
    VP2::XMPError error;
    error.id = -102;
    error.message = "bad path";
    std::unique_ptr<VP2::XMPException> xmp(new VP2::XMPException(error));
    // Made from an empty error, so the values checked below can only have come from the
    // assignment.
    VP2::XMPException xmpCopy(VP2::XMPException(VP2::XMPError{}));
    xmpCopy = *xmp;
    std::unique_ptr<VP2::SimpleException> simple(new VP2::SimpleException(4));
    const VP2::SimpleException simpleCopy = *simple;
    property.reset();
    xmp.reset();
    simple.reset();

    EXPECT_EQ(propertyCopy.GetType(), 10);
    EXPECT_EQ(propertyCopy.GetName(), "VP2:sessions[1]/VP2:start_byte");
    EXPECT_STREQ(propertyCopy.what(),
                 "A property is of the wrong type or is incomplete : VP2:sessions[1]/VP2:start_byte");
    EXPECT_EQ(xmpCopy.GetType(), 15);
    EXPECT_EQ(xmpCopy.GetError().id, -102);
    EXPECT_EQ(xmpCopy.GetError().message, "bad path");
    EXPECT_STREQ(xmpCopy.what(), "An error occurred while reading or writing the XMP metadata (bad path)");
    EXPECT_EQ(simpleCopy.GetType(), 4);
    EXPECT_STREQ(simpleCopy.what(), "There is no active session.");
}

TEST(VP2ExceptionTest, TheFamilyIsNotCaughtAsAnEngineException) {
    bool family = false;
    try {
        // The inner handler gets the first chance. Were the family derived from GException, the
        // exception would end there and family would stay false.
        try {
            throw VP2::SimpleException(6);
        } catch (const GException&) {
            FAIL() << "caught as an engine exception";
        }
    } catch (const VP2::Exception& e) {
        family = e.GetType() == 6;
    }
    EXPECT_TRUE(family);
}

}  // namespace vp2exceptiontest
