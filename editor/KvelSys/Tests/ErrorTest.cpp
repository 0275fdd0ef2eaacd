// Error values and their collection in nested levels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Error.h"

using KvelSys::Core::Error;
using KvelSys::Core::ErrorCollectionScope;
using KvelSys::Core::ErrorLogger;
using KvelSys::Core::StdExceptionWrapper;
using KvelSys::Core::uni16string;

namespace {

// An error that names itself, to tell the collected ones apart.
class NamedError : public Error {
public:
    // The logger keeps clones, so tests recognise an error by this name and not by its address.
    explicit NamedError(const char16_t* name) : Error(2), fName(name) {}
    uni16string GetMessageText() const override { return fName; }
    // The caller owns the result. Copying the whole object keeps the name, so a clone reports the
    // same text as its source.
    Error* Clone() const override { return new NamedError(*this); }

private:
    uni16string fName;
};

class RecordingLogger : public ErrorLogger {
public:
    // Copies the texts out during the call, so the batches can be checked whatever becomes of the
    // entries afterwards.
    void LogErrors(const_iterator first, const_iterator last) override {
        std::vector<uni16string> batch;
        for (auto it = first; it != last; ++it) batch.push_back((*it)->GetMessageText());
        batches.push_back(batch);
        // Holds the first entry of the latest batch. An empty range has no entry to dereference,
        // hence the null. Use the pointer only for comparing addresses; the entry may be gone.
        lastPointer = first == last ? nullptr : first->get();
    }
    std::vector<std::vector<uni16string>> batches;
    const Error* lastPointer = nullptr;
};

// The returned function refers to `seen`, so the vector must outlive each use of it.
std::function<void(const Error&)> Recorder(std::vector<uni16string>& seen) {
    return [&seen](const Error& error) { seen.push_back(error.GetMessageText()); };
}

}  // namespace

TEST(ErrorTest, ReportOutsideCollectionDeliversOneClone) {
    RecordingLogger logger;
    {
        NamedError a(u"A");
        // No collection is open, so the error is delivered at once, as a batch of one. The logger
        // must be handed a copy, which the differing address shows.
        logger.Report(a);
        ASSERT_EQ(logger.batches.size(), 1u);
        EXPECT_NE(logger.lastPointer, &a);
    }
    EXPECT_EQ(logger.batches[0], std::vector<uni16string>{u"A"});
    EXPECT_EQ(logger.GetLevel(), 0);
}

TEST(ErrorTest, NestedLevelsHandOutwardsAndDeliverOnce) {
    RecordingLogger logger;
    std::vector<uni16string> h1, h2;
    logger.BeginCollection();
    // The reported error is a temporary that dies at the end of this statement, so what the later
    // closes hand out must be the logger's own copy.
    logger.Report(NamedError(u"A"));
    logger.BeginCollection();
    logger.Report(NamedError(u"B"));
    // Closing the inner level shows its handler B alone and passes B on to the outer level.
    // Nothing reaches LogErrors until the outermost level closes, which then delivers A and B as a
    // single batch.
    logger.EndCollection(Recorder(h1));
    EXPECT_TRUE(logger.batches.empty());
    logger.EndCollection(Recorder(h2));
    EXPECT_EQ(h1, std::vector<uni16string>{u"B"});
    EXPECT_EQ(h2, (std::vector<uni16string>{u"A", u"B"}));
    ASSERT_EQ(logger.batches.size(), 1u);
    EXPECT_EQ(logger.batches[0], (std::vector<uni16string>{u"A", u"B"}));
    EXPECT_EQ(logger.GetLevel(), 0);
}

TEST(ErrorTest, EmptyCloseDeliversNothing) {
    RecordingLogger logger;
    logger.BeginCollection();
    // An empty handler is accepted here because there is no entry to call it with; the next test
    // has one entry and throws.
    logger.EndCollection(nullptr);
    EXPECT_EQ(logger.GetLevel(), 0);
    EXPECT_TRUE(logger.batches.empty());
}

TEST(ErrorTest, EmptyHandlerWithEntriesThrows) {
    RecordingLogger logger;
    logger.BeginCollection();
    logger.Report(NamedError(u"A"));
    EXPECT_THROW(logger.EndCollection(nullptr), std::bad_function_call);
}

TEST(ErrorTest, ScopeClosesItsLevel) {
    RecordingLogger logger;
    std::vector<uni16string> seen;
    try {
        // The exception leaves this block early, so the scope's destructor has to close the level.
        // It runs during unwinding, before the catch, and still hands over A.
        ErrorCollectionScope scope(logger, Recorder(seen));
        EXPECT_EQ(logger.GetLevel(), 1);
        logger.Report(NamedError(u"A"));
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(seen, std::vector<uni16string>{u"A"});
    EXPECT_EQ(logger.batches.size(), 1u);
    EXPECT_EQ(logger.GetLevel(), 0);
}

TEST(ErrorTest, BaseTexts) {
    Error error(0);
    EXPECT_STREQ(error.what(), "Unspecified error occured");
    EXPECT_EQ(error.GetDescription(), u"Unspecified error occured");
    EXPECT_EQ(error.GetTimeText(), u"Unspecified time");
    error.SetProperty(7, u"seven");
    // Properties travel with a copy.
    Error copy(error);
    uni16string value;
    EXPECT_TRUE(copy.GetProperty(7, value));
    EXPECT_EQ(value, u"seven");
    EXPECT_EQ(NamedError(u"x").GetTimeText(), u"Unspecified time");
}

TEST(ErrorTest, WrappedAllocationFailure) {
    const std::bad_alloc failure;
    const StdExceptionWrapper wrapper(failure);
    EXPECT_EQ(wrapper.GetCode(), 3);
    // The text of bad_alloc differs between standard libraries, so it is taken from the exception
    // instead of being written out here.
    const std::string text = failure.what();
    EXPECT_EQ(wrapper.what(), text);
    // Widens character by character, which is right only while the text is plain ASCII.
    const uni16string wide(text.begin(), text.end());
    EXPECT_EQ(wrapper.GetMessageText(), wide);
    EXPECT_EQ(wrapper.GetDescription(), wide);
    std::unique_ptr<Error> clone(wrapper.Clone());
    EXPECT_EQ(clone->what(), text);
    EXPECT_EQ(clone->GetCode(), 3);
}
