#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target asserts of every input. A broken one is a finding: it says what
// broke and aborts, which libFuzzer saves as a crash and the replay driver reports with the
// input's name.
#define FUZZ_REQUIRE(condition)                                                          \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)
