// The object model's exception handling: which part of the default handler
// takes what, the reporter, the generator's handler and the font context.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GAException.h"
#include "GException.h"
#include "GLocalizedMessage.h"
#include "GODefaultExHandler.h"
#include "GOErrorReporter.h"
#include "GOExceptionContextGOFontResource.h"
#include "GOFontResource.h"
#include "GOGeneratorExHandler.h"
#include "GOMessageIDs.h"
#include "GOPath.h"
#include "GOSimpleException.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "ObjectModelTestSupport.h"

namespace {

std::string ExceptionTestText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The last argument of AddStrings is the number of rows in items and must change with them.
void ExceptionTestRegisterTexts() {
    static const GStringTableItem items[] = {
        {1110005, "Critical parser failure: Unknown character in content stream"},
        {kGOCouldNotGenerateContent, "Could not generate content"},
        {kGOMissingFontName, "<Missing font name>"},
    };
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", items, 3);
}

// Collects the texts; tells the test when it is deleted.
class ExceptionTestReporter : public GOErrorReporter {
public:
    // Keeps a reference and a pointer to the test's own variables. The reporter may outlive texts,
    // because TearDown deletes it after the test body has ended, but a test that passes deleted
    // must replace the reporter while that flag still exists.
    ExceptionTestReporter(std::vector<std::string>& texts, bool* deleted = nullptr)
        : fTexts(texts), fDeleted(deleted) {}
    // Touches only the flag and never fTexts, which may be gone by the time TearDown removes the
    // reporter.
    ~ExceptionTestReporter() override {
        if (fDeleted) *fDeleted = true;
    }
    void Report(const GString& text) override { fTexts.push_back(ExceptionTestText(text)); }

private:
    std::vector<std::string>& fTexts;
    bool* fDeleted;
};

// Throws from VisitPath whatever the test sets up.
class ExceptionTestVisitor : public omtest::TraceVisitor {
public:
    explicit ExceptionTestVisitor(GExceptionHandler* handler) : TraceVisitor(handler) {}
    // The base class logs the visit before raise throws, so the log counts visits that fail too.
    // With the order reversed, the count of "VisitPath" entries would stay at zero.
    void VisitPath(GOPath* path) override {
        TraceVisitor::VisitPath(path);
        raise();
    }
    // Tests assign another function here between visits. The default throws the object model's own
    // exception with a registered text.
    std::function<void()> raise = [] { throw GOSimpleException(1110005); };
};

// A font without a real object behind it that either gives a fixed name or, when built with
// nullptr, throws from GetFontName.
class ExceptionTestFont : public omtest::Concrete<GOFontResource> {
public:
    // Stores the pointer, not a copy, so the name must outlive the font. The tests pass string
    // literals.
    explicit ExceptionTestFont(const char* name) : Concrete(GAObject()), fName(name) {}
    void GetFontName(GString& out, int32_t) const override {
        if (!fName) throw GOSimpleException(1114001);
        out = GString(fName);
    }

private:
    const char* fName;
};

// Returns an empty string when the exception carries no context message, which lets a test check
// for "no context" with a plain comparison.
std::string ExceptionTestContext(const GException& e) {
    return e.GetContextMessage() ? ExceptionTestText(e.GetContextMessage()->GetText()) : std::string();
}

class GOExceptionTest : public ::testing::Test {
protected:
    void SetUp() override { ExceptionTestRegisterTexts(); }
    // The reporter is shared by the whole process, so it is removed here to keep one test's
    // reporter from receiving the next test's failures.
    void TearDown() override { GOSetErrorReporter(nullptr); }
};

}  // namespace

TEST_F(GOExceptionTest, TheDefaultHandlerReportsAndTheWalkGoesOn) {
    std::vector<std::string> texts;
    // The installed reporter belongs to the installer from here on: it is deleted when another one
    // takes its place, so the test must not delete it.
    GOSetErrorReporter(new ExceptionTestReporter(texts));
    GODefaultExHandler handler;
    ExceptionTestVisitor visitor(&handler);
    omtest::Concrete<GOPath> first;
    omtest::Concrete<GOPath> second;
    // Accept leads to VisitPath, which throws. The visitor's handler takes the exception and
    // reports it, and Accept returns normally.
    first.Accept(visitor);
    second.Accept(visitor);
    // The vector holds the same text twice, one report for each of the two paths.
    EXPECT_EQ(texts, (std::vector<std::string>(2, "Critical parser failure: Unknown character in content stream")));
    EXPECT_EQ(std::count(visitor.log.begin(), visitor.log.end(), "VisitPath"), 2);
}

TEST_F(GOExceptionTest, WithoutAReporterNothingIsReportedAndTheWalkGoesOn) {
    GODefaultExHandler handler;
    ExceptionTestVisitor visitor(&handler);
    omtest::Concrete<GOPath> path;
    EXPECT_NO_THROW(path.Accept(visitor));
    // The second visit shows that a failure taken without a reporter leaves the visitor and its
    // handler usable.
    EXPECT_NO_THROW(path.Accept(visitor));
}

TEST_F(GOExceptionTest, EveryEngineExceptionIsTakenByOneOfTheParts) {
    std::vector<std::string> texts;
    GOSetErrorReporter(new ExceptionTestReporter(texts));
    GODefaultExHandler handler;
    ExceptionTestVisitor visitor(&handler);
    omtest::Concrete<GOPath> path;
    // Each entry throws a different class, so that the handler's parts are tried in turn. The
    // plain GException comes last: it is the common base, and a part that looks for a derived
    // class does not match it.
    const std::vector<std::function<void()>> raises = {
        [] { throw GOException(1110005); },
        [] { throw GAExWrongObjectType(); },
        [] { throw GAExLowLevel(1000110); },
        [] { throw GSimpleException(1110005); },
        [] { throw GException(1110005); },
    };
    for (const auto& raise : raises) {
        visitor.raise = raise;
        EXPECT_NO_THROW(path.Accept(visitor));
    }
    // Five throws must give five reports. An exception dropped by the parts would make fewer, and
    // one taken by two of them would make more.
    EXPECT_EQ(texts.size(), raises.size());
}

