#pragma once
// The editor framework's error values, and the reporters that collect them
// while an operation runs so that the user sees its problems together.
//
// An error's code is a severity: 0 information, 2 warning, 3 error.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BasicProperties.h"
#include "Uni16String.h"

namespace KvelSys {
namespace Core {

class Error : public std::exception, public KvelProp::BasicProperties<long> {
public:
    explicit Error(int32_t code);
    Error(const Error& other);
    Error& operator=(const Error& other);
    ~Error() override;

    // GetMessageText in the system code page; valid until the error is
    // destroyed or asked again.
    const char* what() const noexcept override;
    virtual uni16string GetDescription() const;
    virtual uni16string GetMessageText() const;
    virtual uni16string GetTimeText() const;
    // A heap copy of the same class, owned by the caller.
    virtual Error* Clone() const;

    int32_t GetCode() const { return fCode; }

private:
    int32_t fCode;
    mutable std::string fWhat;
};

// A standard library exception as an error (severity 3).
class StdExceptionWrapper : public Error {
public:
    explicit StdExceptionWrapper(const std::exception& exception);
    StdExceptionWrapper(const StdExceptionWrapper& other) = default;
    ~StdExceptionWrapper() override;

    const char* what() const noexcept override;
    uni16string GetMessageText() const override;
    Error* Clone() const override;

private:
    std::string fText;
};

using ErrorPtr = std::shared_ptr<Error>;
using ErrorHandler = std::function<void(const Error&)>;

class ErrorReporter {
public:
    virtual ~ErrorReporter();
    virtual void BeginCollection() = 0;
    virtual void Report(const Error& error) = 0;
    // Offers the errors of the level being closed to the handler; an empty
    // handler throws std::bad_function_call when there is one to offer.
    virtual void EndCollection(const ErrorHandler& handler) = 0;
};

// Collects errors in nested levels: outside any level each report is
// delivered at once; inside, errors move outwards level by level and are
// delivered together when the outermost level closes.
class ErrorLogger : public ErrorReporter {
public:
    using ErrorList = std::vector<ErrorPtr>;
    using const_iterator = ErrorList::const_iterator;

    ErrorLogger();
    // Drops what is collected without delivering it.
    ~ErrorLogger() override;

    void BeginCollection() override;
    void Report(const Error& error) override;
    void EndCollection(const ErrorHandler& handler) override;
    // Receives a delivered batch; does nothing here.
    virtual void LogErrors(const_iterator first, const_iterator last);

    int32_t GetLevel() const { return fLevel; }

private:
    void Deliver();

    std::vector<std::pair<ErrorPtr, uint32_t>> fEntries;
    int32_t fLevel;
};

// One collection level around a block, closed also when the block is left
// by an exception.
class ErrorCollectionScope {
public:
    ErrorCollectionScope(ErrorReporter& reporter, ErrorHandler handler);
    ~ErrorCollectionScope() noexcept(false);
    ErrorCollectionScope(const ErrorCollectionScope&) = delete;
    ErrorCollectionScope& operator=(const ErrorCollectionScope&) = delete;

private:
    ErrorReporter* fReporter;
    ErrorHandler fHandler;
};

}  // namespace Core
}  // namespace KvelSys
