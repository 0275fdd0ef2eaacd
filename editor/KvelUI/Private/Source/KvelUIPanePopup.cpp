/*
 * Implements popup menus on top of a native control reached through fPopupImp. The plain popup
 * keeps a value and an owned image for each item in lists that run parallel to the control's
 * items. The list view fills the control from a list model: Rebuild filters, sorts and groups the
 * model's items into fEntries, which maps control positions to model indices, and fSelected holds
 * the chosen model index. The popup view adds a value model and a mapper, and listens to its own
 * "lslc" to write the choice back. An empty fEntries tells Rebuild to read the model again.
 */
#include "KvelUIPanePopup.h"

#include <algorithm>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIImpFactory.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

bool IsItemTitleTag(uint32_t tag) {
    return tag == FourCharCode("titl") || tag == FourCharCode("tits") || tag == FourCharCode("titu");
}

// The pane's imp has to be set before this call, and FinishCreate comes after it. An imp that is
// no popup gives null, which is why the methods below test fPopupImp before they use it.
KvelUIPanePopupImp* MakePopupControl(KvelUIPane& pane) {
    auto* imp = dynamic_cast<KvelUIPanePopupImp*>(pane.GetImp());
    if (imp) {
        KvelUIRect native;
        pane.GetNativeFrame(native);
        imp->Create(pane.GetParent(), native);
    }
    return imp;
}

}  // namespace

// The popup.

KvelUIPanePopup::KvelUIPanePopup(KvelUIPane* parent, uint32_t id) : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl();
}

KvelUIPanePopup::KvelUIPanePopup(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    MakeControl();
    ReadItems(description);
}

KvelUIPanePopup::~KvelUIPanePopup() {
    // Slots whose image belongs to the caller hold null, so deleting them all frees just the owned
    // ones.
    for (KvelUIDrawingImage* image : fOwnedImages) delete image;
}

void KvelUIPanePopup::MakeControl() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreatePopupImp, this));
    fPopupImp = MakePopupControl(*this);
    FinishCreate();
}

void KvelUIPanePopup::ReadItems(KvelUIDescription description) {
    intptr_t value = 0;
    // The "menu" value is itself a pointer to a nested description, whose top-level records are
    // the items; without it the popup starts empty.
    if (!description || !FindDescriptionValue(description, GetID(), FourCharCode("menu"), value) || value == 0) return;
    const auto* group = reinterpret_cast<KvelUIDescription>(value);
    KvelUIWindow* window = GetWindow();
    uint32_t context = 0;
    const KvelUIStringTableEntry* strings = nullptr;
    std::string collection;
    // The window's present settings are the start values, so a menu that names only a context
    // keeps the window's strings, and the other way round.
    if (window) window->GetLocalization(context, strings, collection);
    // A pass of its own comes first, so that "strn" and "ctxt" records with id 0 count for every
    // item wherever they stand in the group.
    for (KvelUIDescription record = group; record; record = NextTopLevelRecord(record)) {
        if (record->id != 0) continue;
        if (record->tag == FourCharCode("strn"))
            strings = reinterpret_cast<const KvelUIStringTableEntry*>(record->value);
        if (record->tag == FourCharCode("ctxt")) context = static_cast<uint32_t>(record->value);
    }
    // The menu's settings hold only while its titles are read. Both ways out below have to pop
    // them, or later panes of the window would be localized with this menu's strings.
    if (window) window->PushLocalization(context, strings, collection.c_str());
    try {
        for (KvelUIDescription record = group; record; record = NextTopLevelRecord(record)) {
            if (!IsItemTitleTag(record->tag)) continue;
            uni16string text;
            // A title of "----" skips the title lookup, so the item goes in with empty text but
            // still takes up an index and a value.
            if (record->value != static_cast<intptr_t>(FourCharCode("----")))
                ReadPaneTitle(record, record->id, window, text);
            intptr_t itemValue = 0;
            FindDescriptionValue(record, record->id, FourCharCode("id  "), itemValue);
            AppendItem(text, static_cast<int32_t>(itemValue));
        }
    } catch (...) {
        if (window) window->PopLocalization();
        throw;
    }
    if (window) window->PopLocalization();
}

uint32_t KvelUIPanePopup::GetKind() { return FourCharCode("popp"); }

