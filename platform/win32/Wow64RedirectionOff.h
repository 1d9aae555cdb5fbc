#pragma once
// A 32-bit program on 64-bit Windows has its file names under the system
// folder (System32) redirected to the 32-bit copies (SysWOW64). A checksum
// tool must describe the file its path names, as 64-bit programs and
// Explorer see it, so every call here that resolves a file name does so
// inside one of these scopes.
//
// The scope turns redirection off on the calling thread only, for as long
// as it lives, and turns it back on when it ends, also when the call in it
// throws; the thread's last error stays that of the call in it. Keep it around the one call that
// takes the name: while it is off, loading a library (also a delayed load inside the system) would
// find the wrong one. Reading through a handle already open needs no scope: redirection applies to
// names only.
//
// In a 64-bit program, and in a 32-bit one on 32-bit Windows, there is no
// redirection and the scope does nothing.

namespace platform {

class Wow64RedirectionOff {
public:
    // Raises the system's error when redirection is there but cannot be
    // turned off: reading the redirected file instead would be a wrong
    // answer.
    Wow64RedirectionOff();
    ~Wow64RedirectionOff();

    Wow64RedirectionOff(const Wow64RedirectionOff&) = delete;
    Wow64RedirectionOff& operator=(const Wow64RedirectionOff&) = delete;

private:
    void* previous_ = nullptr;
    bool turnedOff_ = false;
};

// Does this process run under WOW64 (a 32-bit program on 64-bit Windows)?
bool RunsUnderWow64();

}  // namespace platform
