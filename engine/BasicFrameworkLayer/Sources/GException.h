#pragma once
// The engine's exceptions. Every failure is thrown as a GException (or a
// subclass) carrying a numeric message id, whose text is looked up in the
// string tables only when it is shown, and a context message: what the
// throwing thread was doing (the file it was reading, the two files it was
// copying), taken from the thread's stack of exception contexts when the
// exception was made.
//
// This header is included almost everywhere (the containers and the
// allocator use it), so it names the message, string and path classes
// without including them.
#include <cstdint>
#include <new>

#include "GAllocator.h"
#include "GNonCopyable.h"

class GLocalizedMessage;
class GString;
class GPathName;

class GException {
public:
    // Message 2450, with the context of the calling thread.
    GException();
    // The context is captured so that running out of memory meanwhile only
    // loses the context; message 2451 (out of memory) captures nothing and
    // allocates nothing.
    explicit GException(int32_t id);
    // Copies the id and captures the context again: the copy made when an
    // exception is thrown by value carries the context at the throw.
    GException(const GException& other);
    GException& operator=(const GException& other);
    virtual ~GException();

    // The message of the exception's id alone.
    virtual void GetMessage(GLocalizedMessage& out) const;
    // The context message, ": " and GetMessage; only GetMessage when there
    // is no context.
    virtual void GetFullMessage(GLocalizedMessage& out) const;
    virtual int32_t GetID() const { return fID; }

    // The texts of GetMessage and GetFullMessage in the current language.
    GString GetMessageText() const;
    GString GetFullMessageText() const;

    // The captured context message, or null when there is none.
    const GLocalizedMessage* GetContextMessage() const { return fContext; }

private:
    void CaptureContext(bool guardMemory);
    void ClearContext();

    int32_t fID;
    // Owned; null stands for the empty message, so that an exception without
    // context needs no memory.
    GLocalizedMessage* fContext;
};

// An ordinary engine error.
class GSimpleException : public GException {
public:
    explicit GSimpleException(int32_t id) : GException(id) {}
};

// An error with a text of its own in place of its id's text.
class GCustomException : public GException {
public:
    // The text is copied; a null text leaves the id's text in force.
    GCustomException(int32_t id, const GString* text);
    GCustomException(int32_t id, const GString& text);
    GCustomException(const GCustomException& other);
    GCustomException& operator=(const GCustomException& other);
    ~GCustomException() override;

    void GetMessage(GLocalizedMessage& out) const override;

    // The custom text, or null.
    const GString* GetCustomText() const { return fText; }

private:
    GString* fText;
};

// The user or the engine cancelled the work (message 2459).
class GAbortException : public GException {
public:
    GAbortException() : GException(2459) {}
};

// Memory ran out (message 2451). It captures nothing, so making or copying
// it never allocates; it can also be caught as std::bad_alloc.
class GMemoryException : public GException, public std::bad_alloc {
public:
    GMemoryException() : GException(2451) {}
    GMemoryException(const GMemoryException& other) = default;
    const char* what() const noexcept override { return "bad allocation"; }
};

// One entry of a thread's context stack. Contexts keep pointers only: whoever
// pushes keeps the named objects alive until the matching pop.
class GExceptionContext : public GFastAllocatable, public GNonCopyable {
public:
    virtual ~GExceptionContext();
    // The text that exceptions made while this context is on top show in
    // front of their own.
    virtual void Describe(GLocalizedMessage& out) const = 0;

    // These operate on the calling thread's stack.
    static void PushPathName(const GPathName& path);
    static void PushString(const GString& text);
    // A message of `id` with the two paths' texts as "%1" and "%2".
    static void PushStringID2PathNames(int32_t id, const GPathName& first, const GPathName& second);
    // Pushes a context of another layer; the stack owns it from now on (it
    // is deleted when the push fails).
    static void Push(GExceptionContext* context);
    // Removes and deletes the top context; nothing on an empty stack.
    static void Pop();

    // A new message (the caller owns it) describing the calling thread's top
    // context, or null when the thread has none. With `guardMemory`, running
    // out of memory meanwhile gives null instead of an exception.
    static GLocalizedMessage* DescribeTop(bool guardMemory);

protected:
    GExceptionContext() = default;
};

class GExceptionContextPathName : public GExceptionContext {
public:
    explicit GExceptionContextPathName(const GPathName* path) : fPath(path) {}
    void Describe(GLocalizedMessage& out) const override;

private:
    const GPathName* fPath;
};

class GExceptionContextString : public GExceptionContext {
public:
    explicit GExceptionContextString(const GString* text) : fText(text) {}
    void Describe(GLocalizedMessage& out) const override;

private:
    const GString* fText;
};

class GExceptionContextStringID2PathNames : public GExceptionContext {
public:
    GExceptionContextStringID2PathNames(int32_t id, const GPathName* first, const GPathName* second)
        : fID(id), fFirst(first), fSecond(second) {}
    void Describe(GLocalizedMessage& out) const override;

private:
    int32_t fID;
    const GPathName* fFirst;
    const GPathName* fSecond;
};

// Pushes a context for the lifetime of a scope and pops it on every exit,
// exceptional ones included.
class GExceptionContextScope : public GNonCopyable {
public:
    explicit GExceptionContextScope(const GPathName& path) { GExceptionContext::PushPathName(path); }
    explicit GExceptionContextScope(const GString& text) { GExceptionContext::PushString(text); }
    GExceptionContextScope(int32_t id, const GPathName& first, const GPathName& second) {
        GExceptionContext::PushStringID2PathNames(id, first, second);
    }
    ~GExceptionContextScope() { GExceptionContext::Pop(); }
};
