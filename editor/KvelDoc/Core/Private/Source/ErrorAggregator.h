#pragma once
// A document's list of errors, warnings and preflight results, oldest first,
// with broadcasts that let views follow it; and the wrapper that turns an
// exception of the PDF engine into such an error.
#include <cstdint>
#include <memory>
#include <vector>

#include "Broadcaster.h"
#include "Error.h"

class GException;

namespace KvelDoc {

class ErrorAggregator : public KvelSys::Core::ErrorLogger, public KvelSys::Broadcaster {
public:
    enum : uint32_t {
        kErrorsGrew = 0x45724772,     // 'ErGr', with the count before them
        kErrorsCleared = 0x4572436C,  // 'ErCl'
        kErrorUpdated = 0x45725570    // 'ErUp'
    };
    using Errors = std::vector<KvelSys::Core::ErrorPtr>;

    ErrorAggregator() = default;

    // Appends a delivered batch; a batch that added something broadcasts
    // 'ErGr' with the previous count.
    void LogErrors(const_iterator first, const_iterator last) override;
    // Broadcasts 'ErCl' also when the list was empty.
    void Clear();
    // False when a listener refused 'ErUp'.
    bool NotifyUpdated();
    uint32_t GetCount() const { return static_cast<uint32_t>(fErrors.size()); }
    // The index must be below GetCount.
    KvelSys::Core::ErrorPtr& GetError(uint32_t index) { return fErrors[index]; }
    Errors::iterator ErrorsBegin() { return fErrors.begin(); }
    Errors::iterator ErrorsEnd() { return fErrors.end(); }

private:
    Errors fErrors;
};

// An engine exception as an error of severity 3: the localised text of the
// known message ids, else the id and the engine's own text.
class GExceptionWrapper : public KvelSys::Core::Error {
public:
    explicit GExceptionWrapper(const GException& exception);
    GExceptionWrapper(const GExceptionWrapper& other) = default;
    ~GExceptionWrapper() override;

    KvelSys::Core::uni16string GetDescription() const override { return fDescription; }
    KvelSys::Core::uni16string GetMessageText() const override { return fDescription; }
    KvelSys::Core::Error* Clone() const override { return new GExceptionWrapper(*this); }

private:
    KvelSys::Core::uni16string fDescription;
};

}  // namespace KvelDoc
