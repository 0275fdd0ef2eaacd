#pragma once
// An inform step that says so when it found nothing: the document visit
// clears its found flag, and the end of the document records one hit
// without values under a configuration of its own whose message is the
// class's nothing-found message ("No fonts", ...), unless a hook called
// SetFound meanwhile.
#include <cstdint>

#include "GAutoPtr.h"
#include "GOVInform.h"

class GrValue;

class GOVInformLogWhenRun : public GOVDefaultInform {
public:
    GOVInformLogWhenRun() = default;
    GOVInformLogWhenRun(const GOVInformLogWhenRun& other) = default;
    ~GOVInformLogWhenRun() override;

    // Nothing to store: the inform steps take no settings.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void VisitDocument(GODocument* object) override;
    void EndDocument(GODocument* object) override;

    void SetFound() { fFound = true; }
    bool WasFound() const { return fFound; }
    virtual int32_t GetNothingFoundMessage() const = 0;

protected:
    // Stores the value under the key when logging is active and the message
    // of the configuration in use names the key; the value goes otherwise.
    bool LogFact(const char* key, GAutoPtr<GrValue> value);

private:
    bool fFound = false;
};
