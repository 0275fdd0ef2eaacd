#pragma once
// Where the default exception handler sends the texts of the errors it is
// given. The engine's own reporter drops them; the host shows its errors
// itself.
class GString;

class GErrorReporter {
public:
    virtual ~GErrorReporter();
    virtual void Report(const GString& text);

    // The one reporter, made on first use and never replaced.
    static GErrorReporter* Instance();
};
