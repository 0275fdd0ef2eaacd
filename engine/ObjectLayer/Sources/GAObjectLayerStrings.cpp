#include "GAObjectLayerStrings.h"

const GStringTableItem kGAObjectLayerGeneralMessages[] = {
    {1000000, "Wrong Object Type"},
    {-1, "General Exception"},
    {-1, "Low Level Acrobat Exception"},
};
const int32_t kGAObjectLayerGeneralMessageCount =
    static_cast<int32_t>(sizeof(kGAObjectLayerGeneralMessages) / sizeof(kGAObjectLayerGeneralMessages[0]));

const GStringTableItem kGAObjectLayerNativeMessages[] = {
    {1000101, "Direct object has no ID"},
    {-1, "Could not determine the document containing the object"},
    {-1, "Direct object already has a parent container"},
    {-1, "Cannot create object in read-only document"},
    {-1, "Cannot delete object in read-only document"},
    {-1, "Cannot get byte offset for a direct object"},
    {-1, "Cannot get byte offset for a new object"},
    {-1, "Corrupt PDF: Cannot find 'xref' during building Xref table"},
    {-1, "Corrupt PDF: Nr of refs is 0 or NaN during building Xref table"},
    {-1, "Corrupt PDF: Parser error"},
    {-1, "Cannot do an incremental save to a file that has been opened read-only!"},
    {-1, "Cannot save to a file that is read-only or in use!"},
    {-1, "Cannot find trailer dictionary"},
    {-1, "Corrupt cross-reference table"},
    {-1, "Corrupt PDF: Cannot find version number in PDF header"},
    {-1, "Unable to open the external file with stream data"},
    {-1, "File specifications with URLs not supported"},
    {-1, "Embedded files not supported"},
    {-1, "Unknown Encryption security handler"},
    {-1, "Cannot find valid PDF header near start of file"},
    {-1, "Unknown Encryption version"},
    {-1, "Unknown Encryption revision"},
    {-1, "Unknown Encryption password"},
    {-1, "Encryption trailer error"},
    {-1, "Encryption parameter changes not supported"},
    {-1, "Not enough rights to change the password"},
    {-1, "Cannot open document"},
    {-1, "Cannot save a document that has no catalog"},
    {1000300, "Corrupt PDF: Invalid object (%1, %2) was found at file offset %3"},
    {-1, "Corrupt PDF: Invalid trailer was found at offset %1"},
    {1000302, "AES-256 encryption (revision 5) is not supported"},
    {-1, "AES-256 encryption (revision 6) is not supported"},
};
const int32_t kGAObjectLayerNativeMessageCount =
    static_cast<int32_t>(sizeof(kGAObjectLayerNativeMessages) / sizeof(kGAObjectLayerNativeMessages[0]));

// Follows the syntax messages 1001000 to 1001031 registered at start-up.
const GStringTableItem kGAObjectLayerCheckerMessages[] = {
    {1001032, "Arrays and dictionaries nested more than 256 levels deep"},
    {1001033, "Optional content whose visibility depends on too many layers at once to be tested"},
    {1001040, "Real value larger than 32767 in magnitude"},
    {-1, "String with more than 32767 bytes"},
    {-1, "Real value larger than 3.403 x 10^38 in magnitude"},
    {-1, "DeviceN colour space with more than 8 colorants"},
    {-1, "DeviceN colour space with more than 32 colorants"},
};
const int32_t kGAObjectLayerCheckerMessageCount =
    static_cast<int32_t>(sizeof(kGAObjectLayerCheckerMessages) / sizeof(kGAObjectLayerCheckerMessages[0]));

void RegisterObjectLayerMessages() {
    const GBuffer language("enUS");
    GStringTable::AddStrings(language, "WinAnsiEncoding", kGAObjectLayerGeneralMessages,
                             kGAObjectLayerGeneralMessageCount);
    GStringTable::AddStrings(language, "WinAnsiEncoding", kGAObjectLayerNativeMessages,
                             kGAObjectLayerNativeMessageCount);
    GStringTable::AddStrings(language, "WinAnsiEncoding", kGAObjectLayerCheckerMessages,
                             kGAObjectLayerCheckerMessageCount);
}
