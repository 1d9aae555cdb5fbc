// Prints a property of an installed product as Windows Installer answers it
// (MsiGetProductInfo), where Programs and Features reads it too. Exit status
// 1 when the product is not installed or has no such property.
//   installed_product {PRODUCT-CODE} PROPERTY

#include <windows.h>

#include <msi.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/win32/TextConversion.h"

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 3) {
        std::fprintf(stderr, "usage: installed_product {PRODUCT-CODE} PROPERTY\n");
        return 2;
    }
    DWORD length = 0;
    UINT status = MsiGetProductInfoW(args[1], args[2], nullptr, &length);
    std::wstring value;
    if (status == ERROR_SUCCESS) {
        value.resize(++length);  // with room for the terminating null
        status = MsiGetProductInfoW(args[1], args[2], value.data(), &length);
        value.resize(length);
    }
    LocalFree(args);
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "installed_product: error %u\n", status);
        return 1;
    }
    std::printf("%s\n", platform::FromUtf16(value).c_str());
    return 0;
}
