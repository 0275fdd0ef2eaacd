#include "ErrorLog.h"

#include <iostream>
#include <mutex>

namespace ErrorLog {

namespace {

// Both live as long as the process: the logger still installed at exit is
// deleted with the slot.
std::mutex gWriteLock;
std::unique_ptr<ErrorLogger> gInstalled;

// The stream of a handle and its copies; it ends when the last of them
// lets go, and hands its text over then, once.
struct SharedText {
    std::ostringstream stream{std::ios_base::out};
    ~SharedText() {
        try {
            if (ErrorLogger* logger = installedLogger()) logger->info(stream.str());
        } catch (...) {
            // The text is lost; a handle's end never throws.
        }
    }
};

}  // namespace

ErrorLogger::~ErrorLogger() = default;

void ErrorLogger::info(const std::string& text) {
    std::lock_guard<std::mutex> guard(gWriteLock);
    logInfo(text);
}

OInfoStreamHandle ErrorLogger::infoStream() { return OInfoStreamHandle(); }

void CerrErrorLogger::logInfo(const std::string& text) { std::cout << text; }

void CerrErrorLogger::logError(const std::string& text) { std::cerr << text; }

void NullErrorLogger::logInfo(const std::string&) {}

void NullErrorLogger::logError(const std::string&) {}

OInfoStreamHandle::OInfoStreamHandle() {
    const std::shared_ptr<SharedText> text = std::make_shared<SharedText>();
    fStream = std::shared_ptr<std::ostringstream>(text, &text->stream);
    fAddress = fStream.get();
}

OInfoStreamHandle::~OInfoStreamHandle() = default;

void installLogger(std::unique_ptr<ErrorLogger> logger) {
    if (logger && logger.get() == gInstalled.get()) {
        // Already the slot's own: a second owner must not delete it.
        logger.release();
        return;
    }
    gInstalled = std::move(logger);
}

std::unique_ptr<ErrorLogger> releaseLogger() { return std::move(gInstalled); }

ErrorLogger* installedLogger() { return gInstalled.get(); }

}  // namespace ErrorLog
