#include "platform/VersionResource.h"

#include <algorithm>
#include <fstream>

#include "platform/Utf8Path.h"

namespace platform::version {
namespace {

constexpr std::uint16_t kVersionType = 16;  // RT_VERSION
constexpr std::uint16_t kVersionId = 1;     // VS_VERSION_INFO
constexpr std::uint16_t kNeutral = 0;
constexpr std::uint16_t kUsEnglish = 0x0409;
constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint32_t kNamedEntry = 0x80000000u;
// Far beyond any real version resource; a larger claim is malformed.
constexpr std::uint32_t kMaxResourceSize = 1u << 20;
constexpr std::size_t kNodeHeader = 6;

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

// Reads pieces of a file, each checked against the file's size.
class File {
public:
    explicit File(const std::string& path) : in_(PathFromUtf8(path), std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<std::uint64_t>(std::max<std::streamoff>(in_.tellg(), 0));
        }
    }

    std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t count) {
        if (offset > size_ || count > size_ - offset) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_ ||
            !in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) {
            return std::nullopt;
        }
        return bytes;
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

struct Image {
    std::uint32_t resourceRva = 0;
    std::vector<Section> sections;
};

std::optional<Image> ReadImage(File& file) {
    const auto dos = file.Read(0, 64);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') {
        return std::nullopt;
    }
    const std::uint32_t peOffset = U32(dos->data() + 0x3C);
    const auto coff = file.Read(peOffset, 24);
    if (!coff || U32(coff->data()) != 0x00004550u) {  // "PE\0\0"
        return std::nullopt;
    }
    const std::uint16_t sectionCount = U16(coff->data() + 6);
    const std::uint16_t optionalSize = U16(coff->data() + 20);
    const auto optional = file.Read(std::uint64_t{peOffset} + 24, optionalSize);
    if (!optional || optionalSize < 2) {
        return std::nullopt;
    }
    const std::uint16_t magic = U16(optional->data());
    const std::size_t countAt = magic == 0x20B ? 108 : magic == 0x10B ? 92 : 0;
    if (countAt == 0 || optionalSize < countAt + 4) {
        return std::nullopt;
    }
    const std::size_t directories = countAt + 4;
    constexpr std::size_t kResourceDirectory = 2;
    if (U32(optional->data() + countAt) <= kResourceDirectory ||
        optionalSize < directories + (kResourceDirectory + 1) * 8) {
        return std::nullopt;
    }
    Image image;
    image.resourceRva = U32(optional->data() + directories + kResourceDirectory * 8);
    const auto table =
        file.Read(std::uint64_t{peOffset} + 24 + optionalSize, std::uint64_t{sectionCount} * 40);
    if (!table) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::uint8_t* s = table->data() + i * 40;
        image.sections.push_back({U32(s + 12), U32(s + 8), U32(s + 16), U32(s + 20)});
    }
    return image;
}

// The file offset of `count` bytes at `rva`, when they lie in a section's
// data in the file.
std::optional<std::uint64_t> FileOffset(const Image& image, std::uint32_t rva,
                                        std::uint32_t count) {
    for (const Section& s : image.sections) {
        if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize &&
            count <= s.rawSize - (rva - s.virtualAddress)) {
            return std::uint64_t{s.rawOffset} + (rva - s.virtualAddress);
        }
    }
    return std::nullopt;
}

struct Entry {
    std::uint32_t name;
    std::uint32_t target;
};

// The entries of the resource directory at `offset` from the root.
std::optional<std::vector<Entry>> ReadDirectory(File& file, const Image& image,
                                                std::uint32_t offset) {
    const auto where = FileOffset(image, image.resourceRva + offset, 16);
    const auto header = where ? file.Read(*where, 16) : std::nullopt;
    if (!header) {
        return std::nullopt;
    }
    const std::uint32_t count = U16(header->data() + 12) + U16(header->data() + 14);
    const auto list = FileOffset(image, image.resourceRva + offset + 16, count * 8);
    const auto bytes = list ? file.Read(*list, count * 8) : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        entries.push_back({U32(bytes->data() + i * 8), U32(bytes->data() + i * 8 + 4)});
    }
    return entries;
}

