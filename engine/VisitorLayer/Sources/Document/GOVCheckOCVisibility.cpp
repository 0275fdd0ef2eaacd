/*
 * Reports the layers of a document whose default visibility, or whose listing in the layers
 * palette, is not the one asked for. LogDocument does the whole check: it chooses the groups by
 * the name settings and then runs up to two independent tests over that one choice. SetUpMessages
 * has to run before it with the same settings, because it creates a configuration only for a test
 * that is on, and LogDocument logs into that configuration. The settings live in the fields and
 * are mirrored in a stored dictionary and in named parameters, so a new setting has to be added to
 * the save, load, publish, update and apply methods alike.
 */
#include "GOVCheckOCVisibility.h"

#include "GBuffer.h"
#include "GODocument.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVOCSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckOCVName = 4305136;
constexpr int32_t kGOVCheckOCVVisibility = 4305137;
constexpr int32_t kGOVCheckOCVPalette = 4305138;
constexpr int32_t kGOVCheckOCVPresent = 4305139;
constexpr int32_t kGOVCheckOCVNotPresent = 4305140;
constexpr int32_t kGOVCheckOCVVisible = 494203;
constexpr int32_t kGOVCheckOCVInvisible = 494204;

}  // namespace

GOVCheckOCVisibility::GOVCheckOCVisibility() {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().RemoveTypes(GOTypeSet(3));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x10000000u);
    // The in-class defaults are already in the fields here, so these are published: the visibility
    // test on and asking for visible layers, the palette test off.
    PublishParameters();
}

void GOVCheckOCVisibility::Register() { GOVRegistry::RegisterPrototype(new GOVCheckOCVisibility()); }

GOVisitorBase* GOVCheckOCVisibility::Clone() const {
    GOVCheckOCVisibility* clone = new GOVCheckOCVisibility(*this);
    // The parameters of the copy are set again from its own fields, so the two agree from the
    // start.
    clone->PublishParameters();
    return clone;
}

void GOVCheckOCVisibility::GetName(GString& out) const { GStringTable::GetString(kGOVCheckOCVName, out); }

// The numbers are the stored format and must stay paired with those in LoadParameters. They do not
// follow the order of publishing: fAllLayers has key 8 but is published fifth.
void GOVCheckOCVisibility::SaveParameters(GOValueDict& stored) {
    stored.PutBool(0, fCheckVisible);
    stored.PutBool(1, fVisible);
    stored.PutBool(2, fCheckLayersPalette);
    stored.PutBool(3, fInLayersPalette);
    stored.PutString(4, fLayerName);
    stored.PutBool(5, fIgnoreCase);
    stored.PutBool(6, fSubString);
    stored.PutBool(7, fNot);
    stored.PutBool(8, fAllLayers);
}

void GOVCheckOCVisibility::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadBool(stored, 0, fCheckVisible);
    GOVDocumentSupport::LoadBool(stored, 1, fVisible);
    GOVDocumentSupport::LoadBool(stored, 2, fCheckLayersPalette);
    GOVDocumentSupport::LoadBool(stored, 3, fInLayersPalette);
    GOVDocumentSupport::LoadString(stored, 4, fLayerName);
    GOVDocumentSupport::LoadBool(stored, 5, fIgnoreCase);
    GOVDocumentSupport::LoadBool(stored, 6, fSubString);
    GOVDocumentSupport::LoadBool(stored, 7, fNot);
    GOVDocumentSupport::LoadBool(stored, 8, fAllLayers);
    // Brings the named parameters in line with the loaded fields; otherwise a later
    // ApplyParameters would read the earlier values back over them.
    UpdateParameters();
}

void GOVCheckOCVisibility::PublishParameters() {
    SetParameter(GBuffer("CheckVisible"), GValue(fCheckVisible));
    SetParameter(GBuffer("Visible"), GValue(fVisible));
    SetParameter(GBuffer("CheckLayersPalette"), GValue(fCheckLayersPalette));
    SetParameter(GBuffer("InLayersPalette"), GValue(fInLayersPalette));
    SetParameter(GBuffer("AllLayers"), GValue(fAllLayers));
    SetParameter(GBuffer("LayerName"), GValue(fLayerName));
    SetParameter(GBuffer("IgnoreCase"), GValue(fIgnoreCase));
    SetParameter(GBuffer("SubString"), GValue(fSubString));
    SetParameter(GBuffer("Not"), GValue(fNot));
}

