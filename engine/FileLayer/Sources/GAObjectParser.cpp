#include "GAObjectParser.h"

#include <cstring>
#include <limits>
#include <memory>

#include "GAArrayNativeImp.h"
#include "GABoolNativeImp.h"
#include "GADictNativeImp.h"
#include "GAException.h"
#include "GANameNativeImp.h"
#include "GANativeIndirectReference.h"
#include "GANumberNativeImp.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GAObjectNativeImp.h"
#include "GAStreamNativeImp.h"
#include "GAStringNativeImp.h"
#include "GInStream.h"
#include "GName.h"
#include "GPartialInStream.h"

namespace {

constexpr int32_t kObjectParserError = 1000110;

GAObjectParser* gInstance = nullptr;

GAObjectNativeImp* NativePart(GAObjectImp* object) { return static_cast<GAObjectNativeImp*>(object); }

// Object and generation numbers are 32-bit: digits beyond that range stand
// for its nearest end, whose low bits then make the id.
int32_t IdPart(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

GAObjectParser::GAObjectParser() : fScanner(*this) {}

GAObjectParser::~GAObjectParser() {
    DestroyPending();
    fScanner.Release();
}

void GAObjectParser::SetInstance(GAObjectParser* instance) {
    GAObjectParser* old = gInstance;
    gInstance = instance;
    delete old;
}

GAObjectParser* GAObjectParser::GetInstance() { return gInstance; }

void InstallObjectParser() { GAObjectParser::SetInstance(new GAObjectParser()); }

void RemoveObjectParser() { GAObjectParser::SetInstance(nullptr); }

GAObjectImp* GAObjectParser::Parse(GInStream& input) { return Parse(input, nullptr); }

GAObjectImp* GAObjectParser::Parse(GInStream& input, GADocImp* doc) {
    fInput = &input;
    fDoc = doc;
    fInHeader = false;
    fNestedHeader = false;
    fPartId = GAObjectId();
    fResult = nullptr;
    fLookahead.Clear();
    bool parsed = false;
    try {
        parsed = parse_one_pdf_object();
    } catch (...) {
        // The input or the objects failed under the parse: nothing of it may
        // survive into the next one.
        DestroyPending();
        fLookahead = GAObjectToken();
        FlushScanner();
        fInput = nullptr;
        fDoc = nullptr;
        throw;
    }
    // The token read behind the object is dropped with everything else
    // read ahead (and the memory of its bytes with it).
    fLookahead = GAObjectToken();
    FlushScanner();
    fInput = nullptr;
    fDoc = nullptr;
    if (!parsed) throw GASimpleException(kObjectParserError);
    GAObjectImp* result = fResult;
    fResult = nullptr;
    return result;
}

GPartialInStream* GAObjectParser::OpenStreamData(int64_t offset) { return new GPartialInStream(*fInput, offset, -1); }

int32_t GAObjectParser::ReadInput(uint8_t* destination, int32_t maximum) {
    if (!fInput || maximum <= 0) return 0;
    const int32_t count = fInput->Read(fChunk, maximum);
    if (count <= 0) return 0;
    const int32_t n = count < maximum ? count : maximum;
    std::memcpy(destination, fChunk.Data(), static_cast<size_t>(n));
    fChunk.Clear();
    return n;
}

void GAObjectParser::FlushScanner() { fScanner.Flush(); }

void GAObjectParser::DestroyPending() {
    while (!fPending.IsEmpty()) {
        GAObjectImp* object = fPending[fPending.Count() - 1];
        fPending.RemoveAt(fPending.Count() - 1);
        object->Release();
    }
}

GAObjectImp* GAObjectParser::Enter(GAObjectImp* object) {
    ++fMade;
    if (object != GetNullObject()) {
        // Non-virtual: the object is new and has no parts yet.
        GAObjectNativeImp* native = NativePart(object);
        if (fDoc) native->GAObjectNativeImp::SetDoc(fDoc);
        if (fInHeader && object->GetType() != kGAIndirectReference) native->GAObjectNativeImp::SetId(fPartId);
    }
    object->AddRef();
    try {
        fPending.Append(object);
    } catch (...) {
        object->Release();
        throw;
    }
    return object;
}

void GAObjectParser::Take(GAObjectImp* object) {
    for (int32_t i = fPending.Count() - 1; i >= 0; --i) {
        if (fPending[i] == object) {
            fPending.RemoveAt(i);
            object->Release();
            return;
        }
    }
}

GAObjectToken& GAObjectParser::Lookahead() {
    if (fLookahead.kind == GAObjectToken::NONE) fScanner.Next(fLookahead);
    return fLookahead;
}

void GAObjectParser::Shift(int32_t below) const {
    // The start state, the symbols below and the new one.
    if (below + 2 > kMaxStackEntries) throw SyntaxError();
}

bool GAObjectParser::parse_one_pdf_object() {
    GAObjectImp* object = nullptr;
    try {
        object = pdf_object(0);
    } catch (const SyntaxError&) {
        // The only recovery: back to the start, where the parse fails.
        DestroyPending();
        return false;
    }
    // The register now holds the object alone; its reference passes to
    // the caller.
    for (int32_t i = fPending.Count() - 1; i >= 0; --i) {
        if (fPending[i] == object) {
            fPending.RemoveAt(i);
            break;
        }
    }
    DestroyPending();
    fResult = object;
    return true;
}

GAObjectImp* GAObjectParser::pdf_object(int32_t below) {
    // Only the value itself: a string inside it is bounded again.
    const bool contentsValue = fContentsValue;
    fContentsValue = false;
    GAObjectToken& token = Lookahead();
    Shift(below);
    switch (token.kind) {
    case GAObjectToken::INTEGEROBJ: {
        const int64_t value = token.integer;
        Consume();
        // "0 R" or "0 obj" behind the integer make it a reference or a header.
        GAObjectToken& next = Lookahead();
        if (next.kind == GAObjectToken::INDIRECT_REFERENCE_OBJECT) {
            Shift(below + 1);
            const uint32_t generation = static_cast<uint32_t>(IdPart(next.integer)) & 0xFFFFu;
            Consume();
            const GAObjectId id(static_cast<uint32_t>(IdPart(value)) & GAObjectId::kNumberMask,
                                static_cast<uint16_t>(generation));
            return Enter(new GANativeIndirectReference(id));
        }
        if (next.kind == GAObjectToken::INDIRECT_OBJECT) {
            Shift(below + 1);
            const int32_t generation = IdPart(next.integer);
            Consume();
            return pdf_indirect_obj(below + 2, IdPart(value), generation);
        }
        // Exact up to 2^53, far beyond any file offset or length.
        return Enter(new GANumberNativeImp(static_cast<double>(value)));
    }
    case GAObjectToken::REALOBJ: {
        const double value = token.real;
        Consume();
        return Enter(new GANumberNativeImp(value));
    }
    case GAObjectToken::STRINGLIT: {
        GAObjectImp* object = Enter(new GAStringNativeImp(token.bytes, false));
        Consume();
        return object;
    }
    case GAObjectToken::HEXSTRINGLIT: {
        if (token.bytes.Length() > kMaxHexStringLength && !contentsValue) throw SyntaxError();
        GAObjectImp* object = Enter(new GAStringNativeImp(token.bytes, true));
        Consume();
        return object;
    }
    case GAObjectToken::FALSEOBJ:
        Consume();
        return Enter(new GABoolNativeImp(false));
    case GAObjectToken::TRUEOBJ:
        Consume();
        return Enter(new GABoolNativeImp(true));
    case GAObjectToken::NULLOBJ:
        Consume();
        return Enter(GetNullObject());
    case GAObjectToken::NAME: {
        GAObjectImp* object = Enter(new GANameNativeImp(token.bytes));
        Consume();
        return object;
    }
    case GAObjectToken::BEGINARRAY:
        Consume();
        return pdf_array_obj(below);
    case GAObjectToken::BEGINDICT: {
        Consume();
        GADictNativeImp* dictionary = pdf_dictionary_obj(below);
        // "stream" behind the dictionary makes it a stream.
        GAObjectToken& next = Lookahead();
        if (next.kind != GAObjectToken::STREAMLIT) return dictionary;
        Shift(below + 1);
        const int64_t offset = next.offset;
        Consume();
        return pdf_stream_obj(dictionary, offset);
    }
    default:
        throw SyntaxError();
    }
}

GAObjectImp* GAObjectParser::pdf_array_obj(int32_t below) {
    // On the stack: "[", then the list of elements once there is one.
    GAArrayNativeImp* array = nullptr;
    for (;;) {
        const int32_t under = array ? below + 2 : below + 1;
        if (Lookahead().kind == GAObjectToken::ENDARRAY) {
            Shift(under);
            Consume();
            if (!array) Enter(array = new GAArrayNativeImp());
            return array;
        }
        GAObjectImp* element = pdf_object(under);
        if (!array) Enter(array = new GAArrayNativeImp());
        array->AppendRaw(element);
        Take(element);
    }
}

GADictNativeImp* GAObjectParser::pdf_dictionary_obj(int32_t below) {
    // On the stack: "<<", then the list of pairs once there is one, then
    // the key of the pair being read.
    GADictNativeImp* dictionary = nullptr;
    for (;;) {
        const int32_t under = dictionary ? below + 2 : below + 1;
        GAObjectToken& token = Lookahead();
        if (token.kind == GAObjectToken::ENDDICT) {
            Shift(under);
            Consume();
            if (!dictionary) Enter(dictionary = new GADictNativeImp());
            return dictionary;
        }
        // A key must be a name.
        if (token.kind != GAObjectToken::NAME) throw SyntaxError();
        Shift(under);
        GBuffer key;
        key.Swap(token.bytes);
        Consume();
        if (Lookahead().kind == GAObjectToken::LEXERROR && fScanner.GetState() == GAObjectScanner::kInitial &&
            fScanner.SkipKeyword() > 0) {
            Consume();
            ++fPassedOver;
            continue;
        }
        fContentsValue = key == GBuffer("Contents");
        GAObjectImp* value = pdf_object(under + 1);
        if (!dictionary) Enter(dictionary = new GADictNativeImp());
        // A later value under the same key replaces the earlier one.
        dictionary->PutRaw(GName(key), value);
        Take(value);
    }
}

GAObjectImp* GAObjectParser::pdf_indirect_obj(int32_t below, int32_t number, int32_t generation) {
    const GAObjectId id(static_cast<uint32_t>(number) & GAObjectId::kNumberMask,
                        static_cast<uint16_t>(static_cast<uint32_t>(generation) & 0xFFFFu));
    const bool outermost = !fInHeader;
    if (outermost) {
        fInHeader = true;
        fNestedHeader = false;
        fPartId = GAObjectId(id.GetNumber() | GAObjectId::kDirect, id.GetGeneration());
    } else {
        fNestedHeader = true;
    }
    GAObjectImp* object = pdf_object(below);
    if (outermost) fInHeader = false;
    // The shared null object never takes a number; containers pass theirs
    // on to their direct children, which already carry it unless another
    // header stood inside this object.
    if (object != GetNullObject()) {
        if (outermost && !fNestedHeader)
            NativePart(object)->GAObjectNativeImp::SetId(id);
        else
            NativePart(object)->SetId(id);
    }
    return object;
}

GAObjectImp* GAObjectParser::pdf_stream_obj(GADictNativeImp* dictionary, int64_t offset) {
    // The stream reads its data later, through a clone of the input.
    std::unique_ptr<GPartialInStream> data(OpenStreamData(offset));
    GAStreamNativeImp* stream = new GAStreamNativeImp(dictionary, data.get());
    data.release();
    Enter(stream);
    Take(dictionary);
    return stream;
}
