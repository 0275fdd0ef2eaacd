#include "GFileType.h"

#include "GDict.h"
#include "GFileSystem.h"
#include "GFileTypeImp.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"

namespace {

const GStringTableItem kFileTypeStrings[] = {
    {7000, "PDF Files"},
    {-1, "Palvenne Vudurudiz Profiles"},
    {-1, "Palvenne Morrant Job Profiles"},
    {-1, "Palvenne Quisel Vudurudiz Profiles"},
    {-1, "Palvenne Action Lists"},
    {-1, "ICC Profile"},
    {-1, "Temporary File"},
    {-1, "Text Document"},
    {-1, "PostScript Document"},
    {-1, "QuarkXPress PDF Export Options"},
    {-1, "Adobe PDF Settings"},
    {-1, "QuarkXPress Print Styles"},
    {-1, "InDesign PDF Styles"},
    {-1, "InDesign Printer Styles"},
    {-1, "Palvenne Quenta PDF Queue"},
    {-1, "PostScript Printer Definition"},
    {-1, "Executable Files"},
    {-1, "Palvenne Page Cropping Templates"},
    {-1, "Palvenne Guides Templates"},
    {-1, "Adobe Print Settings"},
    {-1, "Palvenne View and File Settings"},
    {7022, "Palvenne Hot Folder"},
    {-1, "XML File"},
    {-1, "QuarkXPress PDF Output Style"},
    {-1, "QuarkXPress PS Output Style"},
    {-1, "Palvenne Output Intent"},
    {-1, "Palvenne Wayhold Pro Workspace"},
    {-1, "Palvenne Tolvix Profile Compare Settings"},
    {-1, "Palvenne Global Change"},
    // The detected formats, text 7201 + format kind.
    {7200, "Undefined"},
    {-1, "Not Implemented"},
    {-1, "Empty"},
    {-1, "Portable Document Format (PDF)"},
    {-1, "PostScript"},
    {-1, "Extended PostScript"},
    {-1, "JPG"},
    {-1, "GIF"},
    {-1, "TIFF"},
    {-1, "Bitmap"},
    {-1, "CMap"},
    {-1, "MMType1"},
    {-1, "WinType1"},
    {-1, "PS Type1"},
    {-1, "OpenType CFF"},
    {-1, "TrueType"},
    {-1, "OpenType CFF TrueType"},
    {-1, "TrueType Collection"},
    {-1, "Type1 Mac SFNT"},
    {-1, "TrueType Mac"},
    {-1, "Mac Resource Fork"},
    {-1, "ICC Profile"},
    {-1, "FontMetrics"},
    {7228, "Palvenne Design Layouts"},
    {-1, "Palvenne Swivelsets"},
    {-1, "Palvenne Color Management Module"},
    {-1, "Comma Separated Values"},
    {-1, "Adobe Color Table"},
    {-1, "Adobe Photoshop Swatch"},
    {-1, "Adobe Swatch Exchange"},
    {-1, "Palvenne Color Library"},
    {-1, "Palvenne Library Color"},
};

struct BuiltIn {
    int32_t kind;
    int32_t descriptionID;
    const char* extension;
    const char* type;
    const char* creator;
};

// The sister brand's documents carry its own extensions and codes; most of
// them share the creator "PVdz".
const BuiltIn kBuiltIns[] = {
    {kFileTypePDF, 7000, "pdf", "PDF ", "CARO"},
    {kFileTypeVudurudizProfile, 7001, "qvp", "PVpf", "PVdz"},
    {kFileTypeMorrantJobProfile, 7002, "mjpf", "MJpf", "PMrt"},
    {kFileTypeQuiselProfile, 7003, "qsvp", "TEXT", "????"},
    {kFileTypeActionList, 7004, "kxl", "PVal", "PVdz"},
    {kFileTypeICCProfile, 7005, "icc", "prof", "sync"},
    {kFileTypeICMProfile, 7005, "icm", "prof", "sync"},
    {kFileTypePFProfile, 7005, "pf", "prof", "KCMM"},
    {kFileTypeTemporary, 7006, "tmp", "TEXT", "????"},
    {kFileTypePDFSettings, 7010, "joboptions", "JOpt", "DSTL"},
    {kFileTypeText, 7007, "txt", "TEXT", "????"},
    {kFileTypePostScript, 7008, "ps", "TEXT", "LMAN"},
    {kFileTypeQuarkPDFExportOptions, 7009, "qpo", "XQPO", "LMAN"},
    {kFileTypeQuarkPrintStyles, 7011, "qpj", "XQPJ", "XPR3"},
    {kFileTypeInDesignPDFStyles, 7012, "pdfs", "TEXT", "LMAN"},
    {kFileTypeInDesignPrinterStyles, 7013, "prst", "TEXT", "LMAN"},
    {kFileTypeQuentaQueue, 7014, "pqnq", "PQnq", "PQnt"},
    {kFileTypePPD, 7015, "ppd", "TEXT", "ALD5"},
    {kFileTypeExecutable, 7016, "exe", "APPL", "????"},
    {kFileTypePageCroppingTemplate, 7017, "pvcrt", "PVct", "PVdz"},
    {kFileTypeGuidesTemplate, 7018, "pvgdt", "PVgt", "PVdz"},
    {kFileTypePrintSettings, 7019, "printsettings", "????", "????"},
    {kFileTypeViewAndFileSettings, 7020, "pvvfs", "PVvf", "PVdz"},
    {kFileTypeHotFolder, 7022, "pvhf", "????", "????"},
    {kFileTypeXML, 7023, "xml", "????", "????"},
    {kFileTypeQuarkPDFOutputStyle, 7024, "xml", "XML ", "XPR3"},
    {kFileTypeQuarkPSOutputStyle, 7025, "xml", "XML ", "XPR3"},
    {kFileTypeOutputIntent, 7026, "pvoi", "PVoi", "PVdz"},
    {kFileTypeWayholdWorkspace, 7027, "wpws", "PWws", "PWhd"},
    {kFileTypeTolvixCompareSettings, 7028, "pcc", "PTpc", "PTvx"},
    {kFileTypeGlobalChange, 7029, "pvgc", "PVgc", "PVdz"},
    {kFileTypeDesignLayouts, 7228, "pvdl", "PVdl", "PVdz"},
    {kFileTypeSwivelsets, 7229, "pvsws", "PVsw", "PVdz"},
    {kFileTypeColorManagementModule, 7230, "pvcmm", "PVcm", "PVdz"},
    {kFileTypeCSV, 7231, "csv", "TEXT", "????"},
    {kFileTypeColorTable, 7232, "act", "8BCT", "8BIM"},
    {kFileTypeSwatch, 7233, "aco", "8BCO", "8BIM"},
    {kFileTypeSwatchExchange, 7234, "ase", "ASE ", "ART5"},
    {kFileTypeColorLibrary, 7235, "pvcl", "PVcl", "PVdz"},
    {kFileTypeLibraryColor, 7236, "pvlc", "PVlc", "PVdz"},
    {kFileTypeColorLibraryBinary, 7235, "pvclb", "PVcb", "PVdz"},
};

struct FileTypeRegistry {
    GTable<GFileType*> records;
    GDict<GBuffer, GFileType*> byExtension;
    bool builtInsRegistered = false;
};

// Made on first use and kept for the life of the process, so that records
// left at exit need no destructor run in an unknown order.
FileTypeRegistry& TheFileTypeRegistry() {
    static FileTypeRegistry* registry = new FileTypeRegistry;
    return *registry;
}

GBuffer ExtensionKey(const GString& extension) {
    GString lower = extension;
    lower.ToLower();
    return lower.Converted(GUTF8Encoding::Instance());
}

void EnsureBuiltIns() {
    if (!TheFileTypeRegistry().builtInsRegistered) GFileType::RegisterBuiltIns();
}

}  // namespace

