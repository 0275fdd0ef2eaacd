#pragma once
// The engine's exceptions: every failure is thrown as a GException (or a
// subclass) carrying a numeric message id.
#include <cstdint>
#include <new>

class GException {
public:
    GException();
    explicit GException(int32_t id);
    GException(const GException& other);
    GException& operator=(const GException& other);
    virtual ~GException();

    virtual int32_t GetID() const { return fID; }

private:
    int32_t fID;
};

// An ordinary engine error.
class GSimpleException : public GException {
public:
    explicit GSimpleException(int32_t id) : GException(id) {}
};

// The user or the engine cancelled the work (message 2459).
class GAbortException : public GException {
public:
    GAbortException() : GException(2459) {}
};

// Memory ran out (message 2451). It captures nothing, so throwing it never
// allocates; it can also be caught as std::bad_alloc.
class GMemoryException : public GException, public std::bad_alloc {
public:
    GMemoryException() : GException(2451) {}
    const char* what() const noexcept override { return "bad allocation"; }
};
