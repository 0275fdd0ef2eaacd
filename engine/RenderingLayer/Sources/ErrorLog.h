#pragma once
// The engine's one process-wide error log: an abstract logger with an info
// and an error channel, installed by the application at start-up. Code
// writes whole texts to the installed logger, or builds a text in a stream
// handle that hands it over when the handle (its last copy) goes away.
//
// Any thread may write: each info write is one critical section, so whole
// texts from different threads never interleave. Error writes are not
// locked. The slot changes only at start-up, at exit and under a scoped
// guard, never while other threads write.
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>

namespace ErrorLog {

class OInfoStreamHandle;

class ErrorLogger {
public:
    virtual void logInfo(const std::string& text) = 0;
    virtual void logError(const std::string& text) = 0;
    virtual ~ErrorLogger();

    // logInfo under the write lock; its exceptions pass, the lock is freed.
    void info(const std::string& text);
    // A handle with a fresh, empty stream; it does not remember this logger.
    OInfoStreamHandle infoStream();
};

// Info texts to the standard output, error texts to the standard error,
// each as it is: nothing added, nothing flushed.
class CerrErrorLogger : public ErrorLogger {
public:
    void logInfo(const std::string& text) override;
    void logError(const std::string& text) override;
};

// Discards every text: what renderings log while the application has
// installed no logger of its own.
class NullErrorLogger : public ErrorLogger {
public:
    void logInfo(const std::string& text) override;
    void logError(const std::string& text) override;
};

// A text under construction. Copies share one stream; when the last of them
// goes, the whole text goes to the logger installed then (none installed:
// it is dropped). The handover never throws.
class OInfoStreamHandle {
public:
    OInfoStreamHandle();
    OInfoStreamHandle(const OInfoStreamHandle&) = default;
    OInfoStreamHandle& operator=(const OInfoStreamHandle&) = default;
    virtual ~OInfoStreamHandle();

    std::ostream& stream() { return *fAddress; }

private:
    std::shared_ptr<std::ostringstream> fStream;
    std::ostringstream* fAddress;
};

// The slot owns its logger. Installing another deletes the one installed;
// installing the installed one again changes nothing.
void installLogger(std::unique_ptr<ErrorLogger> logger);
// The installed logger (or none) passes to the caller; the slot is empty.
std::unique_ptr<ErrorLogger> releaseLogger();
// Owned by the slot; null when it is empty.
ErrorLogger* installedLogger();

}  // namespace ErrorLog
