#pragma once
// Fields of the binary records that Windows program files are made of:
// little-endian whatever the machine reading them, and at whatever
// alignment the record has in the file. A record is a struct of such
// fields (and byte arrays) with no padding, copied out of the bytes whole,
// so that reading it does not depend on where in memory the bytes lie.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace platform {

inline std::uint16_t ReadLe16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t ReadLe32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(ReadLe16(bytes)) |
           static_cast<std::uint32_t>(ReadLe16(bytes + 2)) << 16;
}

struct Le16 {
    std::uint8_t bytes[2];
    std::uint16_t Value() const { return ReadLe16(bytes); }
};

struct Le32 {
    std::uint8_t bytes[4];
    std::uint32_t Value() const { return ReadLe32(bytes); }
};

// The record at `offset` of `bytes`, which the caller has checked holds it
// whole.
template <typename Record>
Record RecordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1,
                  "a record is made of bytes and little-endian fields only");
    Record record;
    std::memcpy(&record, bytes.data() + offset, sizeof record);
    return record;
}

}  // namespace platform
