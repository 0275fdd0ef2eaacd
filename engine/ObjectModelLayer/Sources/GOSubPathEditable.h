#pragma once
// A sub-path kept as editable nodes.
#include "GOPathNode.h"
#include "GOSubPath.h"
#include "GTable.h"

class GOSubPathEditable : public GOSubPath {
public:
    using GOSubPath::GOSubPath;

    static constexpr int32_t kKind = 77;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The nodes of path commands, in contour order: a rectangle gives a move
    // and three lines, the last closed; a close sets the closed flag of the
    // last anchor.
    static void ReadNodesFrom(const GBuffer& data, GTable<GOPathNode>& nodes);
    // The path commands of nodes: every node its own command. A node list
    // that breaks the layout loses the segment whose control is missing.
    static void WriteNodesTo(const GTable<GOPathNode>& nodes, GPathBuffer& data);
    // The same contours drawn the other way round; a closed contour stays
    // closed, starting at its old last anchor.
    static void ReverseNodeTable(GTable<GOPathNode>& nodes);
};