TEST_F(GOExceptionTest, AbortsAndForeignExceptionsAreThrownOn) {
    GODefaultExHandler handler;
    ExceptionTestVisitor visitor(&handler);
    omtest::Concrete<GOPath> path;
    visitor.raise = [] { throw GAbortException(); };
    EXPECT_THROW(path.Accept(visitor), GAbortException);
    // std::runtime_error does not derive from GException, so the handler has to let it out with
    // its type unchanged.
    visitor.raise = [] { throw std::runtime_error("foreign"); };
    EXPECT_THROW(path.Accept(visitor), std::runtime_error);
}

TEST_F(GOExceptionTest, TheObjectModelPartSortsByClassAndThrowsTheRestOn) {
    struct Sorter : GOExceptionHandler {
        void HandleSimpleException(GOSimpleException&) override { ++simple; }
        void HandleException(GOException&) override { ++other; }
        int32_t simple = 0;
        int32_t other = 0;
    } sorter;
    // HandleCurrent takes no argument and works on the exception being handled, so it has to be
    // called from inside a catch block. What it throws on leaves this lambda and reaches the
    // caller.
    const auto handle = [&](const std::function<void()>& raise) {
        try {
            raise();
        } catch (...) {
            sorter.HandleCurrent();
        }
    };
    // Both throws use the id 1, so only the class can decide which counter goes up.
    handle([] { throw GOSimpleException(1); });
    handle([] { throw GOException(1); });
    EXPECT_EQ(sorter.simple, 1);
    EXPECT_EQ(sorter.other, 1);
    EXPECT_THROW(handle([] { throw GAExWrongObjectType(); }), GAExWrongObjectType);
}

TEST_F(GOExceptionTest, TheGeneratorAbortsOnAnyFailure) {
    GOGeneratorExHandler handler;
    ExceptionTestVisitor visitor(&handler);
    omtest::Concrete<GOPath> path;
    const std::vector<std::function<void()>> raises = {
        [] { throw GOSimpleException(1110005); },
        [] { throw GAExWrongObjectType(); },
        [] { throw GSimpleException(2450); },
    };
    for (const auto& raise : raises) {
        visitor.raise = raise;
        try {
            path.Accept(visitor);
            // Reached only if Accept returns normally. An exception of another type is not caught
            // below and fails the test by escaping.
            ADD_FAILURE() << "the generator's handler swallowed a failure";
        } catch (const GOSimpleException& e) {
            // The first case already throws a GOSimpleException, with id 1110005. Comparing the id
            // therefore shows that the failure was replaced and not just passed through.
            EXPECT_EQ(e.GetID(), kGOCouldNotGenerateContent);
            EXPECT_EQ(ExceptionTestText(e.GetMessageText()), "Could not generate content");
        }
    }
}

TEST_F(GOExceptionTest, InstallingTheInstalledReporterKeepsIt) {
    std::vector<std::string> texts;
    bool deleted = false;
    ExceptionTestReporter* reporter = new ExceptionTestReporter(texts, &deleted);
    GOSetErrorReporter(reporter);
    // Replacing a reporter deletes the old one. Here old and new are the same object, so deleting
    // it would leave the installed pointer dangling.
    GOSetErrorReporter(reporter);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(GOGetErrorReporter(), reporter);
    // Goes through the object itself and into texts, so it also shows that the reporter still
    // works after the second install.
    reporter->Report(GString("still alive"));
    EXPECT_EQ(texts.size(), 1u);
    // Another reporter replaces it, and the old one is deleted.
    GOSetErrorReporter(new GOErrorReporterDebugLog());
    // The flag is set by the destructor, so the replacement must have deleted the old reporter at
    // once and not at some later stop.
    EXPECT_TRUE(deleted);
    GOSetErrorReporter(nullptr);
    EXPECT_EQ(GOGetErrorReporter(), nullptr);
}

TEST_F(GOExceptionTest, AFontContextNamesTheFont) {
    ExceptionTestFont font("Helvetica-Bold");
    // The context stays in force for the exceptions thrown after it until it is popped, so each
    // push needs its own Pop. One left behind would describe failures in later tests.
    GOPushFontResourceContext(&font);
    try {
        throw GOSimpleException(1110005);
    } catch (const GOSimpleException& e) {
        EXPECT_EQ(ExceptionTestContext(e), "Helvetica-Bold");
    }
    GExceptionContext::Pop();
    try {
        throw GOSimpleException(1110005);
    } catch (const GOSimpleException& e) {
        // After the Pop a new exception has no context, and the helper gives an empty string.
        EXPECT_EQ(ExceptionTestContext(e), "");
    }
}

TEST_F(GOExceptionTest, AFontThatCannotNameItselfIsAMissingFontName) {
    ExceptionTestFont font(nullptr);
    // With a null name, asking the font for its name throws an exception of its own. That second
    // failure must not replace the first: the handler below still gets an exception, described
    // with the fallback text.
    GOPushFontResourceContext(&font);
    try {
        throw GOSimpleException(1110005);
    } catch (const GException& e) {
        EXPECT_EQ(ExceptionTestContext(e), "<Missing font name>");
    }
    // The guard is back where it was: the next failure is described alike.
    try {
        throw GOSimpleException(1110005);
    } catch (const GException& e) {
        EXPECT_EQ(ExceptionTestContext(e), "<Missing font name>");
    }
    GExceptionContext::Pop();
}
