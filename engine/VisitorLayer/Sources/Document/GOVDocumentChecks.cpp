/*
 * Makes a large family of document checks, fixes and selections known to the visitor registry by
 * calling their static Register functions one after another. The list is a plain function with
 * internal linkage, and MakeRegistration passes it to a new GOVRegistrationBlock, which is the one
 * way into it from outside. No state is kept here and no result comes back from a call, so the
 * list itself decides which classes take part. Settings, messages and the actual work stay in the
 * classes named.
 */
#include "GOVCosmeticGroup.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveFormFields.h"
#include "GOVRemoveMarkedContent.h"
#include "GOVRemovePSX.h"
#include "GOVDocumentChecks.h"

#include "GOVActionChecks.h"
#include "GOVAnnotationSelections.h"
#include "GOVCheckExternalLink.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckEmbeddedPDFA.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckOPIType.h"
#include "GOVCheckURL.h"
#include "GOVSelectObjectsWithOPI.h"
#include "GOVAnnotationChecks.h"
#include "GOVChangeBinding.h"
#include "GOVCheckLogSelection.h"
#include "GOVChangeDocumentDates.h"
#include "GOVChangeDocumentEncoding.h"
#include "GOVCompressStreams.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFAXMPSchemas.h"
#include "GOVChangePDFInfoDate.h"
#include "GOVChangePDFVersion.h"
#include "GOVChangeOC.h"
#include "GOVChangeOCFlatten.h"
#include "GOVChangeOCVisibility.h"
#include "GOVChangeOptionalContent.h"
#include "GOVChangePDFX4XMPPrefixes.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVCheckICCDiffOutputIntent.h"
#include "GOVSelectByBinding.h"
#include "GOVSelectICCDiffOutputIntent.h"
#include "GOVSelectPostScript3Objects.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVSelectByOutputIntentCS.h"
#include "GOVSelectPieceInfo.h"
#include "GOVSelectPDFXOutputIntent.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVCheckPDFVersion.h"
#include "GOVSelectByPDFVersion.h"
#include "GOVCheckInfoString.h"
#include "GOVSelectByDocInfo.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVSelectByTrappedFlag.h"
#include "GOVCheckMetaData.h"
#include "GOVCheckXFAForm.h"
#include "GOVCheckNaturalLanguage.h"
#include "GOVCheckStructureTypes.h"
#include "GOVCheckTaggedStructure.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GOVSelectOCByName.h"
#include "GOVSelectOptionalContent.h"
#include "GOVCheckMetadataConsistent.h"
#include "GOVSelectMetadataConsistent.h"
#include "GOVChangePDFX3DeviceColors.h"
#include "GOVChangePDFX4pOutpIntToX4.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVChangeRemoveExternalStreams.h"
#include "GOVChangeRemoveFromOC.h"
#include "GOVChangeRemoveLZWCompression.h"
#include "GOVChangeRemoveMetaInfo.h"
#include "GOVChangeViewerPreferences.h"
#include "GOVCheckAltPresentations.h"
#include "GOVCheckJavascript.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckNameTree.h"
#include "GOVCheckPS.h"
#include "GOVCheckReferenceXObjects.h"
#include "GOVCheckSubPageNavigation.h"
#include "GOVSelectByDocDataFormat.h"
#include "GOVCheckBinding.h"
#include "GOVCheckComprObjStreams.h"
#include "GOVChangeApplyTR.h"
#include "GOVChangeColorUI.h"
#include "GOVChangeConvertColor.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeColorRemap.h"
#include "GOVChangeApplyDeviceLink.h"
#include "GOVChangeGrayToCMYKBlack.h"
#include "GOVChangeDefaultColors.h"
#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVChangeOPM.h"
#include "GOVColorControlFixes.h"
#include "GOVChangeColorSet.h"
#include "GOVChangeOptOnAllSeps.h"
#include "GOVChangeProcessToSpot.h"
#include "GOVChangeOverprint.h"
#include "GOVCheckContentCompression.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVCheckDocNeedsPostScript3.h"
#include "GOVImageChecks.h"
#include "GOVLineArtChecks.h"
#include "GOVChangeRemoveTrans.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckTransparency.h"
#include "GOVSelectTransparency.h"
#include "GOVCheckDocumentDates.h"
#include "GOVCheckDocumentFlags.h"
#include "GOVCheckMetadataDate.h"
#include "GOVCheckMetadataFilter.h"
#include "GOVCheckMetadataPresent.h"
#include "GOVCheckMetadataType.h"
#include "GOVCheckMetadataWellFormed.h"
#include "GOVCheckHeaderGarbage.h"
#include "GOVCheckHighASCIIBytesInHeader.h"
#include "GOVCheckPDFAFileStructure.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVCheckPDFAXMPSchemas.h"
#include "GOVCheckPDFX4XMPPrefixes.h"
#include "GOVCheckPdfxidXMPNamespace.h"
#include "GOVCheckTrailingGarbage.h"
#include "GOVCheckModernCompression.h"
#include "GOVCheckOptionalContent.h"
#include "GOVCheckOCVisibility.h"
#include "GOVCheckPDFXHalftone.h"
#include "GOVCheckPDFXJPXImage.h"
#include "GOVCheckPDFXOC.h"
#include "GOVCheckPDFXStreamFilters.h"
#include "GOVCheckPDFXTrapnet.h"
#include "GOVCheckUnknown.h"
#include "GOVCheckUnusedDests.h"
#include "GOVCheckViewerPreferences.h"
#include "GOVDocumentCleanUp.h"
#include "GOVDocumentIdentity.h"
#include "GOVDocumentSecurity.h"
#include "GOVNonPDFXHalftones.h"
#include "GOVOPIInformation.h"
#include "GOVRegistrationBlock.h"

