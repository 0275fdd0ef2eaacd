#pragma once
// Helpers shared by the version-2 history's tests: the toolkit started
// around each test, complete certificates, TZ set for a scope, packets of
// the history's namespaces and broken-down times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "GOXMPToolkit.h"
#include "VP2Certificate.h"
#include "VP2HistoryXMP.h"
#include "VP2Root.h"
#include "VP2XMPAccess.h"

namespace vp2test {

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { VP2::Toolkit::Start(); }
    void TearDown() override { VP2::Toolkit::Stop(); }
};

// A certificate that passes validation once it is in a session.
inline std::unique_ptr<VP2::Certificate> Complete(const std::string& typeId, const VP2::Zones& zones = {"/All"},
                                                  bool preflight = false) {
    std::unique_ptr<VP2::Certificate> c(preflight ? static_cast<VP2::Certificate*>(new VP2::VudurudizCertificate())
                                                  : new VP2::GenericCertificate());
    c->SetTypeId(typeId);
    c->SetTypeVersion("1.0");
    c->TypeDescription().SetDefaultText("Type " + typeId);
    c->SetImplId("com.example.checker");
    c->SetImplVersion("2");
    c->StatementDescription().SetDefaultText("Statement of " + typeId);
    c->GetZones() = zones;
    return c;
}

inline VP2::Time MakeTime(int year, int month, int day, int hour, int minute, int second) {
    VP2::Time t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

inline time_t Seconds(VP2::Time t) { return timegm(&t); }

// TZ for the lifetime of the object.
class Zone {
public:
    explicit Zone(const char* zone) {
        const char* old = std::getenv("TZ");
        fHad = old != nullptr;
        if (fHad) fOld = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~Zone() {
        if (fHad) {
            setenv("TZ", fOld.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;

private:
    bool fHad;
    std::string fOld;
};

// A packet of one description holding `body`, with the history's and the
// preflight namespace declared under their prefixes.
inline std::string Packet(const std::string& body) {
    return std::string(
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:VP2=\"") +
           VP2::kHistoryNamespace + "\" xmlns:gwg_vudurudiz=\"" + VP2::kGWGNamespace + "\">" + body +
           "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The toolkit's object of a packet; freed with the holder.
typedef std::unique_ptr<void, void (*)(void*)> XMPHolder;
inline XMPHolder ParsePacket(const std::string& packet) {
    int32_t error = 0;
    void* xmp = GOXMPToolkit::Parse(packet, error);
    EXPECT_NE(xmp, nullptr) << error;
    return XMPHolder(xmp, &GOXMPToolkit::Free);
}

inline std::string Serialized(void* xmp) {
    std::string out;
    int32_t error = 0;
    EXPECT_TRUE(GOXMPToolkit::Serialize(xmp, out, error)) << error;
    return out;
}

// A property's value, "<absent>" when it is not there.
inline std::string Value(void* xmp, const std::string& path, const char* ns = VP2::kHistoryNamespace) {
    std::string value;
    uint32_t options = 0;
    int32_t error = 0;
    if (!GOXMPToolkit::Has(xmp, ns, path, error)) return "<absent>";
    GOXMPToolkit::GetProperty(xmp, ns, path, value, options, error);
    return value;
}

}  // namespace vp2test
