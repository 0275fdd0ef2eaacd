#pragma once
// Reads a string file (".lng"): one or more tables, each a language, an
// encoding and numbered texts, with comments and conditional blocks.
//
//   StringTable frFR UnicodeEncoding
//       String  2450,   "Exception générale"
//       String  Next,   "Mémoire insuffisante"
//       // a comment          /* a comment */
//   #ifdef Unix_ENV
//       String  2460,   "first part, "
//                       "second part"
//   #endif
//   EndStringTable
//
// Tokens are separated by space, TAB, CR and LF. Outside a table every token
// but "StringTable" is ignored; inside one, a token that is no item, comment
// or conditional ends the table ("EndStringTable" by convention). A file
// starting with a UTF-16 byte-order mark is UTF-16; each table header
// switches the decoding of what follows to the encoding it names.
//
// Subclasses decide what happens to the texts (AddString) and may take
// further directives.
#include <cstdint>

#include "GNonCopyable.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GBin2TextStream;
class GEncoding;

class GStringFileReaderBase : private GNonCopyable {
public:
    explicit GStringFileReaderBase(const GPathName& path);
    virtual ~GStringFileReaderBase();

    // Reads the whole file. Errors of the file and text streams propagate,
    // with the file named in front of their message; a conditional block cut
    // off by the end of the file raises 2453 ("Unexpected end of data").
    void ReadFile();

    const GPathName& Path() const { return fPath; }
    // The language of the table being read; after ReadFile, that of the
    // file's last table (empty when it has none).
    const GString& Language() const { return fLanguage; }
    // The encoding the table being read names (null for an unknown name).
    GEncoding* Encoding() const { return fEncoding; }
    // The conditional symbols that count as defined.
    GTable<GString>& Symbols() { return fSymbols; }

protected:
    // Defines the platform's symbol: "Unix_ENV" on this platform.
    virtual void AddPlatformSymbols();
    // "English", "French", "German", "Spanish" and the quoted "Neutral"
    // token become the language codes.
    virtual void NormalizeLanguage();
    // A token of a table that is not "String": comments and directives.
    // False ends the table.
    virtual bool HandleOtherToken(const GString& token, GBin2TextStream& stream);
    // A "#" token that is no conditional; false (ends the table) here.
    virtual bool HandleUnknownDirective(const GString& token, GBin2TextStream& stream);
    // "#ifdef", "#ifndef" and "#endif"; false for any other token.
    virtual bool HandleConditional(const GString& token, GBin2TextStream& stream);
    virtual void BeginFile();
    virtual void EndFile();
    virtual void BeginTable();
    virtual void AddString(int32_t id, const GString& text) = 0;

private:
    // The next token: a token given back by a comment, else the next word of
    // the stream. False at the end of the data.
    bool NextToken(GBin2TextStream& stream, GString& token);
    void ReadTable(GBin2TextStream& stream);
    // Reads the quoted parts of an item's text; false when the end of the
    // file cut the text off.
    bool ReadItemText(GBin2TextStream& stream, GString& text);
    void SkipBlock(GBin2TextStream& stream);
    bool SkipComment(GBin2TextStream& stream);

    GPathName fPath;
    GTable<GString> fSymbols;
    GString fLanguage;
    GEncoding* fEncoding;
    // What followed "*/" in the token that closed a comment.
    GString fPendingToken;
};
