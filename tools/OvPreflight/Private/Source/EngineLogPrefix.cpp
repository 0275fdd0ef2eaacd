/*
 * Routes std::cerr through a buffer that starts each line with a prefix. EngineLogPrefix swaps the
 * buffer in on construction and puts the old one back on destruction; KeepInLogFile may change the
 * destination in between. The logger made here writes to std::cerr, so its text takes the same
 * path.
 */
#include "EngineLogPrefix.h"

#include <iostream>
#include <utility>

#include "ErrorLog.h"
#include "LogFile.h"

namespace {

// Both channels of the engine's log on std::cerr: its information lines
// are no output of the tool's.
class ElpLogger : public ErrorLog::ErrorLogger {
public:
    void logInfo(const std::string& text) override { std::cerr << text << std::flush; }
    void logError(const std::string& text) override { std::cerr << text << std::flush; }
};

}  // namespace

std::unique_ptr<ErrorLog::ErrorLogger> MakeEngineErrorLogger() {
    return std::unique_ptr<ErrorLog::ErrorLogger>(new ElpLogger());
}

PrefixedLineBuffer::PrefixedLineBuffer(std::streambuf* target, std::string prefix)
    : fTarget(target), fPrefix(std::move(prefix)) {}

int PrefixedLineBuffer::overflow(int c) {
    // An eof argument carries no character, so nothing is written and success is returned.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (fAtLineStart) {
        if (fTarget->sputn(fPrefix.data(), static_cast<std::streamsize>(fPrefix.size())) !=
            static_cast<std::streamsize>(fPrefix.size()))
            return traits_type::eof();
        fAtLineStart = false;
    }
    if (fTarget->sputc(static_cast<char>(c)) == traits_type::eof()) return traits_type::eof();
    // The prefix waits for the next character, so text ending in a line end leaves no bare prefix
    // behind.
    if (c == '\n') fAtLineStart = true;
    return c;
}

int PrefixedLineBuffer::sync() { return fTarget->pubsync(); }

EngineLogPrefix::EngineLogPrefix(const std::string& prefix)
    : fPrefix(prefix), fOriginal(std::cerr.rdbuf()), fBuffer(new PrefixedLineBuffer(fOriginal, prefix)) {
    std::cerr.rdbuf(fBuffer.get());
}

EngineLogPrefix::~EngineLogPrefix() {
    std::cerr.flush();
    std::cerr.rdbuf(fOriginal);
    // The file closes after std::cerr has left it.
    fLogFile.reset();
    fLogStream.reset();
}

bool EngineLogPrefix::KeepInLogFile() {
    // A later call repeats the first outcome; a failed opening is not tried again.
    if (fLogFile) return fLogFile->IsOpen();
    std::cerr.flush();
    fLogStream.reset(new std::ostream(fOriginal));
    fLogFile.reset(new KvelSys::Core::LogFileRedirection(*fLogStream, std::ios::out | std::ios::app, kLogFileKeep));
    if (!fLogFile->IsOpen()) return false;
    std::unique_ptr<PrefixedLineBuffer> buffer(new PrefixedLineBuffer(fLogStream->rdbuf(), fPrefix));
    std::cerr.rdbuf(buffer.get());
    // std::cerr already uses the new buffer, so the old one can be destroyed here.
    fBuffer = std::move(buffer);
    return true;
}