void KvelUIPanePopup::ValueChanged() {
    // A choice made in the control sends both codes, while SetSelectedIndex sends "pval" alone; a
    // listener for "pvlu" hears only the former.
    BroadcastMessage(FourCharCode("pvlu"));
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPanePopup::SetVariant(int32_t variant) {
    if (fPopupImp) fPopupImp->SetVariant(variant);
}

void KvelUIPanePopup::CheckIndex(int32_t index) const {
    // An empty popup refuses every index, as 0 >= 0 already throws.
    if (index < 0 || index >= GetItemCount()) throw std::out_of_range("popup item index out of range");
}

int32_t KvelUIPanePopup::GetItemValue(int32_t index) const {
    CheckIndex(index);
    return fValues[static_cast<size_t>(index)];
}

int32_t KvelUIPanePopup::FindItemWithValue(int32_t value) const {
    // Values need not be unique and the first match wins. Items added by text alone have the value
    // 0, so looking for 0 may find one of those.
    const auto found = std::find(fValues.begin(), fValues.end(), value);
    return found == fValues.end() ? -1 : static_cast<int32_t>(found - fValues.begin());
}

std::vector<uni16string> KvelUIPanePopup::GetItemTexts() {
    return fPopupImp ? fPopupImp->GetItems() : std::vector<uni16string>();
}

uni16string KvelUIPanePopup::GetItemText(int32_t index) {
    CheckIndex(index);
    const std::vector<uni16string> texts = GetItemTexts();
    // The text comes from the control and the index was checked against the item count, so without
    // a control the list is shorter and the answer is empty text.
    return static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)] : uni16string();
}

void KvelUIPanePopup::InsertItems(int32_t index, const std::vector<uni16string>& texts) {
    // An index outside the list is moved to its nearest end: with 3 items, 9 becomes 3 and -2
    // becomes 0.
    index = std::max(0, std::min(index, GetItemCount()));
    if (fPopupImp) fPopupImp->InsertItems(index, texts);
    // Values and images have to grow at the same place and by the same number as the control's
    // items, or later indices would pair an item with another's value or free the wrong image.
    fValues.insert(fValues.begin() + index, texts.size(), 0);
    fOwnedImages.insert(fOwnedImages.begin() + index, texts.size(), nullptr);
    // The sizes are equal only if the list was empty before, so the first items to arrive get a
    // selection and later ones leave it alone.
    if (!texts.empty() && fValues.size() == texts.size()) SetSelectedIndex(0);
}

void KvelUIPanePopup::InsertItem(int32_t index, const uni16string& text, int32_t value) {
    // Clamped here as well, because the index is used again below after InsertItems has clamped
    // only its own copy.
    index = std::max(0, std::min(index, GetItemCount()));
    InsertItems(index, {text});
    fValues[static_cast<size_t>(index)] = value;
}

void KvelUIPanePopup::AppendItem(const uni16string& text, int32_t value) { InsertItem(GetItemCount(), text, value); }

void KvelUIPanePopup::AppendItems(const std::vector<uni16string>& texts) { InsertItems(GetItemCount(), texts); }

void KvelUIPanePopup::SetItems(const std::vector<uni16string>& texts) {
    RemoveAllItems();
    AppendItems(texts);
}

void KvelUIPanePopup::RemoveAllItems() {
    // The control lets go of its items before the images they show are deleted.
    if (fPopupImp) fPopupImp->RemoveAll();
    for (KvelUIDrawingImage* image : fOwnedImages) delete image;
    fOwnedImages.clear();
    fValues.clear();
    Invalidate();
}

void KvelUIPanePopup::SetItemImage(int32_t index, KvelUIDrawingImage* image, bool takeOwnership) {
    CheckIndex(index);
    // The control gets the new image before the old one is deleted, so it is not left pointing to
    // freed memory.
    if (fPopupImp) fPopupImp->SetItemImage(index, image);
    KvelUIDrawingImage*& owned = fOwnedImages[static_cast<size_t>(index)];
    // Setting the owned image again must not free it. With takeOwnership false the slot is then
    // emptied and the image is the caller's to delete.
    if (owned != image) delete owned;
    owned = takeOwnership ? image : nullptr;
}

