#pragma once
// The SGF reader's grammar: a collection of game trees, each a tree of nodes, each node a
// list of properties with one or more values. The parser never fails: it skips what it
// does not understand, the way files in the wild need it (a root node without its ";",
// text around the collection, lower-case letters in old long property names, a last ")"
// or "]" missing at the end of the file).
//
// The parser works on bytes in which every byte below 0x80 is an ASCII character (UTF-8,
// EUC, ISO-8859): texts in other sets are converted to UTF-8 first. It uses no recursion,
// so deep variations cannot overflow the stack, and it runs in time linear in the input.
//
// The collection keeps one copy of the text; names and values are views into it (values
// with their escapes resolved in place), so that a node or a property costs no allocation
// of its own.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A property: the identifier with its lower-case letters removed ("CoPyright" is "CP")
// and its values, which are kept in the collection.
struct TSgfProperty {
    std::string_view Name;  // into the collection that holds the property
    int FirstValue = 0;
    int ValueCount = 0;
};

// A node in a tree kept as links: the first child is the main line of the node, the
// further children are its variations in file order.
struct TSgfNode {
    int Parent = -1;
    int FirstChild = -1;
    int LastChild = -1;
    int NextSibling = -1;
    int FirstProperty = 0;
    int PropertyCount = 0;
};

class TSgfCollection {
public:
    TSgfCollection() = default;
    // Names and values point into the collection's own text, which a move takes along; a
    // copy would point into the original, so there is none.
    TSgfCollection(TSgfCollection&&) noexcept = default;
    TSgfCollection& operator=(TSgfCollection&&) noexcept = default;
    TSgfCollection(const TSgfCollection&) = delete;
    TSgfCollection& operator=(const TSgfCollection&) = delete;

    // The root node of every game tree that holds at least one node, in file order.
    std::vector<int> Games;
    std::vector<TSgfNode> Nodes;
    std::vector<TSgfProperty> Properties;

    // The value with its escapes resolved: "\]" is "]", "\\" is "\", a backslash before
    // any other character is dropped, and a backslash before a line break removes both
    // (a soft line break). Other line breaks are kept as they are in the file. Empty for
    // an index out of range.
    std::string_view Value(int index) const
    {
        if (index < 0 || index >= static_cast<int>(values_.size())) {
            return {};
        }
        return std::string_view(text_.get() + values_[index].Offset, values_[index].Length);
    }

    // The first property of the node with that name, or nullptr.
    const TSgfProperty* FindProperty(int node, std::string_view name) const;
    // The first value of the node's property name; empty when it has none.
    std::string_view FirstValue(int node, std::string_view name) const;

    // Nodes that follow the main line of the game starting at root (root included).
    int MainLineLength(int root) const;

private:
    friend class TSgfParser;
    struct TSpan {
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    std::unique_ptr<char[]> text_;  // the parsed text; names and values are parts of it
    std::vector<TSpan> values_;
};

// Parses the whole text. Text before the first "(" and between game trees is ignored.
TSgfCollection ParseSgf(std::string_view text);
