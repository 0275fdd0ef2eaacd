#pragma once
// What turns a standard stream into the application's log file: the
// redirection into the per-user log file (cut to its tail when it has grown
// too big), the banner line of a run, a line header of time stamp and label
// in front of every line, a stream buffer that discards everything, and the
// process-wide assertion listener and debug-message hook.
//
// Nothing here locks: lines written from two threads at once may
// interleave. The redirection and the line header are set up on the main
// thread before other threads start.
#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

namespace KvelSys {

namespace Core {

// Points a stream at the log file ('logf') of the application, creating
// its folders. With the append flag in the open mode, a file of more than
// 2 x keep bytes is first cut to its last `keep` bytes: the tail is written
// to a new file beside it, which then replaces the log, so the log is never
// lost half-way. When the file cannot be opened the stream keeps its buffer.
class LogFileRedirection {
public:
    LogFileRedirection(std::ostream& stream, std::ios_base::openmode mode, uint64_t keep);
    // Gives the stream its earlier buffer back and closes the file.
    ~LogFileRedirection();
    LogFileRedirection(const LogFileRedirection&) = delete;
    LogFileRedirection& operator=(const LogFileRedirection&) = delete;

    bool IsOpen() const { return fFile != nullptr; }

private:
    std::ostream& fStream;
    std::ofstream* fFile = nullptr;
    std::streambuf* fPrevious;
};

// The banner of one run, centred in 80 columns between "=" signs: pad "=",
// a space, the title, " ~ ", the time, a space, pad "=". A title too long
// for any "=" gets none.
std::string LogBannerLine(const std::string& title, const std::string& time);
// Writes the banner of the application (its name and version, the local
// date and time) without a line end.
std::ostream& WriteLogBanner(std::ostream& stream);

// Starts every line with the header: the time stamp "%Y-%m-%d %H:%M:%S: "
// when time stamps are on, the text hook's text and ": ", and the label.
// The header of a line is written when its first character arrives. It
// keeps no buffer of its own; the downstream buffer is not owned.
class LineHeaderInserterStreamBuf : public std::streambuf {
public:
    LineHeaderInserterStreamBuf(std::streambuf* downstream, char newline);
    ~LineHeaderInserterStreamBuf() override;

    void SetTimeStamps(bool on) { fTimeStamps = on; }
    // Empty: no label; otherwise the text followed by ": ".
    void SetLabel(const std::string& label);
    void SetTextHook(std::function<std::string()> hook) { fHook = std::move(hook); }
    std::streambuf* Downstream() const { return fDownstream; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Put(const std::string& text);

    std::streambuf* fDownstream;
    bool fAtLineStart = true;
    char fNewline;
    bool fTimeStamps = false;
    std::function<std::string()> fHook;
    std::string fLabel;
};

// Installs the line header on the stream once, then turns its time stamps on.
std::ostream& EnableLineTimeStamps(std::ostream& stream);

// A non-empty label installs the line header when needed and sets the label;
// an empty one clears the label of an installed header and leaves a stream
// without one alone.
struct LineLabel {
    std::string text;
};
inline LineLabel SetLineLabel(const std::string& label) { return LineLabel{label}; }
std::ostream& operator<<(std::ostream& stream, const LineLabel& label);

// The line header installed on a stream, or null.
LineHeaderInserterStreamBuf* InstalledLineHeader(std::ostream& stream);

// Accepts and discards every character.
class DevNull : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

using DebugMessageHook = int (*)(void* context, const char* message);
void SetDebugMessageHook(DebugMessageHook hook, void* context);
// Formats into 512 bytes (longer output cut, terminated) and hands the text
// to the hook; its result, or 0 without a hook.
int DebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Core

// Receives assertion failures (condition, message, line, file, one further
// text); implemented by the user interface. True asks to debug; a listener
// given `ignore` sets it to ask that the assertion be ignored from now on.
class AssertListener {
public:
    virtual ~AssertListener();
    virtual bool AssertionFailed(const char* condition, const char* message, int32_t line, const char* file,
                                 const char* extra, bool* ignore = nullptr) = 0;
};

// Not owned; null takes the listener away.
void SetAssertListener(AssertListener* listener);
AssertListener* GetAssertListener();
// Whether a listener was ever registered.
bool HasRegisteredAssertListener();

}  // namespace KvelSys
