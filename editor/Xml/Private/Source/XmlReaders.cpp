/*
 * Parses a document by recursive descent: each parse method takes one construct from the shared
 * stream and gives up with false at the first failure. The message stays in fErrorText, and run
 * copies it from the nested reader to its caller, so the innermost error reaches the top. To
 * choose a reader, the code saves a restore point, reads ahead and goes back, since nested readers
 * expect their own opening token. The prolog has to come before the root, because attribute values
 * are decoded with the DTD found there. Finished parts move upwards through the take methods,
 * while the declaration readers fill a Dtd they hold by reference.
 */
#include "XmlReaders.h"

#include <cxxabi.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <typeinfo>

#include "XmlStreams.h"

namespace Xml {

namespace {

std::string className(const std::type_info& type) {
    int status = 0;
    // The buffer comes from malloc, hence std::free below, which also accepts null. When
    // demangling fails, the mangled name is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return "class " + name;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Drops the first and last byte without looking at them, so callers pass a token known to be
// quoted: "ab" with its quotes has 4 bytes and gives the 2 from index 1. Anything shorter than two
// bytes gives an empty string.
std::string unquoted(const std::string& token) {
    return token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string();
}

}  // namespace

// Reader

Reader::~Reader() = default;

void Reader::setError(InStream& in, const std::string& message) {
    // snprintf never writes past the buffer: a longer text is cut.
    char buffer[256];
    // typeid on the object itself gives the derived reader's type, so the message names the reader
    // that failed. The class name stands last and is the first part lost when the text is cut.
    std::snprintf(buffer, sizeof buffer, "(line = %ld, column = %ld) %s <%s>", static_cast<long>(in.line()),
                  static_cast<long>(in.column()), message.c_str(), className(typeid(*this)).c_str());
    fErrorText = buffer;
}

bool Reader::readToken(InStream& in, std::string& out) {
    if (in.readToken(out)) return true;
    setError(in, in.errorText());
    return false;
}

bool Reader::expect(InStream& in, const std::string& text) {
    if (in.expect(text)) return true;
    setError(in, in.errorText());
    return false;
}

bool Reader::readQuoted(InStream& in, std::string& out) {
    if (in.readQuoted(out)) return true;
    setError(in, in.errorText());
    return false;
}

bool Reader::readName(InStream& in, std::string& out) {
    if (in.readName(out)) return true;
    setError(in, in.errorText());
    return false;
}

bool Reader::readCharData(InStream& in, std::string& out) {
    if (in.readCharData(out)) return true;
    setError(in, in.errorText());
    return false;
}

// A failed peek also goes back to the start, but leaves its message in fErrorText. Some callers
// accept such a failure, so the text means something only after a parse has returned false.
bool Reader::peekToken(InStream& in, std::string& out) {
    const InStream::RestorePoint point = in.savePoint();
    const bool read = readToken(in, out);
    in.restorePoint(point);
    return read;
}

int32_t Reader::readRepetition(InStream& in) {
    const InStream::RestorePoint point = in.savePoint();
    std::string token;
    if (!readToken(in, token)) return 0;
    if (token == "?") return kOptional;
    if (token == "*") return kZeroOrMore;
    if (token == "+") return kOneOrMore;
    // The token was no suffix and belongs to the caller. In "(a, b)" the comma after a is read
    // here, put back, and the name counts as occurring once.
    in.restorePoint(point);
    return kOnce;
}

bool Reader::run(Reader& reader, InStream& in) {
    if (reader.parse(in)) return true;
    takeError(reader);
    return false;
}

// Passes over whitespace, comments and processing instructions in any mix and stops in front of
// the first other token, which stays unread. Reaching the end of the input is a success.
bool Reader::skipMisc(InStream& in) {
    while (true) {
        in.skipWhitespace();
        if (in.isEOF()) return true;
        std::string token;
        if (!peekToken(in, token)) return in.isEOF();
        if (token == "<!--") {
            CommentReader comment;
            if (!run(comment, in)) return false;
        } else if (token == "<?") {
            PIReader instruction;
            if (!run(instruction, in)) return false;
        } else {
            return true;
        }
    }
}

// Comments and processing instructions

bool CommentReader::parse(InStream& in) {
    if (!expect(in, "<!--")) return false;
    if (in.readUntil("-->")) return true;
    setError(in, in.errorText());
    return false;
}

bool PIReader::parse(InStream& in) {
    if (!expect(in, "<?")) return false;
    if (in.readUntil("?>")) return true;
    setError(in, in.errorText());
    return false;
}

// The document

bool DocumentReader::parse(InStream& in) { return parseProlog(in) && parseRoot(in) && skipMisc(in); }

bool DocumentReader::parseProlog(InStream& in) {
    std::string token;
    // The declaration is optional. A failed peek is no error at this point; the steps that follow
    // meet the same input and decide.
    if (peekToken(in, token) && token == "<?xml") {
        VersionInfoReader version;
        if (!run(version, in)) return false;
    }
    if (!skipMisc(in)) return false;
    // Without a DOCTYPE fPendingDtd stays null, and the elements are then read with a null DTD.
    if (!peekToken(in, token) || token != "<!DOCTYPE") return true;
    const InStream::RestorePoint start = in.savePoint();
    std::string name, third;
    // The third token decides how to go on: in "<!DOCTYPE a [" it is the bracket. Unless it is
    // PUBLIC, the stream returns to the start, because DoctypeReader reads the whole declaration
    // itself.
    if (!readToken(in, token) || !readToken(in, name) || !readToken(in, third)) return false;
    if (third == "PUBLIC") {
        // The external subset is not read: the document is not validated.
        while (token != ">")
            if (!readToken(in, token)) return false;
        return true;
    }
    in.restorePoint(start);
    DoctypeReader doctype;
    if (!run(doctype, in)) return false;
    fPendingDtd = doctype.takeDtd();
    return skipMisc(in);
}

bool DocumentReader::parseRoot(InStream& in) {
    // The reader borrows the DTD for decoding. Ownership passes to the Document only after the
    // root has been read, so the pointer is valid throughout the parse.
    ElementReader reader(fPendingDtd.get());
    if (!run(reader, in)) return false;
    fDocument = std::make_unique<Document>(reader.takeElement(), std::move(fPendingDtd));
    // The document is kept even when validation fails, so a non-null document() does not prove
    // success; the result of parse does.
    if (!fDocument->validate()) {
        setError(in, "Doc could not be validated");
        return false;
    }
    return true;
}

bool VersionInfoReader::parse(InStream& in) {
    std::string token;
    // Keeps the stream's own message when reading failed, and adds one naming the token only when
    // the token was read but is not the one wanted.
    const auto accepted = [&](bool ok) {
        if (!ok && fErrorText.empty()) setError(in, "not an accepted XML declaration: " + quoted(token));
        return ok;
    };
    if (!accepted(readToken(in, token) && token == "<?xml")) return false;
    if (!accepted(readToken(in, token) && token == "version")) return false;
    if (!accepted(readToken(in, token) && token == "=")) return false;
    // The token still carries its quotes, so both quoting styles are compared in full. No version
    // other than 1.0 passes.
    if (!accepted(readToken(in, token) && (token == "\"1.0\"" || token == "'1.0'"))) return false;
    if (!accepted(readToken(in, token) && (token == "?" || token == "encoding"))) return false;
    // Five tokens have been read so far; those of the encoding are not counted. The rest is
    // skipped up to ">", which has to be at the latest the fifteenth further token, where count
    // reaches 20. This keeps a missing ">" from swallowing the document.
    int32_t count = 5;
    if (token == "encoding") {
        std::string value, next;
        if (!expect(in, "=") || !readToken(in, value) || !readToken(in, next)) return false;
    }
    while (true) {
        if (!readToken(in, token)) return false;
        ++count;
        if (token == ">") return true;
        if (count >= 20) {
            setError(in, "\">\" expected");
            return false;
        }
    }
}

// DOCTYPE and DTD

bool DoctypeReader::parse(InStream& in) {
    std::string name, token;
    if (!expect(in, "<!DOCTYPE") || !readName(in, name)) return false;
    // Starts out as an external subset, which ends with its file. The "[" branch switches it to
    // internal, where "]" is the end.
    DTDReader reader(name, false);
    if (!readToken(in, token)) return false;
    if (token == "SYSTEM") {
        std::string path;
        if (!readQuoted(in, path)) return false;
        if (!parseSystemFile(in, unquoted(path), reader)) return false;
    } else if (token == "[") {
        reader.setInternal(true);
        if (!run(reader, in)) return false;
    } else {
        setError(in, "Unexpected token " + quoted(token));
        return false;
    }
    fDtd = reader.takeDtd();
    // Nothing may stand between the subset or the file name and ">", so a SYSTEM name followed by
    // an internal subset is refused.
    return expect(in, ">");
}

bool DoctypeReader::parseSystemFile(InStream& in, const std::string& path, DTDReader& reader) {
    // The path comes from the document itself: only a document read from a
    // local file may name one, and only a regular file of modest size is read.
    if (!in.allowsExternalFiles()) {
        setError(in, "External DTD not read for this input: " + path);
        return false;
    }
    struct stat info {};
    // A failed stat is not reported here. The open below then fails as well, and the reader ends
    // with an error because the stream has no bytes and no end of file.
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            setError(in, "External DTD is not a regular file: " + path);
            return false;
        }
        if (info.st_size > kMaxDtdFileBytes) {
            setError(in, "External DTD file is too large: " + path);
            return false;
        }
    }
    std::ifstream file;
    // The limit is passed on as well, so it holds even if the file grows after the size check. The
    // ifstream is declared first because the stream refers to it until its own destruction.
    FileInStream stream(path, file, kMaxDtdFileBytes);
    if (reader.parse(stream)) return true;
    // The line and column in this message count within the DTD file, not within the document.
    takeError(reader);
    return false;
}

