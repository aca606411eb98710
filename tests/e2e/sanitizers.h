// Whether the program under test was built with the address sanitizer, whose runtime needs
// address space and descriptors of its own.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_SANITIZED 1
#endif
#endif

namespace velmor {

#ifdef VELMOR_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

}  // namespace velmor
