/*
 * Builds one graph of colorant names across the document, in which a link from one name to the
 * next means "printed before". Each colour space checked passes through Examine, which strikes the
 * listed names off the space's colorants and adds the order's links to the graph. A colorant left
 * over is logged at once. A link that would close a cycle only clears the consistency flag, which
 * is read when the document ends.
 */
#include "GOVCheckPrintingOrder.h"

#include <algorithm>

#include "GADict.h"
#include "GODeviceNSpace.h"
#include "GOTypeSet.h"
#include "GOVDeviceNSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVPrintingOrderName = 494451;
constexpr int32_t kGOVPrintingOrderInconsistent = 4310167;
constexpr int32_t kGOVPrintingOrderMissing = 4310168;

}  // namespace

GOVCheckPrintingOrder::GOVCheckPrintingOrder() : GOVDeviceNSpaceCheck(kIdentity), fGraph(7) {}

GOVCheckPrintingOrder::GOVCheckPrintingOrder(const GOVCheckPrintingOrder& other)
    : GOVDeviceNSpaceCheck(other), fGraph(7) {}

void GOVCheckPrintingOrder::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPrintingOrder()); }

GOVisitorBase* GOVCheckPrintingOrder::Clone() const { return new GOVCheckPrintingOrder(*this); }

void GOVCheckPrintingOrder::GetName(GString& out) const { GStringTable::GetString(kGOVPrintingOrderName, out); }

void GOVCheckPrintingOrder::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Configurations belong to the database of the run that made them.
    fInconsistent = fMissing = nullptr;
}

void GOVCheckPrintingOrder::SetUpMessages() {
    fInconsistent = CreateConfiguration(GetLevel());
    fMissing = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fInconsistent, kGOVPrintingOrderInconsistent);
    SetConfigurationMessage(fMissing, kGOVPrintingOrderMissing);
}

bool GOVCheckPrintingOrder::Reaches(int32_t from, int32_t target) const {
    // The orders come from the file: remember every node met, so that the
    // search ends whatever links the graph holds.
    std::vector<bool> seen(fNodes.size(), false);
    // The search starts from the successors, not from the node itself, so a node counts as
    // reaching itself only through a real cycle.
    std::vector<int32_t> pending(fNodes[from].successors);
    while (!pending.empty()) {
        const int32_t node = pending.back();
        pending.pop_back();
        if (node == target) return true;
        if (seen[node]) continue;
        seen[node] = true;
        for (int32_t next : fNodes[node].successors)
            if (!seen[next]) pending.push_back(next);
    }
    return false;
}

bool GOVCheckPrintingOrder::Examine(GOColorSpaceResource* space) {
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, true);
    if (!deviceN) return true;
    const GAObject order = GOVDeviceNSupport::Entry(
        GOVDeviceNSupport::DictEntry(GOVDeviceNSupport::Attributes(deviceN), "MixingHints"), "PrintingOrder");
    if (!order.IsValid() || order.GetType() != kGAArray) return true;
    GTable<GBuffer> remaining, names;
    deviceN->GetColorantNames(remaining);
    GOVDeviceNSupport::NamesOf(order, names);
    int32_t previous = -1;
    for (int32_t i = 0; i < names.Count(); ++i) {
        // A colorant listed twice in the space is struck off in full by one mention. Names the
        // space lacks strike off nothing but still enter the graph.
        for (int32_t at = remaining.IndexOf(names[i]); at >= 0; at = remaining.IndexOf(names[i]))
            remaining.RemoveAt(at);
        // After the first contradiction the graph is no longer extended, but names must still be
        // struck off for the result of this and later spaces.
        if (!fOrderConsistent) continue;
        int32_t node = -1;
        if (!fGraph.Get(names[i], node)) {
            node = static_cast<int32_t>(fNodes.size());
            fNodes.push_back(Node{names[i], {}});
            fGraph.Set(names[i], node);
            // A new node has no successors yet, so this link cannot close a cycle and needs no
            // search.
            if (previous >= 0) fNodes[previous].successors.push_back(node);
            previous = node;
            continue;
        }
        // A name repeated at once ([A A]) links nothing and is no
        // contradiction.
        if (previous < 0 || previous == node) {
            previous = node;
            continue;
        }
        std::vector<int32_t>& after = fNodes[previous].successors;
        // An existing link: the graph has no cycle while the orders agree,
        // so the node cannot lead back.
        if (std::find(after.begin(), after.end(), node) != after.end()) {
            previous = node;
            continue;
        }
        // Linking previous to node closes a cycle if node already leads to previous. After [A B
        // C], the order [C A] finds A to B to C and is a contradiction.
        if (Reaches(node, previous)) {
            fOrderConsistent = false;
            continue;
        }
        after.push_back(node);
        previous = node;
    }
    // With colorants Cyan and Gold and the order [Cyan], Gold remains and the result is false.
    return remaining.IsEmpty();
}

void GOVCheckPrintingOrder::CheckColorSpace(GOColorSpaceResource* space) {
    if (Examine(space)) return;
    LogConfiguration(fMissing);
    SetFailed();
}

void GOVCheckPrintingOrder::LogDocumentEnd() {
    if (fOrderConsistent) return;
    LogConfiguration(fInconsistent);
    SetFailed();
}