DTDReader::DTDReader(const std::string& rootName, bool internalSubset)
    : fDtd(std::make_unique<Dtd>(rootName)), fInternal(internalSubset) {}

bool DTDReader::parse(InStream& in) {
    while (true) {
        in.skipWhitespace();
        std::string token;
        if (in.isEOF() || !peekToken(in, token)) {
            // Running out of input is a proper end only for an external subset at a true end of
            // file. An internal one still lacks its "]", and a token that cannot be read is an
            // error in both.
            if (fInternal || !in.isEOF()) {
                setError(in, "Unexpected end of stream");
                return false;
            }
            return true;
        }
        // Takes the "]" and leaves the ">" to DoctypeReader.
        if (fInternal && token == "]") return readToken(in, token);
        bool read;
        if (token == "<!--") {
            CommentReader reader;
            read = run(reader, in);
        } else if (token == "<!ELEMENT") {
            ElementDeclReader reader(*fDtd);
            read = run(reader, in);
        } else if (token == "<!ATTLIST") {
            AttListReader reader(*fDtd);
            read = run(reader, in);
        } else if (token == "<!ENTITY") {
            EntityReader reader(*fDtd);
            read = run(reader, in);
        } else {
            setError(in, "unexpected token " + quoted(token));
            return false;
        }
        if (!read) return false;
    }
}

