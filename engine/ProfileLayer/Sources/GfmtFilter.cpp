/*
 * Decides which tree nodes are shown by combining hidden folders, the rule for top-level and
 * mounted folders, and a word search over entry texts. SetText records the text in the history,
 * splits it into words and only then notifies, so observers that call Matches see the new words.
 * Matches passes the node to MatchesNode, which recurses through folders and link targets and
 * leaves the text comparison of single files to MatchesWords. The text, options, history and
 * category flag are kept as settings, while the words are rebuilt from the text on loading and the
 * hidden folders are not stored.
 */
#include "GfmtFilter.h"

#include <algorithm>

#include "GException.h"
#include "GPrefModule.h"
#include "GfmFileLink.h"
#include "GfmRenamedFiles.h"
#include "GfmtMounting.h"

namespace {

// The text as Unicode, so that it can be read unit by unit.
GString GfmtFilterUnicode(const GString& text) {
    GString unicode(text);
    if (!unicode.IsEmpty()) unicode.ConvertToUnicode();
    return unicode;
}

int32_t GfmtFilterUnits(const GString& unicode) { return unicode.IsEmpty() ? 0 : unicode.UnitLength(); }

// The length in units of the common beginning of the two texts.
int32_t GfmtFilterCommonLength(const GString& a, const GString& b) {
    const GString ua = GfmtFilterUnicode(a);
    const GString ub = GfmtFilterUnicode(b);
    const int32_t n = std::min(GfmtFilterUnits(ua), GfmtFilterUnits(ub));
    int32_t c = 0;
    while (c < n && ua.UnitAt(c) == ub.UnitAt(c)) ++c;
    return c;
}

void GfmtFilterAppendWord(GString& text, int32_t start, int32_t end, GTable<GString>& words) {
    // The length test drops empty words, so separators in a row, or a quote right after a space,
    // add nothing.
    if (end > start) words.Append(text.Mid(start, end - start));
}

}  // namespace

GfmtFilter::GfmtFilter(GfmFileDatabase* database, GfmtMounting* mounting)
    : fDatabase(database),
      fMounting(mounting),
      fOptions(kSearchName),
      fShowEmptyMainCategories(true),
      fSpareNumber(-1) {}

// Both bases are default-built, so no base state of the other filter is carried over. The database
// and mounting pointers are shared, while the hidden folders are copied and can then differ.
GfmtFilter::GfmtFilter(const GfmtFilter& other)
    : GfmtToolBase(),
      GSubject(),
      fDatabase(other.fDatabase),
      fMounting(other.fMounting),
      fOptions(kSearchName),
      fShowEmptyMainCategories(other.fShowEmptyMainCategories),
      fSpareNumber(other.fSpareNumber),
      fHiddenFolders(other.fHiddenFolders) {}

void GfmtFilter::SetText(const GString& text) {
    if (text == fText) return;
    UpdateHistory(text);
    fText = text;
    MakeWords();
    SetModified();
    Notify(kChanged);
}

// Index 0 is the latest text. With "pre" there, "pref" shares 3 of its 4 units and all of "pre",
// so it replaces it; "prx" shares only 2 and is inserted in front. Going back from "pref" to "pre"
// leaves the front entry alone, because the common length equals that of the new text.
void GfmtFilter::UpdateHistory(const GString& text) {
    if (fHistory.Count() == 0) {
        fHistory.Append(text);
        return;
    }
    const int32_t length = GfmtFilterUnits(GfmtFilterUnicode(text));
    const int32_t common = GfmtFilterCommonLength(text, fHistory[0]);
    if (common < length) {
        // Typing on at the end of the latest text replaces it; anything else
        // is a new text.
        if (common == GfmtFilterUnits(GfmtFilterUnicode(fHistory[0])))
            fHistory[0] = text;
        else
            fHistory.InsertAt(0, text);
    }
    // Starts at index 1 so that the front entry stays, and runs backwards so that a removal does
    // not shift entries still to be checked.
    for (int32_t i = fHistory.Count() - 1; i >= 1; --i)
        if (fHistory[i] == text) fHistory.RemoveAt(i);
    while (fHistory.Count() > kHistoryLength) fHistory.RemoveAt(fHistory.Count() - 1);
}

