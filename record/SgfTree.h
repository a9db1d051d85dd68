#pragma once
// The SGF game tree a record keeps whole: every node, every property with its values in
// order (known to the editor or not), the nesting of the variations. The record's moves and
// figures are what the editor shows and edits; the kept tree is what it read. Saving as SGF
// writes the kept tree with the record's edits applied where they happened (see
// SgfMerge.h); a native record carries the tree in "[Misc]" lines (below), so that a record
// saved natively gives the same SGF again.
//
// Two forms: TSgfGameTree is the tree as kept (the parsed collection, which holds one copy
// of the text, and the root of its game), cheap to keep on every import; TSgfEditTree owns
// its texts node by node and is made only to be changed and written.
//
// Values are UTF-8, as the parser gives them (escapes resolved).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/SgfParser.h"

// The game tree kept by a record: one game of a parsed collection.
class TSgfGameTree {
public:
    TSgfGameTree(TSgfCollection sgf, int root) : sgf_(std::move(sgf)), root_(root) {}

    const TSgfCollection& Sgf() const { return sgf_; }
    int Root() const { return root_; }
    // The kept game's number in the collection, from 1 (0 when it is not one of its games).
    int GameNumber() const;

    // The "[Misc]" lines that carry the tree in a native record, CP932 (see the README of
    // the docs: "SgfTree=1,N" then one "SgfNode=PARENT;PROPERTIES" line per node in the
    // order of the file, PARENT the number of the parent's line from 0, -1 for the root).
    std::vector<std::string> MiscLines() const;
    // The tree of such lines; nullptr when they do not hold a tree (no "SgfTree" line, or
    // a line that names no earlier parent).
    static std::unique_ptr<TSgfGameTree> FromMiscLines(const std::vector<std::string>& lines);
    // True for the lines that MiscLines writes.
    static bool IsTreeLine(std::string_view line);

private:
    TSgfCollection sgf_;
    int root_;
};

struct TSgfTreeProperty {
    std::string Name;
    std::vector<std::string> Values;
};

struct TSgfTreeNode {
    int Parent = -1;
    std::vector<int> Children;  // the first is the main line
    std::vector<TSgfTreeProperty> Properties;
};

// A game tree to change: node 0 is the root.
class TSgfEditTree {
public:
    // A copy of the kept tree; index, when given, receives the node here of each node of the
    // kept collection (-1 for nodes of other games).
    explicit TSgfEditTree(const TSgfGameTree& kept, std::vector<int>* index = nullptr);
    // A copy of the game at root of a parsed collection.
    TSgfEditTree(const TSgfCollection& sgf, int root, std::vector<int>* index = nullptr);
    TSgfEditTree() = default;

    std::vector<TSgfTreeNode> Nodes;

    // The node's first property of that name, or nullptr.
    TSgfTreeProperty* Find(int node, std::string_view name);
    const TSgfTreeProperty* Find(int node, std::string_view name) const;
    // Sets the property's values, where it stands or at the end of the node.
    void Set(int node, const std::string& name, std::vector<std::string> values);
    // Removes every property of that name from the node.
    void Remove(int node, std::string_view name);
    // A new node under parent, as its child number position (at the end when -1).
    int AddNode(int parent, int position = -1);
    // Grafts the first game of the SGF text under parent as a child; returns its root, or
    // -1 when the text holds no node.
    int Graft(int parent, std::string_view sgf, int position = -1);
    // Takes node (and its subtree) out from under its parent.
    void Detach(int node);

    // The tree as SGF text, "(;...)" with a line break after each node of a sequence.
    std::string Text() const;
};

// Writes the SGF text of a value: "\" and "]" escaped.
void AppendSgfValue(std::string& out, std::string_view value);
