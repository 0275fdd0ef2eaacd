#pragma once
// The geometry kernel's two failures: an exhausted allocator
// (TMemoryException, "out of memory") and a misuse (TAccessException,
// "access violation"). Each carries its message, the source file that threw
// and the line; texts are kept to 1023 characters.
#include <cstdint>
#include <exception>
#include <ostream>

namespace ADT {

class TException : public std::exception {
public:
    enum Kind : int32_t { kMemory = 0, kAccess = 1 };

    TException(int32_t kind, const char* message, const char* file, int32_t line);
    TException(const TException& other) = default;
    TException& operator=(const TException& other) = default;
    ~TException() override;

    const char* what() const noexcept override { return message; }
    // The message, then " in <file>, line <n>" when the file (and the line)
    // is known, then "." and an end of line.
    virtual void Print(std::ostream& out) const;

    int32_t line;
    int32_t kind;
    char message[1024];
    char file[1024];
};

class TMemoryException : public TException {
public:
    TMemoryException(const char* file, int32_t line);
    // "ADT memory exception: " on a line of its own first.
    void Print(std::ostream& out) const override;
};

class TAccessException : public TException {
public:
    TAccessException(const char* file, int32_t line);
    // "ADT access exception: " on a line of its own first.
    void Print(std::ostream& out) const override;
};

}  // namespace ADT

#define ADT_THROW_MEMORY() throw ::ADT::TMemoryException(__FILE__, __LINE__)
#define ADT_THROW_ACCESS() throw ::ADT::TAccessException(__FILE__, __LINE__)
