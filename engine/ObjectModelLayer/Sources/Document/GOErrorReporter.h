#pragma once
// Where the object model's default exception handler sends the texts of the
// failures it swallows. One process-wide reporter, installed from outside
// the object model (by the host's document layer, or a reporter that drops
// everything by the engine glue); none is installed at first.
class GString;

class GOErrorReporter {
public:
    virtual ~GOErrorReporter();
    virtual void Report(const GString& text) = 0;
};

// Drops every text.
class GOErrorReporterDebugLog : public GOErrorReporter {
public:
    void Report(const GString& text) override;
};

// The installed reporter, or null.
GOErrorReporter* GOGetErrorReporter();
// Installs `reporter` (owned; null allowed) and deletes the one installed
// before. Installing the reporter already installed keeps it.
void GOSetErrorReporter(GOErrorReporter* reporter);
