#include "report/DetailsText.h"

#include "report/WebSite.h"

namespace report {

std::string DetailsText(const CheckDetails& details) {
    // The labels are eleven characters each, so that the values line up.
    std::string text = "Tessivar CRC32 Check - ";
    text += kWebSiteAddress;
    text += "\r\nFileName : " + details.fileName;
    text += "\r\nSize     : " + details.fileSize;
    text += "\r\nCRC32    : " + details.crc32;
    text += "\r\nVersion  : " + details.version;
    return text;
}

}  // namespace report