void KvelUIPanePopup::SetItemEnabled(int32_t index, bool enabled) {
    if (!fPopupImp) return;
    // The selection moves off an item before it is disabled. With items 0 to 2 all enabled and 1
    // selected, disabling 1 selects 0 and sends "pval"; if no other item is enabled, the selection
    // stays.
    if (!enabled && index == GetSelectedIndex()) {
        for (int32_t other = 0; other < GetItemCount(); ++other) {
            if (other != index && fPopupImp->IsItemEnabled(other)) {
                SetSelectedIndex(other);
                break;
            }
        }
    }
    fPopupImp->SetItemEnabled(index, enabled);
}

int32_t KvelUIPanePopup::GetSelectedIndex() { return fPopupImp ? fPopupImp->GetSelectedIndex() : -1; }

void KvelUIPanePopup::SetSelectedIndex(int32_t index) {
    // Choosing the selected item again or a disabled one changes nothing and sends nothing.
    if (!fPopupImp || index == GetSelectedIndex() || !fPopupImp->IsItemEnabled(index)) return;
    fPopupImp->SetSelectedIndex(index);
    BroadcastMessage(FourCharCode("pval"));
}

// The popup list view.

KvelUIPanePopupListView::KvelUIPanePopupListView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreatePopupImp, this));
    fPopupImp = MakePopupControl(*this);
    FinishCreate();
    fEmptyText = LocalizeKey(FourCharCode("pane"), FourCharCode("popl"), "EMPTY", "KvelUIFramework", nullptr);
}

KvelUIPanePopupListView::~KvelUIPanePopupListView() {
    // The list model is only borrowed and must forget this pane; the formatter, comparator, filter
    // and grouper are owned.
    if (fModel) fModel->RemoveListener(this);
    delete fFormatter;
    delete fComparator;
    delete fFilter;
    delete fGrouper;
}

uint32_t KvelUIPanePopupListView::GetKind() { return FourCharCode("popl"); }

void KvelUIPanePopupListView::SetModel(KvelUIListModel* model) {
    // Listening is changed only for a different model, but the rest runs even for the same one, so
    // setting it again drops the selection and reads the list anew.
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(this);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    fEntries.clear();
    fSelected = -1;
    Rebuild();
}

void KvelUIPanePopupListView::SetFormatter(KvelUIModelFormatter* formatter) {
    if (formatter == fFormatter) return;
    delete fFormatter;
    fFormatter = formatter;
    // A formatter changes the texts but not which items are shown or in what order, so the entries
    // are kept. The filter, comparator and grouper change the entries and have to clear them.
    Rebuild();
}

void KvelUIPanePopupListView::SetFilter(KvelUIModelFilter* filter) {
    if (filter == fFilter) return;
    delete fFilter;
    fFilter = filter;
    ClearAndRebuild();
}

void KvelUIPanePopupListView::SetComparator(KvelUIModelComparator* comparator) {
    if (comparator == fComparator) return;
    delete fComparator;
    fComparator = comparator;
    ClearAndRebuild();
}

void KvelUIPanePopupListView::SetGrouper(KvelUIModelGrouper* grouper) {
    if (grouper == fGrouper) return;
    delete fGrouper;
    fGrouper = grouper;
    ClearAndRebuild();
}

void KvelUIPanePopupListView::ClearAndRebuild() {
    // During a model update Rebuild returns at once, and the empty list is then what makes the
    // rebuild at the end of the update read the model. It also drops item pointers that may no
    // longer be good.
    fEntries.clear();
    Rebuild();
}

std::vector<int32_t> KvelUIPanePopupListView::GetEntryIndices() const {
    std::vector<int32_t> indices;
    for (const Entry& entry : fEntries) indices.push_back(entry.index);
    return indices;
}

void KvelUIPanePopupListView::SetSelectedModelIndex(int32_t index) {
    if (index == fSelected) return;
    // The index counts in the model, while the control counts positions that sorting, filtering
    // and separators have shifted, so the entry has to be searched for. An index that no entry
    // shows leaves -1.
    for (size_t p = 0; p < fEntries.size(); ++p) {
        if (fEntries[p].item && fEntries[p].index == index) {
            // Stored before the message goes out, so a listener that comes back with the same
            // index stops at the first test.
            fSelected = index;
            if (fPopupImp) fPopupImp->SetSelectedIndex(static_cast<int32_t>(p));
            BroadcastMessage(FourCharCode("lslc"));
            return;
        }
    }
    fSelected = -1;
}

