#pragma once
// The counted holder behind a GValue. A holder carries one value of one fixed
// type and answers that type's code; it is made once, shared by handles and
// never changed. The codes are a stored format (preferences, profiles): a code
// belongs to its type for good, and no two types share one.
#include <cstdint>

#include "GNonCopyable.h"
#include "GRefCount.h"

class GValueImp : public GRefCount, private GNonCopyable {
public:
    // Type codes of every held type. Numbers not listed here are the code of no
    // type. The last three are 32-bit patterns (negative as signed integers).
    static constexpr uint32_t kTypeBool = 0;
    static constexpr uint32_t kTypeAFilter = 1;                   // GAFilter
    static constexpr uint32_t kTypeBuffer = 2;                    // GBuffer
    static constexpr uint32_t kTypeComparatorOperator = 3;        // GComparatorBase::Operator
    static constexpr uint32_t kTypeMatrix = 4;                    // GMatrixBase<double>
    static constexpr uint32_t kTypeStringBoolPair = 5;            // GPair<GString, bool>
    static constexpr uint32_t kTypeRange = 6;                     // GRange
    static constexpr uint32_t kTypeString = 7;                    // GString
    static constexpr uint32_t kTypeBufferTable = 8;               // GTable<GBuffer>
    static constexpr uint32_t kTypeLongTable = 9;                 // GTable<int32_t>
    static constexpr uint32_t kTypeStringTable = 10;              // GTable<GString>
    static constexpr uint32_t kTypeTriState = 11;                 // GTriState
    static constexpr uint32_t kTypeLong = 12;                     // int32_t
    static constexpr uint32_t kTypeDouble = 14;                   // double
    static constexpr uint32_t kTypePoint = 16;                    // GPointBase<double>
    static constexpr uint32_t kTypeRect = 17;                     // GRectBase<double>
    static constexpr uint32_t kTypeSize = 18;                     // GSizeBase<double>
    static constexpr uint32_t kTypeDoubleTable = 20;              // GTable<double>
    static constexpr uint32_t kTypePosition = 24;                 // GPositionSupport::Position
    static constexpr uint32_t kTypePathName = 26;                 // GPathName
    static constexpr uint32_t kTypeAObject = 1001;                // GAObject
    static constexpr uint32_t kTypeBufferDict = 1002;             // GDict<GBuffer, GBuffer>
    static constexpr uint32_t kTypeColorSpaceType = 1004;         // GOColorSpaceResource::ColorSpaceType
    static constexpr uint32_t kTypeColorSpec = 1005;              // GOColorSpec
    static constexpr uint32_t kTypeDocumentBinding = 1007;        // GODocument::Binding
    static constexpr uint32_t kTypeSharedFunction = 1009;         // GSharedObject<GOFunction>
    static constexpr uint32_t kTypePageBoxType = 1014;            // GOPage::PageBoxType
    static constexpr uint32_t kTypeSharedICCSpace = 1016;         // GSharedObject<GOICCSpace>
    static constexpr uint32_t kTypeSharedFontResource = 1017;     // GSharedObject<GOFontResource>
    static constexpr uint32_t kTypeSharedUniformColorSpace = 1018;  // GSharedObject<GOUniformColorSpace>
    static constexpr uint32_t kTypeObjectTablePtr = 1020;         // GSmartPtr<GOObjectTable>
    static constexpr uint32_t kTypeSharedFunctionTable = 1021;    // GTable<GSharedObject<GOFunction>>
    static constexpr uint32_t kTypePageBoxTypeTable = 1023;       // GTable<GOPage::PageBoxType>
    static constexpr uint32_t kTypeColorRemapDataTable = 1024;    // GTable<GOVColorRemapData*>
    static constexpr uint32_t kTypeSnapColorTable = 1025;         // GTable<XASnapColor>
    static constexpr uint32_t kTypeProfilePtr = 1026;             // GSmartPtr<GmProfile>
    static constexpr uint32_t kTypeProfileFilePtr = 1027;         // GSmartPtr<GmProfileFile>
    static constexpr uint32_t kTypeGrabbedTextInfoPtr = 1028;     // GSmartPtr<GOVGrabbedTextInfo>
    static constexpr uint32_t kTypeNamedColorSpace = 1029;        // NamedColorSpace
    static constexpr uint32_t kTypePositionInfo = 1030;           // GOVPositionInfo
    static constexpr uint32_t kTypeCMYKColorLibraryTable = 1031;  // GTable<GOVCMYKColorLibrary>
    static constexpr uint32_t kTypeICCProfileInfo = 1032;         // GOPDFXSupport::ICCProfileInfo
    static constexpr uint32_t kTypeDeviceLinkMapping = 1033;      // GCDeviceLinkMapping
    static constexpr uint32_t kTypeCheckPageOrientationAction = 0xC8F4514Eu;  // GOVCheckPageOrientation::CheckAction
    static constexpr uint32_t kTypeSelectTransparencyCombineAction = 0xC8F5A3DCu;  // GOVSelectTransparency::CombineAction
    static constexpr uint32_t kTypeSelectHitElementHitType = 0xEC8B3E1Du;  // GOVSelectHitElement::HitType

    ~GValueImp() override;

    // The code of the held value's type.
    virtual uint32_t GetType() const = 0;

protected:
    GValueImp() = default;
};
