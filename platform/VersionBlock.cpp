#include "platform/VersionBlock.h"

#include <algorithm>

#include "platform/LittleEndian.h"

namespace platform::version {
namespace {

// The block is a tree of nodes of one form: VS_VERSIONINFO at the root,
// whose value is the fixed record (VS_FIXEDFILEINFO), StringFileInfo and
// VarFileInfo below it, a StringTable per language below StringFileInfo, a
// String per text below that, and Var (the translations) below VarFileInfo.
// Each node is this header, then its key (szKey: UTF-16, NUL-terminated),
// padding to a 4-byte boundary, its value, padding to a 4-byte boundary,
// and its children, each on a 4-byte boundary. Boundaries count from the
// start of the block.
struct NodeHeader {
    Le16 length;       // wLength: bytes of the node, its children included
    Le16 valueLength;  // wValueLength: UTF-16 units of a text value, bytes of a binary one
    Le16 type;         // wType: kTextValue or 0 for binary data
};
static_assert(sizeof(NodeHeader) == 6);

constexpr std::uint16_t kTextValue = 1;

std::size_t Align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// Where a node's key, value and children lie in the block. The key lies
// inside the node; the value and the children are cut short where the node
// ends.
struct Node {
    std::size_t end;        // one past the node's last byte
    std::size_t keyOffset;  // of szKey
    std::size_t keyUnits;   // UTF-16 units of the key, without its NUL
    Value value;
    std::size_t childrenOffset;  // of the first child; `end` when there is none
};

// The offset of the NUL that ends the key starting at `keyOffset`, when it
// lies before `end`.
std::optional<std::size_t> KeyEnd(std::span<const std::uint8_t> block, std::size_t keyOffset,
                                  std::size_t end) {
    std::size_t at = keyOffset;
    while (at + 2 <= end && ReadLe16(&block[at]) != 0) {
        at += 2;
    }
    if (at + 2 > end) {
        return std::nullopt;
    }
    return at;
}

// The node at `offset`, which must end by `limit` (its parent's end).
std::optional<Node> ReadNode(std::span<const std::uint8_t> block, std::size_t offset,
                             std::size_t limit) {
    if (offset > limit || limit - offset < sizeof(NodeHeader)) {
        return std::nullopt;
    }
    const auto header = RecordAt<NodeHeader>(block, offset);
    const std::size_t length = header.length.Value();
    if (length < sizeof(NodeHeader) || length > limit - offset) {
        return std::nullopt;
    }
    Node node{};
    node.end = offset + length;
    node.keyOffset = offset + sizeof(NodeHeader);
    const auto keyEnd = KeyEnd(block, node.keyOffset, node.end);
    if (!keyEnd) {
        return std::nullopt;
    }
    node.keyUnits = (*keyEnd - node.keyOffset) / 2;
    const std::uint16_t valueLength = header.valueLength.Value();
    node.value.isText = header.type.Value() == kTextValue;
    node.value.offset = std::min(Align4(*keyEnd + 2), node.end);
    node.value.bytes = std::min<std::size_t>(node.value.isText ? valueLength * 2u : valueLength,
                                             node.end - node.value.offset);
    node.childrenOffset = std::min(Align4(node.value.offset + node.value.bytes), node.end);
    return node;
}

// Letters match without regard to case; a key with a character outside
// ASCII matches no query.
bool KeyIs(std::span<const std::uint8_t> block, const Node& node, std::string_view key) {
    if (node.keyUnits != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::uint16_t unit = ReadLe16(&block[node.keyOffset + 2 * i]);
        const auto lower = [](std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (unit > 0x7F || lower(unit) != lower(static_cast<unsigned char>(key[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<Node> FindChild(std::span<const std::uint8_t> block, const Node& parent,
                              std::string_view key) {
    std::size_t at = parent.childrenOffset;
    while (at < parent.end) {
        const auto child = ReadNode(block, at, parent.end);
        if (!child) {
            return std::nullopt;
        }
        if (KeyIs(block, *child, key)) {
            return child;
        }
        at = Align4(child->end);  // every node is at least a header long: this ends
    }
    return std::nullopt;
}

}  // namespace

std::optional<Value> FindValue(std::span<const std::uint8_t> block, std::string_view subBlock) {
    auto node = ReadNode(block, 0, block.size());
    while (node && !subBlock.empty()) {
        const std::size_t start = subBlock.find_first_not_of('\\');
        if (start == std::string_view::npos) {
            break;
        }
        subBlock.remove_prefix(start);
        const std::size_t end = std::min(subBlock.find('\\'), subBlock.size());
        node = FindChild(block, *node, subBlock.substr(0, end));
        subBlock.remove_prefix(end);
    }
    if (!node) {
        return std::nullopt;
    }
    return node->value;
}

std::size_t BlockLength(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(NodeHeader)) {
        return 0;
    }
    const std::size_t length = RecordAt<NodeHeader>(bytes, 0).length.Value();
    return length < sizeof(NodeHeader) || length > bytes.size() ? 0 : length;
}

}  // namespace platform::version
