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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A property: the identifier with its lower-case letters removed ("CoPyright" is "CP")
// and its values, which are kept in the collection.
struct TSgfProperty {
    std::string Name;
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
    // The root node of every game tree that holds at least one node, in file order.
    std::vector<int> Games;
    std::vector<TSgfNode> Nodes;
    std::vector<TSgfProperty> Properties;

    // The value with its escapes resolved: "\]" is "]", "\\" is "\", a backslash before
    // any other character is dropped, and a backslash before a line break removes both
    // (a soft line break). Other line breaks are kept as they are in the file.
    std::string_view Value(int index) const;

    // The first property of the node with that name, or nullptr.
    const TSgfProperty* FindProperty(int node, std::string_view name) const;
    // The first value of the node's property name; empty when it has none.
    std::string_view FirstValue(int node, std::string_view name) const;

    // Nodes that follow the main line of the game starting at root (root included).
    int MainLineLength(int root) const;

private:
    friend TSgfCollection ParseSgf(std::string_view text);
    std::vector<uint32_t> offsets_;  // of each value in pool_
    std::vector<uint32_t> lengths_;
    std::string pool_;  // every value, unescaped, one after another
};

// Parses the whole text. Text before the first "(" and between game trees is ignored.
TSgfCollection ParseSgf(std::string_view text);
