/*
 * Defines one exception base that carries the error number and text, and a set of otherwise empty
 * subclasses stamped out by a macro, so that a handler can pick a fault by type or catch them all
 * through the base.
 */
#pragma once
// The database layer's exceptions: an error number (the client library's,
// or -1 for faults the layer finds itself) and a message.
#include <cstdint>
#include <exception>
#include <string>

namespace KvelDbaseLayer {

class CDbaseException : public std::exception {
public:
    // A null text becomes an empty message, since building a std::string from a null pointer is
    // undefined.
    CDbaseException(int32_t number, const char* text) : errorNumber(number), message(text != nullptr ? text : "") {}
    CDbaseException(int32_t number, const std::string& text) : errorNumber(number), message(text) {}
    CDbaseException(const CDbaseException&) = default;
    ~CDbaseException() override = default;
    const char* what() const noexcept override { return message.c_str(); }

    int32_t errorNumber;
    std::string message;
};

// Constructors are not inherited by default, so the macro repeats both and forwards them. It omits
// the final semicolon, which each use supplies.
#define KVEL_DBASE_EXCEPTION(Name)                                                  \
    class Name : public CDbaseException {                                           \
    public:                                                                         \
        Name(int32_t number, const char* text) : CDbaseException(number, text) {}   \
        Name(int32_t number, const std::string& text) : CDbaseException(number, text) {} \
    }

KVEL_DBASE_EXCEPTION(CDbaseTableExistsException);
KVEL_DBASE_EXCEPTION(CDbaseNoDatabaseException);
KVEL_DBASE_EXCEPTION(HostNotPrivilegedException);
KVEL_DBASE_EXCEPTION(TooManyConnectionsException);
KVEL_DBASE_EXCEPTION(DuplicateRecordException);
KVEL_DBASE_EXCEPTION(HostNotFoundException);
KVEL_DBASE_EXCEPTION(DatabaseExistsException);
KVEL_DBASE_EXCEPTION(NoUserException);

#undef KVEL_DBASE_EXCEPTION

}  // namespace KvelDbaseLayer
