#pragma once

namespace db {

template <typename T>
void releaseInterface(T*& p) noexcept
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Releases a reference-counted interface of the client library when leaving
// scope.
template <typename T>
struct Ref {
    T* p = nullptr;
    ~Ref() { releaseInterface(p); }
    T* operator->() const { return p; }
};

}  // namespace db
