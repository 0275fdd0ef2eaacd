/*
 * Sets the fill and stroke overprint flags of page elements to the two configured requests and
 * describes what was asked for, both in the run's messages and in the report. ChangeElement does
 * the work and logs an element only when one of its flags really changes. The requests reach it
 * from the constructor, from stored settings or from published parameters, and they have to be
 * settled before SetUpMessages, which picks the message text from them. The variant has no
 * influence on how elements are changed; it picks the identity and the fixed text that replaces
 * the composed one.
 */
#include "GOVChangeOverprint.h"

#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

// String table ids of the name, the description templates and the words put into them. The message
// and report texts use other ids, kept in the functions that need them.
constexpr int32_t kGOVChangeOverprintName = 410255;
constexpr int32_t kGOVChangeOverprintOneSide = 410256;
constexpr int32_t kGOVChangeOverprintBothSame = 410257;
constexpr int32_t kGOVChangeOverprintBothDiffer = 410258;
constexpr int32_t kGOVChangeOverprintNoChange = 410259;
constexpr int32_t kGOVChangeOverprintWordFill = 440960;
constexpr int32_t kGOVChangeOverprintWordStroke = 440961;
constexpr int32_t kGOVChangeOverprintWordOn = 440962;
constexpr int32_t kGOVChangeOverprintWordOff = 440963;
constexpr int32_t kGOVChangeOverprintWordLatent = 440964;
constexpr uint32_t kGOVChangeOverprintCategory = 0x1F000u;
constexpr int32_t kGOVChangeOverprintEveryContent = 85;

// Fields of an older record that carry the two requests.
constexpr int32_t kGOVChangeOverprintFillField = 16;
constexpr int32_t kGOVChangeOverprintStrokeField = 19;

// The description word of a request; 0 for a value without one.
int32_t GOVChangeOverprintWord(int32_t request) {
    switch (request) {
        case GOVChangeOverprint::kKnockout: return kGOVChangeOverprintWordOff;
        case GOVChangeOverprint::kLatent: return kGOVChangeOverprintWordLatent;
        case GOVChangeOverprint::kOverprint: return kGOVChangeOverprintWordOn;
        default: return 0;
    }
}

// The text of a word for placeholder %number; without a word the
// placeholder stays as it is.
GString GOVChangeOverprintArgument(int32_t id, int32_t number) {
    return id ? GStringTable::GetString(id) : GString("%") + GString(number);
}

// The report texts treat a latent request as no change.
int32_t GOVChangeOverprintReported(int32_t request) {
    return request == GOVChangeOverprint::kLatent ? GOVChangeOverprint::kLeaveAlone : request;
}

// The ids of the report's texts: the message for the pair of requests and
// the words for fill and stroke (0 where the request has none).
struct GOVChangeOverprintTexts {
    int32_t message;
    // The meaning depends on `message`. For one side changed, `first` is the word for fill or
    // stroke and `second` the action; for both alike, `first` is the action and `second` is 0; for
    // both different, they are the fill action and the stroke action.
    int32_t first;
    int32_t second;
};

// `ids` are the texts of: one side changed, both alike, both differ; fill,
// stroke; overprint, knockout.
GOVChangeOverprintTexts GOVChangeOverprintChoose(int32_t fill, int32_t stroke, const int32_t (&ids)[7]) {
    // Latent is folded into "leave alone" before anything is compared, so the pairs 1 and 999
    // count as alike. Example: fill 1 and stroke 2 become 999 and 2, which is one side changed,
    // giving ids[0] with the stroke word ids[4] and the overprint word ids[5].
    fill = GOVChangeOverprintReported(fill);
    stroke = GOVChangeOverprintReported(stroke);
    auto word = [&ids](int32_t request) {
        return request == GOVChangeOverprint::kOverprint ? ids[5]
               : request == GOVChangeOverprint::kKnockout ? ids[6]
                                                          : 0;
    };
    const bool fillAlone = fill == GOVChangeOverprint::kLeaveAlone;
    const bool strokeAlone = stroke == GOVChangeOverprint::kLeaveAlone;
    if (fillAlone != strokeAlone) {
        return {ids[0], fillAlone ? ids[4] : ids[3], word(fillAlone ? stroke : fill)};
    }
    // Two sides left alone also end here; their word is 0, so the callers add no action to the
    // message.
    if (fill == stroke) return {ids[1], word(fill), 0};
    return {ids[2], word(fill), word(stroke)};
}

}  // namespace

