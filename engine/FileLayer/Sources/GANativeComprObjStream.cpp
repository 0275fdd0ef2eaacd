/*
 * Turns the contents of an object stream into separate loaded objects. ReadObjectStream collects
 * the object numbers from the header, then parses the object part in one go by wrapping it in
 * brackets, so that the parser sees a single array. TakeObjects then pairs numbers and elements by
 * position and keeps those that the cross-reference data still places in this stream. The two
 * calls belong together, since the second relies on the number table and native array of the
 * first.
 */
#include "GANativeComprObjStream.h"

#include <memory>

#include "GAArray.h"
#include "GAArrayNativeImp.h"
#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAObjectNativeImp.h"
#include "GAObjectParser.h"
#include "GANativeFactoryBase.h"
#include "GAXRef.h"
#include "GAStream.h"
#include "GKeywordTokenizer.h"
#include "GName.h"
#include "GPartialInStream.h"

namespace {

const int32_t kParserError = 1000110;

const GName kKeyN("N");
const GName kKeyFirst("First");

}  // namespace

GANativeComprObjStream::GANativeComprObjStream(GInStream* source)
    : fSource(source), fPending("[ "), fEnded(false), fClosed(false) {}

// Used by Clone, so that the copy resumes with the same undelivered brackets and end flags.
GANativeComprObjStream::GANativeComprObjStream(GInStream* source, const GBuffer& pending, bool ended, bool closed)
    : fSource(source), fPending(pending.Data(), pending.Length()), fEnded(ended), fClosed(closed) {}

GANativeComprObjStream::~GANativeComprObjStream() { delete fSource; }

GInStream* GANativeComprObjStream::Clone() {
    GInStream* source = fSource->Clone();
    if (!source) return nullptr;
    return new GANativeComprObjStream(source, fPending, fEnded, fClosed);
}

int32_t GANativeComprObjStream::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    GBuffer piece;
    // Once the opening bytes are gone, data passes straight from the source until it gives nothing
    // more.
    if (fPending.IsEmpty() && !fEnded) {
        const int32_t n = fSource->Read(piece, max);
        if (n > 0) {
            out.Append(piece);
            return out.Length();
        }
        fEnded = true;
    }
    // fClosed makes this happen once. The three closing bytes may go out over several calls: with
    // max 2, the first delivers the space and bracket, the next the zero byte.
    if (fEnded && !fClosed) {
        fPending.Append(" ]");
        fPending.AppendByte(0);
        fClosed = true;
    }
    if (!fPending.IsEmpty()) {
        const int32_t n = fPending.Length() < max ? fPending.Length() : max;
        out.Append(fPending.Data(), n);
        fPending.Delete(0, n);
        // Pending bytes leave room: the source fills it.
        if (out.Length() < max && !fEnded) {
            const int32_t more = fSource->Read(piece, max - out.Length());
            if (more > 0)
                out.Append(piece);
            else
                fEnded = true;
        }
    }
    return out.IsEmpty() ? -1 : out.Length();
}

void GANativeComprObjStream::Rewind() {
    fSource->Rewind();
    fPending = GBuffer("[ ");
    fEnded = false;
    fClosed = false;
}

void GANativeComprObjStream::ReadObjectStream(const GAObject& objectStream, GTable<uint32_t>& numbers,
                                              GAArray& objects) {
    numbers.RemoveAll();
    if (objectStream.GetType() != kGAStream) throw GASimpleException(kParserError);
    const GAStream stream(objectStream);
    GADict dict;
    stream.GetDict(dict);
    GANumber value;
    dict.GetNumber(value, kKeyN);
    const int32_t count = value.GetLong();
    dict.GetNumber(value, kKeyFirst);
    const int64_t first = value.GetInt64();
    if (first < 0) throw GASimpleException(kParserError);

    {
        // The header: count pairs of integers, anything else skipped; the
        // pairs' offsets are not used.
        GKeywordTokenizer header(stream.GetInStream(true), GDict<GBuffer, int32_t>(),
                                 GKeywordTokenizer::DefaultDelimiters());
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t half = 0; half < 2; ++half) {
                int32_t code = 0;
                while ((code = header.NextToken()) != GKeywordTokenizer::kInteger) {
                    if (code == GKeywordTokenizer::kEnd) throw GASimpleException(kParserError);
                }
                // The offset half is read only to step over it. The mask keeps the low 29 bits of
                // the number.
                if (half == 0) numbers.Append(static_cast<uint32_t>(header.Int64Value()) & 0x1FFFFFFFu);
            }
        }
    }

    GAObjectParser* parser = GAObjectParser::GetInstance();
    if (!parser) throw GASimpleException(kParserError);
    // A second stream is opened because the tokenizer has consumed the first. The reader owns the
    // partial stream and deletes it on every exit, exceptions included.
    GANativeComprObjStream input(new GPartialInStream(stream.GetInStream(true), first, -1));
    GAObject parsed(nullptr);
    parsed.Attach(parser->Parse(input));
    GAObjectNativeImp* array = GAObjectNativeImp::Native(parsed.GetObjectImp());
    // An indirect result is refused as well: the wrapping brackets must yield a direct array.
    if (!array || array->GetType() != kGAArray || !array->IsDirect()) throw GASimpleException(kParserError);
    array->SetDoc(GAObjectNativeImp::Native(objectStream.GetObjectImp())->GetDocImp());
    objects = GAArray(parsed);
}

void GANativeComprObjStream::TakeObjects(const GAObjectId& streamId, const GTable<uint32_t>& numbers,
                                         const GAArray& objects, GAXRef& xref, GANativeFactoryBase& factory,
                                         GTable<GAObject>& taken) {
    // The stored elements: a reference must not be resolved here.
    const GTable<GAObjectImp*>& elements = static_cast<GAArrayNativeImp*>(objects.GetObjectImp()->AsArray())->Elements();
    // The header and the parsed array may differ in length; surplus entries on either side are
    // ignored.
    for (int32_t i = 0; i < numbers.Count() && i < elements.Count(); ++i) {
        GAObjectNativeImp* native = GAObjectNativeImp::Native(elements[i]);
        if (!native || native->GetType() == kGAIndirectReference) continue;
        // Objects in an object stream have generation 0 by definition, so the header gives only
        // the number.
        const GAObjectId id(numbers[i] & GAObjectId::kNumberMask, 0);
        // An incremental update can move an object elsewhere while its old copy stays in this
        // stream; such a copy must not be taken.
        if (!xref.IsInObjectStream(id) || xref.GetObjectStream(id).GetNumber() != streamId.GetNumber()) continue;
        // An object already loaded may be in use or changed, so the copy from the stream must not
        // replace it.
        if (factory.IsLoaded(id)) continue;
        native->SetId(id);
        taken.Append(GAObject(elements[i]));
    }
}
