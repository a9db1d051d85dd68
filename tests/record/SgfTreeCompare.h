#pragma once
// Compares two parsed SGF game trees node by node: the properties of each node (their
// order aside; every value in order), the children in order. The character set property
// CA is left out: a file saved again is UTF-8 and says so.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "record/SgfParser.h"
#include "record/SgfTree.h"
#include "record/VrkFiles.h"

namespace sgftree {

// The properties of a node as name and values, sorted by name (stable: two properties
// of one name keep their order).
inline std::vector<std::pair<std::string, std::vector<std::string>>> Properties(
    const TSgfCollection& sgf, int node)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    const TSgfNode& n = sgf.Nodes[node];
    for (int i = 0; i < n.PropertyCount; ++i) {
        const TSgfProperty& p = sgf.Properties[n.FirstProperty + i];
        if (p.Name == "CA") {
            continue;
        }
        std::vector<std::string> values;
        for (int k = 0; k < p.ValueCount; ++k) {
            values.emplace_back(sgf.Value(p.FirstValue + k));
        }
        out.emplace_back(std::string(p.Name), std::move(values));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

inline std::vector<int> Children(const TSgfCollection& sgf, int node)
{
    std::vector<int> out;
    for (int c = sgf.Nodes[node].FirstChild; c >= 0; c = sgf.Nodes[c].NextSibling) {
        out.push_back(c);
    }
    return out;
}

inline std::string Describe(const std::vector<std::pair<std::string, std::vector<std::string>>>& ps)
{
    std::string out;
    for (const auto& [name, values] : ps) {
        out += name;
        for (const std::string& v : values) {
            out += "[" + (v.size() > 40 ? v.substr(0, 40) + "..." : v) + "]";
        }
    }
    return out;
}

// Empty when the trees are equal; otherwise the first difference, with the path of the
// node (child numbers from the root) and its depth.
inline std::string Difference(const TSgfCollection& a, int rootA, const TSgfCollection& b,
                              int rootB)
{
    std::vector<std::pair<int, int>> stack{{rootA, rootB}};
    long nodes = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++nodes;
        const auto px = Properties(a, x);
        const auto py = Properties(b, y);
        if (px != py) {
            return "node " + std::to_string(nodes) + ": " + Describe(px) + " became " +
                   Describe(py);
        }
        const std::vector<int> cx = Children(a, x);
        const std::vector<int> cy = Children(b, y);
        if (cx.size() != cy.size()) {
            return "node " + std::to_string(nodes) + " (" + Describe(px) + "): " +
                   std::to_string(cx.size()) + " children became " + std::to_string(cy.size());
        }
        for (size_t k = cx.size(); k-- > 0;) {
            stack.emplace_back(cx[k], cy[k]);
        }
    }
    return std::string();
}

// Empty when the SGF text holds the record's kept tree whole; otherwise the first
// difference.
inline std::string RecordTreeDifference(const TVRKFile& original, const std::string& sgf)
{
    const TSgfCollection again = ParseSgf(sgf);
    if (again.Games.empty()) {
        return "no game in the text written";
    }
    // A game of a collection is written back with the whole collection (to SGF), or alone
    // (from a native record, which holds one game): the game at its own place is compared.
    const TSgfCollection& kept = original.SgfTree->Sgf();
    size_t at = 0;
    if (again.Games.size() > 1) {
        if (again.Games.size() != kept.Games.size()) {
            return "the text written holds " + std::to_string(again.Games.size()) +
                   " games, the file " + std::to_string(kept.Games.size());
        }
        while (at < kept.Games.size() && kept.Games[at] != original.SgfTree->Root()) {
            ++at;
        }
    }
    return Difference(kept, original.SgfTree->Root(), again, again.Games[at]);
}

}  // namespace sgftree