bool ElementDeclReader::parse(InStream& in) {
    std::string name, token;
    if (!expect(in, "<!ELEMENT") || !readName(in, name)) return false;
    // Both content readers expect the "(" themselves, so the stream returns here once the token
    // after it has shown which one applies: "(#PCDATA" leads to mixed content, anything else to a
    // content group.
    const InStream::RestorePoint model = in.savePoint();
    if (!readToken(in, token)) return false;
    std::unique_ptr<ContentSpec> spec;
    if (token == "EMPTY") {
        // The specs get the Dtd's address. It does not change when the owning unique_ptr is later
        // moved into the Document.
        spec = std::make_unique<EmptySpec>(&fDtd);
    } else if (token == "ANY") {
        spec = std::make_unique<AnySpec>(&fDtd);
    } else if (token == "(") {
        std::string next;
        if (!readToken(in, next)) return false;
        in.restorePoint(model);
        if (next == "#PCDATA") {
            MixedSpecReader reader(fDtd);
            if (!run(reader, in)) return false;
            spec = reader.takeSpec();
        } else {
            ChildrenSpecReader reader(fDtd);
            if (!run(reader, in)) return false;
            spec = reader.takeSpec();
        }
    } else {
        reportError("<ElementDeclReader::parse> don't know what to do " + token);
        setError(in, "unexpected " + quoted(token));
        return false;
    }
    fDtd.addElementDecl(name, std::move(spec));
    return expect(in, ">");
}

