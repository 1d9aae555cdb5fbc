#pragma once
// The records of a Windows program file (the Portable Executable format)
// that lead from its first byte to its resources, byte for byte as the file
// holds them. Names in the comments are those of the platform's own
// headers (winnt.h). Fields the version reader never looks at stay as
// plain bytes: they are there to keep the others at their offsets.
//
// Addresses come in two kinds. A file offset counts from the file's first
// byte. An RVA (relative virtual address) counts from where the program is
// loaded in memory; the section table maps it to a file offset.

#include <cstddef>
#include <cstdint>

#include "platform/LittleEndian.h"

namespace platform::pe {

// IMAGE_DOS_HEADER: the MS-DOS header every program file starts with.
struct DosHeader {
    Le16 magic;                  // e_magic: kDosMagic
    std::uint8_t dosFields[58];  // the header of the MS-DOS stub program
    Le32 peHeaderOffset;         // e_lfanew: file offset of NtHeaders
};
static_assert(sizeof(DosHeader) == 64);

inline constexpr std::uint16_t kDosMagic = 0x5A4D;  // "MZ"

// IMAGE_NT_HEADERS up to its optional header: the signature and
// IMAGE_FILE_HEADER. The optional header follows, then the section table.
struct NtHeaders {
    Le32 signature;             // Signature: kPeSignature
    Le16 machine;               // Machine: the processor the code is for
    Le16 numberOfSections;      // NumberOfSections: entries in the section table
    Le32 timeDateStamp;         // TimeDateStamp: when the linker wrote the file
    Le32 pointerToSymbolTable;  // PointerToSymbolTable: COFF symbols, 0 in images
    Le32 numberOfSymbols;       // NumberOfSymbols
    Le16 sizeOfOptionalHeader;  // SizeOfOptionalHeader: its bytes, data directory included
    Le16 characteristics;       // Characteristics: executable, DLL, ...
};
static_assert(sizeof(NtHeaders) == 24);

inline constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"

// IMAGE_OPTIONAL_HEADER32 and IMAGE_OPTIONAL_HEADER64 up to their data
// directory, which follows them. The two differ in the width of their
// address and size fields; their first field tells which one a file has,
// and their last says how many data directory entries follow.
template <std::size_t kMiddleBytes>
struct OptionalHeader {
    Le16 magic;  // Magic: kPe32Magic or kPe32PlusMagic
    // Linker version, code and data sizes, entry point, image base,
    // alignments, versions, image size, checksum, subsystem, stack and heap
    // sizes, loader flags.
    std::uint8_t middleFields[kMiddleBytes];
    Le32 numberOfRvaAndSizes;  // NumberOfRvaAndSizes: entries of the data directory
};
using OptionalHeader32 = OptionalHeader<90>;
using OptionalHeader64 = OptionalHeader<106>;
static_assert(sizeof(OptionalHeader32) == 96);
static_assert(sizeof(OptionalHeader64) == 112);

inline constexpr std::uint16_t kPe32Magic = 0x10B;      // IMAGE_NT_OPTIONAL_HDR32_MAGIC
inline constexpr std::uint16_t kPe32PlusMagic = 0x20B;  // IMAGE_NT_OPTIONAL_HDR64_MAGIC

// IMAGE_DATA_DIRECTORY: where one of the image's tables is, by index
// (exports, imports, resources, ...).
struct DataDirectory {
    Le32 virtualAddress;  // VirtualAddress: RVA of the table
    Le32 size;            // Size: its length in bytes
};
static_assert(sizeof(DataDirectory) == 8);

inline constexpr std::size_t kResourceTableIndex = 2;  // IMAGE_DIRECTORY_ENTRY_RESOURCE

// IMAGE_SECTION_HEADER: an entry of the section table, which tells where a
// range of RVAs is stored in the file.
struct SectionHeader {
    std::uint8_t name[8];       // Name: ".text", ".rsrc", ...
    Le32 virtualSize;           // Misc.VirtualSize: the section's size in memory
    Le32 virtualAddress;        // VirtualAddress: RVA of its first byte
    Le32 sizeOfRawData;         // SizeOfRawData: its bytes stored in the file
    Le32 pointerToRawData;      // PointerToRawData: file offset of those bytes
    Le32 pointerToRelocations;  // PointerToRelocations: object files only
    Le32 pointerToLinenumbers;  // PointerToLinenumbers: old debug information
    Le16 numberOfRelocations;   // NumberOfRelocations
    Le16 numberOfLinenumbers;   // NumberOfLinenumbers
    Le32 characteristics;       // Characteristics: code, data, readable, ...
};
static_assert(sizeof(SectionHeader) == 40);

// IMAGE_RESOURCE_DIRECTORY: one level of the resource tree (the root's
// entries are resource types, the next level's names, the last level's
// languages). Its entries follow it, the named ones first.
struct ResourceDirectory {
    Le32 characteristics;       // Characteristics: reserved, 0
    Le32 timeDateStamp;         // TimeDateStamp
    Le16 majorVersion;          // MajorVersion
    Le16 minorVersion;          // MinorVersion
    Le16 numberOfNamedEntries;  // NumberOfNamedEntries: entries named by a string
    Le16 numberOfIdEntries;     // NumberOfIdEntries: entries named by a number
};
static_assert(sizeof(ResourceDirectory) == 16);

// IMAGE_RESOURCE_DIRECTORY_ENTRY. Both of its offsets count from the root
// directory, the first byte of the resource table.
struct ResourceDirectoryEntry {
    // Name: with kNamedEntry set, the offset of the entry's name string;
    // otherwise the entry's number (a type, a resource ID or a language)
    // in the low 16 bits.
    Le32 name;
    // OffsetToData: with kSubdirectory set, the offset of the next level's
    // ResourceDirectory; otherwise that of a ResourceDataEntry.
    Le32 offsetToData;
};
static_assert(sizeof(ResourceDirectoryEntry) == 8);

inline constexpr std::uint32_t kNamedEntry = 0x80000000u;    // IMAGE_RESOURCE_NAME_IS_STRING
inline constexpr std::uint32_t kSubdirectory = 0x80000000u;  // IMAGE_RESOURCE_DATA_IS_DIRECTORY

// IMAGE_RESOURCE_DATA_ENTRY: a leaf of the resource tree, where one
// resource's bytes are.
struct ResourceDataEntry {
    Le32 offsetToData;  // OffsetToData: RVA of the bytes (not an offset from the root)
    Le32 size;          // Size: their length
    Le32 codePage;      // CodePage: of text in the resource, if any
    Le32 reserved;      // Reserved: 0
};
static_assert(sizeof(ResourceDataEntry) == 16);

}  // namespace platform::pe
