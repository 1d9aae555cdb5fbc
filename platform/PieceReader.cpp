#include "platform/PieceReader.h"

#include "platform/FileServices.h"

namespace platform {

PieceReader::PieceReader(std::int16_t fileNumber)
    : handle_(native::Reopen(SystemHandleOf(fileNumber))) {}

PieceReader::~PieceReader() {
    try {
        native::Close(handle_);
    } catch (const std::exception&) {
        // A handle that only read loses nothing when its close fails.
    }
}

std::size_t PieceReader::ReadAt(std::span<std::uint8_t> buffer, std::int64_t offset) {
    return native::ReadAt(handle_, buffer, offset);
}

}  // namespace platform
