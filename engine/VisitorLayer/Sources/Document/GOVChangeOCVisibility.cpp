/*
 * Changes the layer states and the Order tree of the default configuration, all in
 * ChangeEndDocument. GOVOCSupport picks the layers; first their visibility is set, then the Order
 * tree is read, edited and written back, either to add those the scan did not meet or to take out
 * their leaves. Each actual change is logged through one of three message configurations, so
 * SetUpMessages has to run before ChangeEndDocument. Each of the nine settings lives in a field,
 * in a published parameter and under a number in the stored dictionary, and these have to stay in
 * step.
 */
#include "GOVChangeOCVisibility.h"

#include "GODocument.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCOrderNode.h"
#include "GOOCProperties.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVOCSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

// Text of the label node for appended layers. The scan compares by text, so an existing node is
// reused only if its label equals this string.
constexpr int32_t kGOVOCVisibilityRecoveredLabel = 494208;

// Takes the chosen groups met in the Order tree off the list, depth first,
// and remembers the last label node whose text is the recovered-layers one.
void GOVOCVisibilityScanOrder(GOOCOrderNode* node, GTable<GOOCGroup*>& chosen, const GString& label,
                              GOOCOrderNode*& recovered) {
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        GOOCOrderNode* child = node->GetChild(i);
        if (child->GetGroup()) {
            const int32_t at = chosen.Find(child->GetGroup());
            if (at >= 0) chosen.RemoveAt(at);
        } else {
            // Set before the descent, so a matching label further down replaces the one above it.
            if (child->GetLabel() == label) recovered = child;
            GOVOCVisibilityScanOrder(child, chosen, label, recovered);
        }
    }
}

}  // namespace

GOVChangeOCVisibility::GOVChangeOCVisibility(bool changeVisible, bool visible, bool changeLayersPalette,
                                             bool inLayersPalette, const GString& layerName, bool ignoreCase,
                                             bool subString, bool notContains, bool allLayers)
    : fChangeVisible(changeVisible),
      fVisible(visible),
      fChangeLayersPalette(changeLayersPalette),
      fInLayersPalette(inLayersPalette),
      fLayerName(layerName),
      fIgnoreCase(ignoreCase),
      fSubString(subString),
      fNotContains(notContains),
      fAllLayers(allLayers) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().RemoveTypes(GOTypeSet(3));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x10000000u);
}

void GOVChangeOCVisibility::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOCVisibility()); }

GOVisitorBase* GOVChangeOCVisibility::Clone() const {
    GOVChangeOCVisibility* clone = new GOVChangeOCVisibility(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOCVisibility::GetName(GString& out) const { GStringTable::GetString(494200, out); }
void GOVChangeOCVisibility::GetDescription(GString& out) const { GStringTable::GetString(494200, out); }

void GOVChangeOCVisibility::SaveParameters(GOValueDict& stored) {
    // The numbers 1 to 9 are the stored keys LoadParameters reads by; a changed number no longer
    // matches settings already saved.
    stored.PutBool(1, fChangeVisible);
    stored.PutBool(2, fVisible);
    stored.PutBool(3, fChangeLayersPalette);
    stored.PutBool(4, fInLayersPalette);
    stored.PutString(5, fLayerName);
    stored.PutBool(6, fIgnoreCase);
    stored.PutBool(7, fSubString);
    stored.PutBool(8, fNotContains);
    stored.PutBool(9, fAllLayers);
}

void GOVChangeOCVisibility::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadBool(stored, 1, fChangeVisible);
    GOVDocumentSupport::LoadBool(stored, 2, fVisible);
    GOVDocumentSupport::LoadBool(stored, 3, fChangeLayersPalette);
    GOVDocumentSupport::LoadBool(stored, 4, fInLayersPalette);
    GOVDocumentSupport::LoadString(stored, 5, fLayerName);
    GOVDocumentSupport::LoadBool(stored, 6, fIgnoreCase);
    GOVDocumentSupport::LoadBool(stored, 7, fSubString);
    GOVDocumentSupport::LoadBool(stored, 8, fNotContains);
    GOVDocumentSupport::LoadBool(stored, 9, fAllLayers);
    UpdateParameters();
}

void GOVChangeOCVisibility::PublishParameters() {
    SetParameter(GBuffer("ChangeVisible"), GValue(fChangeVisible));
    SetParameter(GBuffer("Visible"), GValue(fVisible));
    SetParameter(GBuffer("ChangeLayersPalette"), GValue(fChangeLayersPalette));
    SetParameter(GBuffer("InLayersPalette"), GValue(fInLayersPalette));
    SetParameter(GBuffer("LayerName"), GValue(fLayerName));
    SetParameter(GBuffer("IgnoreCase"), GValue(fIgnoreCase));
    SetParameter(GBuffer("SubString"), GValue(fSubString));
    SetParameter(GBuffer("NotContains"), GValue(fNotContains));
    SetParameter(GBuffer("AllLayers"), GValue(fAllLayers));
}

void GOVChangeOCVisibility::UpdateParameters() {
    ReplaceParameter(GBuffer("ChangeVisible"), GValue(fChangeVisible));
    ReplaceParameter(GBuffer("Visible"), GValue(fVisible));
    ReplaceParameter(GBuffer("ChangeLayersPalette"), GValue(fChangeLayersPalette));
    ReplaceParameter(GBuffer("InLayersPalette"), GValue(fInLayersPalette));
    ReplaceParameter(GBuffer("LayerName"), GValue(fLayerName));
    ReplaceParameter(GBuffer("IgnoreCase"), GValue(fIgnoreCase));
    ReplaceParameter(GBuffer("SubString"), GValue(fSubString));
    ReplaceParameter(GBuffer("NotContains"), GValue(fNotContains));
    ReplaceParameter(GBuffer("AllLayers"), GValue(fAllLayers));
}

// The way back from PublishParameters: the parameter values go into the fields. The names must
// match those published there letter for letter.
void GOVChangeOCVisibility::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ChangeVisible", fChangeVisible);
    GOVDocumentSupport::ReadParameter(*this, "Visible", fVisible);
    GOVDocumentSupport::ReadParameter(*this, "ChangeLayersPalette", fChangeLayersPalette);
    GOVDocumentSupport::ReadParameter(*this, "InLayersPalette", fInLayersPalette);
    GOVDocumentSupport::ReadParameter(*this, "LayerName", fLayerName);
    GOVDocumentSupport::ReadParameter(*this, "IgnoreCase", fIgnoreCase);
    GOVDocumentSupport::ReadParameter(*this, "SubString", fSubString);
    GOVDocumentSupport::ReadParameter(*this, "NotContains", fNotContains);
    GOVDocumentSupport::ReadParameter(*this, "AllLayers", fAllLayers);
}

