#pragma once
// The content generator's handler: whatever fails while the generator walks
// a content aborts the generation with one message, "Could not generate
// content".
#include "GODefaultExHandler.h"

class GOGeneratorExHandler : public GODefaultExHandler {
public:
    ~GOGeneratorExHandler() override;

    void HandleCurrentException() override;
    void HandleCurrent() override;

    // Throws GOSimpleException 1121015.
    [[noreturn]] static void Raise();

protected:
    void Report(const GException& exception) override;
};