bool MixedSpecReader::parse(InStream& in) {
    if (!expect(in, "(") || !expect(in, "#PCDATA")) return false;
    fSpec = std::make_unique<MixedSpec>(&fDtd);
    std::string token;
    if (!readToken(in, token)) return false;
    if (token == ")") {
        // Text alone may be written "(#PCDATA)" or "(#PCDATA)*"; the other two suffixes are
        // refused.
        const int32_t repetition = readRepetition(in);
        if (repetition == kOptional || repetition == kOneOrMore) {
            setError(in, "unexpected repetition type");
            return false;
        }
        return true;
    }
    while (token != ")") {
        if (token != "|") {
            setError(in, "\"|\" expected");
            return false;
        }
        std::string name;
        if (!readName(in, name)) return false;
        fSpec->addName(name);
        if (!readToken(in, token)) return false;
    }
    // Once names are listed the star is mandatory: "(#PCDATA | a)*" passes, and the same group
    // without it fails.
    return expect(in, "*");
}

bool ChildrenSpecReader::parse(InStream& in) {
    if (fDepth >= kMaxNestingDepth) {
        setError(in, "content groups nested too deeply");
        return false;
    }
    if (!expect(in, "(")) return false;
    // At most one of these holds the group's content. A first item waits in single if it is a
    // plain name, or in pending if it has a suffix or is a group. The first separator creates the
    // list and moves the waiting item into it, and later items go straight to the list.
    std::unique_ptr<CpSpec> single;
    std::unique_ptr<ChildrenSpec> pending;
    std::unique_ptr<ListSpec> list;
    bool choice = false;
    std::string token;
    while (true) {
        const InStream::RestorePoint item = in.savePoint();
        if (!readToken(in, token)) return false;
        if (token == "(") {
            in.restorePoint(item);
            ChildrenSpecReader nested(fDtd, fDepth + 1);
            if (!run(nested, in)) return false;
            if (list)
                list->add(nested.takeSpec());
            else
                pending = nested.takeSpec();
        } else if (isValidName(token)) {
            const int32_t repetition = readRepetition(in);
            if (list)
                list->addName(token, repetition);
            else if (repetition != kOnce)
                pending = std::make_unique<ChildrenSpec>(&fDtd, token, repetition);
            else
                single = std::make_unique<NameSpec>(&fDtd, token);
        } else if (token == "#PCDATA" && list && choice) {
            // The cast is valid because choice is true only when the list was created as a
            // ChoiceSpec. This also means that #PCDATA is accepted only after a first "|".
            static_cast<ChoiceSpec*>(list.get())->setPcdata(true);
        } else {
            setError(in, "unexpected " + quoted(token));
            return false;
        }
        if (!readToken(in, token)) return false;
        if (token == "," || token == "|") {
            const bool wantsChoice = token == "|";
            if (!list) {
                if (wantsChoice)
                    list = std::make_unique<ChoiceSpec>(&fDtd);
                else
                    list = std::make_unique<SeqSpec>(&fDtd);
                choice = wantsChoice;
                if (single) list->add(std::move(single), kOnce);
                // For "(a|b+)*", a waits in single, "|" creates the choice and moves a in, b is
                // added with its plus, and the star is read after ")" for the group as a whole.
                if (pending) list->add(std::move(pending));
            } else if (choice != wantsChoice) {
                // A group keeps to its first separator, so "(a, b | c)" fails at the "|". Mixing
                // the two needs an inner group.
                setError(in, "unexpected " + quoted(token));
                return false;
            }
            continue;
        }
        if (token != ")") {
            setError(in, "unexpected " + quoted(token));
            return false;
        }
        std::unique_ptr<CpSpec> particle;
        if (pending) {
            // A lone item with its own suffix is wrapped in a sequence of one, which leaves the
            // group's suffix separate: in "(a?)+" the "?" stays with a and the "+" goes to the
            // group.
            auto sequence = std::make_unique<SeqSpec>(&fDtd);
            sequence->add(std::move(pending));
            particle = std::move(sequence);
        } else if (list) {
            particle = std::move(list);
        } else {
            particle = std::move(single);
        }
        const int32_t repetition = readRepetition(in);
        fSpec = std::make_unique<ChildrenSpec>(&fDtd, std::move(particle), repetition);
        return true;
    }
}

