#include "record/SgfParser.h"

#include <algorithm>
#include <cstring>

namespace {

// The kinds of bytes the grammar tells apart, one table lookup per byte.
enum : uint8_t { Space = 1, Upper = 2, Lower = 4 };

struct TByteClasses {
    uint8_t Of[256] = {};
    constexpr TByteClasses()
    {
        for (char c : {' ', '\t', '\r', '\n', '\v', '\f'}) {
            Of[static_cast<unsigned char>(c)] = Space;
        }
        for (int c = 'A'; c <= 'Z'; ++c) {
            Of[c] = Upper;
            Of[c - 'A' + 'a'] = Lower;
        }
    }
};

constexpr TByteClasses Classes;

bool IsSpace(char c)
{
    return Classes.Of[static_cast<unsigned char>(c)] & Space;
}

bool IsUpper(char c)
{
    return Classes.Of[static_cast<unsigned char>(c)] & Upper;
}

bool IsLetter(char c)
{
    return Classes.Of[static_cast<unsigned char>(c)] & (Upper | Lower);
}

// True when one of the eight bytes of word is byte.
bool HasByte(uint64_t word, char byte)
{
    const uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(byte));
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

// The first "]" or backslash from p on, or end. Points end within a few bytes; long
// comments are passed eight bytes at a time.
char* ValueStop(char* p, char* end)
{
    for (char* const near = p + std::min<ptrdiff_t>(end - p, 8); p < near; ++p) {
        if (*p == ']' || *p == '\\') {
            return p;
        }
    }
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (HasByte(word, ']') || HasByte(word, '\\')) {
            break;
        }
        p += 8;
    }
    while (p < end && *p != ']' && *p != '\\') {
        ++p;
    }
    return p;
}

// Room for the nodes, properties and values of a text of size bytes, so that a usual game
// fills its vectors without moving them: a move node (";B[pd]") takes 6 bytes, most files
// more. Large files grow the vectors as they need.
size_t ExpectedCount(size_t size)
{
    return std::min<size_t>(size / 6, size_t(1) << 16) + 16;
}

}  // namespace

// Works in the collection's copy of the text: a property name loses its lower-case letters
// and a value its escapes where they stand, both of which only ever shorten them.
class TSgfParser {
public:
    TSgfParser(std::string_view text, TSgfCollection& out) : out_(out)
    {
        // Values are placed by 32-bit offsets; record files are far smaller (1 GB at most).
        text = text.substr(0, UINT32_MAX);
        // Not cleared first (as make_unique would): the copy fills every byte.
        out_.text_.reset(new char[text.size() + 1]);
        std::copy(text.begin(), text.end(), out_.text_.get());
        begin_ = out_.text_.get();
        p_ = begin_;
        end_ = begin_ + text.size();
        const size_t expected = ExpectedCount(text.size());
        out_.Nodes.reserve(expected);
        out_.Properties.reserve(expected);
        out_.values_.reserve(expected);
    }

    void Run();

private:
    void OpenTree();
    void CloseTree();
    void NewNode();
    void ReadProperty();
    // Reads one value from the "[" at p_ to its "]" (or the end of the text). Stores it
    // only when store is set.
    void ReadValue(bool store);
    void SkipSpace()
    {
        while (p_ < end_ && IsSpace(*p_)) {
            ++p_;
        }
    }

    TSgfCollection& out_;
    char* begin_ = nullptr;
    char* p_ = nullptr;
    char* end_ = nullptr;

    // The node that was current at every "(" still open; its size is the nesting depth.
    std::vector<int> open_;
    int current_ = -1;
    // Properties go to the current node while it is open: from its ";" up to the next
    // "(" or ")". A property right after "(" opens a node of its own (a missing ";").
    bool nodeOpen_ = false;
    bool afterOpen_ = false;
};

