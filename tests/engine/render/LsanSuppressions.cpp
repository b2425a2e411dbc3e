// Mesa keeps driver-lifetime allocations (option tables, shader compiler and
// llvmpipe state) past exit, and SDL unloads the driver when video shuts
// down, which would leave those stacks without a module name. Under the
// sanitizer build the test binary therefore pins the driver libraries in
// memory, and LeakSanitizer skips leaks whose stacks pass through them. Our
// own code is not in this list, so its leaks are still reported.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libEGL.so\n"
         "leak:libGLdispatch.so\n"
         "leak:libdrm.so\n";
}

namespace {

struct PinDriverLibraries {
  PinDriverLibraries() {
    for (const char* name : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                             "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(name, RTLD_LAZY | RTLD_NODELETE);
    }
  }
};
const PinDriverLibraries pinned;

}  // namespace
#endif