bool AttListReader::parse(InStream& in) {
    std::string element, token;
    if (!expect(in, "<!ATTLIST") || !readName(in, element) || !readToken(in, token)) return false;
    while (true) {
        // Also the end for a declaration without attributes, which is accepted and adds nothing.
        if (token == ">") return true;
        if (!isValidName(token)) {
            setError(in, "not a name: " + token);
            return false;
        }
        const std::string attribute = token;
        // CDATA is the only attribute type read; any other one ends the parse with an error.
        if (!expect(in, "CDATA")) return false;
        std::string value;
        if (!readToken(in, token)) return false;
        int32_t kind = kDefault;
        if (token == "#REQUIRED") {
            kind = kRequired;
        } else if (token == "#IMPLIED") {
            kind = kImplied;
        } else {
            // Only fixed and default attributes carry a value. With x CDATA #FIXED "1" the kind is
            // kFixed and the value 1, while for #REQUIRED and #IMPLIED the value stays empty.
            if (token == "#FIXED") {
                kind = kFixed;
                if (!readToken(in, token)) return false;
            }
            if (token.empty() || (token[0] != '"' && token[0] != '\'')) {
                reportError("<AttListReader::parse> string   " + token);
                setError(in, "quoted value expected: " + token);
                return false;
            }
            value = unquoted(token);
        }
        fDtd.addAttlistDecl(element, attribute, std::make_unique<AttStringType>(kind, value));
        if (!readToken(in, token)) return false;
    }
}

bool EntityReader::parse(InStream& in) {
    std::string name, value;
    // The value must follow the name directly and be quoted, so an entity that names an external
    // file is refused. The entity is added only after its ">" has been seen.
    if (!expect(in, "<!ENTITY") || !readName(in, name) || !readQuoted(in, value) || !expect(in, ">")) return false;
    // Resolved once, here; references to other entities stay as written.
    fDtd.addEntity(name, unescapeText(unquoted(value), nullptr));
    return true;
}

// Elements

bool ElementReader::parse(InStream& in) {
    // The root has depth 0 and each child one more, so depths 0 to 511 are read and 512 is refused
    // before the recursion can exhaust the stack.
    if (fDepth >= kMaxNestingDepth) {
        setError(in, "elements nested too deeply");
        return false;
    }
    std::string name, token;
    if (!expect(in, "<") || !readName(in, name)) return false;
    fElement = std::make_unique<Element>(name);
    if (!readToken(in, token)) return false;
    // Attributes go on as long as the token is a name. Any other token leaves the loop and must be
    // one of the two tag ends checked below.
    while (isValidName(token)) {
        std::string value;
        if (!expect(in, "=") || !readQuoted(in, value)) return false;
        fElement->setAttribute(token, unescapeText(unquoted(value), fDtd));
        if (!readToken(in, token)) return false;
    }
    if (token == "/>") return true;
    if (token != ">") {
        setError(in, "\">\" expected");
        return false;
    }
    while (true) {
        const InStream::RestorePoint start = in.savePoint();
        // Only markup is read as a token: a text run that begins with a
        // quote or "&" would otherwise be scanned as a quoted string or a
        // reference to its end, far beyond the text, or to the end of the input.
        in.skipWhitespace();
        char next = 0;
        if (!in.getChar(next)) {
            setError(in, in.errorText());
            return false;
        }
        // Goes back to before the whitespace. Blanks in front of markup thus make no text node,
        // while a run with other bytes reaches readCharData from its first blank on.
        in.restorePoint(start);
        token.assign(1, next);
        if (next == '<') {
            if (!readToken(in, token)) return false;
            in.restorePoint(start);
        }
        if (token == "</") break;
        if (token == "<") {
            ElementReader child(fDtd, fDepth + 1);
            if (!run(child, in)) return false;
            fElement->appendChild(child.takeElement());
        } else if (token == "<!--") {
            // Comments leave no node in the tree, but they split the text around them: a<!--x-->b
            // gives two CharData children.
            if (!in.readUntil("-->")) {
                setError(in, in.errorText());
                return false;
            }
        } else if (token[0] == '<') {
            // A CDATA section, a processing instruction or a declaration:
            // not supported in content (reading it as text would not move on).
            setError(in, "markup not supported in element content: " + quoted(token));
            return false;
        } else {
            auto text = std::make_unique<CharData>();
            // The text is stored as read, still escaped, unlike attribute values, which are
            // decoded at once.
            if (!readCharData(in, text->rawText())) return false;
            fElement->appendChild(std::move(text));
        }
    }
    // The loop left "</" unread. The end tag has to repeat the name of the start tag, or the
    // element fails.
    return expect(in, "</") && expect(in, name) && expect(in, ">");
}

}  // namespace Xml
