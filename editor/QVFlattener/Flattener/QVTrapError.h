#pragma once
// What the flattener reports: errors with a numeric code whose low four bits
// give the level (0 warning, 4 information, anything else error) and whose
// message key lies in the localisation table "QvTrapper"; the error list of
// a run; and the codes of engine exceptions met while converting content.
#include <cstdint>
#include <vector>

#include "ApplicationFolders.h"
#include "CodedError.h"
#include "Error.h"
#include "Parametrized.h"
#include "Uni16String.h"

class QVTrapError : public CodedError {
public:
    static constexpr uint32_t kTypeCode = KvelSys::Core::FourCharCode("QTEr");

    explicit QVTrapError(uint32_t code);
    QVTrapError(const QVTrapError& other) = default;
    ~QVTrapError() override;

    KvelSys::Core::Error* Clone() const override;
    uint32_t GetTypeCode() const override { return kTypeCode; }

    uint32_t GetTrapCode() const { return GetErrorCode(); }

    // The message key of a code ("eror/eror/..." of table "QvTrapper");
    // empty when it has none.
    static const char* KeyOfCode(uint32_t code);
};

namespace QVTrapper {

// Keeps every error delivered to it once, in delivery order, and counts the
// failures of the run: errors of level 3 or above, and failed pages.
class ErrorList : public KvelSys::Core::ErrorLogger {
public:
    ErrorList();
    ~ErrorList() override;

    void Report(const KvelSys::Core::Error& error) override;
    void LogErrors(const_iterator first, const_iterator last) override;
    // Called after each page; nothing to do in this list.
    virtual void PageDone(bool pageChanged);
    virtual void CountFailure();

    int32_t GetFailureCount() const { return fFailures; }
    const std::vector<KvelSys::Core::ErrorPtr>& GetErrors() const { return fDelivered; }

private:
    std::vector<KvelSys::Core::ErrorPtr> fDelivered;
    int32_t fFailures = 0;
};

}  // namespace QVTrapper

// Reports an error of the code to the logger stored under "errl".
void ReportTrapError(const KvelSys::ParameterList& list, uint32_t code);
void ReportTrapError(const KvelSys::Parametrized& worker, uint32_t code);

// The flattener's code for an engine exception's identity.
uint32_t TrapErrorCodeForException(int32_t identity);
