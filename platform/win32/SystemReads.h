#pragma once
// The system call through which the platform reads files. A file on a local
// disk answers a read with every byte asked for, up to its end; a network
// share may answer with fewer, and the readers that promise a full buffer
// then ask again. A test puts a call of its own here that brings a few
// bytes at a time, to see that they do; the system's is in place otherwise.

#include <windows.h>

namespace platform::native {

using ReadFileCall = BOOL(WINAPI*)(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                                   LPOVERLAPPED overlapped);

struct SystemReads {
    ReadFileCall readFile;
};

// The call in place. Replaced only while no file is being read.
SystemReads& CurrentSystemReads();

}  // namespace platform::native
