#pragma once

#include <cstdlib>
#include <memory>

namespace vantor::platform {

// xcb hands out replies and events allocated with malloc; this frees them.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace vantor::platform