void TSgfParser::Run()
{
    while (p_ < end_) {
        if (open_.empty()) {
            // Outside the collection only "(" means something.
            void* open = std::memchr(p_, '(', static_cast<size_t>(end_ - p_));
            if (open == nullptr) {
                break;
            }
            p_ = static_cast<char*>(open);
            OpenTree();
            ++p_;
            continue;
        }
        switch (*p_) {
        case '(':
            OpenTree();
            ++p_;
            break;
        case ')':
            CloseTree();
            ++p_;
            break;
        case ';':
            NewNode();
            ++p_;
            break;
        case '[':
            // A value without a property: skipped whole, so that its text cannot be
            // mistaken for structure.
            ReadValue(false);
            break;
        default:
            if (IsLetter(*p_)) {
                ReadProperty();
            } else {
                ++p_;
            }
        }
    }
}

void TSgfParser::OpenTree()
{
    if (open_.empty()) {
        current_ = -1;
    }
    open_.push_back(current_);
    nodeOpen_ = false;
    afterOpen_ = true;
}

void TSgfParser::CloseTree()
{
    current_ = open_.back();
    open_.pop_back();
    nodeOpen_ = false;
    afterOpen_ = false;
}

inline void TSgfParser::NewNode()
{
    const int index = static_cast<int>(out_.Nodes.size());
    TSgfNode& node = out_.Nodes.emplace_back();  // filled in place, as a property is
    node.Parent = current_;
    node.FirstProperty = static_cast<int>(out_.Properties.size());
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

inline void TSgfParser::ReadProperty()
{
    // Old long names mix in lower-case letters ("CoPyright"); only the capitals count.
    // They are gathered at the start of the name, where nothing reads the text again.
    char* const name = p_;
    char* w = p_;
    while (p_ < end_ && IsLetter(*p_)) {
        if (IsUpper(*p_)) {
            *w++ = *p_;
        }
        ++p_;
    }
    const size_t nameLength = static_cast<size_t>(w - name);
    SkipSpace();
    if (p_ >= end_ || *p_ != '[') {
        return;  // a word without a value: not a property
    }
    if (!nodeOpen_ && afterOpen_) {
        NewNode();
    }
    const bool store = nodeOpen_ && nameLength > 0;
    TSgfProperty* property = nullptr;
    if (store) {
        // Filled field by field where it stays: a whole record built aside and copied in
        // is read back in wider pieces than it was written, which stalls the processor.
        property = &out_.Properties.emplace_back();
        property->Name = std::string_view(name, nameLength);
        property->FirstValue = static_cast<int>(out_.values_.size());
        ++out_.Nodes[current_].PropertyCount;
    }
    while (p_ < end_ && *p_ == '[') {
        ReadValue(store);
        if (store) {
            ++property->ValueCount;
        }
        SkipSpace();
    }
}

inline void TSgfParser::ReadValue(bool store)
{
    ++p_;  // the "["
    char* const start = p_;
    char* w = p_;  // where the next character of the value goes: at p_ until an escape
    while (p_ < end_) {
        // The run of plain characters up to the next "]" or backslash, moved in one step
        // once an escape has shortened the value.
        char* run = p_;
        p_ = ValueStop(p_, end_);
        if (w != run) {
            std::memmove(w, run, static_cast<size_t>(p_ - run));
        }
        w += p_ - run;
        if (p_ >= end_) {
            break;
        }
        if (*p_ == ']') {
            ++p_;
            break;
        }
        ++p_;  // the backslash
        if (p_ >= end_) {
            break;
        }
        const char e = *p_++;
        if (e == '\r' || e == '\n') {
            // A soft line break: both characters of a two-character break go.
            const char pair = e == '\r' ? '\n' : '\r';
            if (p_ < end_ && *p_ == pair) {
                ++p_;
            }
        } else {
            *w++ = e;
        }
    }
    if (store) {
        TSgfCollection::TSpan& span = out_.values_.emplace_back();  // in place, as a property
        span.Offset = static_cast<uint32_t>(start - begin_);
        span.Length = static_cast<uint32_t>(w - start);
    }
}

const TSgfProperty* TSgfCollection::FindProperty(int node, std::string_view name) const
{
    if (node < 0 || node >= static_cast<int>(Nodes.size())) {
        return nullptr;
    }
    const TSgfNode& n = Nodes[node];
    const TSgfProperty* p = Properties.data() + n.FirstProperty;
    for (const TSgfProperty* end = p + n.PropertyCount; p != end; ++p) {
        if (p->Name == name) {
            return p;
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
    TSgfParser parser(text, result);
    parser.Run();
    return result;
}
