// The engine's error log: the slot that owns the installed logger, stream
// handles that hand their text over once, and whole texts from several
// threads.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ErrorLog.h"

namespace {

// Records every info text; counts its own deletion.
class RecordingLogger : public ErrorLog::ErrorLogger {
public:
    explicit RecordingLogger(int* deleted = nullptr) : fDeleted(deleted) {}
    ~RecordingLogger() override {
        // The count lives with the test, not in the logger, so it can be read after the logger is
        // gone. It must outlive the logger.
        if (fDeleted) ++*fDeleted;
    }
    void logInfo(const std::string& text) override {
        // Unit by unit with yields, so that two writers left unguarded
        // would mix their texts.
        for (char c : text) {
            fInfo.push_back(c);
            if (fInfo.size() % 64 == 0) std::this_thread::yield();
        }
        // Counts calls, not characters, so a call with an empty text shows up too.
        ++fInfoCalls;
    }
    void logError(const std::string& text) override { fError += text; }

    std::string fInfo;
    std::string fError;
    int fInfoCalls = 0;

private:
    int* fDeleted;
};

class ThrowingLogger : public ErrorLog::ErrorLogger {
public:
    void logInfo(const std::string&) override { throw std::runtime_error("no"); }
    void logError(const std::string&) override {}
};

// Each test starts and ends with an empty slot.
class ErrorLogTest : public ::testing::Test {
protected:
    // The returned owner is dropped at once, which deletes a logger still in the slot.
    ErrorLogTest() { ErrorLog::releaseLogger(); }
    ~ErrorLogTest() override { ErrorLog::releaseLogger(); }

    // The slot owns the logger; the returned pointer is only borrowed and dangles once the logger
    // is replaced or its owner lets go.
    RecordingLogger* Install(int* deleted = nullptr) {
        auto* logger = new RecordingLogger(deleted);
        ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(logger));
        return logger;
    }
};

}  // namespace

TEST_F(ErrorLogTest, InstallingReplacesAndKeepsTheSameLogger) {
    int firstDeleted = 0;
    RecordingLogger* first = Install(&firstDeleted);
    EXPECT_EQ(ErrorLog::installedLogger(), first);
    // The same logger again: still alive, still installed.
    ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(first));
    // For a moment two owners named the same object. Deleting the old logger on every install
    // would have destroyed the one just passed in.
    EXPECT_EQ(firstDeleted, 0);
    EXPECT_EQ(ErrorLog::installedLogger(), first);

    int secondDeleted = 0;
    RecordingLogger* second = Install(&secondDeleted);
    // Replacing deletes the old logger, so `first` must not be used from here on.
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(ErrorLog::installedLogger(), second);

    // Ownership moves to the caller: the slot is empty at once, but the logger lives until the
    // reset below.
    std::unique_ptr<ErrorLog::ErrorLogger> released = ErrorLog::releaseLogger();
    EXPECT_EQ(released.get(), second);
    EXPECT_EQ(ErrorLog::installedLogger(), nullptr);
    EXPECT_EQ(ErrorLog::releaseLogger(), nullptr);
    released.reset();
    EXPECT_EQ(secondDeleted, 1);

    Install();
    ErrorLog::installLogger(nullptr);
    EXPECT_EQ(ErrorLog::installedLogger(), nullptr);
}

TEST_F(ErrorLogTest, HandleHandsItsTextOverAsInserted) {
    RecordingLogger* logger = Install();
    // The temporary handle ends with the statement, so its text has arrived by the next line.
    ErrorLog::installedLogger()->infoStream().stream() << "a" << 5 << "\n";
    EXPECT_EQ(logger->fInfo, "a5\n");
    ErrorLog::installedLogger()->infoStream().stream() << "no end";
    ErrorLog::installedLogger()->infoStream().stream() << " of line\n";
    EXPECT_EQ(logger->fInfo, "a5\nno end of line\n");
    { ErrorLog::OInfoStreamHandle empty = logger->infoStream(); }
    // Three texts and the empty handle: that one also calls the logger, with nothing to add.
    EXPECT_EQ(logger->fInfoCalls, 4);
    EXPECT_EQ(logger->fInfo, "a5\nno end of line\n");
}

