/*
 * Checks which id, text and context an exception carries, how a handler sorts the one in flight,
 * and who owns the installed assertion callback. Contexts sit on a stack per thread, pushed by
 * hand or by a scope guard; most exceptions take the top one when they are built, and FullText
 * shows it as "context: message". The handler tests throw inside a try and call
 * HandleCurrentException from catch (...), because it works on the exception being handled at that
 * moment. The callback is installed through static calls, so its test ends by installing null.
 */
#include "GException.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "GCallbackAssert.h"
#include "GDefaultExceptionHandler.h"
#include "GErrorReporter.h"
#include "GExceptionHandler.h"
#include "GLocalizedMessage.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "PWin32SystemException.h"
#include "StringTestSupport.h"

namespace {

using strtest::Utf8;

std::string FullText(const GException& e) { return Utf8(e.GetFullMessageText()); }

// Kinds built without an argument bring their own id, 2450, 2459 or 2451; the other two carry the
// id they are given.
TEST(GExceptionTest, IdsOfTheExceptionKinds) {
    EXPECT_EQ(GException().GetID(), 2450);
    EXPECT_EQ(GSimpleException(2453).GetID(), 2453);
    EXPECT_EQ(GAbortException().GetID(), 2459);
    EXPECT_EQ(GMemoryException().GetID(), 2451);
    EXPECT_EQ(GCustomException(2452, nullptr).GetID(), 2452);
    EXPECT_EQ(Utf8(GException().GetMessageText()), "General Exception");
    EXPECT_EQ(Utf8(GAbortException().GetMessageText()), "Action has been canceled");
}

TEST(GExceptionTest, WithoutContextTheFullMessageIsTheMessage) {
    GSimpleException e(2453);
    // Null, not an empty text, is what stands for no context, so callers have to test the pointer
    // before using it.
    EXPECT_EQ(e.GetContextMessage(), nullptr);
    EXPECT_EQ(Utf8(e.GetMessageText()), "Unexpected end of data");
    EXPECT_EQ(FullText(e), "Unexpected end of data");
}

TEST(GExceptionTest, PathContextStaysWithTheExceptionAfterThePop) {
    const GPathName path("/data/in put/file.pdf");
    std::string text;
    try {
        GExceptionContextScope scope(path);
        throw GSimpleException(2453);
    } catch (const GException& e) {
        // Caught after the scope guard popped: the context was taken at the throw.
        text = FullText(e);
    }
    EXPECT_EQ(text, "/data/in put/file.pdf: Unexpected end of data");
    // Built after the pop, so it has no prefix: the guard cleared the stack although its scope was
    // left by a throw.
    EXPECT_EQ(FullText(GSimpleException(2453)), "Unexpected end of data");
}

TEST(GExceptionTest, TopContextWinsAndPopsRestoreTheOuterOne) {
    const GPathName outer("/outer.pdf");
    const GString inner("reading the trailer");
    GExceptionContext::PushPathName(outer);
    GExceptionContext::PushString(inner);
    // Contexts do not add up. With two on the stack only the top one is shown, and the outer path
    // comes back after one pop.
    EXPECT_EQ(FullText(GSimpleException(2452)), "reading the trailer: Invalid data to decode");
    GExceptionContext::Pop();
    EXPECT_EQ(FullText(GSimpleException(2452)), "/outer.pdf: Invalid data to decode");
    GExceptionContext::Pop();
    EXPECT_EQ(FullText(GSimpleException(2452)), "Invalid data to decode");
    // More pops than pushes do nothing.
    GExceptionContext::Pop();
    GExceptionContext::Pop();
    EXPECT_EQ(FullText(GSimpleException(2452)), "Invalid data to decode");
}

TEST(GExceptionTest, StringIdContextNamesBothPaths) {
    const GPathName from("/a/source.pdf");
    const GPathName to("/b/target.pdf");
    // The id picks a text with two places, filled by the paths in the order given. The finished
    // text is then a prefix like any other context.
    GExceptionContextScope scope(40076, from, to);
    EXPECT_EQ(FullText(GSimpleException(2464)), "Copying /a/source.pdf to /b/target.pdf: Could not write data to file");
}

TEST(GExceptionTest, DefaultConstructorCapturesToo) {
    const GString what("converting");
    GExceptionContextScope scope(what);
    EXPECT_EQ(FullText(GException()), "converting: General Exception");
}

// A copy does not inherit the context of its source; it takes whatever is on top of the stack when
// the copy is made. Catching by value makes such a copy and may lose the context, so catch by
// reference.
TEST(GExceptionTest, CopyCapturesTheContextOfTheCopyingThread) {
    const GString first("first");
    const GString second("second");
    // Held on the heap so that the original outlives the scope it was built in.
    std::unique_ptr<GSimpleException> original;
    {
        GExceptionContextScope scope(first);
        original.reset(new GSimpleException(2453));
    }
    EXPECT_EQ(FullText(*original), "first: Unexpected end of data");
    GSimpleException plainCopy(*original);
    EXPECT_EQ(plainCopy.GetID(), 2453);
    EXPECT_EQ(FullText(plainCopy), "Unexpected end of data");
    GExceptionContextScope scope(second);
    GSimpleException copy(*original);
    EXPECT_EQ(FullText(copy), "second: Unexpected end of data");
}

TEST(GExceptionTest, MemoryExceptionNeverCapturesAndIsABadAlloc) {
    const GString what("busy");
    GExceptionContextScope scope(what);
    bool caught = false;
    try {
        throw GMemoryException();
    } catch (const std::bad_alloc& e) {
        caught = true;
        EXPECT_STREQ(e.what(), "bad allocation");
        // The static type here is the standard base class; the cast finds the full object again.
        // The assertion after it ends the test before a null pointer could be used.
        const GMemoryException* memory = dynamic_cast<const GMemoryException*>(&e);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->GetContextMessage(), nullptr);
        EXPECT_EQ(FullText(*memory), "Out of memory");
        // Copying captures nothing either, although "busy" is still on the stack.
        GMemoryException copy(*memory);
        EXPECT_EQ(copy.GetContextMessage(), nullptr);
    }
    EXPECT_TRUE(caught);
}

