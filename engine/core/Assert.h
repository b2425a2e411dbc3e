#pragma once
// Our own mistakes trip these (always on, in every build type); bad outside
// input never does: it logs one line and falls back instead.
#include <cstdio>
#include <cstdlib>

#define ENGINE_ASSERT(cond, msg)                                                            \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
                   msg);                                                                    \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
