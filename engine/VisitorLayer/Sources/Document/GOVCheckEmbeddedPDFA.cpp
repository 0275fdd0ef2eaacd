/*
 * Finds embedded files that do not claim PDF/A part 1 or 2, by scanning their decoded bytes for
 * text instead of parsing them. At the end of the document a visitor walks from the catalog and
 * gathers the embedded streams with their names; Judge then reads each one in chunks, and the
 * verdicts "not a PDF" and "no claim" become hits. One byte budget is shared by all streams, so
 * the order in which they are found decides which stay unjudged once it is used up.
 */
#include "GOVCheckEmbeddedPDFA.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAVCheckFileSpecs.h"
#include "GAVisitor.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVEmbeddedPDFAName = 494556;
constexpr int32_t kGOVEmbeddedPDFAMessage = 4306980;
constexpr uint32_t kGOVEmbeddedPDFACategory = 0xffffffffu;
constexpr int32_t kGOVEmbeddedPDFAChunk = 1 << 16;
// A PDF header may follow some bytes of junk, within the first kilobyte.
constexpr size_t kGOVEmbeddedPDFAHeaderWindow = 1024;
// What of the text read is kept to find a claim that spans two reads.
constexpr size_t kGOVEmbeddedPDFAOverlap = 256;

const char kGOVEmbeddedPDFANamespace[] = "http://www.aiim.org/pdfa/ns/id/";

bool GOVEmbeddedPDFASpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether `text` holds a part property of 1 or 2 with any prefix, as an
// element ("prefix:part>2<") or as an attribute ("prefix:part='2'").
bool GOVEmbeddedPDFAPartClaim(const std::string& text) {
    // Each occurrence is tried, since an earlier ":part" may belong to unrelated text. A failed
    // try resumes the search one byte further on.
    for (size_t at = text.find(":part"); at != std::string::npos; at = text.find(":part", at + 1)) {
        size_t i = at + 5;
        while (i < text.size() && GOVEmbeddedPDFASpace(text[i])) ++i;
        // Text that ends inside a claim is no match yet. Judge keeps the tail of what it read and
        // asks again once more bytes have been added.
        if (i >= text.size()) continue;
        // Stays 0 for the element form, which makes the final test look for '<' instead of a
        // closing quote.
        char quote = 0;
        if (text[i] == '>') {
            ++i;
        } else if (text[i] == '=') {
            ++i;
            while (i < text.size() && GOVEmbeddedPDFASpace(text[i])) ++i;
            if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
            quote = text[i++];
        } else {
            continue;
        }
        while (i < text.size() && GOVEmbeddedPDFASpace(text[i])) ++i;
        if (i >= text.size() || (text[i] != '1' && text[i] != '2')) continue;
        ++i;
        while (i < text.size() && GOVEmbeddedPDFASpace(text[i])) ++i;
        // The value has to end right after the digit and optional white space. In "x:part>12<" the
        // character after the 1 is a 2, so it does not pass as part 1.
        if (i < text.size() && text[i] == (quote ? quote : '<')) return true;
    }
    return false;
}

// Collects the embedded file streams of the file specifications reached,
// each stream once.
class GOVEmbeddedPDFAFinder : public GAVisitor {
public:
    struct Found {
        GAObject stream;
        GString name;
    };

    // Takes at most one stream from a file specification: the one under "UF" if there is one,
    // otherwise the one under "F".
    void BeginDict(const GADict& dict) override {
        if (!GAVCheckFileSpecs::IsFileSpec(dict)) return;
        GAObject files;
        GOVDocumentSupport::ReadEntry(dict, GName("EF"), files);
        if (files.GetType() != kGADict) return;
        for (const char* key : {"UF", "F"}) {
            GAObject stream;
            GOVDocumentSupport::ReadEntry(GADict(files), GName(key), stream);
            if (stream.GetType() != kGAStream) continue;
            // A stream that was already collected ends the work on this specification, so a shared
            // stream keeps the name of the specification that reached it first.
            if (!fSeen.insert(stream.GetObjectImp()).second) return;
            fFound.push_back({stream, NameOf(dict)});
            return;
        }
    }

    const std::vector<Found>& GetFound() const { return fFound; }

private:
    // Gives the first non-empty text of "UF" and "F", or an empty string when neither holds one.
    static GString NameOf(const GADict& spec) {
        for (const char* key : {"UF", "F"}) {
            GAObject name;
            GOVDocumentSupport::ReadEntry(spec, GName(key), name);
            if (name.GetType() != kGAString) continue;
            GString text;
            GAString(name).GetText(text);
            if (!text.IsEmpty()) return text;
        }
        return GString();
    }

    // Serves only to compare streams by address; the pointers are never followed.
    std::set<const GAObjectImp*> fSeen;
    std::vector<Found> fFound;
};

}  // namespace

