#pragma once
// The edge cases of one subject in one table: each row a name and a check,
// run in order; a check that raises fails its row and the table goes on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace document_edge_cases {

struct DocumentEdgeCase {
    const char* name;
    std::function<void()> check;
};

inline void RunDocumentEdgeCases(const std::vector<DocumentEdgeCase>& cases) {
    for (const DocumentEdgeCase& edge : cases) {
        SCOPED_TRACE(edge.name);
        try {
            edge.check();
        } catch (...) {
            ADD_FAILURE() << "the check raised";
        }
    }
}

}  // namespace document_edge_cases
