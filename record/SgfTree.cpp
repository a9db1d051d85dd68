#include "record/SgfTree.h"

#include <algorithm>
#include <cstdio>

#include "base/UsrUtils.h"

namespace {

const char TreeKey[] = "SgfTree=";
const char NodeKey[] = "SgfNode=";
constexpr int TreeFormat = 1;

// Writes a tree as SGF without recursion (variations nest thousands deep in real files).
// children(node) gives the node's children, properties(node, out) appends its properties.
template <class Children, class Properties>
std::string WriteTree(int root, Children children, Properties properties)
{
    std::string out = "(";
    // The branching nodes whose variations are being written, each with the next child.
    std::vector<std::pair<int, size_t>> branches;
    int node = root;
    for (;;) {
        out += ';';
        properties(node, out);
        // The sequence goes on while a node has one child.
        for (;;) {
            const std::vector<int>& next = children(node);
            if (next.size() != 1) {
                break;
            }
            node = next.front();
            out += "\n;";
            properties(node, out);
        }
        if (children(node).size() > 1) {
            branches.emplace_back(node, 0);
        }
        node = -1;
        while (!branches.empty()) {
            auto& [branch, k] = branches.back();
            const std::vector<int>& next = children(branch);
            if (k > 0) {
                out += ')';  // the variation written last
            }
            if (k < next.size()) {
                out += "\n(";
                node = next[k++];
                break;
            }
            branches.pop_back();
        }
        if (node < 0) {
            break;
        }
    }
    out += ")\n";
    return out;
}

void AppendProperty(std::string& out, std::string_view name,
                    const std::vector<std::string_view>& values)
{
    out += name;
    for (const std::string_view v : values) {
        out += '[';
        AppendSgfValue(out, v);
        out += ']';
    }
}

// A text of SGF properties as one line: line breaks and other control characters (but the
// tab) as "\n", "\r", "\xHH". In the text a backslash only ever starts an SGF escape
// ("\\", "\]"), so the line's own escapes cannot be mistaken for one.
std::string ToLine(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if ((u < 0x20 && c != '\t') || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string FromLine(std::string_view line)
{
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\\' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        const char e = line[++i];
        if (e == 'n') {
            out += '\n';
        } else if (e == 'r') {
            out += '\r';
        } else if (e == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 &&
                   HexDigit(line[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
            i += 2;
        } else {
            out += '\\';  // an SGF escape, kept for the parser
            out += e;
        }
    }
    return out;
}

// Appends the properties of node of a parsed collection, each value in order, to into.
void CopyProperties(const TSgfCollection& sgf, int node, std::vector<TSgfTreeProperty>& into)
{
    const TSgfNode& from = sgf.Nodes[node];
    into.reserve(into.size() + static_cast<size_t>(from.PropertyCount));
    for (int i = 0; i < from.PropertyCount; ++i) {
        const TSgfProperty& p = sgf.Properties[from.FirstProperty + i];
        TSgfTreeProperty property;
        property.Name = std::string(p.Name);
        for (int k = 0; k < p.ValueCount; ++k) {
            property.Values.emplace_back(sgf.Value(p.FirstValue + k));
        }
        into.push_back(std::move(property));
    }
}

// The children of node in order, into children (cleared first).
void ChildrenOf(const TSgfCollection& sgf, int node, std::vector<int>& children)
{
    children.clear();
    for (int c = sgf.Nodes[node].FirstChild; c >= 0; c = sgf.Nodes[c].NextSibling) {
        children.push_back(c);
    }
}

}  // namespace

void AppendSgfValue(std::string& out, std::string_view value)
{
    for (const char c : value) {
        if (c == '\\' || c == ']') {
            out += '\\';
        }
        out += c;
    }
}

bool TSgfGameTree::IsTreeLine(std::string_view line)
{
    return line.compare(0, sizeof TreeKey - 1, TreeKey) == 0 ||
           line.compare(0, sizeof NodeKey - 1, NodeKey) == 0;
}

std::vector<std::string> TSgfGameTree::MiscLines() const
{
    // The nodes in the order of the file: each after its parent, a variation's nodes
    // before the next variation's.
    std::vector<std::string> lines;
    lines.emplace_back();  // the "SgfTree" line, once the nodes are counted
    std::vector<std::pair<int, int>> stack{{root_, -1}};  // node, its parent's line
    std::vector<int> children;
    std::string text;
    while (!stack.empty()) {
        const auto [node, parentLine] = stack.back();
        stack.pop_back();
        const int line = static_cast<int>(lines.size()) - 1;
        const TSgfNode& n = sgf_.Nodes[node];
        text.clear();
        for (int i = 0; i < n.PropertyCount; ++i) {
            const TSgfProperty& p = sgf_.Properties[n.FirstProperty + i];
            text += p.Name;
            for (int k = 0; k < p.ValueCount; ++k) {
                text += '[';
                AppendSgfValue(text, sgf_.Value(p.FirstValue + k));
                text += ']';
            }
        }
        lines.push_back(std::string(NodeKey) + std::to_string(parentLine) + ";" +
                        Utf8ToCp932(ToLine(text)));
        children.clear();
        for (int c = n.FirstChild; c >= 0; c = sgf_.Nodes[c].NextSibling) {
            children.push_back(c);
        }
        for (auto c = children.rbegin(); c != children.rend(); ++c) {
            stack.emplace_back(*c, line);
        }
    }
    lines.front() = std::string(TreeKey) + std::to_string(TreeFormat) + "," +
                    std::to_string(lines.size() - 1);
    return lines;
}

std::unique_ptr<TSgfGameTree> TSgfGameTree::FromMiscLines(const std::vector<std::string>& lines)
{
    bool found = false;
    struct TLineNode {
        std::vector<int> Children;
        std::string Properties;  // SGF text, UTF-8
    };
    std::vector<TLineNode> nodes;
    for (const std::string& line : lines) {
        if (line.compare(0, sizeof TreeKey - 1, TreeKey) == 0) {
            found = StrToIntDef(line.substr(sizeof TreeKey - 1, line.find(',') -
                                                                    (sizeof TreeKey - 1)),
                                0) == TreeFormat;
            continue;
        }
        if (line.compare(0, sizeof NodeKey - 1, NodeKey) != 0) {
            continue;
        }
        const size_t semicolon = line.find(';');
        int parent = -2;
        if (semicolon == std::string::npos ||
            !TryStrToInt(line.substr(sizeof NodeKey - 1, semicolon - (sizeof NodeKey - 1)),
                         parent) ||
            parent < -1 || parent >= static_cast<int>(nodes.size()) ||
            (parent == -1) != nodes.empty()) {
            return nullptr;
        }
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(TLineNode{{}, FromLine(Cp932ToUtf8(line.substr(semicolon + 1)))});
        if (parent >= 0) {
            nodes[static_cast<size_t>(parent)].Children.push_back(index);
        }
    }
    if (!found || nodes.empty()) {
        return nullptr;
    }
    const std::string text = WriteTree(
        0, [&](int node) -> const std::vector<int>& { return nodes[node].Children; },
        [&](int node, std::string& out) { out += nodes[node].Properties; });
    TSgfCollection sgf = ParseSgf(text);
    if (sgf.Games.empty()) {
        return nullptr;
    }
    const int root = sgf.Games.front();
    return std::make_unique<TSgfGameTree>(std::move(sgf), root);
}

int TSgfGameTree::GameNumber() const
{
    const auto& games = sgf_.Games;
    const auto at = std::find(games.begin(), games.end(), root_);
    return at == games.end() ? 0 : static_cast<int>(at - games.begin()) + 1;
}

TSgfEditTree::TSgfEditTree(const TSgfGameTree& kept, std::vector<int>* index)
    : TSgfEditTree(kept.Sgf(), kept.Root(), index)
{
}

TSgfEditTree::TSgfEditTree(const TSgfCollection& sgf, int root, std::vector<int>* index)
{
    if (index != nullptr) {
        index->assign(sgf.Nodes.size(), -1);
    }
    std::vector<std::pair<int, int>> stack{{root, -1}};  // node, its parent here
    std::vector<int> children;
    while (!stack.empty()) {
        const auto [node, parent] = stack.back();
        stack.pop_back();
        const int here = static_cast<int>(Nodes.size());
        Nodes.emplace_back().Parent = parent;
        if (parent >= 0) {
            Nodes[static_cast<size_t>(parent)].Children.push_back(here);
        }
        if (index != nullptr) {
            (*index)[static_cast<size_t>(node)] = here;
        }
        CopyProperties(sgf, node, Nodes[static_cast<size_t>(here)].Properties);
        ChildrenOf(sgf, node, children);
        for (auto c = children.rbegin(); c != children.rend(); ++c) {
            stack.emplace_back(*c, here);
        }
    }
}

TSgfTreeProperty* TSgfEditTree::Find(int node, std::string_view name)
{
    for (TSgfTreeProperty& p : Nodes[static_cast<size_t>(node)].Properties) {
        if (p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

const TSgfTreeProperty* TSgfEditTree::Find(int node, std::string_view name) const
{
    for (const TSgfTreeProperty& p : Nodes[static_cast<size_t>(node)].Properties) {
        if (p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

void TSgfEditTree::Set(int node, const std::string& name, std::vector<std::string> values)
{
    if (TSgfTreeProperty* p = Find(node, name)) {
        p->Values = std::move(values);
        return;
    }
    Nodes[static_cast<size_t>(node)].Properties.push_back(
        TSgfTreeProperty{name, std::move(values)});
}

void TSgfEditTree::Remove(int node, std::string_view name)
{
    auto& properties = Nodes[static_cast<size_t>(node)].Properties;
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [&](const TSgfTreeProperty& p) { return p.Name == name; }),
                     properties.end());
}

int TSgfEditTree::AddNode(int parent, int position)
{
    const int index = static_cast<int>(Nodes.size());
    Nodes.emplace_back().Parent = parent;
    if (parent >= 0) {
        auto& children = Nodes[static_cast<size_t>(parent)].Children;
        if (position < 0 || position > static_cast<int>(children.size())) {
            children.push_back(index);
        } else {
            children.insert(children.begin() + position, index);
        }
    }
    return index;
}

int TSgfEditTree::Graft(int parent, std::string_view sgfText, int position)
{
    const TSgfCollection sgf = ParseSgf(sgfText);
    if (sgf.Games.empty()) {
        return -1;
    }
    // As the constructor copies a kept tree, below parent.
    std::vector<std::pair<int, int>> stack{{sgf.Games.front(), parent}};
    int top = -1;
    std::vector<int> children;
    while (!stack.empty()) {
        const auto [node, under] = stack.back();
        stack.pop_back();
        const int index = AddNode(under, top < 0 ? position : -1);
        if (top < 0) {
            top = index;
        }
        CopyProperties(sgf, node, Nodes[static_cast<size_t>(index)].Properties);
        ChildrenOf(sgf, node, children);
        for (auto c = children.rbegin(); c != children.rend(); ++c) {
            stack.emplace_back(*c, index);
        }
    }
    return top;
}

void TSgfEditTree::Detach(int node)
{
    const int parent = Nodes[static_cast<size_t>(node)].Parent;
    if (parent < 0) {
        return;
    }
    auto& children = Nodes[static_cast<size_t>(parent)].Children;
    children.erase(std::remove(children.begin(), children.end(), node), children.end());
    Nodes[static_cast<size_t>(node)].Parent = -1;
}

std::string TSgfEditTree::Text() const
{
    if (Nodes.empty()) {
        return "(;)\n";
    }
    std::vector<std::string_view> values;
    return WriteTree(
        0, [&](int node) -> const std::vector<int>& { return Nodes[node].Children; },
        [&](int node, std::string& out) {
            for (const TSgfTreeProperty& p : Nodes[static_cast<size_t>(node)].Properties) {
                values.assign(p.Values.begin(), p.Values.end());
                AppendProperty(out, p.Name, values);
            }
        });
}
