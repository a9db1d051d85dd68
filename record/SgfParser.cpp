#include "record/SgfParser.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLetter(char c)
{
    return IsUpper(c) || (c >= 'a' && c <= 'z');
}

class TParser {
public:
    TParser(std::string_view text, TSgfCollection& out, std::vector<uint32_t>& offsets,
            std::vector<uint32_t>& lengths, std::string& pool)
        : text_(text), out_(out), offsets_(offsets), lengths_(lengths), pool_(pool)
    {}

    void Run();

private:
    void OpenTree();
    void CloseTree();
    void NewNode();
    void ReadProperty();
    // Reads one value from the "[" at pos_ to its "]" (or the end of the text). Stores it
    // only when store is set.
    void ReadValue(bool store);
    void SkipSpace()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    TSgfCollection& out_;
    std::vector<uint32_t>& offsets_;
    std::vector<uint32_t>& lengths_;
    std::string& pool_;

    // The node that was current at every "(" still open; its size is the nesting depth.
    std::vector<int> open_;
    int current_ = -1;
    // Properties go to the current node while it is open: from its ";" up to the next
    // "(" or ")". A property right after "(" opens a node of its own (a missing ";").
    bool nodeOpen_ = false;
    bool afterOpen_ = false;
};

void TParser::Run()
{
    pool_.reserve(text_.size());
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (open_.empty()) {
            // Outside the collection only "(" means something.
            if (c == '(') {
                OpenTree();
            }
            ++pos_;
            continue;
        }
        if (c == '(') {
            OpenTree();
            ++pos_;
        } else if (c == ')') {
            CloseTree();
            ++pos_;
        } else if (c == ';') {
            NewNode();
            ++pos_;
        } else if (IsLetter(c)) {
            ReadProperty();
        } else if (c == '[') {
            // A value without a property: skipped whole, so that its text cannot be
            // mistaken for structure.
            ReadValue(false);
        } else {
            ++pos_;
        }
    }
}

void TParser::OpenTree()
{
    if (open_.empty()) {
        current_ = -1;
    }
    open_.push_back(current_);
    nodeOpen_ = false;
    afterOpen_ = true;
}

void TParser::CloseTree()
{
    current_ = open_.back();
    open_.pop_back();
    nodeOpen_ = false;
    afterOpen_ = false;
}

void TParser::NewNode()
{
    const int index = static_cast<int>(out_.Nodes.size());
    TSgfNode node;
    node.Parent = current_;
    node.FirstProperty = static_cast<int>(out_.Properties.size());
    out_.Nodes.push_back(node);
    if (current_ < 0) {
        out_.Games.push_back(index);
    } else {
        TSgfNode& parent = out_.Nodes[current_];
        if (parent.LastChild < 0) {
            parent.FirstChild = index;
        } else {
            out_.Nodes[parent.LastChild].NextSibling = index;
        }
        parent.LastChild = index;
    }
    current_ = index;
    nodeOpen_ = true;
    afterOpen_ = false;
}

void TParser::ReadProperty()
{
    std::string name;
    while (pos_ < text_.size() && IsLetter(text_[pos_])) {
        // Old long names mix in lower-case letters ("CoPyright"); only the capitals count.
        if (IsUpper(text_[pos_])) {
            name += text_[pos_];
        }
        ++pos_;
    }
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '[') {
        return;  // a word without a value: not a property
    }
    if (!nodeOpen_ && afterOpen_) {
        NewNode();
    }
    const bool store = nodeOpen_ && !name.empty();
    if (store) {
        TSgfProperty property;
        property.Name = std::move(name);
        property.FirstValue = static_cast<int>(offsets_.size());
        out_.Properties.push_back(std::move(property));
        ++out_.Nodes[current_].PropertyCount;
    }
    while (pos_ < text_.size() && text_[pos_] == '[') {
        ReadValue(store);
        if (store) {
            ++out_.Properties.back().ValueCount;
        }
        SkipSpace();
    }
}

void TParser::ReadValue(bool store)
{
    ++pos_;  // the "["
    const size_t start = pool_.size();
    const size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (c == ']') {
            ++pos_;
            break;
        }
        if (c == '\\') {
            ++pos_;
            if (pos_ >= n) {
                break;
            }
            const char e = text_[pos_++];
            if (e == '\r' || e == '\n') {
                // A soft line break: both characters of a two-character break go.
                const char pair = e == '\r' ? '\n' : '\r';
                if (pos_ < n && text_[pos_] == pair) {
                    ++pos_;
                }
            } else if (store) {
                pool_ += e;
            }
            continue;
        }
        // Copy the run of plain characters in one step.
        size_t end = pos_;
        while (end < n && text_[end] != ']' && text_[end] != '\\') {
            ++end;
        }
        if (store) {
            pool_.append(text_.data() + pos_, end - pos_);
        }
        pos_ = end;
    }
    if (store) {
        offsets_.push_back(static_cast<uint32_t>(start));
        lengths_.push_back(static_cast<uint32_t>(pool_.size() - start));
    }
}

}  // namespace

std::string_view TSgfCollection::Value(int index) const
{
    if (index < 0 || index >= static_cast<int>(offsets_.size())) {
        return {};
    }
    return std::string_view(pool_).substr(offsets_[index], lengths_[index]);
}

const TSgfProperty* TSgfCollection::FindProperty(int node, std::string_view name) const
{
    if (node < 0 || node >= static_cast<int>(Nodes.size())) {
        return nullptr;
    }
    const TSgfNode& n = Nodes[node];
    for (int i = 0; i < n.PropertyCount; ++i) {
        const TSgfProperty& p = Properties[n.FirstProperty + i];
        if (p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

std::string_view TSgfCollection::FirstValue(int node, std::string_view name) const
{
    const TSgfProperty* p = FindProperty(node, name);
    if (p == nullptr || p->ValueCount == 0) {
        return {};
    }
    return Value(p->FirstValue);
}

int TSgfCollection::MainLineLength(int root) const
{
    int count = 0;
    for (int n = root; n >= 0; n = Nodes[n].FirstChild) {
        ++count;
    }
    return count;
}

TSgfCollection ParseSgf(std::string_view text)
{
    TSgfCollection result;
    TParser parser(text, result, result.offsets_, result.lengths_, result.pool_);
    parser.Run();
    return result;
}
