#include "platform/PieceReader.h"

#include "platform/FileServices.h"

namespace platform {

PieceReader::PieceReader(std::int16_t fileNumber)
    : file_(SequentialFile::AnotherReaderOf(SystemHandleOf(fileNumber), -1)) {}

}  // namespace platform
