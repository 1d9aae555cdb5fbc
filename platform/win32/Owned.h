#pragma once
// An owner for one Windows handle: frees it with `Free` when the owner
// goes, so that a throw part-way through building something leaks nothing.
// Moves, never copies.

#include <utility>

namespace platform {

template <typename Handle, auto Free>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    ~Owned() { Reset(); }
    Owned(Owned&& other) noexcept : handle_(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }

    // Gives the handle up without releasing it: someone else has (or will).
    Handle Release() { return std::exchange(handle_, Handle{}); }
    // Releases what is held and holds `handle` instead.
    void Reset(Handle handle = Handle{}) {
        if (handle_ != Handle{}) {
            Free(handle_);
        }
        handle_ = handle;
    }

private:
    Handle handle_{};
};

}  // namespace platform
