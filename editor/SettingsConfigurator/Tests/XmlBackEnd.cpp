// This program runs the back-end-neutral tests over the XML store.
#include "SettingsTestSupport.h"

namespace settingstest {

namespace {

class XmlStore : public BackEndStore {
public:
    std::unique_ptr<Configurator> Open() override { return store.Open(); }
    // The setting reads its file again when the file changed.
    void MarkDefaultElsewhere(Configurator&, const std::string& child, const std::string& setting) override {
        const std::string file = store.SettingFile(child, setting);
        std::string text = ReadText(file);
        const std::string flag = "<IsDefault Value=\"false\"/>";
        text.replace(text.find(flag), flag.size(), "<IsDefault Value=\"true\"/>");
        WriteText(file, text);
    }
    bool SetDefaultAnswer(bool flag) const override { return flag; }
    bool HoldsCollection(const std::string& name) override { return Exists(store.Root() + "/" + name); }

private:
    Store store;
};

}  // namespace

std::vector<BackEnd> BackEnds() {
    return {{"XML", [] { return std::unique_ptr<BackEndStore>(new XmlStore()); }}};
}

}  // namespace settingstest