GFileType::GFileType(int32_t descriptionID, const GString& extension, const GBuffer& creator, const GBuffer& type,
                     int32_t kind)
    : fDescriptionID(descriptionID), fExtension(extension), fCreator(creator), fType(type), fKind(kind) {}

void GFileType::RegisterBuiltIns() {
    FileTypeRegistry& registry = TheFileTypeRegistry();
    if (registry.builtInsRegistered) return;
    registry.builtInsRegistered = true;
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kFileTypeStrings,
                             int32_t(sizeof(kFileTypeStrings) / sizeof(kFileTypeStrings[0])));
    for (const BuiltIn& row : kBuiltIns) {
        RegisterNew(row.descriptionID, GString(row.extension), GBuffer(row.creator), GBuffer(row.type), row.kind);
    }
}

void GFileType::Register(GFileType* type) {
    FileTypeRegistry& registry = TheFileTypeRegistry();
    registry.records.Append(type);
    const GBuffer key = ExtensionKey(type->GetExtension());
    if (!registry.byExtension.Contains(key)) registry.byExtension.Set(key, type);
}

GFileType* GFileType::RegisterNew(int32_t descriptionID, const GString& extension, const GBuffer& creator,
                                  const GBuffer& type, int32_t kind) {
    GFileType* record = new GFileType(descriptionID, extension, creator, type, kind);
    Register(record);
    return record;
}

GFileType* GFileType::FindByKind(int32_t kind) {
    EnsureBuiltIns();
    const GTable<GFileType*>& records = TheFileTypeRegistry().records;
    for (int32_t i = 0; i < records.Count(); ++i) {
        if (records[i]->GetKind() == kind) return records[i];
    }
    return nullptr;
}

GFileType* GFileType::FindByExtension(const GString& extension) {
    EnsureBuiltIns();
    GFileType* found = nullptr;
    if (TheFileTypeRegistry().byExtension.Get(ExtensionKey(extension), found)) return found;
    GString description;
    if (GFileTypeImp* imp = GFileSystem::GetFileTypeImp()) {
        if (!imp->GetDescription(extension, description)) description.Clear();
    }
    GFileType* record = new GFileType(-1, extension, GBuffer("????"), GBuffer("TEXT"), kFileTypeUnknown);
    record->SetDescriptionText(description);
    Register(record);
    return record;
}

void GFileType::GetDescription(const GFileType& type, GString& out) {
    if (type.GetDescriptionID() == -1) {
        out = type.GetDescriptionText();
    } else {
        out = GStringTable::GetString(type.GetDescriptionID());
    }
}

void GFileType::Shutdown() {
    FileTypeRegistry& registry = TheFileTypeRegistry();
    registry.byExtension.RemoveAll();
    for (int32_t i = registry.records.Count() - 1; i >= 0; --i) delete registry.records[i];
    registry.records.RemoveAll();
    registry.builtInsRegistered = false;
}
