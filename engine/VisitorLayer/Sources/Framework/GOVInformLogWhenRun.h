#pragma once
// An inform step that says so when it found nothing: the document visit
// clears its found flag, and the end of the document records one hit
// without values under a configuration of its own whose message is the
// class's nothing-found message ("No fonts", ...), unless a hook called
// SetFound meanwhile.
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

    void VisitDocument(GODocument* object) override;
    void EndDocument(GODocument* object) override;

    void SetFound() { fFound = true; }
    bool WasFound() const { return fFound; }
    virtual int32_t GetNothingFoundMessage() const = 0;

    // Writes the report entry of one record object (its values, the 1-based
    // page, its box) through the current report interpreter; nothing
    // without one. The default has no section and answers false.
    virtual bool WriteInformEntry(const GOVInformValues& values, int32_t page, const GRectBase<double>& box);

protected:
    // Stores the value under the key when logging is active and the message
    // of the configuration in use names the key; the value goes otherwise.
    bool LogFact(const char* key, GAutoPtr<GrValue> value);

private:
    bool fFound = false;
};
