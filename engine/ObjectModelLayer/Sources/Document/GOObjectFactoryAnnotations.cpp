// The factory's annotation objects: the class by "Subtype".
#include "GOObjectFactory.h"

#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnot3D.h"
#include "GOAnnotCaret.h"
#include "GOAnnotCustom.h"
#include "GOAnnotFileAttachment.h"
#include "GOAnnotFreeText.h"
#include "GOAnnotInk.h"
#include "GOAnnotLine.h"
#include "GOAnnotLink.h"
#include "GOAnnotMarkup.h"
#include "GOAnnotMovie.h"
#include "GOAnnotPolyLine.h"
#include "GOAnnotPolygon.h"
#include "GOAnnotPopup.h"
#include "GOAnnotPrinterMark.h"
#include "GOAnnotScreen.h"
#include "GOAnnotSound.h"
#include "GOAnnotSquareCircle.h"
#include "GOAnnotStamp.h"
#include "GOAnnotText.h"
#include "GOAnnotTrapNet.h"
#include "GOAnnotWatermark.h"
#include "GOAnnotWidget.h"

namespace {

template <class T>
GOAnnotation* GOFactoryMakeAnnotation(const GADict& dict) {
    return new T(dict);
}

// The kind table, in the order the names are compared.
const struct {
    const char* subtype;
    GOAnnotation* (*make)(const GADict&);
} kGOFactoryAnnotationKinds[] = {
    {"Text", &GOFactoryMakeAnnotation<GOAnnotText>},
    {"Link", &GOFactoryMakeAnnotation<GOAnnotLink>},
    {"FreeText", &GOFactoryMakeAnnotation<GOAnnotFreeText>},
    {"Line", &GOFactoryMakeAnnotation<GOAnnotLine>},
    {"Circle", &GOFactoryMakeAnnotation<GOAnnotSquareCircle>},
    {"Square", &GOFactoryMakeAnnotation<GOAnnotSquareCircle>},
    {"Stamp", &GOFactoryMakeAnnotation<GOAnnotStamp>},
    {"Highlight", &GOFactoryMakeAnnotation<GOAnnotMarkup>},
    {"Underline", &GOFactoryMakeAnnotation<GOAnnotMarkup>},
    {"StrikeOut", &GOFactoryMakeAnnotation<GOAnnotMarkup>},
    {"Squiggly", &GOFactoryMakeAnnotation<GOAnnotMarkup>},
    {"Ink", &GOFactoryMakeAnnotation<GOAnnotInk>},
    {"Popup", &GOFactoryMakeAnnotation<GOAnnotPopup>},
    {"FileAttachment", &GOFactoryMakeAnnotation<GOAnnotFileAttachment>},
    {"Sound", &GOFactoryMakeAnnotation<GOAnnotSound>},
    {"Movie", &GOFactoryMakeAnnotation<GOAnnotMovie>},
    {"Widget", &GOFactoryMakeAnnotation<GOAnnotWidget>},
    {"PrinterMark", &GOFactoryMakeAnnotation<GOAnnotPrinterMark>},
    {"TrapNet", &GOFactoryMakeAnnotation<GOAnnotTrapNet>},
    {"Polygon", &GOFactoryMakeAnnotation<GOAnnotPolygon>},
    {"PolyLine", &GOFactoryMakeAnnotation<GOAnnotPolyLine>},
    {"Caret", &GOFactoryMakeAnnotation<GOAnnotCaret>},
    {"Screen", &GOFactoryMakeAnnotation<GOAnnotScreen>},
    {"Watermark", &GOFactoryMakeAnnotation<GOAnnotWatermark>},
    {"3D", &GOFactoryMakeAnnotation<GOAnnot3D>},
};

}  // namespace

GOAnnotation* GOObjectFactory::CreateAnnotation(const GADict& dict) {
    GAName subtype;
    dict.GetName(subtype, GName("Subtype"));
    for (const auto& kind : kGOFactoryAnnotationKinds)
        if (subtype.Equals(kind.subtype)) return kind.make(dict);
    return new GOAnnotCustom(dict);
}
