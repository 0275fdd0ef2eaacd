/*
 * Turns a table of visitors into plain text, one numbered line per visitor, so that two tables can
 * be compared as text. GmDumpRunTable walks the table and hands each visitor to GmDumpVisitor,
 * which joins the class name, identity code, arguments, level and sign-off flag. Name and
 * arguments come from two helpers that look at the runtime type of the object. The argument helper
 * is one long chain of casts in which the first match decides, so the order of its tests matters.
 * Nothing is stored between calls, and the visitors are reached through const references and
 * pointers.
 */
#include "GmRunTableDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "GOVAddPages.h"
#include "GOVCheckPDFXHalftone.h"
#include "GOVNonPDFXHalftones.h"
#include "GOVRemoveEmptyPages.h"
#include "GOVRemoveScalingFactor.h"
#include "GOVActionChecks.h"
#include "GOVAnnotationChecks.h"
#include "GOVAnnotationSelections.h"
#include "GOVCheckExternalLink.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckOPIType.h"
#include "GICCProfileReader.h"
#include "GOVChangeBinding.h"
#include "GOVCheckLogSelection.h"
#include "GOVSelectColorRange.h"
#include "GOVChangeDefaultColors.h"
#include "GOVChangeDocumentEncoding.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVChangeOCFlatten.h"
#include "GOVChangeApplyTR.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeColorRemap.h"
#include "GOVChangeConvertColor.h"
#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVChangeOPM.h"
#include "GOVChangePageBlendCS.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRenderingIntent.h"
#include "GOVColorControlRemoval.h"
#include "GOVChangeColorSet.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeRemapSpot.h"
#include "GOVChangeOptOnAllSeps.h"
#include "GOVChangeOptionalContent.h"
#include "GOVChangeOverprint.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFVersion.h"
#include "GOVChangePDFX3DeviceColors.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVChangeRemoveMetaInfo.h"
#include "GOVChangeRemoveNChannel.h"
#include "GOVChangeViewerPreferences.h"
#include "GOVCheckBinding.h"
#include "GOVCheckColorSet.h"
#include "GOVCheckPDFAFileStructure.h"
#include "GOVCheckNaturalLanguage.h"
#include "GOVCheckStructureTypes.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVCheckPDFAXMPSchemas.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckComprObjStreams.h"
#include "GOVCheckModernCompression.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVCheckDocumentDates.h"
#include "GOVCheckDocumentFlags.h"
#include "GOVChangeEmbedFont.h"
#include "GOVUnEmbedFont.h"
#include "GOVChangeFlatness.h"
#include "GOVChangeLineWidth.h"
#include "GOVCheckFlatness.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVCheckByFontName.h"
#include "GOVCheckCityFonts.h"
#include "GOVCheckFontArtificial.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontType.h"
#include "GOVCheckFontVendor.h"
#include "GOVCheckTextPointSize.h"
#include "GOVCheckFontEncoding.h"
#include "GOVCheckFontToUnicode.h"
#include "GOVCheckImageAlternates.h"
#include "GOVCheckImageCompression.h"
#include "GOVCheckImageFilters.h"
#include "GOVChangeImageCompression.h"
#include "GOVChangeImageResolution.h"
#include "GOVChangeRemoveAlternates.h"
#include "GOVChangeRemoveTrans.h"
#include "GOVCheckTransparency.h"
#include "GOVSelectTransparency.h"
#include "GOVCheckImageInterpolate.h"
#include "GOVCheckMaxEffectiveRes.h"
#include "GOVCheckMinEffectiveRes.h"
#include "GOVCheckInvalidCharacters.h"
#include "GOVCheckColorType.h"
#include "GOVCheckICCDiffOutputIntent.h"
#include "GOVCheckICCTag.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByICCTagSubType.h"
#include "GOVSelectByOutputIntentCS.h"
#include "GOVCheckHalftonePhase.h"
#include "GOVCheckOverprint.h"
#include "GOVCheckOverprintMode.h"
#include "GOVPurposeCheck.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectInRegion.h"
#include "GOVCheckDiffPageBoxes.h"
#include "GOVCheckObjectOutsideBox.h"
#include "GOVCheckLineWidth.h"
#include "GOVCheckMetadataConsistent.h"
#include "GOVCheckInfoString.h"
#include "GOVCheckMetaData.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVCheckXFAForm.h"
#include "GOVSelectByDocInfo.h"
#include "GOVSelectByTrappedFlag.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckOptionalContent.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVCheckPDFXStreamFilters.h"
#include "GOVCheckPDFXTrapnet.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVSelectByPDFVersion.h"
#include "GOVSelectMetadataConsistent.h"
#include "GOVSelectPDFXOutputIntent.h"
#include "GOVCheckNumSeparations.h"
#include "GOVCheckNumSpotColors.h"
#include "GOVCheckSpotAmbiguity.h"
#include "GOVCheckSolidities.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckSpotAltSpace.h"
#include "GOVCheckCMYKInkCoverage.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckPageHasBlendCS.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVSelectByRenderingIntent.h"
#include "GOVSelectDefaultColors.h"
#include "GOVCheckSpotByName.h"
#include "GOVCheckSpotEquivalence.h"
#include "GOVCheckSpotSuffix.h"
#include "GOVChangeSpotColor.h"
#include "GOVChangeSpotSuffix.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVChangePageBox.h"
#include "GOVCheckPageBox.h"
#include "GOVSelectPages.h"
#include "GOVChangePageOrientation.h"
#include "GOVChangeFitPageToRowsCols.h"
#include "GOVChangeCloseToPageEdge.h"
#include "GOVCheckCloseToPageEdge.h"
#include "GOVCheckEmptyPages.h"
#include "GOVCheckNumPages.h"
#include "GOVCheckNumberOfPathsOnPage.h"
#include "GOVCheckRotated.h"
#include "GOVCheckSafeTypeZone.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVCheckPageFormat.h"
#include "GOVCheckPageOrientation.h"
#include "GOVCheckPagesSameSize.h"
#include "GOVCheckPageBoxLayout.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVCheckPathLength.h"
#include "GOVCheckType0CMap.h"
#include "GOVCompressStreams.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVCheckInkCoverage.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDeclaredVisitors.h"
#include "GOVDocumentIdentity.h"
#include "GOVDocumentSecurity.h"
#include "GOVDocumentSelections.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckNameTree.h"
#include "GOVICCProfile.h"
#include "GOVInformPages.h"
#include "GOVSelectFlatness.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectFontType.h"
#include "GOVSelectTextPointSize.h"
#include "GOVSelectByImageResolution.h"
#include "GOVSelectImageAlternates.h"
#include "GOVSelectImageByFilterType.h"
#include "GOVSelectImageType.h"
#include "GOVSelectLineWidth.h"
#include "GOVSelectOpenTypeEmbedded.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOVSetReportContext.h"
#include "GOVTable.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVisitorBase.h"
#include "GUTF8Encoding.h"

