#pragma once
// The file information of the document a check runs on. It holds the
// document's path and a path relative to a folder of the caller's choice;
// the relative path takes no part in equality or hash. Persisted as an
// indirect dictionary.
#include "GString.h"
#include "GrValue.h"

class GrValueFileInfo : public GrValue {
public:
    GrValueFileInfo() = default;
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return static_cast<int32_t>(fPath.Hash()); }
    bool IsEqual(const GrValue& other) const override;
    int32_t GetKind() const override { return kFileInfo; }
    void Accept(GrValueVisitor& visitor) const override;

    void SetPath(const GString& path) { fPath = path; }
    void SetRelativePath(const GString& path) { fRelativePath = path; }
    const GString& GetPath() const { return fPath; }
    const GString& GetRelativePath() const { return fRelativePath; }

private:
    GString fPath;
    GString fRelativePath;
};
