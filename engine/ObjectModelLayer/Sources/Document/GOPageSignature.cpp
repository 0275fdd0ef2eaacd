/*
 * Keeps a page signature as a flat list of coded entries, turns it into checksummed bytes and
 * back, and matches two such lists. Matching first pairs the leaves of B with those of A in order,
 * then compares the structural entries between them; clips are built into trees and normalized
 * there, so that different spellings of one clip agree. The resulting map from positions in A to
 * positions in B lets MapObjects collect the objects behind chosen entries. The lookup from object
 * to position is built on demand and dropped when entries are added or cleared.
 */
#include "GOPageSignature.h"

#include <algorithm>

#include "GOSimpleException.h"

namespace {

// How deep a clip tree may nest (groups inside groups, references inside
// references) and how many nodes the trees of one comparison may hold:
// real clips stay far below both, damaged or hostile signatures fail.
constexpr int32_t kGOPSMaxTreeDepth = 256;

// Lists the same codes that BuildInto accepts as a first entry. Keep the two in step: a code
// accepted only here would build no tree and consume nothing.
bool GOPSIsClipStart(int32_t code) {
    return code == 0 || code == 2 || code == 4 || code == 6 || code == 7 || code == 20 || code == 33 || code == 34;
}

// Starts from the length, then for each byte rotates the sum left by 4 bits and mixes the byte in.
// The single byte 0x14 starts at 1, rotates to 0x10 and ends as 0x04.
uint32_t GOPSChecksum(const uint8_t* bytes, size_t n) {
    uint32_t h = static_cast<uint32_t>(n);
    for (size_t i = 0; i < n; ++i) h = (h >> 28) ^ (h << 4) ^ bytes[i];
    return h;
}

// Lowest byte first, whatever the machine's byte order: 0x01020304 is written as 04 03 02 01.
void GOPSAppendInt(GBuffer& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.AppendByte(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller makes sure that four bytes are there. Each byte is widened to unsigned before its
// shift, so a high top byte cannot overflow a signed int.
uint32_t GOPSReadInt(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// A clip tree: node 0 is the root. Placeholders (code -1) stand where a
// referenced entry's tree goes and are replaced by their children.
struct GOPSNode {
    int32_t code;
    // Position of the entry this node stands for; -1 for the root and for placeholders, which
    // keeps both out of the index lists.
    int32_t index;
    // Distance from the root, set when the node is added. Placeholders count as a level, so chains
    // of references use up the depth limit too; Normalize does not update it.
    int32_t depth;
    // Ids into the tree's node list rather than pointers, because adding a node may move all the
    // others.
    std::vector<int32_t> children;
};

// Used in a fixed order: Reset, Build, Normalize, then the comparison or the index lists. Once a
// limit is hit the tree is marked as failed and stays so until the next Reset, so callers check
// Failed before they rely on the result.
class GOPSTree {
public:
    // The node budget grows with the list: 10 entries allow 10 * 4 + 1024 = 1064 nodes, the root
    // included.
    GOPSTree(const std::vector<GOPageSignature::Entry>& entries)
        : fEntries(entries), fLimit(static_cast<size_t>(entries.size()) * 4 + 1024) {
        Reset();
    }

    void Reset() {
        fNodes.clear();
        fNodes.push_back(GOPSNode{0, -1, 0, {}});
        fFailed = false;
    }
    bool Failed() const { return fFailed; }

    // Builds the tree that starts at `start` into the root; the entries
    // consumed, 0 when `start` is no clip start.
    int32_t Build(int32_t start) {
        std::vector<std::pair<int32_t, int32_t>> references;
        // Only the entries of this first tree are counted. Those of referenced trees lie earlier
        // in the list, and counting them would move the caller's position too far.
        const int32_t consumed = BuildInto(start, 0, references);
        // Referenced trees are built from a work list, never by recursion;
        // each reference points to an earlier entry, and the node budget
        // bounds what many references to one tree can make.
        while (!references.empty() && !fFailed) {
            const std::pair<int32_t, int32_t> task = references.back();
            references.pop_back();
            BuildInto(task.first, task.second, references);
        }
        return consumed;
    }

    // Replaces placeholders by their children and drops or unwraps empty
    // and single groups, children first.
    void Normalize() {
        if (!fFailed) Normalize(0);
    }

    bool Equals(const GOPSTree& other) const { return Equal(fNodes[0].children, other, other.fNodes[0].children); }

    void Indices(std::vector<int32_t>& out) const { Indices(0, out); }
    bool HasCode(int32_t code) const {
        for (const GOPSNode& node : fNodes)
            if (node.code == code && node.index >= 0) return true;
        return false;
    }
    void IndicesOf(int32_t code, std::vector<int32_t>& out) const { IndicesOf(0, code, out); }
    bool IsEmpty() const { return fNodes[0].children.empty(); }

private:
    // On failure the parent's id is returned, so that callers still hold a valid id until their
    // loop sees the flag.
    int32_t Add(int32_t parent, int32_t code, int32_t index) {
        const int32_t depth = fNodes[static_cast<size_t>(parent)].depth + 1;
        if (fNodes.size() >= fLimit || depth > kGOPSMaxTreeDepth) {
            fFailed = true;
            return parent;
        }
        fNodes.push_back(GOPSNode{code, index, depth, {}});
        const int32_t id = static_cast<int32_t>(fNodes.size() - 1);
        fNodes[static_cast<size_t>(parent)].children.push_back(id);
        return id;
    }

    int32_t Reference(int32_t parent, int32_t at, std::vector<std::pair<int32_t, int32_t>>& references) {
        const int32_t target = fEntries[static_cast<size_t>(at)].value;
        // Stored signatures are checked when read; made ones refer back too.
        if (target < 0 || target >= at) {
            fFailed = true;
            return 0;
        }
        // The placeholder keeps the reference's place among its siblings, so the order in which
        // the work list is emptied does not affect the order of the children.
        const int32_t placeholder = Add(parent, -1, -1);
        if (!fFailed) references.emplace_back(target, placeholder);
        return 0;
    }

    // Builds one tree below `root` and returns how many entries it spans. `open` holds the chain
    // of unfinished nodes, and the walk ends when the last of them closes: codes 0, 6, 1 with a
    // positive value on the 6 span 3 entries and leave a group holding one path.
    int32_t BuildInto(int32_t start, int32_t root, std::vector<std::pair<int32_t, int32_t>>& references) {
        const int32_t n = static_cast<int32_t>(fEntries.size());
        if (start < 0 || start >= n) return 0;
        const GOPageSignature::Entry& first = fEntries[static_cast<size_t>(start)];
        std::vector<int32_t> open;
        switch (first.code) {
            case 0:
            case 2:
            case 4:
                open.push_back(Add(root, first.code, start));
                break;
            case 6:
                // A path with nothing before it adds no node but still uses up its entry, so the
                // tree stays empty.
                return 1;
            case 7:
                if (first.value > 0) Add(root, 7, start);
                return 1;
            case 20: {
                // Code 20 has no opening entry of its own, so a path node is made to hold it and
                // any further ones. It borrows this entry's position until a closing code 6
                // supplies its own.
                const int32_t path = Add(root, 6, start);
                Add(path, 20, start);
                open.push_back(path);
                break;
            }
            case 33:
                // Drops whatever the root holds; the result is an empty tree that still spans one
                // entry.
                fNodes[static_cast<size_t>(root)].children.clear();
                return 1;
            case 34:
                Reference(root, start, references);
                return 1;
            default:
                return 0;
        }
        int32_t i = start + 1;
        for (; i < n && !open.empty() && !fFailed; ++i) {
            const GOPageSignature::Entry& e = fEntries[static_cast<size_t>(i)];
            const int32_t top = open.back();
            // Only code 20 leaves a path node on the stack; a path added by code 6 is complete at
            // once and is never pushed.
            const bool pathOpen = fNodes[static_cast<size_t>(top)].code == 6;
            switch (e.code) {
                case 0:
                case 2:
                case 4:
                    open.push_back(Add(top, e.code, i));
                    break;
                case 1:
                case 3:
                case 5:
                    open.pop_back();
                    break;
                case 6:
                    // A value of 0 or less adds nothing and leaves an open path open.
                    if (e.value > 0) {
                        if (pathOpen) {
                            // The finished path now stands for its closing entry. With code 20 at
                            // position 5 and code 6 at 7, the path has index 7 and its child has
                            // 5.
                            fNodes[static_cast<size_t>(top)].index = i;
                            open.pop_back();
                        } else {
                            Add(top, 6, i);
                        }
                    }
                    break;
                case 7:
                    if (e.value > 0) Add(top, 7, i);
                    break;
                case 20:
                    if (pathOpen) {
                        Add(top, 20, i);
                    } else {
                        const int32_t path = Add(top, 6, i);
                        Add(path, 20, i);
                        open.push_back(path);
                    }
                    break;
                case 34:
                    Reference(top, i, references);
                    break;
                default:
                    break;
            }
        }
        return i - start;
    }

    // Works in place and adds no nodes, so the references into the node list stay valid through
    // the recursion, whose depth the limit in Add bounds. The node passed in is never unwrapped
    // itself, which keeps node 0 as the root.
    void Normalize(int32_t id) {
        std::vector<int32_t>& children = fNodes[static_cast<size_t>(id)].children;
        // Placeholders give way to what they hold.
        for (size_t k = 0; k < children.size();) {
            const GOPSNode& child = fNodes[static_cast<size_t>(children[k])];
            if (child.code == -1) {
                const std::vector<int32_t> inner = child.children;
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(k));
                children.insert(children.begin() + static_cast<std::ptrdiff_t>(k), inner.begin(), inner.end());
                // The position is not advanced, because the first spliced child may be a
                // placeholder as well.
                continue;
            }
            ++k;
        }
        // Runs backwards so that an erase shifts only children already handled.
        for (size_t k = children.size(); k-- > 0;) {
            const int32_t childId = children[k];
            // Children go first, so that nested groups collapse in one pass: a 0 holding a 2
            // holding a 6 becomes the 0 holding the 6, and then just the 6.
            Normalize(childId);
            GOPSNode& child = fNodes[static_cast<size_t>(childId)];
            // Code 4 is not unwrapped around a single child, as it would then compare equal to the
            // bare child; it goes only when it is empty.
            if ((child.code == 0 || child.code == 2) && child.children.size() == 1) {
                children[k] = child.children[0];
            } else if ((child.code == 0 || child.code == 2 || child.code == 4) && child.children.empty()) {
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }

    // Compares codes, child counts and child order. The indices are left out because they are
    // positions in two different lists.
    bool Equal(const std::vector<int32_t>& mine, const GOPSTree& other, const std::vector<int32_t>& theirs) const {
        if (mine.size() != theirs.size()) return false;
        for (size_t k = 0; k < mine.size(); ++k) {
            const GOPSNode& a = fNodes[static_cast<size_t>(mine[k])];
            const GOPSNode& b = other.fNodes[static_cast<size_t>(theirs[k])];
            if (a.code != b.code || !Equal(a.children, other, b.children)) return false;
        }
        return true;
    }

    // Lists a node before its children. Two equal normalized trees therefore give lists of the
    // same length, in which the same place means the same node.
    void Indices(int32_t id, std::vector<int32_t>& out) const {
        const GOPSNode& node = fNodes[static_cast<size_t>(id)];
        if (id != 0 && node.index >= 0) out.push_back(node.index);
        for (int32_t child : node.children) Indices(child, out);
    }

    void IndicesOf(int32_t id, int32_t code, std::vector<int32_t>& out) const {
        const GOPSNode& node = fNodes[static_cast<size_t>(id)];
        if (id != 0 && node.code == code && node.index >= 0) out.push_back(node.index);
        for (int32_t child : node.children) IndicesOf(child, code, out);
    }

    // Held by reference, so the entry list has to outlive the tree and must not change while the
    // tree is in use.
    const std::vector<GOPageSignature::Entry>& fEntries;
    size_t fLimit;
    std::vector<GOPSNode> fNodes;
    bool fFailed = false;
};

}  // namespace

GOPageSignature::GOPageSignature() = default;

// Reads one code byte per entry, followed by four value bytes where HasStoredValue says so; the
// last four bytes of the buffer are the checksum of all before them. An empty buffer gives an
// empty signature, anything malformed throws. Entries read this way have no object.
GOPageSignature::GOPageSignature(const GBuffer& bytes) {
    const int32_t n = bytes.Length();
    if (n == 0) return;
    const uint8_t* data = bytes.Data();
    if (n < 4) throw GOSimpleException(kCorruptMessage);
    const size_t body = static_cast<size_t>(n) - 4;
    if (GOPSChecksum(data, body) != GOPSReadInt(data + body)) throw GOSimpleException(kCorruptMessage);
    std::vector<Entry> entries;
    size_t at = 0;
    while (at < body) {
        const int32_t code = data[at++];
        int32_t value = -1;
        if (HasStoredValue(code)) {
            // `at` never exceeds `body`, so this unsigned difference cannot wrap.
            if (body - at < 4) throw GOSimpleException(kCorruptMessage);
            value = static_cast<int32_t>(GOPSReadInt(data + at));
            at += 4;
            // A reference names an entry before its own.
            if (code == kClipReference && (value < 0 || value >= static_cast<int32_t>(entries.size())))
                throw GOSimpleException(kCorruptMessage);
        }
        entries.push_back(Entry{code, value, nullptr});
    }
    if (entries.empty() || entries[0].code != kBeginPage) throw GOSimpleException(kCorruptMessage);
    fEntries.swap(entries);
}

GOPageSignature::~GOPageSignature() = default;

void GOPageSignature::Clear() {
    fEntries.clear();
    fIndex.reset();
}

// The object index is dropped because the new entry would be missing from it.
void GOPageSignature::AddEntry(int32_t code, int32_t value, GOObject* object) {
    fEntries.push_back(Entry{code, value, object});
    fIndex.reset();
}

// Decides the byte layout for both reading and writing. Changing the list makes bytes written
// earlier unreadable or read differently.
bool GOPageSignature::HasStoredValue(int32_t code) {
    switch (code) {
        case 0:
        case 2:
        case 4:
        case 6:
        case 7:
        case 13:
        case 17:
        case 21:
        case 34:
            return true;
        default:
            return false;
    }
}

bool GOPageSignature::IsStructural(int32_t code) {
    return (code >= 0 && code <= 7) || code == 20 || (code >= 25 && code <= 28) || code == 33 || code == 34;
}

// An entry takes one byte, or five with a stored value. Values of other codes and all objects are
// left out, so after reading back these are -1 and null.
void GOPageSignature::Serialize(GBuffer& out) const {
    out.Clear();
    if (fEntries.empty()) return;
    for (const Entry& entry : fEntries) {
        out.AppendByte(static_cast<uint8_t>(entry.code));
        if (HasStoredValue(entry.code)) GOPSAppendInt(out, static_cast<uint32_t>(entry.value));
    }
    // The sum is computed before the append starts, so it covers the entries alone.
    GOPSAppendInt(out, GOPSChecksum(out.Data(), static_cast<size_t>(out.Length())));
}

void GOPageSignature::SetPageIndex(int32_t index) {
    for (Entry& entry : fEntries)
        if (entry.code == kBeginPage) {
            entry.value = index;
            return;
        }
}

// Returns the first position that holds the object, or -1.
int32_t GOPageSignature::IndexOfObject(const GOObject* object) {
    if (!fIndex) {
        fIndex.reset(new std::map<const GOObject*, int32_t>());
        // Filled from the back so that the lowest position is written last and wins: an object at
        // 3 and 7 is found at 3.
        for (int32_t i = GetCount() - 1; i >= 0; --i) (*fIndex)[fEntries[static_cast<size_t>(i)].object] = i;
    }
    auto found = fIndex->find(object);
    return found == fIndex->end() ? -1 : found->second;
}

// Fills `m` with pairs of a position in A and one in B; one entry of A may serve several of B. Two
// empty signatures match with no pairs. With `partial`, the leaf pairs stay in `m` even if the
// structure then differs, provided every leaf of B was found.
bool GOPageSignature::Match(const GOPageSignature& a, const GOPageSignature& b, Mapping& m, bool partial) {
    m.clear();
    const std::vector<Entry>& A = a.fEntries;
    const std::vector<Entry>& B = b.fEntries;
    if (A.empty() || B.empty()) return A.empty() && B.empty();
    if (IsStructural(A[0].code) || IsStructural(B[0].code)) return false;
    const int32_t nA = static_cast<int32_t>(A.size());
    const int32_t nB = static_cast<int32_t>(B.size());
    // For each entry of B, its partner in A, or -1 while there is none.
    std::vector<int32_t> x(static_cast<size_t>(nB), -1);
    std::vector<bool> matched(static_cast<size_t>(nA), false);
    auto fill = [&] {
        m.clear();
        for (int32_t j = 0; j < nB; ++j)
            // Pairs arrive mostly in key order: the hint keeps that linear.
            if (x[static_cast<size_t>(j)] >= 0) m.emplace_hint(m.end(), x[static_cast<size_t>(j)], j);
    };

    // Leaves in order.
    std::vector<std::pair<int32_t, int32_t>> runs;
    int32_t cursor = -1;
    int32_t runStart = -1;
    for (int32_t j = 0; j < nB; ++j) {
        const Entry& e = B[static_cast<size_t>(j)];
        if (e.code > kInlinePS || e.code < 0) continue;
        if (IsStructural(e.code)) {
            // A run reaches from the first structural entry to the next leaf. One that no leaf
            // follows is never recorded, and so is not compared.
            if (runStart < 0) runStart = j;
            continue;
        }
        // The search goes on after the last match, so leaves pair in order. An entry of A that is
        // skipped stays unmatched and makes the check at the end fail, unless its code is exempt
        // there.
        int32_t k = cursor + 1;
        while (k < nA && !(A[static_cast<size_t>(k)].code == e.code && A[static_cast<size_t>(k)].value == e.value)) ++k;
        if (k >= nA) return false;
        x[static_cast<size_t>(j)] = k;
        matched[static_cast<size_t>(k)] = true;
        cursor = k;
        if (runStart >= 0) {
            runs.emplace_back(runStart, j);
            runStart = -1;
        }
    }
    if (partial) fill();

    // Structure between the leaves. The clip in force in A at a position is
    // found by replaying A once, forwards, as the runs come in order.
    GOPSTree treeA(A);
    GOPSTree treeB(B);
    int32_t replayAt = 0;
    int32_t replayStart = -1;  // the entry that set A's clip last; -1 none
    auto replayTo = [&](int32_t end) {
        while (replayAt < end) {
            const int32_t code = A[static_cast<size_t>(replayAt)].code;
            if (code == 33) {
                replayStart = -1;
                ++replayAt;
            } else if (GOPSIsClipStart(code)) {
                replayStart = replayAt;
                // A separate tree measures how far the clip reaches, so that its inner entries are
                // not taken for new clips and treeA is left alone.
                GOPSTree probe(A);
                const int32_t consumed = probe.Build(replayAt);
                replayAt += consumed > 0 ? consumed : 1;
            } else {
                ++replayAt;
            }
        }
    };
    for (const auto& run : runs) {
        int32_t bCur = run.first;
        // Starts in A right after the partner of the leaf before the run.
        int32_t aCur = run.first > 0 && x[static_cast<size_t>(run.first - 1)] >= 0 ? x[static_cast<size_t>(run.first - 1)] + 1 : 0;
        const int32_t aEnd = x[static_cast<size_t>(run.second)];
        while (bCur < run.second) {
            const Entry& eb = B[static_cast<size_t>(bCur)];
            const Entry* ea = aCur < nA ? &A[static_cast<size_t>(aCur)] : nullptr;
            if (GOPSIsClipStart(eb.code)) {
                treeB.Reset();
                const int32_t consumedB = treeB.Build(bCur);
                treeA.Reset();
                int32_t consumedA = aCur < aEnd ? treeA.Build(aCur) : 0;
                // A has no clip of its own here, so B's is compared with the one still in force in
                // A. Take A as page, 7, leaf, leaf and B as page, 7, leaf, 7, leaf, with positive
                // values on the 7s: the second 7 of B, at 3, finds nothing at 3 in A, the replay
                // comes back to 1, and entry 1 of A pairs with both 1 and 3.
                if (consumedA == 0) {
                    replayTo(aEnd);
                    treeA.Reset();
                    if (replayStart >= 0) treeA.Build(replayStart);
                }
                treeA.Normalize();
                treeB.Normalize();
                if (treeA.Failed() || treeB.Failed() || !treeA.Equals(treeB)) return false;
                std::vector<int32_t> ib;
                std::vector<int32_t> ia;
                treeB.Indices(ib);
                treeA.Indices(ia);
                for (size_t k = 0; k < ib.size() && k < ia.size(); ++k) x[static_cast<size_t>(ib[k])] = ia[k];
                // Marks the whole span, because closing codes and empty groups have no node left
                // that could mark them.
                for (int32_t k = aCur; k < aCur + consumedA && k < nA; ++k) matched[static_cast<size_t>(k)] = true;
                bCur += consumedB > 0 ? consumedB : 1;
                aCur += consumedA;
                continue;
            }
            if (eb.code == kBeginMarkedContainer) {
                if (ea && ea->code == kBeginMarkedContainer && ea->value == eb.value) {
                    x[static_cast<size_t>(bCur)] = aCur;
                    matched[static_cast<size_t>(aCur)] = true;
                    ++bCur;
                    ++aCur;
                    continue;
                }
                // Marked containers of B read as marked clip sequences in A.
                treeA.Reset();
                const int32_t consumedA = treeA.Build(aCur);
                std::vector<int32_t> sequences;
                // Collected before Normalize, which drops the empty sequences wanted here.
                treeA.IndicesOf(4, sequences);
                treeA.Normalize();
                // Only sequences that clip nothing may stand in for containers, so the normalized
                // tree has to be empty.
                if (treeA.Failed() || !treeA.IsEmpty() || sequences.empty()) return false;
                std::vector<int32_t> containers;
                int32_t openCount = 0;
                int32_t j = bCur;
                do {
                    if (j >= run.second) return false;
                    const int32_t code = B[static_cast<size_t>(j)].code;
                    if (code < kBeginMarkedContainer || code > kEndMarkedContainerContent) return false;
                    if (code == kBeginMarkedContainer) {
                        ++openCount;
                        containers.push_back(j);
                    } else if (code == kEndMarkedContainer) {
                        --openCount;
                    }
                    ++j;
                } while (openCount > 0);
                if (containers.size() != sequences.size()) return false;
                // Both lists are in order of opening, so the outer container pairs with the outer
                // sequence: begin, begin, end, end in B fits 4, 4, 5, 5 in A.
                for (size_t k = 0; k < containers.size(); ++k) x[static_cast<size_t>(containers[k])] = sequences[k];
                for (int32_t k = aCur; k < aCur + consumedA && k < nA; ++k) matched[static_cast<size_t>(k)] = true;
                bCur = j;
                aCur += consumedA;
                continue;
            }
            if (eb.code == kEndMarkedContainer || eb.code == kBeginMarkedContainerContent ||
                eb.code == kEndMarkedContainerContent) {
                if (!ea || ea->code != eb.code || ea->value != eb.value) return false;
                x[static_cast<size_t>(bCur)] = aCur;
                matched[static_cast<size_t>(aCur)] = true;
            }
            ++bCur;
            ++aCur;
        }
    }

    // Nothing in A may be left over, apart from the two codes exempted here.
    for (int32_t k = 0; k < nA; ++k)
        if (!matched[static_cast<size_t>(k)] && A[static_cast<size_t>(k)].code != kNoClip &&
            A[static_cast<size_t>(k)].code != kClipReference)
            return false;
    fill();
    return true;
}

void GOPageSignature::MapObjects(const GOPageSignature& a, const GOPageSignature& b, const GTable<int32_t>& indices,
                                 GTable<GOObject*>& out) {
    // Emptied before matching, so a failed match leaves no objects behind.
    out.RemoveAll();
    Mapping m;
    if (!Match(a, b, m, false)) return;
    for (int32_t i = 0; i < indices.Count(); ++i) {
        // One index can yield several objects, since an entry of A may pair with more than one of
        // B; entries without an object are passed over.
        auto range = m.equal_range(indices[i]);
        for (auto it = range.first; it != range.second; ++it)
            if (GOObject* object = b.fEntries[static_cast<size_t>(it->second)].object) out.Append(object);
    }
}
