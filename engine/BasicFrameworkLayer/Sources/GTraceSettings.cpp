/*
 * Loads trace switches and output options from an optional file and answers whether a named switch
 * logs or asserts. The constructor sets built-in defaults, Read parses the file into a table of
 * groups, and Apply takes the default options out of it before turning each remaining group into a
 * flag word. Queries look up that word and otherwise derive one from the ending of the name.
 * SetInstance owns the shared object.
 */
#include "GTraceSettings.h"

#include <string>

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GDictBufferReader.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GMemoryInStream.h"
#include "GPlatformEncoding.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformFiles.h"

namespace {

GTraceSettings* gTraceSettings = nullptr;

const char kDefaultsGroup[] = "Defaults";
const char kExtension[] = "tpr";

GString TraceASCII(const char* text) { return GString(text, GASCIIEncoding::Instance()); }

GString PlatformText(const char* text) { return GString(text, GPlatformEncoding::Default()); }

// The whole file, or false when it is larger than the limit. The size is
// checked again while reading: the file may grow in the meantime.
bool ReadBounded(const GPathName& file, GBuffer& data) {
    GFileInStream in(file);
    if (in.GetSize() > GTraceSettings::kMaxFileSize) return false;
    GBuffer chunk;
    for (;;) {
        const int32_t n = in.Read(chunk, 64 * 1024);
        // A negative count marks the end of the data, so a file of exactly the limit still passes.
        if (n < 0) return true;
        // Tested before the append and in 64 bits, so the buffer stays within 1048576 bytes; one
        // byte more gives up the whole file.
        if (static_cast<int64_t>(data.Length()) + n > GTraceSettings::kMaxFileSize) return false;
        data.Append(chunk);
    }
}

}  // namespace

GTraceSettings::GTraceSettings() : GTraceSettings(SettingsFilePath()) {}

GTraceSettings::GTraceSettings(const GPathName& file)
    : fTrue(TraceASCII("TRUE")),
      fFalse(TraceASCII("FALSE")),
      fOne(TraceASCII("1")),
      fZero(TraceASCII("0")),
      fLog(false),
      fLogAssert(false),
      fLogDetail(false),
      fAssertOnLog(false),
      fAssertOnAssert(false),
      fAssertOnDetail(false),
      fAlwaysUseNewFile(false),
      fIndent(PlatformText(" ")),
      fPrefix(PlatformText(" *** ")),
      fLogLocation(true),
      fLogTime(true) {
    // Comes last: Read overwrites the defaults set above and compares values with fTrue, fFalse,
    // fOne and fZero.
    Read(file);
}

GTraceSettings::~GTraceSettings() = default;

GPathName GTraceSettings::SettingsFilePath() {
    std::string program;
    // On Linux this link names the running executable. Without it the path stays empty, and Read
    // then returns at once.
    if (ovplatform::ReadSymlink("/proc/self/exe", program) != 0 || program.empty()) return GPathName();
    GPathName programPath;
    programPath.SetFromPlatform(GString(program, GUTF8Encoding::Instance()));
    GString name = programPath.GetBaseName();
    if (name.IsEmpty()) return GPathName();

    GPathName path;
    GFileSystem::GetDebugFolder(path);
    if (path.GetString().IsEmpty()) return GPathName();
    name.Append(TraceASCII("."));
    name.Append(TraceASCII(kExtension));
    path.AppendText(name);
    return path;
}

GTraceSettings* GTraceSettings::Instance() { return gTraceSettings; }

void GTraceSettings::SetInstance(GTraceSettings* settings) {
    // Without this test, installing the current object again would delete it while it stays
    // installed.
    if (settings == gTraceSettings) return;
    GTraceSettings* old = gTraceSettings;
    gTraceSettings = settings;
    delete old;
}

bool GTraceSettings::FindSwitch(const GString& name, uint32_t& flags) const { return fSwitches.Get(name, flags); }

bool GTraceSettings::IsLogging(const GString& name) const {
    uint32_t flags = 0;
    // Flags from the file already include the defaults of the kind, merged by Apply, so the two
    // are not combined here.
    if (!FindSwitch(name, flags)) flags = DefaultFlags(KindOf(name));
    return (flags & kLogFlag) != 0;
}

bool GTraceSettings::IsAsserting(const GString& name) const {
    uint32_t flags = 0;
    if (!FindSwitch(name, flags)) flags = DefaultFlags(KindOf(name));
    return (flags & kAssertFlag) != 0;
}

// The match is case-sensitive and looks at the last two characters only: "ParserAS" is an
// assertion switch, "Parseras" a plain one, and the bare name "AS" counts as an assertion switch
// too.
GTraceSettings::Kind GTraceSettings::KindOf(const GString& name) {
    GBuffer ascii;
    name.ConvertTo(ascii, GASCIIEncoding::Instance());
    const int32_t n = ascii.Length();
    // Keeps the index n - 2 below from going negative.
    if (n < 2) return kPlain;
    const char a = static_cast<char>(ascii[n - 2]);
    const char b = static_cast<char>(ascii[n - 1]);
    if (a == 'A' && b == 'S') return kAssertion;
    if (a == 'D' && b == 'E') return kDetail;
    return kPlain;
}

