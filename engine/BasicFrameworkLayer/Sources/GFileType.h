#pragma once
// The registry of the document kinds the application opens and saves. Each
// kind is a record with a number, a description (a text id, or a text of its
// own for records made at run time), the file extension and the classic Mac
// OS type and creator codes. File dialogs, the profile stores and the
// preferences find types by kind or by extension.
//
// The registry owns its records; the pointers it hands out stay valid until
// Shutdown. Start-up registers the built-in kinds (RegisterBuiltIns); the
// lookups register them too when nothing did. An extension the registry does
// not know gets a record of kind 0 on its first lookup, described by the
// system's file classes. No locks: the registry is filled at start-up and
// used by one thread at a time.
#include <cstdint>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GString.h"

// Kinds of the built-in records. Kind 11 is not used.
enum GFileTypeKind : int32_t {
    kFileTypeUnknown = 0,
    kFileTypePDF = 1,
    kFileTypeVudurudizProfile = 2,
    kFileTypeMorrantJobProfile = 3,
    kFileTypeQuiselProfile = 4,
    kFileTypeActionList = 5,
    kFileTypeICCProfile = 6,
    kFileTypeICMProfile = 7,
    kFileTypePFProfile = 8,
    kFileTypeTemporary = 9,
    kFileTypeExecutable = 10,
    kFileTypePDFSettings = 12,
    kFileTypePageCroppingTemplate = 13,
    kFileTypeText = 14,
    kFileTypePostScript = 15,
    kFileTypeQuarkPDFExportOptions = 16,
    kFileTypeQuarkPrintStyles = 17,
    kFileTypeInDesignPDFStyles = 18,
    kFileTypeInDesignPrinterStyles = 19,
    kFileTypeQuentaQueue = 20,
    kFileTypePPD = 21,
    kFileTypeGuidesTemplate = 22,
    kFileTypePrintSettings = 23,
    kFileTypeViewAndFileSettings = 24,
    kFileTypeHotFolder = 25,
    kFileTypeXML = 26,
    kFileTypeQuarkPDFOutputStyle = 27,
    kFileTypeQuarkPSOutputStyle = 28,
    kFileTypeOutputIntent = 29,
    kFileTypeWayholdWorkspace = 30,
    kFileTypeTolvixCompareSettings = 31,
    kFileTypeGlobalChange = 32,
    kFileTypeDesignLayouts = 33,
    kFileTypeSwivelsets = 34,
    kFileTypeColorManagementModule = 35,
    kFileTypeCSV = 36,
    kFileTypeColorTable = 37,
    kFileTypeSwatch = 38,
    kFileTypeSwatchExchange = 39,
    kFileTypeColorLibrary = 40,
    kFileTypeLibraryColor = 41,
    kFileTypeColorLibraryBinary = 42,
};

class GFileType : public GFastAllocatable {
public:
    // A record with the description of text `descriptionID` (-1: the
    // description text, empty until set).
    GFileType(int32_t descriptionID, const GString& extension, const GBuffer& creator, const GBuffer& type,
              int32_t kind);

    int32_t GetDescriptionID() const { return fDescriptionID; }
    const GString& GetDescriptionText() const { return fDescriptionText; }
    void SetDescriptionText(const GString& text) { fDescriptionText = text; }
    // Without the dot, as registered.
    const GString& GetExtension() const { return fExtension; }
    // The four-character codes ("????" and "TEXT" when unknown).
    const GBuffer& GetCreator() const { return fCreator; }
    const GBuffer& GetType() const { return fType; }
    int32_t GetKind() const { return fKind; }

    // Registers the texts of the file types and of the detected formats
    // (7000 to 7029, 7200 to 7222, 7228 to 7236) and then the built-in
    // records. Does nothing while they are registered.
    static void RegisterBuiltIns();
    // Takes ownership of the record and appends it; its lower-cased
    // extension finds it unless an earlier record has that extension.
    static void Register(GFileType* type);
    // Makes a record (empty description text) and registers it.
    static GFileType* RegisterNew(int32_t descriptionID, const GString& extension, const GBuffer& creator,
                                  const GBuffer& type, int32_t kind);
    // The first record of the kind, or null.
    static GFileType* FindByKind(int32_t kind);
    // The record of the extension (case ignored). An unknown extension gets
    // a new record of kind 0, creator "????" and type "TEXT", described by
    // the system (empty when it has no description). Never null.
    static GFileType* FindByExtension(const GString& extension);
    // The text of the description id, or the record's own text for id -1.
    static void GetDescription(const GFileType& type, GString& out);
    // Forgets every extension and deletes every record, the last first.
    static void Shutdown();

private:
    int32_t fDescriptionID;
    GString fDescriptionText;
    GString fExtension;
    GBuffer fCreator;
    GBuffer fType;
    int32_t fKind;
};