void KvelUIPanePopupListView::ValueChanged() {
    // With no entries the control shows only the text for an empty list, which is no model item
    // and must not become a selection.
    if (fEntries.empty() || !fPopupImp) return;
    const int32_t p = fPopupImp->GetSelectedIndex();
    if (p < 0 || static_cast<size_t>(p) >= fEntries.size()) return;
    fSelected = fEntries[static_cast<size_t>(p)].index;
    BroadcastMessage(FourCharCode("lslc"));
}

void KvelUIPanePopupListView::Rebuild() {
    // Between begin and end of an update the model may be half changed; the end of the outermost
    // update calls again.
    if (fChangeDepth > 0) return;
    if (fEntries.empty() && fModel) {
        const uint32_t count = fModel->GetSize();
        for (uint32_t i = 0; i < count; ++i) {
            KvelUIModel* item = fModel->GetItem(i);
            // The model index is kept with the item, because the position in fEntries stops
            // matching it as soon as an item is filtered out or moved.
            if (!fFilter || fFilter->Accept(item)) fEntries.push_back({item, static_cast<int32_t>(i)});
        }
        // A stable sort leaves items that compare equal in model order.
        if (fComparator)
            std::stable_sort(fEntries.begin(), fEntries.end(),
                             [this](const Entry& a, const Entry& b) { return fComparator->Less(a.item, b.item); });
        if (fGrouper && !fEntries.empty()) {
            // Each group gathers behind its first member, in order.
            std::vector<Entry> grouped;
            // Model items A0 B1 A2, grouped by letter, gather as A0 A2 B1 and become A0 A2
            // separator B1. The model indices by position are then 0, 2, -1, 1, so model index 1
            // sits at position 3.
            std::vector<bool> taken(fEntries.size(), false);
            for (size_t first = 0; first < fEntries.size(); ++first) {
                if (taken[first]) continue;
                for (size_t x = first; x < fEntries.size(); ++x) {
                    if (taken[x]) continue;
                    if (x == first || fGrouper->SameGroup(fEntries[first].item, fEntries[x].item)) {
                        grouped.push_back(fEntries[x]);
                        taken[x] = true;
                    }
                }
            }
            std::vector<Entry> separated;
            for (const Entry& entry : grouped) {
                // The last entry is a real item at this test, since a separator is followed at
                // once by the entry that caused it; so the grouper is not handed a null item and
                // the list neither starts nor ends with a separator.
                if (!separated.empty() && !fGrouper->SameGroup(separated.back().item, entry.item))
                    separated.push_back({nullptr, -1});
                separated.push_back(entry);
            }
            fEntries.swap(separated);
        }
    }
    const auto shows = [this](int32_t index) {
        return std::any_of(fEntries.begin(), fEntries.end(),
                           [index](const Entry& entry) { return entry.item && entry.index == index; });
    };
    if (!shows(fSelected)) fSelected = -1;
    if (!fPopupImp) return;
    if (fEntries.empty()) {
        fPopupImp->RemoveAll();
        fPopupImp->InsertItems(0, {fEmptyText});
        fPopupImp->SetSelectedIndex(0);
        return;
    }
    // Without a formatter there is no text to show, so the control keeps its old contents until
    // SetFormatter rebuilds.
    if (!fFormatter) return;
    std::vector<uni16string> texts;
    int32_t position = -1;
    for (size_t p = 0; p < fEntries.size(); ++p) {
        const Entry& entry = fEntries[p];
        texts.push_back(entry.item ? fFormatter->Format(entry.item) : uni16string());
        if (position < 0 && entry.item && entry.index == fSelected) position = static_cast<int32_t>(p);
    }
    // If the selected item is gone or nothing was selected, the first entry is taken and reported.
    // It is a real item, as no separator stands first.
    if (position < 0) {
        fSelected = fEntries[0].index;
        BroadcastMessage(FourCharCode("lslc"));
        position = 0;
    }
    fPopupImp->RemoveAll();
    fPopupImp->InsertItems(0, texts);
    // Set straight on the control, because emptying and refilling it says nothing about which item
    // it has selected.
    fPopupImp->SetSelectedIndex(position);
}