// Splits at spaces, commas and semicolons, except between a pair of equal quotes. The text Foo "a
// b",c gives the words foo, a b and c.
void GfmtFilter::MakeWords() {
    fWords.RemoveAll();
    if (fText.IsEmpty()) return;
    GString lower(fText);
    lower.ToLower();
    lower.ConvertToUnicode();
    const int32_t n = GfmtFilterUnits(lower);
    int32_t start = 0;
    int32_t i = 0;
    while (i < n) {
        const char16_t unit = lower.UnitAt(i);
        if (unit == u'"' || unit == u'\'') {
            GfmtFilterAppendWord(lower, start, i, fWords);
            // Looks for the same kind of quote that opened the word, so the other kind may stand
            // inside it. Without a closing quote, the word runs to the end of the text.
            int32_t close = i + 1;
            while (close < n && lower.UnitAt(close) != unit) ++close;
            GfmtFilterAppendWord(lower, i + 1, close, fWords);
            i = close + 1;
            start = i;
        } else if (unit == u' ' || unit == u',' || unit == u';') {
            GfmtFilterAppendWord(lower, start, i, fWords);
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Adds the last word, which no separator ended. After an unclosed quote both i and start are n
    // + 1, so the limit n lies before start and nothing is added twice.
    GfmtFilterAppendWord(lower, start, std::min(i, n), fWords);
}

void GfmtFilter::SetOptions(int32_t options) {
    if (options == fOptions) return;
    fOptions = options;
    SetModified();
    Notify(kChanged);
}

bool GfmtFilter::IsFolderShown(const GPathName& path) const {
    // A hidden folder hides itself and everything below it, so one match is enough.
    for (int32_t i = fHiddenFolders.Count() - 1; i >= 0; --i)
        if (GPathName::IsSameOrInside(path, fHiddenFolders[i])) return false;
    return true;
}

bool GfmtFilter::RemoveHiddenInside(const GPathName& folder) {
    bool removed = false;
    for (int32_t i = fHiddenFolders.Count() - 1; i >= 0; --i) {
        if (GPathName::IsSameOrInside(fHiddenFolders[i], folder)) {
            fHiddenFolders.RemoveAt(i);
            removed = true;
        }
    }
    return removed;
}

// Both directions first drop the hidden entries at or below the folder: hiding a after a/b leaves
// just a in the list. Showing notifies only if something was dropped. SetModified is not called,
// since SaveSettings does not write these folders.
void GfmtFilter::SetFolderShown(const GPathName& folder, bool shown) {
    const bool removed = RemoveHiddenInside(folder);
    if (shown) {
        if (removed) Notify(kChanged);
        return;
    }
    fHiddenFolders.Append(folder);
    Notify(kChanged);
}

bool GfmtFilter::Matches(GfmFileNode* node, bool ignoreText) const {
    GTable<GfmFileNode*> visiting;
    return MatchesNode(node, ignoreText, visiting);
}

// The order of the tests matters: the root is shown before its entry is looked at, and a hidden
// folder rules out a node before its category, links or text count.
bool GfmtFilter::MatchesNode(GfmFileNode* node, bool ignoreText, GTable<GfmFileNode*>& visiting) const {
    if (!node) return false;
    GfmFileNode* parent = node->GetParent();
    if (!parent) return true;
    const GfmFileRef& entry = node->GetEntry();
    if (!entry || !IsFolderShown(entry->GetPathName())) return false;
    // Nodes directly below the root and mounted folders are decided here without the search text,
    // so a category stays visible even when nothing in it matches.
    if (!parent->GetParent() || (fMounting && fMounting->IsMounted(entry->GetPathName())))
        return fShowEmptyMainCategories || node->ChildCount() > 0;
    // Links may lead round in a ring: a node met again on the way is not shown.
    if (visiting.Find(node) >= 0) return false;
    visiting.Append(node);
    bool shown = false;
    // Without a search, everything that got this far is shown except links, which depend on their
    // target. If the database has no node for the original, only the hidden folders decide.
    if (ignoreText || fWords.Count() == 0) {
        shown = true;
        if (entry->GetKind() == GfmFileBase::kLink) {
            const GfmFileLink* link = dynamic_cast<const GfmFileLink*>(entry.Get());
            const GPathName original = link ? link->GetOriginal() : GPathName();
            GfmFileNode* target = fDatabase ? fDatabase->FindNode(original, false) : nullptr;
            shown = target ? MatchesNode(target, ignoreText, visiting) : IsFolderShown(original);
        }
    } else if (entry->GetKind() == GfmFileBase::kCollection) {
        // A folder is shown as soon as one child is, and the loop stops there. Passing false loses
        // nothing, because this branch is reached only when ignoreText is false.
        for (int32_t i = 0; i < node->ChildCount() && !shown; ++i) shown = MatchesNode(node->ChildAt(i), false, visiting);
    } else if (entry->GetKind() == GfmFileBase::kSingle) {
        shown = MatchesWords(*entry);
    }
    // The table holds just the nodes on the current way down. Taking the node off again lets
    // another branch reach it without it being mistaken for a ring.
    visiting.RemoveAt(visiting.Count() - 1);
    return shown;
}

// One word found in one chosen text is enough; the words need not all occur. Texts whose option
// bit is off stay empty and are skipped below.
bool GfmtFilter::MatchesWords(const GfmFileBase& entry) const {
    GString texts[4];
    if (fOptions & kSearchName) {
        // A display name from the renamed files takes precedence over the entry's own name, so the
        // search follows the renaming.
        if (!GfmRenamedFiles::Instance().GetDisplayName(entry.GetPathName(), texts[0])) entry.GetName(texts[0]);
    }
    if (fOptions & kSearchAuthor) entry.GetAuthor(texts[1]);
    if (fOptions & kSearchCompany) entry.GetCompany(texts[2]);
    if (fOptions & kSearchDescription) entry.GetDescription(texts[3]);
    for (GString& text : texts) {
        // The words were lower-cased in MakeWords, so the texts must be too for the search to
        // ignore case.
        text.ToLower();
        if (!text.IsEmpty()) text.ConvertToUnicode();
    }
    for (int32_t w = fWords.Count() - 1; w >= 0; --w) {
        for (GString& text : texts)
            if (!text.IsEmpty() && text.Find(fWords[w]) >= 0) return true;
    }
    return false;
}

// Values that are not stored keep their present setting. The text is assigned directly rather than
// through SetText, so loading adds no history entry and observers are notified once, after the
// words are rebuilt.
void GfmtFilter::LoadSettings() {
    if (GPrefModule::HasAnywhere(Group(), Key("String"))) fText = GPrefModule::GetString(Group(), Key("String"));
    if (GPrefModule::HasAnywhere(Group(), Key("Options"))) fOptions = GPrefModule::GetInt(Group(), Key("Options"));
    if (GPrefModule::HasAnywhere(Group(), Key("ShowEmptyMainCategories")))
        fShowEmptyMainCategories = GPrefModule::GetString(Group(), Key("ShowEmptyMainCategories")) == GString("true");
    ReadList("History", fHistory);
    MakeWords();
    Notify(kChanged);
}

void GfmtFilter::SaveSettings() {
    GPrefModule::SetString(ModuleId(), Group(), Key("String"), fText);
    GPrefModule::SetInt(ModuleId(), Group(), Key("Options"), fOptions);
    WriteList("History", fHistory);
    GPrefModule::SetString(ModuleId(), Group(), Key("ShowEmptyMainCategories"),
                           fShowEmptyMainCategories ? "true" : "false");
}
