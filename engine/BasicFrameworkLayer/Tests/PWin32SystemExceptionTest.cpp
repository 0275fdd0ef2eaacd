/*
 * Tests how system error codes become message texts, first in the platform function
 * SystemErrorText and then in PWin32SystemException, which builds its message from such a text or
 * from a fallback sentence. The static checks of the exception class raise from the last error,
 * which is errno here. Tests that depend on errno therefore set it right before the call and put
 * it back to 0 at the end.
 */
#include "PWin32SystemException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "GASCIIEncoding.h"
#include "GLocalizedMessage.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "StringTestSupport.h"
#include "platform/PlatformErrors.h"

namespace {

using strtest::Utf8;

// The error code an action raised with, -1 when it raised nothing.
template <class Action>
int32_t RaisedSystemCode(Action action) {
    // Only PWin32SystemException is caught, so an exception of another type goes on to the test
    // framework and fails the test. The codes expected below are positive, which leaves -1 free to
    // mean "nothing raised".
    try {
        action();
    } catch (const PWin32SystemException& e) {
        return e.GetErrorCode();
    }
    return -1;
}

TEST(PlatformErrorsTest, SystemTextsAndUnknownCodes) {
    std::string text;
    EXPECT_EQ(ovplatform::SystemErrorText(ENOENT, ovplatform::ErrorTextLanguage::kEnglish, text), 0u);
    EXPECT_EQ(text, "No such file or directory");
    // The wording in the system language depends on the machine's locale, so only its presence is
    // checked.
    EXPECT_EQ(ovplatform::SystemErrorText(EACCES, ovplatform::ErrorTextLanguage::kSystem, text), 0u);
    EXPECT_FALSE(text.empty());
    for (int32_t code : {123456, -1, static_cast<int32_t>(0x80004005u)}) {
        // A failed lookup reports EINVAL through its return value and empties the text; errno is
        // zeroed first to show that the lookup leaves it untouched.
        errno = 0;
        EXPECT_EQ(ovplatform::SystemErrorText(code, ovplatform::ErrorTextLanguage::kEnglish, text),
                  static_cast<uint32_t>(EINVAL))
            << code;
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(errno, 0);
    }
    errno = EPERM;
    EXPECT_EQ(ovplatform::LastError(), EPERM);
    errno = 0;
}

TEST(PWin32SystemExceptionTest, KnownCodeGivesTheSystemText) {
    PWin32SystemException e(2);
    EXPECT_EQ(e.GetID(), 40073);
    EXPECT_EQ(e.GetErrorCode(), 2);
    EXPECT_EQ(Utf8(e.GetMessageText()), "No such file or directory");
    EXPECT_EQ(Utf8(e.GetFullMessageText()), "No such file or directory");
    PWin32SystemException copy(e);
    EXPECT_EQ(copy.GetErrorCode(), 2);

    const GPathName path("/missing/file.pdf");
    // The path is put before the message for an exception made while this scope lives. The first
    // exception above had no such context, so its full text equals its plain text.
    GExceptionContextScope scope(path);
    EXPECT_EQ(Utf8(PWin32SystemException(2).GetFullMessageText()), "/missing/file.pdf: No such file or directory");
}

TEST(PWin32SystemExceptionTest, UnknownCodeGivesTheFallbackSentence) {
    // The first number is the code asked about; 22 is EINVAL, the error of the lookup itself.
    EXPECT_EQ(Utf8(PWin32SystemException(123456).GetMessageText()),
              "Get system error string for error code 123456 failed with error code 22");
    // An HRESULT such as E_FAIL shows as a negative number.
    EXPECT_EQ(Utf8(PWin32SystemException(static_cast<int32_t>(0x80004005u)).GetMessageText()),
              "Get system error string for error code -2147467259 failed with error code 22");
}

TEST(PWin32SystemExceptionTest, OtherLanguageStillGivesAText) {
    // The string table is process-wide, so it is emptied before and after to keep the French
    // setting out of other tests.
    GStringTable::Terminate();
    const GStringTableItem french[] = {{1, "un"}};
    GStringTable::AddStrings(GBuffer("frFR"), "WinAnsiEncoding", french, 1);
    ASSERT_TRUE(GStringTable::SetLanguage(GString("frFR", GASCIIEncoding::Instance())));
    EXPECT_FALSE(PWin32SystemException(ENOENT).GetMessageText().IsEmpty());
    GStringTable::Terminate();
}

TEST(PWin32SystemExceptionTest, ChecksRaiseOnlyWithALastError) {
    struct Case {
        const char* name;
        int error;
        bool result;
        int handle;
        int32_t falseRaises;
        int32_t handleRaises;
    };
    const Case cases[] = {
        {"failed, no last error", 0, false, -1, -1, -1},
        {"failed with ENOENT", ENOENT, false, -1, ENOENT, ENOENT},
        {"succeeded with a stale error", EBADF, true, 0, -1, -1},
        {"valid descriptor 5", EBADF, true, 5, -1, -1},
    };
    for (const Case& c : cases) {
        errno = c.error;
        EXPECT_EQ(RaisedSystemCode([&] { PWin32SystemException::ThrowIfFalse(c.result); }), c.falseRaises) << c.name;
        // Set again because the first check may have changed errno while raising. A check raises
        // only when it failed and errno is not 0: a stale EBADF with a good result is ignored, and
        // so is a failure with errno 0. Only handle -1 counts as invalid; 0 and 5 pass.
        errno = c.error;
        EXPECT_EQ(RaisedSystemCode([&] { PWin32SystemException::ThrowIfInvalidHandle(c.handle); }), c.handleRaises)
            << c.name;
    }
    errno = 0;
}

}  // namespace
