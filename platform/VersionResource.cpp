#include "platform/VersionResource.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/PeFormat.h"
#include "platform/Utf8Path.h"
#include "platform/VersionBlock.h"

namespace platform::version {
namespace {

using Entry = pe::ResourceDirectoryEntry;

constexpr std::uint16_t kVersionType = 16;  // RT_VERSION
constexpr std::uint16_t kVersionId = 1;     // VS_VERSION_INFO
constexpr std::uint16_t kNeutral = 0;       // LANG_NEUTRAL
constexpr std::uint16_t kUsEnglish = 0x0409;
// Far beyond any real version resource; a larger claim is malformed.
constexpr std::uint32_t kMaxResourceSize = 1u << 20;
// RVAs are 32-bit, and so is all arithmetic on them, these sizes included.
constexpr std::uint32_t kDirectoryBytes = sizeof(pe::ResourceDirectory);
constexpr std::uint32_t kEntryBytes = sizeof(Entry);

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

    template <typename Record>
    std::optional<Record> ReadRecord(std::uint64_t offset) {
        const auto bytes = Read(offset, sizeof(Record));
        return bytes ? std::optional(RecordAt<Record>(*bytes, 0)) : std::nullopt;
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

// What the walk needs of the program file's headers.
struct Image {
    std::uint32_t resourceRva = 0;  // of the resource table's root directory
    std::vector<pe::SectionHeader> sections;
};

// The RVA of the resource table, from the bytes of an optional header of
// the form `Header`, when its data directory reaches that far.
template <typename Header>
std::optional<std::uint32_t> ResourceTableRvaIn(std::span<const std::uint8_t> optional) {
    constexpr std::size_t kEntryAt =
        sizeof(Header) + pe::kResourceTableIndex * sizeof(pe::DataDirectory);
    if (optional.size() < sizeof(Header) ||
        RecordAt<Header>(optional, 0).numberOfRvaAndSizes.Value() <= pe::kResourceTableIndex ||
        optional.size() < kEntryAt + sizeof(pe::DataDirectory)) {
        return std::nullopt;
    }
    return RecordAt<pe::DataDirectory>(optional, kEntryAt).virtualAddress.Value();
}

std::optional<std::uint32_t> ResourceTableRva(std::span<const std::uint8_t> optional) {
    if (optional.size() < sizeof(Le16)) {
        return std::nullopt;
    }
    switch (RecordAt<Le16>(optional, 0).Value()) {
        case pe::kPe32Magic:
            return ResourceTableRvaIn<pe::OptionalHeader32>(optional);
        case pe::kPe32PlusMagic:
            return ResourceTableRvaIn<pe::OptionalHeader64>(optional);
        default:
            return std::nullopt;
    }
}

std::optional<Image> ReadImage(File& file) {
    const auto dos = file.ReadRecord<pe::DosHeader>(0);
    if (!dos || dos->magic.Value() != pe::kDosMagic) {
        return std::nullopt;
    }
    const std::uint64_t ntAt = dos->peHeaderOffset.Value();
    const auto nt = file.ReadRecord<pe::NtHeaders>(ntAt);
    if (!nt || nt->signature.Value() != pe::kPeSignature) {
        return std::nullopt;
    }
    const std::uint64_t optionalAt = ntAt + sizeof(pe::NtHeaders);
    const std::uint16_t optionalSize = nt->sizeOfOptionalHeader.Value();
    const auto optional = file.Read(optionalAt, optionalSize);
    const auto resourceRva = optional ? ResourceTableRva(*optional) : std::nullopt;
    if (!resourceRva) {
        return std::nullopt;
    }
    const std::uint16_t sectionCount = nt->numberOfSections.Value();
    const auto table = file.Read(optionalAt + optionalSize,
                                 std::uint64_t{sectionCount} * sizeof(pe::SectionHeader));
    if (!table) {
        return std::nullopt;
    }
    Image image{*resourceRva, {}};
    for (std::size_t i = 0; i < sectionCount; ++i) {
        image.sections.push_back(
            RecordAt<pe::SectionHeader>(*table, i * sizeof(pe::SectionHeader)));
    }
    return image;
}

// The file offset of `count` bytes at `rva`, when they lie in a section's
// data in the file.
std::optional<std::uint64_t> FileOffset(const Image& image, std::uint32_t rva,
                                        std::uint32_t count) {
    for (const pe::SectionHeader& section : image.sections) {
        const std::uint32_t start = section.virtualAddress.Value();
        const std::uint32_t stored = section.sizeOfRawData.Value();
        if (rva >= start && rva - start < stored && count <= stored - (rva - start)) {
            return std::uint64_t{section.pointerToRawData.Value()} + (rva - start);
        }
    }
    return std::nullopt;
}

template <typename Record>
std::optional<Record> ReadRecordAtRva(File& file, const Image& image, std::uint32_t rva) {
    const auto at = FileOffset(image, rva, sizeof(Record));
    return at ? file.ReadRecord<Record>(*at) : std::nullopt;
}

// The entries of the resource directory at `offset` from the root.
std::optional<std::vector<Entry>> ReadDirectory(File& file, const Image& image,
                                                std::uint32_t offset) {
    const std::uint32_t rva = image.resourceRva + offset;
    const auto directory = ReadRecordAtRva<pe::ResourceDirectory>(file, image, rva);
    if (!directory) {
        return std::nullopt;
    }
    const std::uint32_t count =
        directory->numberOfNamedEntries.Value() + directory->numberOfIdEntries.Value();
    const auto listAt = FileOffset(image, rva + kDirectoryBytes, count * kEntryBytes);
    const auto list = listAt ? file.Read(*listAt, count * kEntryBytes) : std::nullopt;
    if (!list) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        entries.push_back(RecordAt<Entry>(*list, i * kEntryBytes));
    }
    return entries;
}

const Entry* ById(const std::vector<Entry>& entries, std::uint16_t id) {
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) {
        const std::uint32_t name = e.name.Value();
        return (name & pe::kNamedEntry) == 0 && (name & 0xFFFFu) == id;
    });
    return found != entries.end() ? &*found : nullptr;
}