// A variant other than 1 or 2 is stored as 0, so the later tests need to know three values at
// most. The identity follows from the stored variant, and the requests are published once the
// fields are set.
GOVChangeOverprint::GOVChangeOverprint(int32_t fillRequest, int32_t strokeRequest, int32_t variant)
    : fFillRequest(fillRequest), fStrokeRequest(strokeRequest), fVariant(variant == 1 || variant == 2 ? variant : 0) {
    GetStrategy().AddTypes(GOTypeSet(kGOVChangeOverprintEveryContent));
    SetIdentityNumber(fVariant == 1 ? kIdentityWhiteKnockout : fVariant == 2 ? kIdentityBlackOverprint : kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeOverprintCategory);
}

void GOVChangeOverprint::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeOverprint(kOverprint, kOverprint, 0));
    GOVRegistry::RegisterPrototype(new GOVChangeOverprint(kOverprint, kOverprint, 1));
    GOVRegistry::RegisterPrototype(new GOVChangeOverprint(kOverprint, kOverprint, 2));
}

// The copy publishes its own requests again, so that its parameters agree with its fields.
GOVisitorBase* GOVChangeOverprint::Clone() const {
    GOVChangeOverprint* clone = new GOVChangeOverprint(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOverprint::GetName(GString& out) const { GStringTable::GetString(kGOVChangeOverprintName, out); }

// Unlike the report texts, the description keeps latent apart from "leave alone", with its own
// word. Example: fill 999 and stroke 0 take the one-side template with the stroke word and the
// word for off; fill 2 and stroke 0 take the template for different sides with on and off.
void GOVChangeOverprint::GetDescription(GString& out) const {
    const bool fillAlone = fFillRequest == kLeaveAlone;
    const bool strokeAlone = fStrokeRequest == kLeaveAlone;
    GStringTable::GetString(fillAlone != strokeAlone          ? kGOVChangeOverprintOneSide
                            : fFillRequest != fStrokeRequest ? kGOVChangeOverprintBothDiffer
                            : fillAlone                      ? kGOVChangeOverprintNoChange
                                                             : kGOVChangeOverprintBothSame,
                            out);
    auto word = [](int32_t request, int32_t number) {
        return GOVChangeOverprintArgument(GOVChangeOverprintWord(request), number);
    };
    if (fillAlone != strokeAlone) {
        out.Substitute(GStringTable::GetString(fillAlone ? kGOVChangeOverprintWordStroke : kGOVChangeOverprintWordFill),
                       word(fillAlone ? fStrokeRequest : fFillRequest, 2));
    } else if (fFillRequest != fStrokeRequest) {
        out.Substitute(word(fFillRequest, 1), word(fStrokeRequest, 2));
    } else if (!fillAlone) {
        out.Substitute(word(fFillRequest, 1));
    }
}

// Keys 1 and 3 hold the exact requests and are the ones LoadParameters reads back. A request of
// 999 is therefore stored as 999 under key 1 and as 1 under key 2.
void GOVChangeOverprint::SaveParameters(GOValueDict& stored) {
    // Keys 2 and 4 are for readers that know only on, off and latent.
    auto simple = [](int32_t request) { return request == 0 || request == kOverprint ? request : kLatent; };
    stored.PutLong(1, fFillRequest);
    stored.PutLong(2, simple(fFillRequest));
    stored.PutLong(3, fStrokeRequest);
    stored.PutLong(4, simple(fStrokeRequest));
}

// A key that cannot be read leaves its request as it was; the parameters are replaced afterwards
// to match the fields.
void GOVChangeOverprint::LoadParameters(const GOValueDict& stored) {
    int32_t value = 0;
    if (stored.GetLong(1, value)) fFillRequest = value;
    if (stored.GetLong(3, value)) fStrokeRequest = value;
    UpdateParameters();
}

void GOVChangeOverprint::PublishParameters() {
    SetParameter(GBuffer("FillRequest"), GValue(fFillRequest));
    SetParameter(GBuffer("StrokeRequest"), GValue(fStrokeRequest));
}

void GOVChangeOverprint::UpdateParameters() {
    ReplaceParameter(GBuffer("FillRequest"), GValue(fFillRequest));
    ReplaceParameter(GBuffer("StrokeRequest"), GValue(fStrokeRequest));
}

// The order matters: the fill is read first and then serves as the starting value of the stroke.
// Where the stroke parameter sets nothing, both sides end up with the fill's request, and where
// neither does, both are latent.
void GOVChangeOverprint::ApplyParameters() {
    fFillRequest = kLatent;
    GOVDocumentSupport::ReadParameter(*this, "FillRequest", fFillRequest);
    fStrokeRequest = fFillRequest;
    GOVDocumentSupport::ReadParameter(*this, "StrokeRequest", fStrokeRequest);
}

void GOVChangeOverprint::SetUpMessages() {
    if (fVariant == 2) {
        SetMessage(4301077);
        return;
    }
    if (fVariant == 1) {
        SetMessage(4301078);
        return;
    }
    // The order is the one GOVChangeOverprintChoose expects, and the branches below recognise the
    // case by comparing the returned message with these entries. WriteRecordReport keeps a
    // parallel table in the same order.
    static const int32_t kIds[7] = {4309115, 4309116, 4309117, 4301142, 4301143, 4309118, 4309119};
    const GOVChangeOverprintTexts texts = GOVChangeOverprintChoose(fFillRequest, fStrokeRequest, kIds);
    SetMessage(texts.message);
    if (texts.message == kIds[0]) {
        SetRecordValue(GBuffer("FillStroke"), texts.first);
        if (texts.second) SetRecordValue(GBuffer("RequiredOverprintKnockout"), texts.second);
    } else if (texts.message == kIds[1]) {
        if (texts.first) SetRecordValue(GBuffer("RequiredOverprintKnockout"), texts.first);
    } else {
        if (texts.first) SetRecordValue(GBuffer("RequiredOverprintKnockoutForFill"), texts.first);
        if (texts.second) SetRecordValue(GBuffer("RequiredOverprintKnockoutForStroke"), texts.second);
    }
}

// Composes the report line from the requests held in the record, not from this object's fields. A
// record lacking either request gets a general text. With no current interpreter there is nowhere
// to write, and the method still returns true.
bool GOVChangeOverprint::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    GString text;
    if (fVariant == 2) {
        GStringTable::GetString(301077, text);
    } else if (fVariant == 1) {
        GStringTable::GetString(301078, text);
    } else {
        int32_t fill = 0;
        int32_t stroke = 0;
        if (record.GetLong(kGOVChangeOverprintFillField, fill) && record.GetLong(kGOVChangeOverprintStrokeField, stroke)) {
            static const int32_t kIds[7] = {309115, 309116, 309117, 301142, 301143, 309118, 309119};
            const GOVChangeOverprintTexts texts = GOVChangeOverprintChoose(fill, stroke, kIds);
            GStringTable::GetString(texts.message, text);
            if (texts.message == kIds[1]) {
                text.Substitute(GOVChangeOverprintArgument(texts.first, 1));
            } else {
                text.Substitute(GOVChangeOverprintArgument(texts.first, 1), GOVChangeOverprintArgument(texts.second, 2));
            }
        } else {
            GStringTable::GetString(301079, text);
        }
    }
    interpreter->WriteCountedObjectLine(GODBInterpreter::kSeverityFixed, text, object.count, 1, object.page,
                                        object.box, 0);
    return true;
}

int32_t GOVChangeOverprint::ChangeElement(GOElement* element) {
    if (!element) return 0;
    bool changed = false;
    if (fFillRequest != kLeaveAlone && fFillRequest != kLatent) {
        const bool wanted = fFillRequest != kKnockout;
        // Comparing first keeps an element that already has the wanted flag from being counted as
        // changed.
        if (element->GetFillOverprint() != wanted) {
            element->SetFillOverprint(wanted);
            changed = true;
        }
    }
    if (fStrokeRequest != kLeaveAlone && fStrokeRequest != kLatent) {
        const bool wanted = fStrokeRequest != kKnockout;
        if (element->GetStrokeOverprint() != wanted) {
            element->SetStrokeOverprint(wanted);
            changed = true;
        }
    }
    if (!changed) return 0;
    // One hit is logged per element, even when both sides changed. The result 3 tells the caller
    // about a change, 0 that the element stayed as it was.
    LogHit();
    return 3;
}
