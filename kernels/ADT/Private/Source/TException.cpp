/*
 * Fills fixed-size exception records and prints them. Constructors copy both texts into the
 * object, so it holds no pointer to the caller's strings; the derived Print methods write their
 * heading line, then call the base for the rest.
 */
#include "TException.h"

#include <cstring>

namespace ADT {

namespace {

// Taking the array by reference keeps sizeof at 1024. A null text becomes an empty one, and a text
// of 2000 characters keeps its first 1023 and the terminator.
void TECopy(char (&target)[1024], const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    const size_t kept = length < sizeof target - 1 ? length : sizeof target - 1;
    if (kept) std::memcpy(target, text, kept);
    target[kept] = 0;
}

}  // namespace

TException::TException(int32_t kind_, const char* message_, const char* file_, int32_t line_)
    : line(line_), kind(kind_) {
    TECopy(message, message_);
    TECopy(file, file_);
}

TException::~TException() = default;

void TException::Print(std::ostream& out) const {
    out << message;
    if (file[0]) {
        out << " in " << file;
        if (line >= 0) out << ", line " << line;
    }
    out << "." << std::endl;
}

TMemoryException::TMemoryException(const char* file_, int32_t line_)
    : TException(kMemory, "out of memory", file_, line_) {}

void TMemoryException::Print(std::ostream& out) const {
    out << "ADT memory exception: " << std::endl;
    TException::Print(out);
}

TAccessException::TAccessException(const char* file_, int32_t line_)
    : TException(kAccess, "access violation", file_, line_) {}

void TAccessException::Print(std::ostream& out) const {
    out << "ADT access exception: " << std::endl;
    TException::Print(out);
}

}  // namespace ADT