TEST(GExceptionTest, ThreadsSeeOnlyTheirOwnContexts) {
    std::promise<void> firstPushed, secondPushed;
    std::shared_future<void> firstReady = firstPushed.get_future().share();
    std::shared_future<void> secondReady = secondPushed.get_future().share();
    std::string firstText, secondText;
    auto work = [](const char* name, std::promise<void>& pushed, std::shared_future<void> other, std::string& out) {
        const GString context(name);
        GExceptionContextScope scope(context);
        // Signal first, then wait. The other way round, both threads would wait for each other for
        // ever.
        pushed.set_value();
        other.wait();  // both contexts are on their stacks now
        out = FullText(GSimpleException(2454));
    };
    // std::thread copies its arguments and a promise cannot be copied, so std::ref hands over the
    // test's own promise and result string. Both outlive the threads, which are joined below.
    std::thread a(work, "thread A", std::ref(firstPushed), secondReady, std::ref(firstText));
    std::thread b(work, "thread B", std::ref(secondPushed), firstReady, std::ref(secondText));
    a.join();
    b.join();
    EXPECT_EQ(firstText, "thread A: Could not read data from file");
    EXPECT_EQ(secondText, "thread B: Could not read data from file");
    EXPECT_EQ(FullText(GSimpleException(2454)), "Could not read data from file");
}

// A path whose platform text runs out of memory: it calls the new-handler in
// force, as the allocator does when the heap fails.
class OutOfMemoryPath : public GPathName {
public:
    explicit OutOfMemoryPath(const char* text) : GPathName(text) {}
    void ToPlatformForm(const GString&, GString&) const override {
        // This only looks the handler up. A handler that throws leaves from its own call; if it
        // returns, or none is set, bad_alloc is thrown instead of trying again.
        std::new_handler handler = std::get_new_handler();
        if (handler) handler();
        throw std::bad_alloc();
    }
};

TEST(GExceptionTest, RunningOutOfMemoryDuringCaptureOnlyLosesTheContext) {
    const std::new_handler before = std::get_new_handler();
    const OutOfMemoryPath path("/huge.pdf");
    GExceptionContextScope scope(path);
    // The capture runs inside this constructor. Its failure must stay there, or the caller would
    // get an out-of-memory error in place of exception 2453.
    GSimpleException e(2453);
    EXPECT_EQ(e.GetContextMessage(), nullptr);
    EXPECT_EQ(FullText(e), "Unexpected end of data");
    // The handler in force before the capture must be in force again, although the capture ended
    // in a throw.
    EXPECT_EQ(std::get_new_handler(), before);
}