void GOVCheckOCVisibility::UpdateParameters() {
    ReplaceParameter(GBuffer("CheckVisible"), GValue(fCheckVisible));
    ReplaceParameter(GBuffer("Visible"), GValue(fVisible));
    ReplaceParameter(GBuffer("CheckLayersPalette"), GValue(fCheckLayersPalette));
    ReplaceParameter(GBuffer("InLayersPalette"), GValue(fInLayersPalette));
    ReplaceParameter(GBuffer("AllLayers"), GValue(fAllLayers));
    ReplaceParameter(GBuffer("LayerName"), GValue(fLayerName));
    ReplaceParameter(GBuffer("IgnoreCase"), GValue(fIgnoreCase));
    ReplaceParameter(GBuffer("SubString"), GValue(fSubString));
    ReplaceParameter(GBuffer("Not"), GValue(fNot));
}

// The opposite direction to UpdateParameters: the named parameters are read into the fields. The
// names must match the published ones letter for letter.
void GOVCheckOCVisibility::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "CheckVisible", fCheckVisible);
    GOVDocumentSupport::ReadParameter(*this, "Visible", fVisible);
    GOVDocumentSupport::ReadParameter(*this, "CheckLayersPalette", fCheckLayersPalette);
    GOVDocumentSupport::ReadParameter(*this, "InLayersPalette", fInLayersPalette);
    GOVDocumentSupport::ReadParameter(*this, "AllLayers", fAllLayers);
    GOVDocumentSupport::ReadParameter(*this, "LayerName", fLayerName);
    GOVDocumentSupport::ReadParameter(*this, "IgnoreCase", fIgnoreCase);
    GOVDocumentSupport::ReadParameter(*this, "SubString", fSubString);
    GOVDocumentSupport::ReadParameter(*this, "Not", fNot);
}

void GOVCheckOCVisibility::SetUpMessages() {
    // Both are cleared first, so that a test switched off since an earlier set-up keeps no old
    // configuration.
    fVisibility = nullptr;
    fPalette = nullptr;
    if (fCheckVisible) {
        fVisibility = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fVisibility, kGOVCheckOCVVisibility);
        // The message names the state found, the opposite of the one asked.
        SetConfigurationValue(fVisibility, GBuffer("Visible"), fVisible ? kGOVCheckOCVInvisible : kGOVCheckOCVVisible);
    }
    if (fCheckLayersPalette) {
        fPalette = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fPalette, kGOVCheckOCVPalette);
        // Turned round like the visibility text: when presence is required, the fault to name is
        // "not present".
        SetConfigurationValue(fPalette, GBuffer("Present"),
                              fInLayersPalette ? kGOVCheckOCVNotPresent : kGOVCheckOCVPresent);
    }
}

void GOVCheckOCVisibility::LogDocument(GODocument* document) {
    GOOCProperties* properties = document ? document->GetOCProperties() : nullptr;
    // A document without optional content properties has nothing to test and gives no hit.
    if (!properties) return;
    GTable<GOOCGroup*> chosen;
    GOVOCSupport::ChooseGroups(*properties, fAllLayers, fLayerName, fIgnoreCase, fSubString, fNot, chosen);
    GOOCConfigDict* config = properties->GetDefaultConfig();
    if (fCheckVisible) {
        for (int32_t i = 0; i < chosen.Count(); ++i) {
            // Without a default configuration a group counts as on. All chosen groups then pass
            // when visible is required, and all are logged when invisible is required.
            const bool on = config ? config->IsGroupOn(chosen[i]) : true;
            if (on != fVisible) LogConfigurationWithText(fVisibility, GBuffer("LayerName"), chosen[i]->GetName());
        }
    }
    if (fCheckLayersPalette) {
        GTable<GOOCGroup*> listed, present;
        // Without a default configuration the list stays empty: no chosen group counts as present,
        // so all are reported if presence is required and none if absence is.
        if (config) GOVOCSupport::OrderGroupsBreadthFirst(*config, listed);
        GTable<GOOCGroup*> remaining(chosen);
        for (int32_t i = 0; i < listed.Count(); ++i) {
            // Splits the choice in two. With A, B, C chosen and C, X, A, C listed, present becomes
            // C, A and remaining keeps B. X was not chosen and is skipped; the second C is no
            // longer in remaining, so a group listed twice is reported once.
            const int32_t at = remaining.Find(listed[i]);
            if (at < 0) continue;
            remaining.RemoveAt(at);
            present.Append(listed[i]);
        }
        // The faulty half is the one that contradicts the setting: the groups left over when
        // presence is required, the groups found when absence is.
        const GTable<GOOCGroup*>& reported = fInLayersPalette ? remaining : present;
        for (int32_t i = 0; i < reported.Count(); ++i)
            LogConfigurationWithText(fPalette, GBuffer("LayerName2"), reported[i]->GetName());
    }
}
