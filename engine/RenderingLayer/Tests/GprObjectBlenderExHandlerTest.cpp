// A rendering ends on any error: its handler raises every exception again,
// through each of its three parts, and reports nothing. The exceptions it
// passes on keep their ids when copied and take the context of the copy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "GAException.h"
#include "GExceptionHandler.h"
#include "GOErrorReporter.h"
#include "GOException.h"
#include "GOExceptionHandler.h"
#include "GOSimpleException.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GprObjectBlenderExHandler.h"
#include "GprSimpleException.h"

namespace {

// Counts reports through an int that the test owns, so the test can read the total without holding
// on to the reporter. A report's text is ignored, since a single call already breaks the
// expectation.
class CountingReporter : public GOErrorReporter {
public:
    explicit CountingReporter(int* count) : fCount(count) {}
    void Report(const GString&) override { ++*fCount; }

private:
    // Borrowed, so the int must outlive the time this reporter is installed.
    int* fCount;
};

std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace

TEST(GprObjectBlenderExHandlerTest, EveryPartRaisesTheSameExceptionAgain) {
    int reports = 0;
    // Installed before a part runs, so that a report from one of them is counted. It points at the
    // local reports and therefore has to be uninstalled before this function returns.
    GOSetErrorReporter(new CountingReporter(&reports));
    GprObjectBlenderExHandler handler;
    // Each cast selects one base of the same handler object, so the three calls enter through
    // different interfaces.
    const std::function<void()> parts[] = {
        [&] { static_cast<GOExceptionHandler&>(handler).HandleCurrent(); },
        [&] { static_cast<GAExceptionHandler&>(handler).HandleCurrentException(); },
        [&] { static_cast<GExceptionHandler&>(handler).HandleCurrentException(); },
    };
    struct Case {
        const char* name;
        // Throws the concrete type itself. Handing back a GException to be thrown by the loop
        // would slice it to the base.
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"GException", [] { throw GException(2450); }},
        {"GSimpleException", [] { throw GSimpleException(2452); }},
        {"GMemoryException", [] { throw GMemoryException(); }},
        {"GAbortException", [] { throw GAbortException(); }},
        {"GCustomException", [] { throw GCustomException(2450, GString("custom")); }},
        {"GAException", [] { throw GAException(1000001); }},
        {"GASimpleException", [] { throw GASimpleException(1000002); }},
        {"GAExLowLevel", [] { throw GAExLowLevel(1000003); }},
        {"GAExWrongObjectType", [] { throw GAExWrongObjectType(); }},
        {"GOException", [] { throw GOException(1116000); }},
        {"GOSimpleException", [] { throw GOSimpleException(1116000); }},
        {"GprSimpleException", [] { throw GprSimpleException(kGprFontMissingGlyphs); }},
    };
    for (const Case& c : cases) {
        for (int part = 0; part < 3; ++part) {
            // Addresses are compared, not ids: a bare rethrow keeps the same exception object,
            // while throwing the caught reference would create a copy elsewhere. If a part
            // swallows the exception, passed stays null and the comparison fails.
            const GException* raised = nullptr;
            const GException* passed = nullptr;
            try {
                c.raise();
            } catch (GException& e) {
                raised = &e;
                try {
                    // Must run inside the catch block, because raising the current exception again
                    // without one terminates the program.
                    parts[part]();
                } catch (GException& again) {
                    passed = &again;
                }
            }
            ASSERT_NE(raised, nullptr) << c.name;
            // The exception has ended by now, so both pointers may only be compared, not followed.
            EXPECT_EQ(passed, raised) << c.name << ", part " << part;
        }
    }
    // A foreign exception passes too.
    for (int part = 0; part < 3; ++part) {
        try {
            throw std::runtime_error("foreign");
        } catch (std::runtime_error&) {
            EXPECT_THROW(parts[part](), std::runtime_error) << "part " << part;
        }
    }
    // Covers 39 calls: 12 engine exceptions and one foreign one, each through 3 parts.
    EXPECT_EQ(reports, 0);
    GOSetErrorReporter(nullptr);
}

TEST(GprObjectBlenderExHandlerTest, CopiesKeepTheIdAndTakeTheCurrentContext) {
    GprRegisterMessages();
    const std::string text = "Font has missing glyphs or font not found";
    GString first("reading page 1");
    GString second("rendering band 2");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<GException>()> make;
        // Receives the base type and casts back, so that the copy constructor of the concrete
        // class runs. A wrong pairing throws std::bad_cast.
        std::function<std::unique_ptr<GException>(const GException&)> copy;
    };
    const Case cases[] = {
        {"GOException", [] { return std::make_unique<GOException>(kGprFontMissingGlyphs); },
         [](const GException& e) { return std::make_unique<GOException>(dynamic_cast<const GOException&>(e)); }},
        {"GOSimpleException", [] { return std::make_unique<GOSimpleException>(kGprFontMissingGlyphs); },
         [](const GException& e) {
             return std::make_unique<GOSimpleException>(dynamic_cast<const GOSimpleException&>(e));
         }},
        {"GprSimpleException", [] { return std::make_unique<GprSimpleException>(kGprFontMissingGlyphs); },
         [](const GException& e) {
             return std::make_unique<GprSimpleException>(dynamic_cast<const GprSimpleException&>(e));
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GException> original;
        {
            // The scope ends before the text is read, so the prefix expected below must have been
            // taken at construction.
            GExceptionContextScope scope(first);
            original = c.make();
        }
        EXPECT_EQ(Utf8(original->GetFullMessageText()), "reading page 1: " + text) << c.name;
        std::unique_ptr<GException> copy;
        {
            GExceptionContextScope scope(second);
            copy = c.copy(*original);
        }
        EXPECT_EQ(copy->GetID(), kGprFontMissingGlyphs) << c.name;
        EXPECT_EQ(Utf8(copy->GetFullMessageText()), "rendering band 2: " + text) << c.name;
        // Without a context the copy has none.
        const std::unique_ptr<GException> bare = c.copy(*original);
        // The original still carries the first context, so a null here shows that copying does not
        // inherit it.
        EXPECT_EQ(bare->GetContextMessage(), nullptr) << c.name;
        EXPECT_EQ(Utf8(bare->GetFullMessageText()), text) << c.name;
    }
}