const Entry* ById(const std::vector<Entry>& entries, std::uint16_t id) {
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) {
        return (e.name & kNamedEntry) == 0 && (e.name & 0xFFFFu) == id;
    });
    return found != entries.end() ? &*found : nullptr;
}

// Down one level: the subdirectory an entry names.
std::optional<std::vector<Entry>> Descend(File& file, const Image& image, const Entry* entry) {
    if (entry == nullptr || (entry->target & kSubdirectory) == 0) {
        return std::nullopt;
    }
    return ReadDirectory(file, image, entry->target & ~kSubdirectory);
}

std::size_t Align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

struct Node {
    std::size_t end;
    std::size_t keyOffset;
    std::size_t keyUnits;
    Value value;
    std::size_t children;
};

std::optional<Node> ReadNode(std::span<const std::uint8_t> block, std::size_t offset,
                             std::size_t limit) {
    if (offset > limit || limit - offset < kNodeHeader) {
        return std::nullopt;
    }
    const std::size_t length = U16(&block[offset]);
    if (length < kNodeHeader || length > limit - offset) {
        return std::nullopt;
    }
    Node node{};
    node.end = offset + length;
    node.keyOffset = offset + kNodeHeader;
    std::size_t at = node.keyOffset;
    while (at + 2 <= node.end && U16(&block[at]) != 0) {
        at += 2;
    }
    if (at + 2 > node.end) {
        return std::nullopt;  // the key has no NUL inside the node
    }
    node.keyUnits = (at - node.keyOffset) / 2;
    const std::uint16_t valueLength = U16(&block[offset + 2]);
    node.value.isText = U16(&block[offset + 4]) == 1;
    node.value.offset = std::min(Align4(at + 2), node.end);
    node.value.bytes = std::min<std::size_t>(node.value.isText ? valueLength * 2u : valueLength,
                                             node.end - node.value.offset);
    node.children = std::min(Align4(node.value.offset + node.value.bytes), node.end);
    return node;
}

bool KeyIs(std::span<const std::uint8_t> block, const Node& node, std::string_view key) {
    if (node.keyUnits != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::uint16_t unit = U16(&block[node.keyOffset + 2 * i]);
        const auto lower = [](std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (unit > 0x7F || lower(unit) != lower(static_cast<unsigned char>(key[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<Node> FindChild(std::span<const std::uint8_t> block, const Node& parent,
                              std::string_view key) {
    std::size_t at = parent.children;
    while (at < parent.end) {
        const auto child = ReadNode(block, at, parent.end);
        if (!child) {
            return std::nullopt;
        }
        if (KeyIs(block, *child, key)) {
            return child;
        }
        at = Align4(child->end);  // every node is at least 6 bytes: this ends
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReadFromFile(File& file) {
    const auto image = ReadImage(file);
    if (!image || image->resourceRva == 0) {
        return {};
    }
    const auto types = ReadDirectory(file, *image, 0);
    const auto names = types ? Descend(file, *image, ById(*types, kVersionType)) : std::nullopt;
    if (!names || names->empty()) {
        return {};
    }
    const Entry* name = ById(*names, kVersionId);
    const auto languages = Descend(file, *image, name ? name : &names->front());
    if (!languages || languages->empty()) {
        return {};
    }
    const Entry* language = ById(*languages, kNeutral);
    language = language ? language : ById(*languages, kUsEnglish);
    language = language ? language : &languages->front();
    if (language->target & kSubdirectory) {
        return {};
    }
    const auto entryAt = FileOffset(*image, image->resourceRva + language->target, 16);
    const auto entry = entryAt ? file.Read(*entryAt, 16) : std::nullopt;
    if (!entry) {
        return {};
    }
    const std::uint32_t size = U32(entry->data() + 4);
    const auto dataAt =
        size <= kMaxResourceSize ? FileOffset(*image, U32(entry->data()), size) : std::nullopt;
    auto data = dataAt ? file.Read(*dataAt, size) : std::nullopt;
    if (!data || data->size() < kNodeHeader) {
        return {};
    }
    const std::size_t length = U16(data->data());
    if (length < kNodeHeader || length > data->size()) {
        return {};
    }
    data->resize(length);
    return *data;
}

}  // namespace

std::vector<std::uint8_t> ReadVersionResource(const std::string& path) {
    File file(path);
    return ReadFromFile(file);
}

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

}  // namespace platform::version
