#pragma once
// The engine's log lines on the error stream, each line prefixed with where
// it comes from: the engine's error log and whatever the engine's libraries
// write to std::cerr (the XMP toolkit's parse messages) pass through a
// buffer that starts every line with the prefix. The tool's own messages go
// to the stream it had before. A run that changes files keeps the engine's
// lines in the application's log file instead: the XMP toolkit writes a
// line for every property it meets in a namespace it does not know, which
// says nothing to the operator about the run.
#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// A stream buffer that hands its text on to `target`, the prefix before
// each line.
class PrefixedLineBuffer : public std::streambuf {
public:
    PrefixedLineBuffer(std::streambuf* target, std::string prefix);

protected:
    int overflow(int c) override;
    int sync() override;

private:
    std::streambuf* fTarget;
    std::string fPrefix;
    bool fAtLineStart = true;
};

namespace ErrorLog {
class ErrorLogger;
}

namespace KvelSys {
namespace Core {
class LogFileRedirection;
}
}  // namespace KvelSys

// The engine's error log for the tool: both its channels on std::cerr (its
// information lines are no output of the tool's).
std::unique_ptr<ErrorLog::ErrorLogger> MakeEngineErrorLogger();

// While it lives: std::cerr writes through a PrefixedLineBuffer onto what
// it wrote to before, or, once KeepInLogFile is called, onto the
// application's log file. Restores it when it goes.
class EngineLogPrefix {
public:
    explicit EngineLogPrefix(const std::string& prefix);
    ~EngineLogPrefix();
    EngineLogPrefix(const EngineLogPrefix&) = delete;
    EngineLogPrefix& operator=(const EngineLogPrefix&) = delete;

    // What std::cerr wrote to before: the tool's own messages.
    std::streambuf* GetToolBuffer() const { return fOriginal; }

    // From now on the engine's lines go to the application's log file
    // (appended, the file cut to its last kLogFileKeep bytes when it has
    // grown past twice that), not to the tool's error stream. False, and
    // the lines stay on the error stream, when the file cannot be opened.
    bool KeepInLogFile();
    static constexpr uint64_t kLogFileKeep = 1024 * 1024;

private:
    std::string fPrefix;
    std::streambuf* fOriginal;
    std::unique_ptr<PrefixedLineBuffer> fBuffer;
    std::unique_ptr<std::ostream> fLogStream;
    std::unique_ptr<KvelSys::Core::LogFileRedirection> fLogFile;
};