void KvelUIPanePopupListView::ModelListChanged(const ListModelUpdateEvent& change) {
    const int32_t first = static_cast<int32_t>(change.GetFirst());
    const int32_t last = static_cast<int32_t>(change.GetLast());
    // First and last are both part of the range, so 1 to 2 means two items.
    const int32_t count = last - first + 1;
    switch (change.GetKind()) {
        case ListModelUpdateEvent::kInserted:
            // Items put in at or before the selected one push it back: with 3 selected, inserting
            // 1 to 2 makes it 5, the same item as before. A selection of -1 lies before every
            // range and stays.
            if (fSelected >= first) {
                fSelected += count;
                BroadcastMessage(FourCharCode("lslc"));
            }
            break;
        case ListModelUpdateEvent::kRemoved:
            // Removing 1 to 2 turns a selected 4 into 2. If the selected item itself was removed,
            // model index 0 takes over, or -1 when the model is empty; Rebuild corrects this if a
            // filter hides item 0.
            if (fSelected > last) {
                fSelected -= count;
                BroadcastMessage(FourCharCode("lslc"));
            } else if (fSelected >= first) {
                fSelected = fModel && fModel->GetSize() > 0 ? 0 : -1;
                BroadcastMessage(FourCharCode("lslc"));
            }
            break;
        // The selection stands, but the entries are still read again below, since changed items
        // may now pass the filter or sort differently.
        case ListModelUpdateEvent::kChanged:
            break;
        default:
            return;
    }
    ClearAndRebuild();
}

bool KvelUIPanePopupListView::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                             KvelSys::BroadcastParameter* payload) {
    if (fModel && sender == fModel) {
        if (messageCode == kModelBeginUpdate) {
            ++fChangeDepth;
        } else if (messageCode == kModelEndUpdate) {
            // Updates may nest, so only the end that brings the depth back to 0 rebuilds. An end
            // without a begin is ignored instead of taking the count below 0.
            if (fChangeDepth > 0 && --fChangeDepth == 0) Rebuild();
        } else if (messageCode == kListModelChanged) {
            if (auto* parameter = dynamic_cast<ListModelUpdateParameter*>(payload))
                if (const ListModelUpdateEvent* change = parameter->GetValue()) ModelListChanged(*change);
        } else if (messageCode == kModelChanged) {
            // The whole list may be different, so the old index means nothing; Rebuild then takes
            // the first entry and reports it.
            fSelected = -1;
            ClearAndRebuild();
        } else if (messageCode == kModelDestroyed) {
            fModel = nullptr;
            fEntries.clear();
            fSelected = -1;
            // An update that was open when the model went away will get no end, and a depth left
            // above 0 would block Rebuild for the next model.
            fChangeDepth = 0;
        }
    }
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

// The popup view.

KvelUIPanePopupView::KvelUIPanePopupView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPanePopupListView(parent, id, description) {
    // The view hears its own "lslc", so a choice by the user, by a call or by Rebuild reaches the
    // value model the same way.
    AddListener(this);
}

KvelUIPanePopupView::~KvelUIPanePopupView() {
    if (fValueModel) fValueModel->RemoveListener(this);
    delete fMapper;
}

uint32_t KvelUIPanePopupView::GetKind() { return FourCharCode("popv"); }

void KvelUIPanePopupView::SelectFromValue() {
    // Selecting sends "lslc", which writes the index back to the value model. If that reports a
    // change, this runs again, and the same index then ends the round in SetSelectedModelIndex.
    if (fMapper && fValueModel) SetSelectedModelIndex(fMapper->MapValueToIndex(GetModel(), fValueModel));
}

void KvelUIPanePopupView::SetValueModel(KvelUIModel* model) {
    if (model == fValueModel) return;
    if (fValueModel) fValueModel->RemoveListener(this);
    fValueModel = model;
    if (fValueModel) fValueModel->AddListener(this);
    // The new value decides the selection at once; until a mapper is set too, this does nothing.
    SelectFromValue();
}

void KvelUIPanePopupView::SetMapper(KvelUIListModelMapper* mapper) {
    if (mapper == fMapper) return;
    delete fMapper;
    fMapper = mapper;
    SelectFromValue();
}

bool KvelUIPanePopupView::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                         KvelSys::BroadcastParameter* payload) {
    if (fValueModel && sender == fValueModel) {
        if (messageCode == kModelChanged)
            SelectFromValue();
        else if (messageCode == kModelDestroyed)
            fValueModel = nullptr;
    } else if (sender == this && messageCode == FourCharCode("lslc")) {
        // The mapper can be given -1 here, for instance after the last item of the list was
        // removed.
        if (fMapper && fValueModel) fMapper->MapIndexToValue(fValueModel, GetModel(), GetSelectedModelIndex());
        return true;
    }
    return KvelUIPanePopupListView::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI
