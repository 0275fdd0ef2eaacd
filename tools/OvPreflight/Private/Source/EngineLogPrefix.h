#pragma once
// The engine's log lines on the error stream, each line prefixed with where
// it comes from: the engine's error log and whatever the engine's libraries
// write to std::cerr (the XMP toolkit's parse messages) pass through a
// buffer that starts every line with the prefix. The tool's own messages go
// to the stream it had before.
#include <memory>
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

// The engine's error log for the tool: both its channels on std::cerr (its
// information lines are no output of the tool's).
std::unique_ptr<ErrorLog::ErrorLogger> MakeEngineErrorLogger();

// While it lives: std::cerr writes through a PrefixedLineBuffer onto what
// it wrote to before. Restores it when it goes.
class EngineLogPrefix {
public:
    explicit EngineLogPrefix(const std::string& prefix);
    ~EngineLogPrefix();
    EngineLogPrefix(const EngineLogPrefix&) = delete;
    EngineLogPrefix& operator=(const EngineLogPrefix&) = delete;

    // What std::cerr wrote to before: the tool's own messages.
    std::streambuf* GetToolBuffer() const { return fOriginal; }

private:
    std::streambuf* fOriginal;
    std::unique_ptr<PrefixedLineBuffer> fBuffer;
};