TEST(GExceptionTest, CustomExceptionText) {
    EXPECT_EQ(Utf8(GCustomException(2455, nullptr).GetMessageText()), "Problem using the ZLib compression library");
    std::unique_ptr<GString> text(new GString("Font table damaged"));
    // Both the text and the original are destroyed before the copy is read, so the copy's message
    // may not depend on either of them being alive.
    std::unique_ptr<GCustomException> original(new GCustomException(2452, text.get()));
    text.reset();
    GCustomException copy(*original);
    original.reset();
    EXPECT_EQ(Utf8(copy.GetMessageText()), "Font table damaged");
    EXPECT_EQ(copy.GetID(), 2452);
    const GString where("page 3");
    GExceptionContextScope scope(where);
    EXPECT_EQ(FullText(GCustomException(2452, GString("bad glyph"))), "page 3: bad glyph");
}

// Notes which handler method ran: slot 0 means none. The id is set only in HandleException, so it
// stays 0 for the simple and memory cases.
class RecordingHandler : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException&) override { slot = 1; }
    void HandleMemoryException(GMemoryException&) override { slot = 2; }
    void HandleException(GException& e) override {
        slot = 3;
        id = e.GetID();
    }
    int slot = 0;
    int32_t id = 0;
};

TEST(GExceptionHandlerTest, SortsTheExceptionInFlight) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        int slot;
        int32_t id;
    };
    // Of these kinds, those other than simple and memory end in HandleException and are told apart
    // by id. The system error shows that its id is not its error code: code 2 gives id 40073.
    const Case cases[] = {
        {"simple", [] { throw GSimpleException(2452); }, 1, 0},
        {"memory", [] { throw GMemoryException(); }, 2, 0},
        {"plain", [] { throw GException(); }, 3, 2450},
        {"custom", [] { throw GCustomException(2457, nullptr); }, 3, 2457},
        {"system", [] { throw PWin32SystemException(2); }, 3, 40073},
    };
    for (const Case& c : cases) {
        // A new handler for each case, so no slot or id is left over from the one before.
        RecordingHandler handler;
        try {
            c.raise();
        } catch (...) {
            handler.HandleCurrentException();
        }
        EXPECT_EQ(handler.slot, c.slot) << c.name;
        EXPECT_EQ(handler.id, c.id) << c.name;
    }
}

// These exceptions leave HandleCurrentException again from inside the catch block, so its callers
// must expect it to throw. Slot 0 at the end shows that no handler method ran first.
TEST(GExceptionHandlerTest, AbortAndForeignExceptionsPropagate) {
    RecordingHandler handler;
    EXPECT_THROW(
        {
            try {
                throw GAbortException();
            } catch (...) {
                handler.HandleCurrentException();
            }
        },
        GAbortException);
    EXPECT_THROW(
        {
            try {
                throw std::runtime_error("not ours");
            } catch (...) {
                handler.HandleCurrentException();
            }
        },
        std::runtime_error);
    EXPECT_EQ(handler.slot, 0);
}

TEST(GExceptionHandlerTest, DefaultHandlerReportsEveryKind) {
    GDefaultExceptionHandler handler;
    EXPECT_EQ(GErrorReporter::Instance(), GErrorReporter::Instance());
    const std::function<void()> raises[] = {
        [] { throw GSimpleException(2452); },
        [] { throw GMemoryException(); },
        [] { throw GException(); },
    };
    for (const auto& raise : raises) {
        EXPECT_NO_THROW({
            try {
                raise();
            } catch (...) {
                handler.HandleCurrentException();
            }
        });
    }
}

// Adds one to the caller's counter when it is deleted. The counter must outlive the callback.
class CountingCallback : public GCallbackAssert {
public:
    explicit CountingCallback(int* deleted) : fDeleted(deleted) {}
    ~CountingCallback() override { ++*fDeleted; }
    void Callback(const char*, const char*, int32_t) override {}

private:
    int* fDeleted;
};

TEST(GCallbackAssertTest, InstallReplacesAndDeletesThePrevious) {
    int firstDeleted = 0;
    int secondDeleted = 0;
    CountingCallback* first = new CountingCallback(&firstDeleted);
    GCallbackAssert::Install(first);
    EXPECT_TRUE(GCallbackAssert::IsInstalled());
    EXPECT_EQ(GCallbackAssert::Installed(), first);
    // Installing the callback that is already in place must not delete it, or the installed
    // pointer would dangle.
    GCallbackAssert::Install(first);
    EXPECT_EQ(firstDeleted, 0);
    GCallbackAssert::Install(new CountingCallback(&secondDeleted));
    EXPECT_EQ(firstDeleted, 1);
    // Null removes and deletes the current callback. It must happen before the test ends, since
    // the destructor writes to the local secondDeleted.
    GCallbackAssert::Install(nullptr);
    EXPECT_EQ(secondDeleted, 1);
}

}  // namespace
