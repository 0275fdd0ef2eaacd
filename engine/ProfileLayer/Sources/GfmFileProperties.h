#pragma once
// What the file database shows of a stored object: its file type, name,
// author, company, description and change date.
#include "GNonCopyable.h"

class GDate;
class GFileType;
class GString;

class GfmFileProperties : public GNonCopyable {
public:
    virtual ~GfmFileProperties() = default;

    virtual GFileType* GetFileType() const = 0;
    // Loaded or created successfully.
    virtual bool IsValid() const = 0;
    // Valid and changed since it was loaded or saved.
    virtual bool IsModified() const = 0;
    virtual void GetName(GString& out) const = 0;
    virtual void SetName(const GString& name) = 0;
    virtual void GetAuthor(GString& out) const = 0;
    virtual void GetCompany(GString& out) const = 0;
    virtual void GetDescription(GString& out) const = 0;
    virtual void SetDescription(const GString& description) = 0;
    // Leaves `out` as it was when the object has no change date.
    virtual void GetLastChanged(GDate& out) const = 0;
};