// Each kind has its own pair of options. With LogAssert on and AssertOnAssert off, an assertion
// switch gets 1, whatever the other options say.
uint32_t GTraceSettings::DefaultFlags(Kind kind) const {
    bool log = fLog;
    bool assert = fAssertOnLog;
    if (kind == kAssertion) {
        log = fLogAssert;
        assert = fAssertOnAssert;
    } else if (kind == kDetail) {
        log = fLogDetail;
        assert = fAssertOnDetail;
    }
    return (log ? kLogFlag : 0) | (assert ? kAssertFlag : 0);
}

void GTraceSettings::Read(const GPathName& file) {
    Table table;
    try {
        if (file.GetString().IsEmpty() || !GFileSystem::FileExists(file)) return;
        GBuffer data;
        if (!ReadBounded(file, data)) return;
        GMemoryInStream stream(data);
        GDictBufferReader<GString, GString> reader(table, TraceASCII("#BEGINPREFS"), TraceASCII("#ENDPREFS"));
        // A malformed text leaves the groups read before the fault.
        reader.Read(stream, nullptr);
    } catch (const GMemoryException&) {
        // Exhausted memory is passed on to the caller instead of being treated as a bad file.
        throw;
    } catch (const GException&) {
        // An unreadable file is no reason to keep the engine from starting.
        return;
    }
    // Stands outside the try block, so an exception raised while applying the groups reaches
    // whoever constructs the settings.
    Apply(table);
}

void GTraceSettings::Apply(Table& table) {
    const GString defaultsName = TraceASCII(kDefaultsGroup);
    // Handled before the loop because DefaultFlags reads these fields; the place of the group in
    // the file therefore does not matter.
    if (const GDict<GString, GString>* defaults = table.Lookup(defaultsName)) {
        ReadBoolean(*defaults, "Log", fLog);
        ReadBoolean(*defaults, "LogAssert", fLogAssert);
        ReadBoolean(*defaults, "LogDetail", fLogDetail);
        ReadBoolean(*defaults, "AssertOnLog", fAssertOnLog);
        ReadBoolean(*defaults, "AssertOnAssert", fAssertOnAssert);
        ReadBoolean(*defaults, "AssertOnDetail", fAssertOnDetail);
        ReadText(*defaults, "Indent", fIndent);
        ReadText(*defaults, "Prefix", fPrefix);
        ReadBoolean(*defaults, "LogLocation", fLogLocation);
        ReadBoolean(*defaults, "LogTime", fLogTime);
        ReadBoolean(*defaults, "AlwaysUseNewFile", fAlwaysUseNewFile);
        // Removed so that the loop does not record a switch named "Defaults". The pointer
        // `defaults` must not be used after this.
        table.Remove(defaultsName);
    }
    for (int32_t i = table.FirstEntry(); i >= 0; i = table.NextEntry(i)) {
        const GString& name = table.KeyAt(i);
        const GDict<GString, GString>& group = table.ValueAt(i);
        // With all defaults off, a group "ParserAS" holding only "Assert" "1" starts from 0, keeps
        // log false, and is stored as 2.
        const uint32_t defaults = DefaultFlags(KindOf(name));
        bool log = (defaults & kLogFlag) != 0;
        bool assert = (defaults & kAssertFlag) != 0;
        ReadBoolean(group, "Log", log);
        ReadBoolean(group, "Assert", assert);
        fSwitches.Set(name, (log ? kLogFlag : 0) | (assert ? kAssertFlag : 0));
    }
}

// The caller passes the fallback in `value`, and it changes only on a recognised word: "True"
// becomes "TRUE" and sets it, while "yes" leaves it alone.
void GTraceSettings::ReadBoolean(const GDict<GString, GString>& group, const char* key, bool& value) const {
    const GString* text = group.Lookup(TraceASCII(key));
    if (!text || text->IsEmpty()) return;
    GString upper(*text);
    upper.ToUpper();
    if (upper == fTrue || upper == fOne) {
        value = true;
    } else if (upper == fFalse || upper == fZero) {
        value = false;
    }
}

void GTraceSettings::ReadText(const GDict<GString, GString>& group, const char* key, GString& value) const {
    const GString* text = group.Lookup(TraceASCII(key));
    // An empty entry cannot clear an option: "Prefix" "" keeps the built-in prefix.
    if (!text || text->IsEmpty()) return;
    GPlatformEncoding* platform = GPlatformEncoding::Default();
    GBuffer bytes;
    // Re-encoded because Indent() and Prefix() promise text in the platform's encoding.
    text->ConvertTo(bytes, platform);
    value.Assign(bytes, platform);
}
