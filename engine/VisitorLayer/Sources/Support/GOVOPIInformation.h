#pragma once
// The OPI information of image and form XObjects: the "OPI" dictionary
// that links a low-resolution placeholder to its high-resolution file, one
// sub-dictionary per OPI version ("1.3", "2.0"), each naming the file in
// its "F" entry. The host application may install two process-wide
// callbacks: one that gives new file names, one that tells how many of the
// named files are missing. The actions: remove the OPI dictionary, rewrite
// its file names (from a prepared record or through the host), and report
// XObjects whose high-resolution file cannot be found.
#include <cstdint>

#include "GADict.h"
#include "GBuffer.h"
#include "GOVCheck.h"
#include "GOVChange.h"
#include "GOVDefaultSelect.h"
#include "GOVSelectObjectsWithOPI.h"

class GOXObject;

// The dictionary of an image or form XObject; invalid for other kinds.
GADict GOVOPIXObjectDict(GOXObject* object);
// The XObject's "OPI" dictionary; invalid when it has none or it is no
// dictionary.
GADict GOVOPIDict(GOXObject* object);

// A file specification as an OPI version names it: the general file name
// and the "DOS", "Mac" and "Unix" entries, empty when absent.
struct GOVOPIFileSpec {
    GBuffer general;
    GBuffer dosName;
    GBuffer macName;
    GBuffer unixName;

    // From an "F" entry: a string is the general name; a file specification
    // dictionary gives its four strings; anything else leaves all empty.
    static GOVOPIFileSpec Read(const GAObject& entry);
    // The path on this platform: the general name, else the "Unix" entry.
    const GBuffer& PlatformPath() const { return general.IsEmpty() ? unixName : general; }
    // The first non-empty name, cut after its last "\", else its last ":",
    // else its last "/"; "?" when there is none.
    GBuffer ReportedName() const;
};

// The file specifications of an OPI dictionary's versions.
struct GOVOPIFileSpecs {
    GOVOPIFileSpec v13;
    GOVOPIFileSpec v20;
    bool has13 = false;
    bool has20 = false;

    // The "F" entries of the "1.3" and "2.0" sub-dictionaries that are
    // dictionaries.
    static GOVOPIFileSpecs Read(const GADict& opi);
};

// Host callback giving new file names: answers 1 to decline, else fills the
// names (either may stay empty). The specifications are null when absent.
class GOCallbackChangeOPI {
public:
    virtual ~GOCallbackChangeOPI() = default;
    virtual int32_t operator()(const GOVOPIFileSpec* v13, const GOVOPIFileSpec* v20, GBuffer& new13,
                               GBuffer& new20) = 0;
    // The installed callback (not owned; null for none), process-wide until
    // the host replaces it.
    static void Install(GOCallbackChangeOPI* callback);
    static GOCallbackChangeOPI* Installed();
};

// Host callback telling how many of the named files are missing.
class GOCallbackCheckOPI {
public:
    virtual ~GOCallbackCheckOPI() = default;
    virtual int32_t operator()(const GOVOPIFileSpec* v13, const GOVOPIFileSpec* v20) = 0;
    static void Install(GOCallbackCheckOPI* callback);
    static GOCallbackCheckOPI* Installed();
};

// The OPI information of one XObject: which versions it has, their
// sub-dictionaries and file names. Written into an OPI dictionary, each
// present version's sub-dictionary becomes a deep copy that carries the
// record's file name in its "F" entry.
class GOVOPIRecord {
public:
    static constexpr int32_t kVersion13 = 1;
    static constexpr int32_t kVersion20 = 2;

    void ReadFrom(const GADict& opi);
    void WriteTo(const GADict& opi) const;
    int32_t GetVersions() const { return fVersions; }
    void SetFileName(int32_t version, const GBuffer& name);
    const GBuffer& GetFileName(int32_t version) const { return version == kVersion20 ? fName20 : fName13; }

private:
    int32_t fVersions = 0;
    GADict fDict13;
    GADict fDict20;
    GBuffer fName13;
    GBuffer fName20;
};

// Fix that removes the OPI dictionary (identity 2075).
class GOVChangeRemoveOPI : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2075;
    GOVChangeRemoveOPI();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveOPI(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    int32_t ChangeXObject(GOXObject* object) override;
};

// Fix that rewrites the OPI file names (identity 2061): from a prepared
// record, or, in callback mode, with the names the host's change callback
// gives.
class GOVChangeOpiInfo : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2061;
    // Callback mode.
    GOVChangeOpiInfo();
    // Record mode.
    explicit GOVChangeOpiInfo(const GOVOPIRecord& record);
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVChangeOpiInfo(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    int32_t ChangeXObject(GOXObject* object) override;

private:
    GOVOPIRecord fRecord;
    bool fCallbackMode;
};

// Check of the OPI high-resolution files (identity 1205): asks the host's
// check callback when one is installed, else looks for the files itself.
class GOVCheckCallbackOPI : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1205;
    GOVCheckCallbackOPI();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVCheckCallbackOPI(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogXObject(GOXObject* object) override;

    // How many of the present versions name no existing file.
    static int32_t CountMissing(const GOVOPIFileSpecs& specs);
};