namespace {
// Adding a class takes two steps: include the header that declares it and add its Register call
// here. The include alone compiles but registers nothing through this list. Dropping a call
// likewise gives no compile error; the class simply stops being offered from here.
void GOVDocumentChecksRegister() {
    // The calls share one pattern, as the clean-up and identity classes show: Register creates an
    // object with new and gives it to GOVRegistry::RegisterPrototype. Working objects then come
    // from the prototype's Clone, so the constructor arguments used inside Register are the
    // starting settings of a fresh action.
    GOVChangePDFVersion::Register();
    GOVChangePDFAVersionKey::Register();
    GOVChangePDFXVersionKey::Register();
    GOVChangePDFX4XMPPrefixes::Register();
    GOVChangePDFX4pOutpIntToX4::Register();
    GOVChangePDFXOutputIntent::Register();
    GOVCheckPDFXOutputIntent::Register();
    GOVCheckICCDiffOutputIntent::Register();
    GOVSelectICCDiffOutputIntent::Register();
    GOVSelectByOutputIntentCS::Register();
    GOVSelectPieceInfo::Register();
    GOVSelectPDFXOutputIntent::Register();
    GOVCheckPDFXVersionKey::Register();
    GOVCheckPDFVersion::Register();
    GOVSelectByPDFVersion::Register();
    GOVCheckInfoString::Register();
    GOVSelectByDocInfo::Register();
    GOVCheckTrappedFlag::Register();
    GOVCheckLogSelection::Register();
    GOVSelectByTrappedFlag::Register();
    GOVCheckMetaData::Register();
    GOVCheckXFAForm::Register();
    GOVCheckTaggedStructure::Register();
    GOVCheckStructureTypes::Register();
    GOVCheckNaturalLanguage::Register();
    GOVCheckXMPFileIdentifiers::Register();
    GOVSelectXMPFileIdentifiers::Register();
    GOVCheckMetadataConsistent::Register();
    GOVSelectMetadataConsistent::Register();
    GOVCheckOptionalContent::Register();
    GOVCheckOCVisibility::Register();
    GOVSelectOptionalContent::Register();
    GOVSelectOCByName::Register();
    GOVCheckPDFXHalftone::Register();
    GOVCheckPDFXJPXImage::Register();
    GOVCheckPDFXOC::Register();
    GOVCheckPDFXStreamFilters::Register();
    GOVCheckPDFXTrapnet::Register();
    GOVCheckUnknown::Register();
    // The fix registered further down as GOVChangeRemoveUnusedDests calls this class's static
    // CollectUsed to learn which destinations are in use. A change to how usage is collected
    // therefore changes what the fix deletes.
    GOVCheckUnusedDests::Register();
    GOVCheckViewerPreferences::Register();
    GOVChangePDFX3DeviceColors::Register();
    GOVChangeOverprint::Register();
    GOVChangeOPM::Register();
    // One call stands for whatever this Register sets up; the list has no view of how many
    // prototypes come from a single line. Count identities in the classes rather than lines here.
    GOVColorControlFixes::Register();
    GOVChangeColorSet::Register();
    GOVChangeOptOnAllSeps::Register();
    GOVChangeProcessToSpot::Register();
    GOVChangeColorManagement::Register();
    GOVChangeColorRemap::Register();
    GOVChangeApplyDeviceLink::Register();
    GOVChangeGrayToCMYKBlack::Register();
    GOVChangeICCTagColor::Register();
    GOVChangeRemoveICCTagColor::Register();
    GOVChangeDefaultColors::Register();
    GOVChangeApplyTR::Register();
    GOVChangeConvertColor::Register();
    GOVChangeColorUI::Register();
    GOVChangePDFAXMPSchemas::Register();
    GOVChangeDocumentInfo::Register();
    GOVChangeDocumentDates::Register();
    GOVChangePDFInfoDate::Register();
    GOVCheckDocumentDates::Register();
    GOVChangeBinding::Register();
    GOVCheckBinding::Register();
    GOVSelectByBinding::Register();
    GOVChangeViewerPreferences::Register();
    GOVCheckDocumentFlags::Register();
    GOVCheckDocDataFormat::Register();
    GOVCheckDocNeedsPostScript3::Register();
    GOVSelectPostScript3Objects::Register();
    GOVImageChecks::Register();
    GOVLineArtChecks::Register();
    GOVSelectTransparency::Register();
    GOVCheckTransparency::Register();
    GOVCheckBlendModes::Register();
    GOVChangeRemoveTrans::Register();
    GOVCheckAltPresentations::Register();
    // No include above bears this class's name, so its declaration arrives through one of the
    // other headers. Removing an include because its own name is not called below can therefore
    // break a line such as this one.
    GOVChangeNothing::Register();
    // This fix and the check on the next line form a pair over the two parts of the file
    // identifier. The fix requests a renewal, and the check accepts a document with such a
    // request, so the two have to be changed together.
    GOVChangeDocumentID::Register();
    GOVCheckDocumentID::Register();
    // Not a repair of missing values only: whenever the document yields an XMP object, this fix
    // writes a new DocumentID and reports a hit, even if one was there before.
    GOVChangeXMPFileIdentifiers::Register();
    // The prototype is built with multiple authors allowed. A clone starts with that value and
    // changes it only through its loaded or applied parameters.
    GOVChangeMetadataConsistent::Register();
    GOVChangeRemoveMetaInfo::Register();
    // GOVDocumentIdentity.h declares this class together with the identifier, metadata agreement
    // and trapped state classes, so that single include serves several lines of this list.
    GOVCheckDeprecatedXMPAttr::Register();
    GOVCheckMetadataPresent::Register();
    GOVCheckMetadataDate::Register();
    GOVCheckMetadataFilter::Register();
    GOVCheckMetadataWellFormed::Register();
    GOVCheckPDFAXMPSchemas::Register();
    GOVCheckPDFAFileStructure::Register();
    GOVCheckPDFAVersionKey::Register();
    // This selection and the check below it go by the same subject, but only the check has an
    // include of its own name. They are separate classes and need separate calls; registering one
    // does not register the other.
    GOVSelectHeaderGarbage::Register();
    GOVCheckHeaderGarbage::Register();
    GOVSelectHighASCIIBytesInHeader::Register();
    GOVCheckHighASCIIBytesInHeader::Register();
    GOVCheckTrailingGarbage::Register();
    GOVSelectPDFX4XMPPrefixes::Register();
    GOVCheckPDFX4XMPPrefixes::Register();
    GOVCheckPdfxidXMPNamespace::Register();
    GOVCheckMetadataType::Register();
    GOVSelectInvalidMetadataType::Register();
    GOVCheckModernCompression::Register();
    // The prototype starts as "only if unknown" with state 1, which is also the state the fix
    // treats as unknown. A useful target state comes from the stored or published settings of a
    // clone.
    GOVChangeTrappedFlag::Register();
    GOVCheckDocEncryption::Register();
    GOVCheckDocPermissions::Register();
    GOVCheckAccessControl::Register();
    GOVChangeRemoveExternalStreams::Register();
    GOVChangeRemoveLZWCompression::Register();
    GOVCheckComprObjStreams::Register();
    GOVCheckContentCompression::Register();
    GOVChangeOC::Register();
    GOVChangeRemoveFromOC::Register();
    GOVChangeOCFlatten::Register();
    GOVChangeOCVisibility::Register();
    GOVChangeOptionalContent::Register();
    GOVCheckActionsByType::Register();
    GOVChangeRemoveActions::Register();
    GOVChangeDocumentEncoding::Register();
    GOVCompressStreams::Register();
    GOVChangeRemoveOPI::Register();
    GOVChangeOpiInfo::Register();
    GOVCheckCallbackOPI::Register();
    GOVChangeRemoveNonPDFXHT::Register();
    GOVSelectExtGState::Register();
    // This fix only marks content as modified and logs no hit of its own. The resources disappear
    // later, when the marked content is generated anew on writing.
    GOVChangeCleanRes::Register();
    // It covers both places a catalog can hold named destinations, the "Dests" dictionary and the
    // "Dests" name tree below "Names".
    GOVChangeRemoveUnusedDests::Register();
    // Registration does not depend on the certify workflow being there. The fix asks for the
    // workflow when it runs and returns 0 without one, so this line needs no condition.
    GOVChangeRemoveCWInfo::Register();
    GOVChangeAnnotFlags::Register();
    GOVChangeAnnotPrintSetting::Register();
    GOVCheckAnnotFlags::Register();
    GOVCheckAnnotPrintSetting::Register();
    GOVCheckAnnotInArea::Register();
    GOVCheckAnnotationType::Register();
    GOVCheckAppearances::Register();
    GOVCheckAppearancePresent::Register();
    GOVCheckActions::Register();
    GOVCheckAdditionalActions::Register();
    GOVChangeRemoveJavascript::Register();
    // The headers of this group of calls stand at the very top of the include list, ahead of
    // GOVDocumentChecks.h, and not beside the other removal fixes.
    GOVRemoveFormFields::Register();
    GOVRemoveComprObjStreams::Register();
    GOVRemoveMarkedContent::Register();
    GOVRemovePSX::Register();
    GOVCosmeticGroup::Register();
    GOVCheckJavascript::Register();
    GOVCheckPS::Register();
    GOVCheckReferenceXObjects::Register();
    GOVCheckNameEncoding::Register();
    GOVCheckNameTree::Register();
    GOVCheckSubPageNavigation::Register();
    GOVSelectByDocDataFormat::Register();
    // The selections from here on follow the same protocol as the checks and fixes; the list makes
    // no distinction by kind, and a class's base decides how it is used.
    GOVSelectAnnotation::Register();
    GOVSelectAnnotationByFlags::Register();
    GOVSelectAnnotationByPrint::Register();
    GOVSelectExtLinkAnnot::Register();
    GOVSelectAnnotAppearanceContentsFromAnnot::Register();
    GOVSelectObjectsWithOPI::Register();
    GOVCheckOPIType::Register();
    GOVCheckExternalLink::Register();
    GOVCheckExternalStreams::Register();
    GOVCheckFileSpecs::Register();
    GOVCheckFileSpecKeys::Register();
    GOVCheckEmbeddedPDFA::Register();
    GOVCheckURL::Register();
}
}  // namespace

namespace GOVDocumentChecks {
// The function is passed, not called, in this expression. Its address may leave the file although
// its name cannot, since internal linkage restricts only the name. The block is allocated with new
// and returned as a bare pointer, so the receiver takes over its lifetime.
GOVRegistrationBlock* MakeRegistration() { return new GOVRegistrationBlock(GOVDocumentChecksRegister, nullptr); }
}  // namespace GOVDocumentChecks
