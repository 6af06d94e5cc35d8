// The C++ allocation operators of the program, on the runtime's heap.
//
// The program is built without exceptions, yet the C++ library's own
// operator new is written to throw on a failed allocation: using it brings
// the library's whole exception and name-demangling machinery (about 100 KB)
// into a stub that ships inside every package. Here a failed allocation ends
// the process at once, as the library's version would in a program without
// exception handlers.
//
// (The Windows header also keeps this file out of the native sanitizer
// build, whose own allocator watches new and delete.)
#include "util/platform.h"

void *operator new(size_t size)
{
    void *block = malloc(size ? size : 1);
    if (!block)
        abort();
    return block;
}

void *operator new[](size_t size)
{
    return operator new(size);
}

void operator delete(void *block) noexcept
{
    free(block);
}

void operator delete[](void *block) noexcept
{
    free(block);
}

void operator delete(void *block, size_t) noexcept
{
    free(block);
}

void operator delete[](void *block, size_t) noexcept
{
    free(block);
}