TEST_F(ErrorLogTest, CopiesShareOneTextThatTheLastOneWrites) {
    RecordingLogger* logger = Install();
    {
        ErrorLog::OInfoStreamHandle handle = logger->infoStream();
        handle.stream() << "shared ";
        {
            ErrorLog::OInfoStreamHandle copy(handle);
            copy.stream() << "text\n";
            ErrorLog::OInfoStreamHandle assigned = logger->infoStream();
            assigned = handle;
        }
        EXPECT_EQ(logger->fInfoCalls, 1);  // only the fresh stream that `assigned` let go of
        EXPECT_EQ(logger->fInfo, "");
    }
    // `copy` and `assigned` ended without writing because `handle` still held the text; its own
    // end makes the second call.
    EXPECT_EQ(logger->fInfoCalls, 2);
    EXPECT_EQ(logger->fInfo, "shared text\n");
}

TEST_F(ErrorLogTest, HandleWithoutAnInstalledLoggerWritesNothing) {
    { ErrorLog::OInfoStreamHandle handle; handle.stream() << "lost\n"; }
    RecordingLogger* logger = Install();
    // The handle ended before there was a logger, and its text is not kept for a later one.
    EXPECT_EQ(logger->fInfoCalls, 0);
    // The handle tells whichever logger is installed when it ends.
    std::unique_ptr<ErrorLog::ErrorLogger> taken;
    RecordingLogger* other = nullptr;
    {
        ErrorLog::OInfoStreamHandle handle;
        handle.stream() << "late\n";
        // `taken` keeps the first logger alive, so its call count can still be read after the
        // block.
        taken = ErrorLog::releaseLogger();
        other = Install();
    }
    EXPECT_EQ(other->fInfo, "late\n");
    EXPECT_EQ(logger->fInfoCalls, 0);
}

TEST_F(ErrorLogTest, ThrowingLoggerLeavesTheHandleQuietAndTheLockFree) {
    ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(new ThrowingLogger));
    EXPECT_NO_THROW({ ErrorLog::installedLogger()->infoStream().stream() << "dropped\n"; });
    // Called directly, info lets the logger's exception through; only the handle swallows it.
    EXPECT_THROW(ErrorLog::installedLogger()->info("direct"), std::runtime_error);
    // The lock is free again: another write gets through.
    RecordingLogger* logger = Install();
    logger->info("after\n");
    EXPECT_EQ(logger->fInfo, "after\n");
}

TEST_F(ErrorLogTest, StandardStreamLoggerAddsNothing) {
    std::ostringstream out;
    std::ostringstream err;
    // The old buffers must go back before `out` and `err` are destroyed, or the global streams
    // would point at dead ones.
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(new ErrorLog::CerrErrorLogger));
    ErrorLog::installedLogger()->infoStream().stream() << "a" << 5 << "\n";
    { ErrorLog::OInfoStreamHandle empty = ErrorLog::installedLogger()->infoStream(); }
    ErrorLog::installedLogger()->logError("broken");
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    // Info goes to cout and errors to cerr, with no prefix or line end added, and the empty handle
    // leaves no trace.
    EXPECT_EQ(out.str(), "a5\n");
    EXPECT_EQ(err.str(), "broken");
}

TEST_F(ErrorLogTest, TextsOfTwoThreadsNeverMix) {
    RecordingLogger* logger = Install();
    const std::string first(20000, 'A');
    const std::string second(20000, 'B');
    const int rounds = 20;
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < rounds; ++i) {
            // Each round has its own handle, which ends with the round, so every text is a
            // separate write.
            ErrorLog::OInfoStreamHandle handle = ErrorLog::installedLogger()->infoStream();
            handle.stream() << text;
        }
    };
    std::thread a(writer, std::cref(first));
    std::thread b(writer, std::cref(second));
    // Both writers must be done before fInfo is read, as the reads below take no lock.
    a.join();
    b.join();
    // 2 * 20 * 20000 = 800000 characters: none lost, and every piece cut below has full length.
    ASSERT_EQ(logger->fInfo.size(), 2u * rounds * first.size());
    // Both texts are equally long, so whole texts start at multiples of 20000. An interleaved
    // write would leave a piece holding both letters.
    for (size_t at = 0; at < logger->fInfo.size(); at += first.size()) {
        const std::string piece = logger->fInfo.substr(at, first.size());
        EXPECT_TRUE(piece == first || piece == second) << "mixed at " << at;
    }
}