void GOVChangeOCVisibility::SetUpMessages() {
    fVisibility = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fVisibility, 4310040);
    // The wording follows fVisible as it stands now, so the parameters have to be applied before
    // this runs.
    SetConfigurationValue(fVisibility, GBuffer("Visible"), fVisible ? 494203 : 494204);
    fAppended = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fAppended, 4310041);
    fRemoved = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fRemoved, 4310498);
}

int32_t GOVChangeOCVisibility::ChangeEndDocument(GODocument* document) {
    GOOCProperties* properties = document ? document->GetOCProperties(false) : nullptr;
    if (!properties) return 0;
    GTable<GOOCGroup*> chosen;
    GOVOCSupport::ChooseGroups(*properties, fAllLayers, fLayerName, fIgnoreCase, fSubString, fNotContains, chosen);
    GOOCConfigDict* config = properties->GetDefaultConfig();
    if (!config) return 0;
    bool changed = false;
    if (fChangeVisible) {
        for (int32_t i = 0; i < chosen.Count(); ++i) {
            // Layers already in the wanted state are passed over, so the log and the result name
            // real changes only. With fVisible true, one layer on and one off, just the second is
            // switched and logged.
            if (config->IsGroupOn(chosen[i]) == fVisible) continue;
            config->SetGroupState(chosen[i], fVisible);
            LogConfigurationWithText(fVisibility, GBuffer("LayerName"), chosen[i]->GetName());
            changed = true;
        }
    }
    if (fChangeLayersPalette && fInLayersPalette) {
        config->ReadOrder();
        // Starts as a copy of the chosen layers, from which the scan strikes those it meets. With
        // A, B and C chosen and B met in the tree, A and C are left to append.
        GTable<GOOCGroup*> missing(chosen);
        const GString label = GStringTable::GetString(kGOVOCVisibilityRecoveredLabel);
        GOOCOrderNode* recovered = nullptr;
        GOVOCVisibilityScanOrder(config, missing, label, recovered);
        // With nothing left over, no label is made and the tree is not written, so a second run
        // over the same document adds no further label.
        if (missing.Count() > 0) {
            if (!recovered) {
                // The new nodes are not deleted here: they are handed to the tree through
                // AppendChild.
                recovered = new GOOCOrderNode(config, nullptr);
                recovered->SetLabel(label);
                config->AppendChild(recovered);
            }
            for (int32_t i = 0; i < missing.Count(); ++i) {
                recovered->AppendChild(new GOOCOrderNode(recovered, missing[i]));
                LogConfigurationWithText(fAppended, GBuffer("LayerName2"), missing[i]->GetName());
            }
            config->WriteOrder();
            changed = true;
        }
    } else if (fChangeLayersPalette) {
        // Reached with fInLayersPalette false. The tree is written back only when RemoveFromOrder
        // took a leaf out.
        config->ReadOrder();
        bool removed = false;
        RemoveFromOrder(config, chosen, removed);
        if (removed) {
            config->WriteOrder();
            changed = true;
        }
    }
    return changed ? 3 : 0;
}

void GOVChangeOCVisibility::RemoveFromOrder(GOOCOrderNode* node, const GTable<GOOCGroup*>& chosen, bool& removed) {
    // Runs backwards because DeleteChild moves later entries down. Of A, B, C at 0 to 2, deleting
    // B puts C at 1, already visited, and leaves A at 0; a forward loop would skip C.
    for (int32_t i = node->GetChildCount() - 1; i >= 0; --i) {
        GOOCOrderNode* child = node->GetChild(i);
        // A node with children stays even if its own layer is chosen, since deleting it would take
        // the nested entries along. Labels without children come here too, which keeps a null
        // group from the lookup below. The child count is taken before the descent, so a node
        // emptied by it stays as well.
        if (child->GetChildCount() > 0 || !child->GetGroup()) {
            RemoveFromOrder(child, chosen, removed);
            continue;
        }
        if (chosen.Find(child->GetGroup()) < 0) continue;
        // Copied first: child must not be used once DeleteChild has run.
        const GString name = child->GetGroup()->GetName();
        node->DeleteChild(i);
        LogConfigurationWithText(fRemoved, GBuffer("LayerName2"), name);
        removed = true;
    }
}
