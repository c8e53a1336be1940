#pragma once

// A reply or an event that xcb hands over, which is the caller's to free with free().

#include <cstdlib>
#include <memory>

namespace orvel {

struct XcbFree {
    void operator()(void* pointer) const { std::free(pointer); }
};

template <class Reply>
using XcbOwned = std::unique_ptr<Reply, XcbFree>;

}  // namespace orvel
