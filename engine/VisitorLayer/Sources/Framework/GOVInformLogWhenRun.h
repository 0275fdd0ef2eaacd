#pragma once
// The inform steps that say so when a document gave them nothing to report:
// each notes that it found something (SetFound), and a document that ends
// without any such note gets one record of the step's nothing-found message,
// without values ("No images"). Nothing is written at level 1.
#include <cstdint>

#include "GOVInform.h"

class GOVInformLogWhenRun : public GOVDefaultInform {
public:
    GOVInformLogWhenRun() = default;
    GOVInformLogWhenRun(const GOVInformLogWhenRun& other) = default;
    ~GOVInformLogWhenRun() override;

    void VisitDocument(GODocument* object) override;
    void EndDocument(GODocument* object) override;

    void SetFound() { fFound = true; }
    bool WasFound() const { return fFound; }
    // The message of the record written when nothing was found.
    virtual int32_t GetNothingFoundMessage() const = 0;

private:
    bool fFound = false;
};
