#pragma once
// The base of the inform steps whose report says so when they found nothing
// ("No fonts", "No colors"): a step calls SetFound as soon as it has one
// thing to report; when a document ends without that, and logging is on,
// one record is written under a configuration of its own whose message is
// the step's nothing-found message. That record carries no values.
#include <cstdint>
#include <map>
#include <string>

#include "GAutoPtr.h"
#include "GOVInform.h"
#include "GRectBase.h"

class GrValue;

// The values of one record object of an inform step, by key, as its
// report section reads them.
typedef std::map<std::string, const GrValue*> GOVInformValues;

class GOVInformLogWhenRun : public GOVDefaultInform {
public:
    GOVInformLogWhenRun() = default;
    GOVInformLogWhenRun(const GOVInformLogWhenRun& other) = default;
    ~GOVInformLogWhenRun() override;

    // Nothing to store: the inform steps take no settings.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // Clears the found flag, then informs about the document.
    void VisitDocument(GODocument* object) override;
    // Informs about the document's end, then writes the nothing-found
    // record when nothing was found.
    void EndDocument(GODocument* object) override;

    void SetFound() { fFound = true; }
    bool WasFound() const { return fFound; }
    // The engine message (4,000,000 + text id) of the nothing-found record.
    virtual int32_t GetNothingFoundMessage() const = 0;

    // Writes the report entry of one record object (its values, the 1-based
    // page, its box) through the current report interpreter; nothing
    // without one. The default has no section and answers false.
    virtual bool WriteInformEntry(const GOVInformValues& values, int32_t page, const GRectBase<double>& box);

protected:
    using GOVDefaultInform::LogFact;
    // Stores the value under the key when logging is active and the message
    // of the configuration in use names the key; the value goes otherwise.
    bool LogFact(const char* key, GAutoPtr<GrValue> value);

private:
    bool fFound = false;
};