GOVCheckEmbeddedPDFA::GOVCheckEmbeddedPDFA() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVEmbeddedPDFACategory);
    SetGroupingClass(kGroupLastOnly);
}

void GOVCheckEmbeddedPDFA::Register() { GOVRegistry::RegisterPrototype(new GOVCheckEmbeddedPDFA()); }

void GOVCheckEmbeddedPDFA::GetName(GString& out) const { GStringTable::GetString(kGOVEmbeddedPDFAName, out); }
void GOVCheckEmbeddedPDFA::GetDescription(GString& out) const { GStringTable::GetString(kGOVEmbeddedPDFAName, out); }

void GOVCheckEmbeddedPDFA::SetUpMessages() { SetMessage(kGOVEmbeddedPDFAMessage); }

// Reads until both the namespace and the part claim have turned up, the data ends or the limit is
// reached. The two may appear in different reads and in either order, so each is remembered in its
// own flag. Every way out goes through `answer`, which keeps `consumed` right for the caller's
// budget.
GOVCheckEmbeddedPDFA::Verdict GOVCheckEmbeddedPDFA::Judge(GInStream& data, int64_t limit, int64_t* consumed) {
    std::string head;
    std::string window;
    bool header = false;
    bool space = false;
    bool part = false;
    int64_t read = 0;
    auto answer = [&](Verdict verdict) {
        if (consumed) *consumed = read;
        return verdict;
    };
    GBuffer chunk;
    while (!(space && part)) {
        // The unread rest could still hold the claim, so stopping at the limit gives no verdict
        // instead of kNoClaim.
        if (read >= limit) return answer(kUnjudged);
        const int64_t left = limit - read;
        // With a limit of 100000, the first request is for 65536 bytes and, if that is filled, the
        // second for the remaining 34464.
        const int32_t ask = left < kGOVEmbeddedPDFAChunk ? static_cast<int32_t>(left) : kGOVEmbeddedPDFAChunk;
        const int32_t got = data.Read(chunk, ask);
        if (got <= 0) break;
        read += got;
        const std::string text(reinterpret_cast<const char*>(chunk.Data()), static_cast<size_t>(got));
        if (!header) {
            // Reads may be short, so the head is gathered over several of them. The file is given
            // up as no PDF only once the full 1024 bytes are there without the signature.
            if (head.size() < kGOVEmbeddedPDFAHeaderWindow)
                head += text.substr(0, kGOVEmbeddedPDFAHeaderWindow - head.size());
            header = head.find("%PDF-") != std::string::npos;
            if (!header && head.size() >= kGOVEmbeddedPDFAHeaderWindow) return answer(kNotPDF);
        }
        window += text;
        space = space || window.find(kGOVEmbeddedPDFANamespace) != std::string::npos;
        part = part || GOVEmbeddedPDFAPartClaim(window);
        // Cut only after both searches, so each search sees the new text joined to the last 256
        // bytes of the text before it.
        if (window.size() > kGOVEmbeddedPDFAOverlap) window.erase(0, window.size() - kGOVEmbeddedPDFAOverlap);
    }
    // Tested before the header, so that data broken off by an error is not reported as being no
    // PDF.
    if (data.DataError() != 0) return answer(kUnjudged);
    if (!header) return answer(kNotPDF);
    return answer(space && part ? kClaimsPDFA : kNoClaim);
}

void GOVCheckEmbeddedPDFA::EndDocument(GODocument* document) {
    if (!ShouldReport(document)) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    GOVEmbeddedPDFAFinder finder;
    GADeepProcessingStrategy strategy;
    catalog.Accept(finder, strategy);
    int64_t budget = kDocumentLimit;
    for (const GOVEmbeddedPDFAFinder::Found& found : finder.GetFound()) {
        // The budget equals four files read up to the full kReadLimit. Streams left over when it
        // is gone produce no hit.
        if (budget <= 0) break;
        Verdict verdict = kUnjudged;
        try {
            std::unique_ptr<GInStream> data(GAStream(found.stream).GetInStream(true));
            int64_t consumed = 0;
            // A file gets the smaller of its own limit and what is left: with 10 MB of budget
            // remaining, it is judged on at most 10 MB. Without a data stream the verdict stays
            // kUnjudged.
            if (data) verdict = Judge(*data, budget < kReadLimit ? budget : kReadLimit, &consumed);
            budget -= consumed;
        } catch (const GMemoryException&) {
            // Handlers are tried in order, so this one and the next must stay above the general
            // GException handler, which would turn the exceptions it catches into a mere missing
            // verdict.
            throw;
        } catch (const GAbortException&) {
            throw;
        } catch (const GException&) {
            // A stream that cannot be decoded is damage reported elsewhere.
            verdict = kUnjudged;
        }
        if (verdict == kClaimsPDFA || verdict == kUnjudged) continue;
        LogHitWithText(GBuffer("FileName"), found.name);
        SetFailed();
    }
}
