#pragma once
// What the next save of a document signs with: a PKCS#12 key file with its
// password, the full name of the signature field, and who hears of the
// problems met while signing.
#include "GBuffer.h"
#include "GPathName.h"
#include "GSmartPtr.h"
#include "GString.h"

// Receives the texts of problems met while signing.
class GOSaveReporter {
public:
    virtual ~GOSaveReporter();
    virtual void Report(const GString& text) = 0;
};

class GOSaveTarget {
public:
    GOSaveTarget() = default;
    GOSaveTarget(const GOSaveTarget& other) = default;
    GOSaveTarget& operator=(const GOSaveTarget& other) = default;

    void SetKeyFile(const GPathName& path, const GBuffer& password) {
        fKeyFile = path;
        fPassword = password;
    }
    void GetKeyFile(GPathName& path, GBuffer& password) const {
        path = fKeyFile;
        password = fPassword;
    }
    void SetFieldName(const GString& name) { fFieldName = name; }
    const GString& GetFieldName() const { return fFieldName; }
    void SetReporter(const GSmartPtr<GOSaveReporter>& reporter) { fReporter = reporter; }
    void Report(const GString& text) const {
        if (GOSaveReporter* reporter = fReporter.Get()) reporter->Report(text);
    }

private:
    GPathName fKeyFile;
    GBuffer fPassword;
    GString fFieldName;
    GSmartPtr<GOSaveReporter> fReporter;
};