// Down one level: the subdirectory an entry names.
std::optional<std::vector<Entry>> Descend(File& file, const Image& image, const Entry* entry) {
    if (entry == nullptr || (entry->offsetToData.Value() & pe::kSubdirectory) == 0) {
        return std::nullopt;
    }
    return ReadDirectory(file, image, entry->offsetToData.Value() & ~pe::kSubdirectory);
}

const Entry& PreferredLanguage(const std::vector<Entry>& languages) {
    const Entry* language = ById(languages, kNeutral);
    language = language ? language : ById(languages, kUsEnglish);
    return language ? *language : languages.front();
}

// The offset from the root of the version resource's data entry: of type
// RT_VERSION, named VS_VERSION_INFO (else the first name), in the language
// the platform prefers.
std::optional<std::uint32_t> FindVersionDataEntry(File& file, const Image& image) {
    const auto types = ReadDirectory(file, image, 0);
    const auto names = types ? Descend(file, image, ById(*types, kVersionType)) : std::nullopt;
    if (!names || names->empty()) {
        return std::nullopt;
    }
    const Entry* name = ById(*names, kVersionId);
    const auto languages = Descend(file, image, name ? name : &names->front());
    if (!languages || languages->empty()) {
        return std::nullopt;
    }
    const std::uint32_t target = PreferredLanguage(*languages).offsetToData.Value();
    if (target & pe::kSubdirectory) {
        return std::nullopt;
    }
    return target;
}

// The bytes of the resource whose data entry is at `entryOffset` from the
// root.
std::optional<std::vector<std::uint8_t>> ReadResourceData(File& file, const Image& image,
                                                          std::uint32_t entryOffset) {
    const auto entry =
        ReadRecordAtRva<pe::ResourceDataEntry>(file, image, image.resourceRva + entryOffset);
    if (!entry) {
        return std::nullopt;
    }
    const std::uint32_t size = entry->size.Value();
    const auto at = size <= kMaxResourceSize ? FileOffset(image, entry->offsetToData.Value(), size)
                                             : std::nullopt;
    return at ? file.Read(*at, size) : std::nullopt;
}

// The version block of the program file `file`, cut to the length its root
// node gives; empty when there is none.
std::vector<std::uint8_t> ReadVersionBlock(File& file) {
    const auto image = ReadImage(file);
    if (!image || image->resourceRva == 0) {
        return {};
    }
    const auto entryOffset = FindVersionDataEntry(file, *image);
    auto data = entryOffset ? ReadResourceData(file, *image, *entryOffset) : std::nullopt;
    const std::size_t length = data ? BlockLength(*data) : 0;
    if (length == 0) {
        return {};
    }
    data->resize(length);
    return std::move(*data);
}

}  // namespace

std::vector<std::uint8_t> ReadVersionResource(const std::string& path) {
    File file(path);
    return ReadVersionBlock(file);
}

}  // namespace platform::version
