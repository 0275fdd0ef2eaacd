/*
 * Carries errors as cloneable values and batches them by nesting level. Report stores a clone with
 * the current level; EndCollection offers the entries of the closing level to a handler and moves
 * them one level out. When the outermost level closes, Deliver passes what is collected to
 * LogErrors as one batch. ErrorCollectionScope ties the begin and end calls to a block.
 */
#include "Error.h"

#include "Uni16Conversions.h"

namespace KvelSys {
namespace Core {

Error::Error(int32_t code) : fCode(code) {}

// fWhat is left out because what() rebuilds it on each call.
Error::Error(const Error& other) : std::exception(other), KvelProp::BasicProperties<long>(other), fCode(other.fCode) {}

Error& Error::operator=(const Error& other) {
    std::exception::operator=(other);
    KvelProp::BasicProperties<long>::operator=(other);
    fCode = other.fCode;
    return *this;
}

Error::~Error() = default;

const char* Error::what() const noexcept {
    // what() is noexcept, so an exception from the conversion would end the process.
    try {
        fWhat = Uni16ToAnsi(GetMessageText());
    } catch (...) {
        fWhat.clear();
    }
    return fWhat.c_str();
}

uni16string Error::GetDescription() const { return GetMessageText(); }

uni16string Error::GetMessageText() const { return u"Unspecified error occured"; }

uni16string Error::GetTimeText() const { return u"Unspecified time"; }

Error* Error::Clone() const { return new Error(*this); }

StdExceptionWrapper::StdExceptionWrapper(const std::exception& exception) : Error(3), fText(exception.what()) {}

StdExceptionWrapper::~StdExceptionWrapper() = default;

const char* StdExceptionWrapper::what() const noexcept { return fText.c_str(); }

uni16string StdExceptionWrapper::GetMessageText() const { return AnsiStringToUni16(fText); }

Error* StdExceptionWrapper::Clone() const { return new StdExceptionWrapper(*this); }

ErrorReporter::~ErrorReporter() = default;

ErrorLogger::ErrorLogger() : fLevel(0) {}

ErrorLogger::~ErrorLogger() = default;

void ErrorLogger::BeginCollection() { ++fLevel; }

void ErrorLogger::Report(const Error& error) {
    // The clone keeps the derived class and outlives the caller's error.
    ErrorPtr copy(error.Clone());
    fEntries.emplace_back(copy, static_cast<uint32_t>(fLevel));
    if (fLevel == 0) Deliver();
}

void ErrorLogger::EndCollection(const ErrorHandler& handler) {
    if (fEntries.empty()) {
        --fLevel;
        return;
    }
    // The stored level is unsigned: a level made negative by an unmatched
    // close compares as that unsigned value, as it was stored.
    const uint32_t closing = static_cast<uint32_t>(fLevel);
    // An entry reported at level 2 is offered when 2 closes and becomes 1, is offered again when 1
    // closes and becomes 0, and is then delivered.
    for (auto& entry : fEntries) {
        if (entry.second < closing) continue;
        if (entry.first) handler(*entry.first);
        entry.second = closing - 1;
    }
    --fLevel;
    if (fLevel < 1) {
        Deliver();
        fLevel = 0;
    }
}

void ErrorLogger::LogErrors(const_iterator, const_iterator) {}

void ErrorLogger::Deliver() {
    if (fEntries.empty()) return;
    ErrorList batch;
    batch.reserve(fEntries.size());
    for (const auto& entry : fEntries) batch.push_back(entry.first);
    // Emptied before LogErrors runs, so that a Report made from there does not deliver this batch
    // again.
    fEntries.clear();
    LogErrors(batch.begin(), batch.end());
}

ErrorCollectionScope::ErrorCollectionScope(ErrorReporter& reporter, ErrorHandler handler)
    : fReporter(&reporter), fHandler(std::move(handler)) {
    fReporter->BeginCollection();
}

ErrorCollectionScope::~ErrorCollectionScope() noexcept(false) { fReporter->EndCollection(fHandler); }

}  // namespace Core
}  // namespace KvelSys
