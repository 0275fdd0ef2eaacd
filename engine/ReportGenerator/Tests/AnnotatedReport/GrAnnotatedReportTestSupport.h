#pragma once
// What the tests of the annotated report's parts share: report items of a
// chosen category, level and pages, areas as quads, and the saved copy read
// back by pikepdf (one line per fact) or rendered by pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCollectVisitors.h"
#include "GrAnyObjectID.h"
#include "GrPDFReportTestSupport.h"
#include "GrRecordObject.h"
#include "GrReportCategory.h"
#include "GrReportItem.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "OvTestSupport.h"

namespace artest {

inline GOVQuad AreaQuad(std::initializer_list<double> xy) {
    GOVQuad quad;
    const double* v = xy.begin();
    for (int32_t k = 0; k < 4; ++k) quad.corners[k] = GPointBase<double>(v[2 * k], v[2 * k + 1]);
    return quad;
}

inline GOVQuad AreaBox(double left, double bottom, double right, double top) {
    return AreaQuad({left, bottom, right, bottom, right, top, left, top});
}

class AnnotatedReportTest : public grtest::PDFReportTest {
protected:
    // An item of the category (GrReportCategory) and level whose entries lie
    // on the page indices given (-1: the document itself); the message is
    // the item's bookmark title.
    GrReportItem* Item(int32_t category, int32_t level, std::vector<int32_t> pageIndices,
                       const char* message = "Finding") {
        GrRecordConfiguration* configuration =
            fHolder->GetMain(true)->GetConfigurationStore().CreateConfiguration(level, false);
        configuration->GetContext()->SetText(GBuffer("enUS"), GString(message));
        configuration->GetConstants()->SetOwnedValue(
            GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
        fItems.emplace_back(new GrReportItem(*configuration, GRectBase<double>()));
        int32_t index = 0;
        for (int32_t page : pageIndices) {
            GrRecordObject entry(GAutoPtr<GrObjectID>(new GrAnyObjectID(++index)));
            entry.PutValue(GName("Instances"), GrValueNumber(1));
            fItems.back()->AddEntry(entry, page);
        }
        return fItems.back().get();
    }
    // An engine-information item with the text values given (null: absent).
    GrReportItem* EngineItem(const char* host, const char* flavor, const char* time) {
        GrReportItem* item = Item(GrReportCategory::kEngineFlavorInfo, 4, {});
        GrRecordObject record(GAutoPtr<GrObjectID>(new GrAnyObjectID(1)));
        if (host) record.SetValue(GName("HostAppName"), GAutoPtr<GrValue>(new GrValueString(GString(host))));
        if (flavor) record.SetValue(GName("EngineFlavor"), GAutoPtr<GrValue>(new GrValueString(GString(flavor))));
        if (time) record.SetValue(GName("VudurudizDateTime"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(time))));
        item->AddEntry(record, -1);
        return item;
    }
    static GTable<GrReportItem*> Table(std::initializer_list<GrReportItem*> items) {
        GTable<GrReportItem*> table;
        for (GrReportItem* item : items) table.Append(item);
        return table;
    }
    // Saves the document in full under the test's folder; the path.
    std::string Save(GODocument& document, const std::string& name) {
        const std::string path = fDir.File(name);
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        return path;
    }
    // The lines a python script (run by Debian's python with pikepdf)
    // prints for the file; empty when the tools are missing.
    std::vector<std::string> Python(const char* script, const std::string& file) {
        const std::string python = ovtest::FindTool("/usr/bin/python3");
        if (python.empty()) return {};
        const std::string path = fDir.File("read.py");
        std::ofstream(path) << script;
        std::string output;
        if (ovtest::RunToolCapture({python, path, file}, output) != 0) {
            ADD_FAILURE() << output;
            return {};
        }
        std::vector<std::string> lines;
        for (size_t at = 0; at < output.size();) {
            const size_t end = std::min(output.find('\n', at), output.size());
            lines.push_back(output.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }

    std::vector<std::unique_ptr<GrReportItem>> fItems;
};

}  // namespace artest
