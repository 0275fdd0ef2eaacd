#pragma once
// The error a document that cannot be opened ends in: the reason and the
// file's full path, shown through a localised text naming the file.
#include <cstdint>

#include "Error.h"
#include "FileSpec.h"

namespace KvelDoc {

class DocumentOpenException : public KvelSys::Core::Error {
public:
    enum : int32_t { kFileNotFound = 0, kAccessDenied = 1, kFileInvalid = 2, kWrongPassword = 3, kUnknown = 4 };

    // The whole path is kept, however long.
    DocumentOpenException(const KvelSys::FileSpec& file, int32_t reason);
    DocumentOpenException(const DocumentOpenException& other) = default;
    ~DocumentOpenException() override;

    const char* what() const noexcept override;
    // The reason's text with its first "__FILE_NAME__" replaced by the path.
    KvelSys::Core::uni16string GetDescription() const override;
    KvelSys::Core::uni16string GetMessageText() const override { return GetDescription(); }
    KvelSys::Core::Error* Clone() const override { return new DocumentOpenException(*this); }

    int32_t GetReason() const { return fReason; }
    const KvelSys::Core::uni16string& GetFilePath() const { return fFilePath; }
    // The reason of a failed copy or open from its system error code.
    static int32_t ReasonOfSystemError(int32_t code);

private:
    KvelSys::Core::uni16string fFilePath;
    int32_t fReason;
};

}  // namespace KvelDoc