namespace {

// Gives the readable class name of a visitor. A GOVDeclaredVisitor is asked for its name first,
// because one C++ type can stand for visitors with different names and typeid would then report
// the C++ type for them all. For the rest the name comes from the runtime type.
std::string GmDumpClassName(const GOVisitorBase& visitor) {
    if (const auto* declared = dynamic_cast<const GOVDeclaredVisitor*>(&visitor)) return declared->GetClassName();
    // The operand is a reference to a polymorphic class, so typeid yields the type of the actual
    // object and not GOVisitorBase. The returned characters belong to the type information and
    // must not be freed.
    const char* mangled = typeid(visitor).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc when it gets no buffer, so the deleter has
    // to be std::free and not delete. On failure it returns null and the unique_ptr then frees
    // nothing.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // Both the status and the pointer must be good before the demangled text is used. Otherwise
    // the mangled name stands in, so the line still identifies the class. The text is copied into
    // a std::string before the buffer goes away.
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// Puts a text in double quotes after converting it to UTF-8. The quotes keep an empty text visible
// as "" and set a text such as "12" apart from the number 12.
std::string GmDumpText(const GString& text) { return "\"" + text.ToStdString(GUTF8Encoding::Instance()) + "\""; }

// Formats with %g, which keeps six significant digits and drops trailing zeros: 12.50 becomes
// 12.5, 3.0 becomes 3, and 1000000 becomes 1e+06. std::to_string would print 3.000000 instead.
// Values that differ only beyond the sixth digit come out the same.
std::string GmDumpNumber(double value) {
    // The longest %g output is about 13 characters, as in -1.23457e-308, so 40 bytes leave ample
    // room, and snprintf ends the text with a null in any case.
    char text[40];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The arguments of one visitor as its builder passed them.
std::string GmDumpArguments(const GOVisitorBase& visitor) {
    // Joins ready-made items into one parenthesised list: "3" and "0.5" give (3, 0.5), and no
    // items give (). A size above 1 means something already follows the opening parenthesis, so a
    // comma is due. Quoted texts keep this right even when empty, since the two quotes already
    // count as characters.
    auto list = [](std::initializer_list<std::string> items) {
        std::string out = "(";
        for (const std::string& item : items) out += (out.size() > 1 ? ", " : "") + item;
        return out + ")";
    };
    using std::to_string;
    // This test comes first, as in GmDumpClassName, so a declared visitor supplies both its name
    // and its arguments itself. From here on the first matching cast returns. A cast also succeeds
    // for derived classes, so a class that derives from another one tested here has to be tested
    // before its base.
    if (const auto* declared = dynamic_cast<const GOVDeclaredVisitor*>(&visitor)) return declared->DescribeArguments();
    // The pattern for most simple classes: cast, read the getters, print them in a fixed order.
    // Changing that order or the number format changes the dump of every table that holds such a
    // visitor. A bool given to to_string is promoted to int and prints as 1 or 0.
    if (const auto* v = dynamic_cast<const GOVSelectOperator*>(&visitor)) return list({to_string(v->GetCode())});
    if (const auto* v = dynamic_cast<const GOVSelectFontEmbedded*>(&visitor))
        return list({to_string(v->GetMustBeEmbedded())});
    if (const auto* v = dynamic_cast<const GOVSelectOpenTypeEmbedded*>(&visitor)) return list({to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVSelectFontType*>(&visitor)) return list({to_string(v->GetFontType())});
    if (const auto* v = dynamic_cast<const GOVUnEmbedFont*>(&visitor)) return list({to_string(v->GetVariant())});
    if (const auto* v = dynamic_cast<const GOVChangeEmbedFont*>(&visitor))
        return list({to_string(v->GetMode()), to_string(v->GetFlag()), to_string(v->GetForPDFA())});
    // The embedding requirement comes first and the variant second. GOVSelectFontEmbedded above
    // prints the requirement alone, so the two lists differ in length although they share the
    // first value.
    if (const auto* v = dynamic_cast<const GOVCheckFontEmbedded*>(&visitor))
        return list({to_string(v->GetMustBeEmbedded()), to_string(v->GetVariant())});
    if (const auto* v = dynamic_cast<const GOVCheckOpenTypeEmbedded*>(&visitor)) return list({to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVCheckFontType*>(&visitor))
        return list({to_string(v->GetFontType()), to_string(v->GetIgnoreDoubleByte()),
                     to_string(v->GetIgnoreEmbedAsOpenType())});
    if (const auto* v = dynamic_cast<const GOVCheckFontComplSubset*>(&visitor))
        return list({to_string(v->GetMustBeSubsetted()), to_string(v->GetCompositeOnly())});
    if (const auto* v = dynamic_cast<const GOVCheckFontArtificial*>(&visitor))
        return list({to_string(v->GetArtificialType())});
    // The font name goes through GmDumpText, so a name made of digits cannot be mistaken for a
    // code.
    if (const auto* v = dynamic_cast<const GOVCheckByFontName*>(&visitor)) return list({GmDumpText(v->GetFontName())});
    // A class tested only to return "()" carries no argument to show. The cast result is not kept
    // because no getter is called on it.
    if (dynamic_cast<const GOVCheckCityFonts*>(&visitor)) return "()";
    // Classes with their own DescribeArguments deliver the finished text. It is passed on
    // unchanged, with no parentheses or separators added here, so the form of the text is up to
    // that method.
    if (const auto* v = dynamic_cast<const GOVChangeSubstituteFont*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckFontVendor*>(&visitor))
        return list({GmDumpText(v->GetVendor()), to_string(v->GetIsNot())});
    // Comparison first, then the point size. GOVCheckTextPointSize just below starts with the size
    // instead, so the two lists cannot be read by the same positions.
    if (const auto* v = dynamic_cast<const GOVSelectTextPointSize*>(&visitor))
        return list({to_string(v->GetComparison()), GmDumpNumber(v->GetPointSize())});
    if (const auto* v = dynamic_cast<const GOVCheckTextPointSize*>(&visitor))
        return list({GmDumpNumber(v->GetPointSize()), to_string(v->GetCheckFlavor()), to_string(v->GetNumOfPlates())});
    if (const auto* v = dynamic_cast<const GOVCheckFontEncoding*>(&visitor)) return list({to_string(v->GetPDFALevel())});
    if (const auto* v = dynamic_cast<const GOVCheckFontToUnicode*>(&visitor)) return list({to_string(v->GetPDFALevel())});
    if (const auto* v = dynamic_cast<const GOVCheckType0CMap*>(&visitor)) return list({to_string(v->GetMode())});
    // The halftone mode shows where it is not PDF/X's.
    if (const auto* v = dynamic_cast<const GOVSelectExtGState*>(&visitor))
        return v->GetMode() == 1 ? "()" : list({to_string(v->GetMode())});
    // This visitor has no mode of its own to print, so the mode is read from the selection it
    // holds.
    if (const auto* v = dynamic_cast<const GOVCheckPDFXHalftone*>(&visitor)) {
        // A dynamic_cast of a null pointer gives null, so a missing selection and one of another
        // class are handled alike by the test on the next line.
        const auto* selection = dynamic_cast<const GOVSelectExtGState*>(v->GetSelection());
        // Mode 1 is left out to match the dump of GOVSelectExtGState itself: mode 1 gives (), mode
        // 2 gives (2). A missing selection also gives ().
        return selection && selection->GetMode() != 1 ? list({to_string(selection->GetMode())}) : "()";
    }
    // The four flags are read by index and keep that order, so the position in the list is the
    // index plus one.
    if (const auto* v = dynamic_cast<const GOVCheckInvalidCharacters*>(&visitor))
        return list({to_string(v->GetFlag(0)), to_string(v->GetFlag(1)), to_string(v->GetFlag(2)), to_string(v->GetFlag(3))});
    // The codes form one argument, so they get square brackets inside the parentheses: codes 3 and
    // 5 give ([3, 5]), and an empty table gives ([]). That keeps an empty selection apart from a
    // visitor without arguments.
    if (const auto* v = dynamic_cast<const GOVSelectType*>(&visitor)) {
        const GTable<int32_t> codes = v->GetKindCodes();
        std::string kinds = "[";
        // The comma goes before every code except the one at index 0, so no trailing separator has
        // to be removed afterwards.
        for (int32_t i = 0; i < codes.Count(); ++i) kinds += (i ? ", " : "") + to_string(codes[i]);
        return list({kinds + "]"});
    }
    if (const auto* v = dynamic_cast<const GOVInformPages*>(&visitor)) {
        // The range as "(1-3,7)"; every page as "(all)".
        if (v->GetPageRange().IsAll()) return "(all)";
        // Format writes into this text, with "," between ranges and "-" inside one. The
        // parentheses are added by hand and the range is not quoted, because it is a list of pages
        // and not a free text.
        GString text;
        v->GetPageRange().Format(text, 0, GString(","), GString("-"));
        return "(" + text.ToStdString(GUTF8Encoding::Instance()) + ")";
    }
    // The context message is printed through to_string, so it shows as a number and not as message
    // text.
    if (const auto* v = dynamic_cast<const GOVSetReportContext*>(&visitor))
        return list({to_string(v->GetContextMessage())});
    // Major and minor are separate arguments: version 1.7 reads (1, 7), and not (1.7).
    if (const auto* v = dynamic_cast<const GOVChangePDFVersion*>(&visitor))
        return list({to_string(v->GetMajor()), to_string(v->GetMinor())});
    if (const auto* v = dynamic_cast<const GOVChangeBinding*>(&visitor)) return list({to_string(v->GetBinding())});
    if (const auto* v = dynamic_cast<const GOVCheckBinding*>(&visitor)) return list({to_string(v->GetBinding())});
    if (const auto* v = dynamic_cast<const GOVCheckDocDataFormat*>(&visitor)) return list({to_string(v->GetFormat())});
    if (const auto* v = dynamic_cast<const GOVCheckNameEncoding*>(&visitor)) return list({to_string(v->GetNameType())});
    if (const auto* v = dynamic_cast<const GOVCheckNameTree*>(&visitor)) return list({GmDumpText(v->GetTreeName())});
    if (const auto* v = dynamic_cast<const GOVSelectByDocDataFormat*>(&visitor))
        return list({to_string(v->GetFormat())});
    // The first argument is derived from the identity code: 1161 gives 1 and any other code gives
    // 2. With code 1161 and the state set the result is (1, 1); with another code and the state
    // clear it is (2, 0). If the identity code 1161 is ever renumbered, this comparison has to
    // follow.
    if (const auto* v = dynamic_cast<const GOVCheckDocumentFlags*>(&visitor))
        return list({v->GetIdentityCode() == 1161 ? "1" : "2", v->GetState() ? "1" : "0"});
    // Flags are written out as "1" or "0" here, which yields the same text that to_string gives
    // for a bool. Both forms appear in the chain and are interchangeable in the output.
    if (const auto* v = dynamic_cast<const GOVChangeTrappedFlag*>(&visitor))
        return list({to_string(v->GetTrapped()), v->GetOnlyIfUnknown() ? "1" : "0"});
    // The new value is printed even when the remove flag is set, so the list always has three
    // entries and an empty value shows as "".
    if (const auto* v = dynamic_cast<const GOVChangeDocumentInfo*>(&visitor))
        return list({to_string(v->GetChange()), v->GetRemove() ? "1" : "0", GmDumpText(v->GetNewValue())});
    if (const auto* v = dynamic_cast<const GOVCheckDocumentDates*>(&visitor))
        return list({to_string(v->GetReadFrom())});
    // The handler name sits quoted between two numbers. With no name the list keeps its length,
    // for example (1, "", 0).
    if (const auto* v = dynamic_cast<const GOVCheckDocEncryption*>(&visitor))
        return list({to_string(v->GetType()), GmDumpText(v->GetHandlerName()), v->GetMustBe() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVCheckDocPermissions*>(&visitor))
        return list({to_string(v->GetPermission()), v->GetState() ? "1" : "0"});
    // Four flags in a row with no labels, so only the position tells them apart: keep ASCII, ASCII
    // output, hex to ASCII85, leave unfiltered. For example (0, 0, 1, 0) means that only the third
    // is set.
    if (const auto* v = dynamic_cast<const GOVCompressStreams*>(&visitor))
        return list({v->GetKeepASCII() ? "1" : "0", v->GetASCIIOutput() ? "1" : "0", v->GetHexToASCII85() ? "1" : "0",
                     v->GetLeaveUnfiltered() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVChangeDocumentEncoding*>(&visitor))
        return list({to_string(v->GetPurpose())});
    // The printing-area option is added as a word after the closing parenthesis and only when it
    // is set, as in (2, 1, 0) UsePrintingArea. A visitor without it keeps the plain list of three,
    // so the option does not shift the positions of the others.
    if (const auto* v = dynamic_cast<const GOVMoveObjectsInOutBox*>(&visitor))
        return list({to_string(v->GetPageBox()), v->GetInto() ? "1" : "0", v->GetHandleAnnots() ? "1" : "0"}) +
               (v->GetUsePrintingArea() ? " UsePrintingArea" : "");
    // Flag words and masks are printed as one decimal number, so a value with bits 0 and 2 set
    // reads 5 and has to be split into bits by the reader.
    if (const auto* v = dynamic_cast<const GOVChangeRemoveMetaInfo*>(&visitor)) return list({to_string(v->GetFlags())});
    if (const auto* v = dynamic_cast<const GOVChangeRemoveNChannel*>(&visitor))
        return list({to_string(v->GetDeviceNTypes())});
    if (const auto* v = dynamic_cast<const GOVCheckComprObjStreams*>(&visitor))
        return list({v->GetCheckAccordingPDFX() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVCheckModernCompression*>(&visitor))
        return list({v->GetIgnoreNonCompressed() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVCheckAccessControl*>(&visitor)) return list({to_string(v->GetFlags())});
    if (const auto* v = dynamic_cast<const GOVChangePDFXVersionKey*>(&visitor))
        return list({to_string(v->GetVersionCode())});
    if (const auto* v = dynamic_cast<const GOVChangePDFAVersionKey*>(&visitor))
        return list({to_string(v->GetVersionCode())});
    if (const auto* v = dynamic_cast<const GOVCheckPDFAXMPSchemas*>(&visitor))
        return list({to_string(v->GetVersionCode())});
    // This class and the ones after it print the level from GetPDFALevel, while
    // GOVCheckPDFAXMPSchemas above prints a version code. Equal numbers in the two kinds of line
    // come from different getters and need not mean the same thing.
    if (const auto* v = dynamic_cast<const GOVCheckPDFAVersionKey*>(&visitor))
        return list({to_string(v->GetPDFALevel())});
    if (const auto* v = dynamic_cast<const GOVCheckPDFAFileStructure*>(&visitor))
        return list({to_string(v->GetPDFALevel())});
    if (const auto* v = dynamic_cast<const GOVCheckStructureTypes*>(&visitor))
        return list({to_string(v->GetPDFALevel())});
    if (const auto* v = dynamic_cast<const GOVCheckNaturalLanguage*>(&visitor))
        return list({to_string(v->GetPDFALevel())});
    if (const auto* v = dynamic_cast<const GOVSelectAnnotation*>(&visitor)) return list({to_string(v->GetMask())});
    if (const auto* v = dynamic_cast<const GOVSelectExtLinkAnnot*>(&visitor)) return list({to_string(v->GetKinds())});
    if (const auto* v = dynamic_cast<const GOVCheckExternalLink*>(&visitor)) return list({to_string(v->GetKinds())});
    if (const auto* v = dynamic_cast<const GOVSelectAnnotAppearanceContentsFromAnnot*>(&visitor))
        return list({to_string(v->GetSelectAction())});
    if (const auto* v = dynamic_cast<const GOVCheckOPIType*>(&visitor)) return list({to_string(v->GetOPIType())});
    // File specification types first, embedded state second; both are plain numbers, so swapping
    // them would not be noticed from the text alone.
    if (const auto* v = dynamic_cast<const GOVCheckFileSpecs*>(&visitor))
        return list({to_string(v->GetFileSpecTypes()), to_string(v->GetEmbeddedState())});
    if (const auto* v = dynamic_cast<const GOVChangePDFXOutputIntent*>(&visitor)) {
        // The unique_ptr takes over the pointer and deletes it at the end of the block. GetProfile
        // therefore has to hand out an object that the caller owns; a pointer still held by the
        // visitor would be deleted twice.
        std::unique_ptr<GICCProfileReader> profile(v->GetProfile());
        GString description;
        // The description is only asked for when there is a profile. Otherwise the string stays
        // empty and is not used below.
        if (profile) profile->GetDescription(description);
        // The last entry tells three cases apart: none without quotes when there is no profile, ""
        // for a profile with an empty description, and the quoted description otherwise. A profile
        // that is described as none still shows its quotes.
        return list({to_string(v->GetCode()), v->GetFixRegistration() ? "1" : "0", v->GetFixProfile() ? "1" : "0",
                     GmDumpText(v->GetIdentifier()), GmDumpText(v->GetRegistryName()),
                     GmDumpText(v->GetColorSpaceText()), v->GetProfileOnlyIfMissing() ? "1" : "0",
                     profile ? GmDumpText(description) : "none"});
    }
    if (const auto* v = dynamic_cast<const GOVCheckOptionalContent*>(&visitor))
        return list({to_string(v->GetRuleValue())});
    if (const auto* v = dynamic_cast<const GOVCheckPDFXStreamFilters*>(&visitor))
        return list({to_string(v->GetVersionCode())});
    if (const auto* v = dynamic_cast<const GOVCheckPDFXTrapnet*>(&visitor))
        return list({to_string(v->GetVersionCode())});
    if (const auto* v = dynamic_cast<const GOVCheckPDFXVersionKey*>(&visitor))
        return list({to_string(v->GetVersionCode())});
    if (const auto* v = dynamic_cast<const GOVCheckPDFVersion*>(&visitor))
        return list({to_string(v->GetVersionCode()), to_string(v->GetComparison())});
    if (const auto* v = dynamic_cast<const GOVSelectByPDFVersion*>(&visitor))
        return list({to_string(v->GetVersionCode()), to_string(v->GetComparison())});
    // The exact-match flag stands before the compare string here, while GOVSelectByDocInfo below
    // prints the string first. For example (1, 2, 1, "A", 0) here becomes (1, 2, "A", 1, 0) there,
    // with the same values in both.
    if (const auto* v = dynamic_cast<const GOVCheckInfoString*>(&visitor))
        return list({to_string(v->GetInfoType()), to_string(v->GetOperation()), v->GetExactMatch() ? "1" : "0",
                     GmDumpText(v->GetCompareString()), to_string(v->GetReadFrom())});
    if (const auto* v = dynamic_cast<const GOVSelectByDocInfo*>(&visitor))
        return list({to_string(v->GetInfoType()), to_string(v->GetOperation()), GmDumpText(v->GetCompareString()),
                     v->GetExactMatch() ? "1" : "0", to_string(v->GetReadFrom())});
    if (const auto* v = dynamic_cast<const GOVCheckTrappedFlag*>(&visitor))
        return list({to_string(v->GetTrappedCode()), to_string(v->GetReadFrom())});
    if (const auto* v = dynamic_cast<const GOVSelectByTrappedFlag*>(&visitor))
        return list({to_string(v->GetTrappedCode()), to_string(v->GetReadFrom())});
    if (const auto* v = dynamic_cast<const GOVCheckMetaData*>(&visitor)) return list({to_string(v->GetItem())});
    if (const auto* v = dynamic_cast<const GOVCheckXFAForm*>(&visitor))
        return list({v->GetLogNeedsRendering() ? "1" : "0"});
    // Shared by the check and the select visitor, which hold the same rule structure, so equal
    // rules give equal argument text and only the class name differs. With the standard list
    // checked, location 2 and multiple authors not allowed it gives (1, 2, 0).
    auto metadata = [&](const GOVMetadataConsistency& m) {
        return list({m.checkStandardList ? "1" : "0", to_string(m.location), m.allowMultipleAuthors ? "1" : "0"});
    };
    if (const auto* v = dynamic_cast<const GOVCheckMetadataConsistent*>(&visitor)) return metadata(v->GetRules());
    if (const auto* v = dynamic_cast<const GOVSelectMetadataConsistent*>(&visitor)) return metadata(v->GetRules());
    // Shared by the check and the select visitor for output intents. The colour is not printed
    // field by field; its colour space goes through GOVICCProfile::Describe, as in the colour
    // visitors further down, so a profile reads the same wherever it appears.
    auto intent = [&](const GOVPDFXOutputIntentSettings& o) {
        return list({to_string(o.code), o.checkRegistration ? "1" : "0", o.checkProfile ? "1" : "0",
                     GmDumpText(o.identifier), GmDumpText(o.registryName), GmDumpText(o.colorSpace),
                     GOVICCProfile::Describe(o.color.GetColorSpace())});
    };
    if (const auto* v = dynamic_cast<const GOVCheckPDFXOutputIntent*>(&visitor)) return intent(v->GetSettings());
    if (const auto* v = dynamic_cast<const GOVSelectPDFXOutputIntent*>(&visitor)) return intent(v->GetSettings());
    if (const auto* v = dynamic_cast<const GOVChangeOverprint*>(&visitor))
        return list({to_string(v->GetFillRequest()), to_string(v->GetStrokeRequest()), to_string(v->GetKind())});
    if (const auto* v = dynamic_cast<const GOVChangeOPM*>(&visitor)) return list({to_string(v->GetState())});
    // The intent's C string is wrapped in a GString because GmDumpText accepts only that type. The
    // intent then appears as a quoted name and not as a number.
    if (const auto* v = dynamic_cast<const GOVChangeRenderingIntent*>(&visitor))
        return list({GmDumpText(GString(v->GetNewRenderingIntent().CString()))});
    if (const auto* v = dynamic_cast<const GOVChangePageBlendCS*>(&visitor)) return list({to_string(v->GetCode())});
    if (const auto* v = dynamic_cast<const GOVColorControlRemoval*>(&visitor))
        return list({to_string(v->GetObjectType())});
    if (dynamic_cast<const GOVChangeRemoveHTP*>(&visitor)) return "()";
    if (const auto* v = dynamic_cast<const GOVChangeColorSet*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckLogSelection*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckInkCoverage*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeConvertAltToCMYK*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeRemapSpot*>(&visitor)) return v->DescribeArguments();
    // The two flags are turned into the ints 1 and 0 before to_string, fill first and stroke
    // second, so changing strokes only gives (0, 1).
    if (const auto* v = dynamic_cast<const GOVChangeOptOnAllSeps*>(&visitor))
        return list({to_string(v->GetChangeFill() ? 1 : 0), to_string(v->GetChangeStroke() ? 1 : 0)});
    if (const auto* v = dynamic_cast<const GOVChangeColorManagement*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeColorRemap*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeICCTagColor*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeConvertColor*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeApplyTR*>(&visitor)) return list({to_string(v->GetPurpose())});
    if (const auto* v = dynamic_cast<const GOVChangeRemoveICCTagColor*>(&visitor))
        return list({to_string(v->GetState())});
    // The three colour spaces are read by index and printed in that order.
    // GOVChangePDFX3DeviceColors below uses named getters instead: gray, RGB, CMYK, and then its
    // code.
    if (const auto* v = dynamic_cast<const GOVChangeDefaultColors*>(&visitor))
        return list({GOVICCProfile::Describe(v->GetSpace(0)), GOVICCProfile::Describe(v->GetSpace(1)),
                     GOVICCProfile::Describe(v->GetSpace(2))});
    if (const auto* v = dynamic_cast<const GOVChangePDFX3DeviceColors*>(&visitor))
        return list({GOVICCProfile::Describe(v->GetGray()), GOVICCProfile::Describe(v->GetRGB()),
                     GOVICCProfile::Describe(v->GetCMYK()), to_string(v->GetCode())});
    if (const auto* v = dynamic_cast<const GOVSelectAnnotationByPrint*>(&visitor))
        return list({v->GetPrint() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVChangeAnnotPrintSetting*>(&visitor))
        return list({v->GetSetPrint() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVCheckAnnotPrintSetting*>(&visitor))
        return list({v->GetPrintSet() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVCheckAnnotationType*>(&visitor)) return list({to_string(v->GetMask())});
    if (const auto* v = dynamic_cast<const GOVCheckAnnotInArea*>(&visitor)) return list({to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVCheckAnnotFlags*>(&visitor))
        return list({to_string(v->GetFlagBits()), v->GetSet() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVCheckAppearancePresent*>(&visitor))
        return list({v->GetEveryAnnotation() ? "1" : "0"});
    // The value for all places is treated as the default and left out, giving (). Any other value
    // is printed as a number. list({}) is the empty list and not a list with one empty item.
    if (const auto* v = dynamic_cast<const GOVCheckAdditionalActions*>(&visitor))
        return v->GetPlaces() == GOVCheckAdditionalActions::kEverywhere ? list({}) : list({to_string(v->GetPlaces())});
    // Built like the kinds of GOVSelectType: excluded types 1 and 4 give ([1, 4]), and no
    // exclusions give ([]), so the absence of exclusions is visible.
    if (const auto* v = dynamic_cast<const GOVCheckActions*>(&visitor)) {
        std::string types = "[";
        for (int32_t i = 0; i < v->GetExcluded().Count(); ++i) types += (i ? ", " : "") + to_string(v->GetExcluded()[i]);
        return list({types + "]"});
    }
    if (const auto* v = dynamic_cast<const GOVChangeOCFlatten*>(&visitor)) return list({to_string(v->GetFlags())});
    if (const auto* v = dynamic_cast<const GOVChangeOptionalContent*>(&visitor))
        return list({to_string(v->GetOptions())});
    if (const auto* v = dynamic_cast<const GOVSelectImageType*>(&visitor)) return list({to_string(v->GetImageType())});
    // The filter mask is turned into text by the same helper as in GOVCheckImageFilters below, so
    // equal masks can be compared between the select and the check visitor.
    if (const auto* v = dynamic_cast<const GOVSelectImageByFilterType*>(&visitor))
        return list({GOVDeclaredVisitors::DescribeFilterMask(v->GetFilterMask())});
    if (const auto* v = dynamic_cast<const GOVSelectImageAlternates*>(&visitor))
        return list({to_string(v->GetOnlyDefault())});
    if (const auto* v = dynamic_cast<const GOVCheckImageFilters*>(&visitor))
        return list({GOVDeclaredVisitors::DescribeFilterMask(v->GetFilterMask())});
    if (const auto* v = dynamic_cast<const GOVCheckBitsPerChannel*>(&visitor))
        return list({to_string(v->GetBitsPerChannel())});
    if (const auto* v = dynamic_cast<const GOVCheckImageInterpolate*>(&visitor)) return list({to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVCheckImageAlternates*>(&visitor))
        return list({to_string(v->GetOnlyDefault())});
    if (const auto* v = dynamic_cast<const GOVChangeImageCompression*>(&visitor)) return v->DescribeArguments();
    // Target and threshold resolution are not neighbours: the order is method, target, mode,
    // threshold. With method 1, target 300, mode 2 and threshold 450 as integers the text is (1,
    // 300, 2, 450).
    if (const auto* v = dynamic_cast<const GOVChangeImageResolution*>(&visitor))
        return list({to_string(v->GetMethod()), to_string(v->GetTargetResolution()), to_string(v->GetMode()),
                     to_string(v->GetThresholdResolution())});
    if (const auto* v = dynamic_cast<const GOVChangeRemoveAlternates*>(&visitor)) return list({to_string(v->GetKeep())});
    if (const auto* v = dynamic_cast<const GOVSelectByImageResolution*>(&visitor))
        return list({to_string(v->GetResolution()), to_string(v->GetComparison())});
    // The minimum and the maximum check print lists of the same shape, a resolution and a kind.
    // Only the class name in front says which limit is meant.
    if (const auto* v = dynamic_cast<const GOVCheckMinEffectiveRes*>(&visitor))
        return list({to_string(v->GetMinResolution()), to_string(v->GetKind())});
    if (const auto* v = dynamic_cast<const GOVCheckMaxEffectiveRes*>(&visitor))
        return list({to_string(v->GetMaxResolution()), to_string(v->GetKind())});
    // The compression value goes through GmDumpNumber, so 10.0 reads 10, while the filter type and
    // the compare operator are printed as codes.
    if (const auto* v = dynamic_cast<const GOVCheckImageCompression*>(&visitor))
        return list({to_string(v->GetFilterType()), to_string(v->GetCompareOperator()),
                     GmDumpNumber(v->GetCompressionValue())});
    // A short name for GmDumpNumber that keeps the long lists below readable. Taking the address
    // with auto works only while that function has a single overload.
    const auto real = &GmDumpNumber;
    // Prints twelve values in a fixed order: the four close distances as left, right, top, bottom,
    // then their mirror flag, the bleed box, the four bleed distances in the same order, their
    // mirror flag and the sub-path flag. The sixth value is thus the box code, and the seventh to
    // tenth are distances again.
    auto edge = [&](const GOVPageEdgeTuple& t) {
        return list({GmDumpNumber(t.closeLeft), GmDumpNumber(t.closeRight), GmDumpNumber(t.closeTop),
                     GmDumpNumber(t.closeBottom), t.closeMirror ? "1" : "0", to_string(t.bleedBox),
                     GmDumpNumber(t.bleedLeft), GmDumpNumber(t.bleedRight), GmDumpNumber(t.bleedTop),
                     GmDumpNumber(t.bleedBottom), t.bleedMirror ? "1" : "0", t.subPaths ? "1" : "0"});
    };
    // The check and the change visitor hold the same tuple, so their arguments can be compared
    // position by position.
    if (const auto* v = dynamic_cast<const GOVCheckCloseToPageEdge*>(&visitor)) return edge(v->GetTuple());
    if (const auto* v = dynamic_cast<const GOVChangeCloseToPageEdge*>(&visitor)) return edge(v->GetTuple());
    if (const auto* v = dynamic_cast<const GOVCheckRotated*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckXYScalingDifference*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckNumPages*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckEmptyPages*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVRemoveEmptyPages*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVAddPages*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVRemoveScalingFactor*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckNumberOfPathsOnPage*>(&visitor)) return v->DescribeArguments();
    // The margins run left, right, top, bottom after the page box, unlike the rectangle of
    // GOVCheckPageBox below.
    if (const auto* v = dynamic_cast<const GOVCheckSafeTypeZone*>(&visitor))
        return list({to_string(v->GetPageBox()), real(v->GetLeft()), real(v->GetRight()), real(v->GetTop()),
                     real(v->GetBottom()), v->GetMirror() ? "1" : "0", v->GetTextOnly() ? "1" : "0"});
    // The rectangle is printed as left, bottom, right, top, so a box from (0, 0) to (595, 842)
    // gives 0, 0, 595, 842 after the box type. The size flag comes before the tolerance it is
    // printed with.
    if (const auto* v = dynamic_cast<const GOVCheckPageBox*>(&visitor))
        return list({to_string(v->GetBoxType()), real(v->GetRect().left), real(v->GetRect().bottom),
                     real(v->GetRect().right), real(v->GetRect().top), v->GetCheckSize() ? "1" : "0",
                     real(v->GetTolerance())});
    if (const auto* v = dynamic_cast<const GOVChangePageBox*>(&visitor)) return v->DescribeArguments();
    // One class covers three kinds of selection, and each has its own argument form. The range is
    // asked for first, so a range selection never reaches the special page type.
    if (const auto* v = dynamic_cast<const GOVSelectPages*>(&visitor)) {
        if (v->IsRangeSelection())
            return "(" + GOVSelectPages::RangeText(v->GetRange()).ToStdString(GUTF8Encoding::Instance()) + ")";
        // For a selection by page count the type itself is not printed; the comparison and the
        // count take its place. Two values therefore mark this form, and a single special type
        // code marks the other.
        if (v->GetSpecialPageType() == GOVSelectPages::kPageCount)
            return list({to_string(v->GetCompare()), to_string(v->GetNumberOfPages())});
        return list({to_string(v->GetSpecialPageType())});
    }
    // Widths and heights come first, then the two check flags, the tolerance and the page box.
    // GOVChangeFitPageToRowsCols below starts with its two flags instead, so the lists have equal
    // length but different positions.
    if (const auto* v = dynamic_cast<const GOVCheckPageFormat*>(&visitor))
        return list({real(v->GetColumnWidth()), real(v->GetColumnSpacing()), real(v->GetRowHeight()),
                     real(v->GetRowSpacing()), v->GetCheckWidth() ? "1" : "0", v->GetCheckHeight() ? "1" : "0",
                     real(v->GetTolerance()), to_string(v->GetPageBox())});
    if (const auto* v = dynamic_cast<const GOVCheckPageOrientation*>(&visitor))
        return list({to_string(v->GetPurpose()), to_string(v->GetReferenceBox())});
    if (const auto* v = dynamic_cast<const GOVCheckPagesSameSize*>(&visitor)) return list({to_string(v->GetBoxType())});
    // The option is added as a word after the list only when it is set, for example (1, 2)
    // onlyIfPagesDiffer, in the same way as the printing area above.
    if (const auto* v = dynamic_cast<const GOVChangePageOrientation*>(&visitor))
        return list({to_string(v->GetWantedOrientation()), to_string(v->GetReferenceBox())}) +
               (v->GetOnlyIfPagesDiffer() ? " onlyIfPagesDiffer" : "");
    if (const auto* v = dynamic_cast<const GOVChangeFitPageToRowsCols*>(&visitor))
        return list({v->GetFitToColumns() ? "1" : "0", v->GetFitToRows() ? "1" : "0", real(v->GetColumnWidth()),
                     real(v->GetColumnSpacing()), real(v->GetRowHeight()), real(v->GetRowSpacing()),
                     real(v->GetPrecision()), to_string(v->GetPageBoxType())});
    if (const auto* v = dynamic_cast<const GOVCheckPageBoxLayout*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangePageBoxLayout*>(&visitor)) return v->DescribeArguments();
    // Comparator first, width second; GOVCheckLineWidth below prints the width first and its mode
    // after it. A select visitor with comparator 1 and width 0.25 gives (1, 0.25), while a check
    // with that width and mode 1 gives (0.25, 1).
    if (const auto* v = dynamic_cast<const GOVSelectLineWidth*>(&visitor))
        return list({to_string(v->GetComparator()), real(v->GetWidth())});
    if (const auto* v = dynamic_cast<const GOVCheckLineWidth*>(&visitor))
        return list({real(v->GetWidth()), to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVChangeLineWidth*>(&visitor)) return list({real(v->GetWidth())});
    // Both flatness visitors print the value before the mode, so here the select form follows the
    // check form, unlike the two line width visitors.
    if (const auto* v = dynamic_cast<const GOVSelectFlatness*>(&visitor))
        return list({real(v->GetFlatness()), to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVCheckFlatness*>(&visitor))
        return list({real(v->GetFlatness()), to_string(v->GetMode())});
    if (const auto* v = dynamic_cast<const GOVChangeFlatness*>(&visitor)) return list({real(v->GetFlatness())});
    if (const auto* v = dynamic_cast<const GOVCheckPathLength*>(&visitor)) return list({to_string(v->GetNumNodes())});
    if (const auto* v = dynamic_cast<const GOVSelectTransparency*>(&visitor))
        return list({to_string(v->GetCheckFill()), to_string(v->GetCheckStroke()), to_string(v->GetCheckSpot())});
    // The arguments belong to the selection inside the check, so they are read through it and
    // printed as fill, stroke, spot, the same order as for GOVSelectTransparency.
    if (const auto* v = dynamic_cast<const GOVCheckTransparency*>(&visitor)) {
        const GOVSelectTransparency* s = v->GetTransparencySelection();
        // The selection may be null, which gives () and avoids reading through the pointer. A
        // selection with all three values at zero gives (0, 0, 0), so the two cases remain
        // distinct.
        return s ? list({to_string(s->GetCheckFill()), to_string(s->GetCheckStroke()), to_string(s->GetCheckSpot())})
                 : "()";
    }
    if (const auto* v = dynamic_cast<const GOVChangeRemoveTrans*>(&visitor))
        return list({to_string(v->GetCheckFill()), to_string(v->GetCheckStroke()), to_string(v->GetCheckSpot())});
    // The wishes are read by the indexes 0 to 3, and a wish is printed whatever its value, so the
    // list keeps four entries.
    if (const auto* v = dynamic_cast<const GOVChangeViewerPreferences*>(&visitor))
        return list({to_string(v->GetWish(0)), to_string(v->GetWish(1)), to_string(v->GetWish(2)),
                     to_string(v->GetWish(3))});
    // From here on nearly all classes describe their own arguments. A new argument in one of them
    // is added in its DescribeArguments and needs no change in this chain.
    if (const auto* v = dynamic_cast<const GOVCheckColorType*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckOverprint*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectByOverprint*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckOverprintMode*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVPurposeCheck*>(&visitor)) return v->DescribeArguments();
    if (dynamic_cast<const GOVCheckHalftonePhase*>(&visitor)) return "()";
    if (const auto* v = dynamic_cast<const GOVCheckNumSeparations*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckNumSpotColors*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckSpotAmbiguity*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckSpotEquivalence*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckSolidities*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckDeviceNAttr*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckICCProfileVersion*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckSpotByName*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckSpotSuffix*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVChangeSpotColor*>(&visitor))
        return list({v->GetIfAlternateIsCMYKOrGray() ? "1" : "0"});
    if (const auto* v = dynamic_cast<const GOVChangeSpotSuffix*>(&visitor))
        return list({to_string(v->GetSuffixSetting())});
    if (const auto* v = dynamic_cast<const GOVCheckSpotAltSpace*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckCMYKInkCoverage*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectDefaultColors*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckDefaultColors*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectByRenderingIntent*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckRenderingIntent*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckPageHasBlendCS*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectNumOfColorPlates*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectByColorSpace*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectColorRange*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckColorSet*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckICCTag*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectByICCTagSubType*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckICCDiffOutputIntent*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectByOutputIntentCS*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVSelectInRegion*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckDiffPageBoxes*>(&visitor)) return v->DescribeArguments();
    if (const auto* v = dynamic_cast<const GOVCheckObjectOutsideBox*>(&visitor)) return v->DescribeArguments();
    // A visitor that no test recognises ends here with the same text as one without arguments. A
    // new class with arguments therefore needs a test above, or has to be a GOVDeclaredVisitor,
    // before its values show in the dump.
    return "()";
}

}  // namespace

// Builds the text for one visitor without a line number or line end. A GOVCheckLineWidth with
// identity code 12, width 0.25, mode 1, level 2 and no sign-off gives: GOVCheckLineWidth 12 (0.25,
// 1) level=2 signoff=0.
std::string GmDumpVisitor(const GOVisitorBase& visitor) {
    // The parentheses around the sign-off choice are needed because + binds more tightly than the
    // conditional operator; without them the whole joined text would become the condition and the
    // line would not compile.
    return GmDumpClassName(visitor) + " " + std::to_string(visitor.GetIdentityCode()) + " " + GmDumpArguments(visitor) +
           " level=" + std::to_string(visitor.GetLevel()) + " signoff=" + (visitor.GetAllowSignOff() ? "1" : "0");
}

// Writes the visitors in table order, each on a line ended by a newline, the last one included. An
// empty table gives an empty string.
std::string GmDumpRunTable(const GOVTable& table) {
    std::string out;
    // The table hands out pointers that are only borrowed here; nothing is deleted. Each one is
    // dereferenced in the loop, so the table must not hold a null entry.
    const GTable<GOVisitorBase*>& visitors = table.GetVisitors();
    // The numbers start at 1 while the index starts at 0, so the visitor at index 4 is on the line
    // numbered 5. Inserting a visitor shifts the numbers of all lines after it, which shows when
    // two dumps are compared.
    for (int32_t i = 0; i < visitors.Count(); ++i)
        out += std::to_string(i + 1) + " " + GmDumpVisitor(*visitors[i]) + "\n";
    return out;
}
