#pragma once
// The PDF object syntax parser: reads one object from an input stream and
// builds it as file-backed objects, with no syntax tree in between. Every
// place where the file layer reads an object goes through it: an indirect
// object at its offset ("12 0 obj ... endobj"), a trailer dictionary, a
// cross-reference stream, the objects of an object stream and those found
// by the repair scan.
//
// A parse reads one object and stops. Only where the object could still
// continue (after an integer, which "0 R" or "0 obj" would turn into a
// reference or a header, and after a dictionary, which "stream" would turn
// into a stream) is one more token read, and dropped; "endobj" is never
// required and nothing after the object is checked. After "stream" and its
// line end the parse ends at once, so stream data are never scanned: the
// stream reads them later from the input's own bytes.
//
// One process-wide instance exists while the object layer runs. It has no
// lock: parses must run one at a time.
#include <cstdint>

#include "GAObjectId.h"
#include "GAObjectScanner.h"
#include "GAObjectScannerInput.h"
#include "GBuffer.h"
#include "GTable.h"

class GADictNativeImp;
class GADocImp;
class GAObjectImp;
class GInStream;
class GPartialInStream;

class GAObjectParser : private GAObjectScannerInput {
public:
    // A parse whose grammar needs more states on its stack fails: deep
    // nesting ends in the parser error, never in an exhausted stack.
    static constexpr int32_t kMaxStackEntries = 10000;
    // Longer hexadecimal strings fail the parse, except the value of a
    // dictionary's "Contents": signers reserve room for their signature
    // value there, and values with time stamps and revocation data reach
    // hundreds of kilobytes.
    static constexpr int32_t kMaxHexStringLength = 65535;

    GAObjectParser();
    ~GAObjectParser() override;
    GAObjectParser(const GAObjectParser&) = delete;
    GAObjectParser& operator=(const GAObjectParser&) = delete;

    // Deletes the current instance and installs `instance` (or none).
    static void SetInstance(GAObjectParser* instance);
    static GAObjectParser* GetInstance();

    // Reads one object from `input`, which must be positioned at its first
    // byte and must rewind to it (a stream's data are read later through a
    // clone of it). Returns the object with one reference for the caller:
    // a new direct object (no number, no document) unless the input starts
    // with an object header, whose number and generation it then carries.
    // A syntax error throws GASimpleException 1000110 ("Corrupt PDF: Parser
    // error"); failures of the input pass through unchanged. Nothing built
    // by a failed parse survives it.
    GAObjectImp* Parse(GInStream& input);
    // The same, with every object it builds belonging to `doc` already, as
    // SetDoc would give it afterwards.
    GAObjectImp* Parse(GInStream& input, GADocImp* doc);

    // How many values all parses so far passed over: a bare keyword where a
    // dictionary value belongs ("/Rotate NaN") leaves its key out and the
    // rest of the dictionary is read, as readers do. A caller that compares
    // the count before and after a parse learns that the object was repaired.
    int64_t GetPassedOverCount() const { return fPassedOver; }
    // The objects made by every parse so far, parts included: the
    // difference over one parse is the size of what it read.
    int64_t GetMadeCount() const { return fMade; }

    // A new stream (the caller owns it) over a clone of the parse's input,
    // from `offset` bytes after the input's start to its end.
    GPartialInStream* OpenStreamData(int64_t offset);

    // The scanner's source: at most `maximum` bytes of the input; 0 at its
    // end or outside a parse.
    int32_t ReadInput(uint8_t* destination, int32_t maximum) override;

    // Drops everything the scanner has read ahead: the next parse starts
    // afresh at position 0.
    void FlushScanner();

    // Destroys the objects a failed parse leaves behind (the shared null
    // object only loses the parse's reference) and empties the register.
    void DestroyPending();

private:
    struct SyntaxError {};

    // The grammar, one function per construct; `below` is the number of
    // grammar symbols on the parse stack under the construct.
    bool parse_one_pdf_object();
    GAObjectImp* pdf_object(int32_t below);
    GAObjectImp* pdf_array_obj(int32_t below);
    GADictNativeImp* pdf_dictionary_obj(int32_t below);
    GAObjectImp* pdf_indirect_obj(int32_t below, int32_t number, int32_t generation);
    GAObjectImp* pdf_stream_obj(GADictNativeImp* dictionary, int64_t offset);

    // The next token, read only when none is waiting.
    GAObjectToken& Lookahead();
    // The waiting token was used.
    void Consume() { fLookahead.Clear(); }
    // A symbol goes onto the stack above `below` others.
    void Shift(int32_t below) const;

    // The register of objects that belong to nothing yet: it holds one
    // reference to each, so a failed parse can let them go.
    GAObjectImp* Enter(GAObjectImp* object);
    // The object became part of another one, which holds it now.
    void Take(GAObjectImp* object);

    GInStream* fInput = nullptr;
    GAObjectImp* fResult = nullptr;
    GAObjectScanner fScanner;
    GAObjectToken fLookahead;
    GTable<GAObjectImp*> fPending;
    GBuffer fChunk;
    int64_t fPassedOver = 0;
    int64_t fMade = 0;
    // The next object read is the value of a "Contents" key.
    bool fContentsValue = false;
    // The document the parse builds for, or null.
    GADocImp* fDoc = nullptr;
    // Inside an object header: the id the direct parts get as they are
    // made, so that no walk has to give it to them afterwards.
    bool fInHeader = false;
    GAObjectId fPartId;
    // A header met inside another object's: its parts then take their ids
    // by the walk, as they always did.
    bool fNestedHeader = false;
};

// The hooks through which the object layer's start-up and shut-down make
// and delete the process-wide instance.
void InstallObjectParser();
void RemoveObjectParser();
