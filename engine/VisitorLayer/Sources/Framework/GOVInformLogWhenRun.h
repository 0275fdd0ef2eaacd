#pragma once
// The base of the inform steps whose report says so when they found nothing
// ("No fonts", "No colors"): a step calls SetFound as soon as it has one
// thing to report; when a document ends without that, and logging is on,
// one record is written under a configuration of its own whose message is
// the step's nothing-found message. That record carries no values.
#include <cstdint>

#include "GOVInform.h"

class GOVInformLogWhenRun : public GOVDefaultInform {
public:
    GOVInformLogWhenRun() = default;
    GOVInformLogWhenRun(const GOVInformLogWhenRun& other) = default;
    ~GOVInformLogWhenRun() override;

    // Clears the found flag, then informs about the document.
    void VisitDocument(GODocument* object) override;
    // Informs about the document's end, then writes the nothing-found
    // record when nothing was found.
    void EndDocument(GODocument* object) override;

    void SetFound() { fFound = true; }
    bool WasFound() const { return fFound; }
    // The engine message (4,000,000 + text id) of the nothing-found record.
    virtual int32_t GetNothingFoundMessage() const = 0;

private:
    bool fFound = false;
};
