/*
 * Opens an OpenGL context through SDL, for a visible window or for a framebuffer of its own behind
 * a hidden one, and reads frames back as images. Both kinds go through CreateContext, which first
 * shuts down what was open and on failure undoes its partial work through Shutdown, so the device
 * ends either ready or back at its defaults. A frame is BeginFrame, drawing, then EndFrame, and
 * these do nothing without a context. Multisampled offscreen pixels are resolved when ReadPixels
 * asks, not at the end of a frame.
 */
#include "engine/render/RenderDevice.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GpuCache.h"

namespace engine {

// The handles also record how far creation got: null or 0 means not made, which lets Shutdown
// clean up after a failure at any step.
struct RenderDevice::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Set once SDL's video subsystem has started, so that Shutdown quits it exactly once per start.
  bool videoStarted = false;
  bool offscreen = false;
  int width = 0;
  int height = 0;
  int samples = 1;
  GraphicsApi api = GraphicsApi::OpenGL33Core;
  // Offscreen: draw into `drawFbo` (multisampled when samples > 1), resolved
  // into `resolveFbo` for reading back. Single-sampled, they are the same.
  GLuint drawFbo = 0;
  GLuint resolveFbo = 0;
  GLuint colorRb = 0;
  GLuint depthRb = 0;
  // Stays 0 unless the offscreen target is multisampled.
  GLuint resolveRb = 0;
  GpuCache cache;

  // Only forgets the handles and frees nothing, so it must come after the releases in Shutdown.
  void Reset() {
    window = nullptr;
    context = nullptr;
    videoStarted = false;
    offscreen = false;
    width = height = 0;
    samples = 1;
    api = GraphicsApi::OpenGL33Core;
    drawFbo = resolveFbo = colorRb = depthRb = resolveRb = 0;
  }
};

namespace {

// A variable that is set but empty counts as no choice.
bool DriverChosenByUser() {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  return chosen != nullptr && chosen[0] != '\0';
}

bool StartVideo(bool offscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  // Nobody chose a driver and the default one has no display: offscreen EGL
  // can still draw an offscreen target. An explicit SDL_VIDEODRIVER wins.
  if (!offscreen || DriverChosenByUser()) return false;
  // The hint leaves the environment variable alone, so DriverChosenByUser still answers for the
  // user after this fallback.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// SDL falls back to its invisible drivers by itself when there is no display;
// a window there would be a window nobody sees, so it only counts when asked
// for on purpose (tests set SDL_VIDEODRIVER=offscreen).
bool InvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || DriverChosenByUser()) return false;
  const std::string name = driver;
  return name == "offscreen" || name == "dummy";
}

// Must run before SDL_CreateWindow, since SDL chooses the window's pixel format from these
// attributes. The reset drops whatever an earlier request left behind.
void RequestContext(GraphicsApi api, int samples) {
  SDL_GL_ResetAttributes();
  const bool es = api == GraphicsApi::OpenGLES30;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // One sample means no multisampling, which SDL takes as 0 buffers and 0 samples.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// ES reads no pixels straight from a multisampled window (desktop GL
// resolves them on the way): its back buffer is first blitted into a
// single-sampled copy of the same format, as ES's blit asks. No copy is made
// (fbo 0) on desktop GL or when the window has no samples.
struct WindowResolve {
  GLuint fbo = 0;
  GLuint rb = 0;
};

// The caller owns the returned names and deletes them; ReadPixels does so after reading. Whenever
// it queries the window, it leaves framebuffer 0 bound.
WindowResolve ResolveWindow(GraphicsApi api, int w, int h) {
  WindowResolve r;
  if (api != GraphicsApi::OpenGLES30) return r;
  // The two queries below describe the bound framebuffer, so the window's has to be bound first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint sampleBuffers = 0, alphaBits = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);  // ES still answers this one; core GL does not
  if (sampleBuffers == 0) return r;
  glGenFramebuffers(1, &r.fbo);
  glGenRenderbuffers(1, &r.rb);
  glBindRenderbuffer(GL_RENDERBUFFER, r.rb);
  glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, w, h);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.fbo);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, r.rb);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // A blit that resolves samples needs source and destination rectangles of the same size.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return r;
}

}  // namespace

GraphicsApi DefaultGraphicsApi() {
#if defined(SWAYSTACK_GLES_ONLY)
  return GraphicsApi::OpenGLES30;
#else
  return GraphicsApi::OpenGL33Core;
#endif
}

// An ES-only build refuses desktop GL, while the other build accepts both APIs.
bool GraphicsApiBuiltIn(GraphicsApi api) {
#if defined(SWAYSTACK_GLES_ONLY)
  return api == GraphicsApi::OpenGLES30;
#else
  return api == GraphicsApi::OpenGL33Core || api == GraphicsApi::OpenGLES30;
#endif
}

const char* GraphicsApiName(GraphicsApi api) {
  switch (api) {
    case GraphicsApi::OpenGL33Core: return "OpenGL 3.3 core";
    case GraphicsApi::OpenGLES30: return "OpenGL ES 3.0";
  }
  // Reached only by a value outside the enum. With no default case, a compiler can warn when a new
  // API has no name here.
  return "an unknown API";
}

RenderDevice::RenderDevice() : m_impl(std::make_unique<Impl>()) {}

RenderDevice::~RenderDevice() { Shutdown(); }

bool RenderDevice::CreateWindow(const RenderDeviceSettings& settings) {
  // No failure string is passed, so a window that cannot open is reported in the log.
  return CreateContext(settings, false, nullptr);
}

// All settings but size and samples, the API among them, keep the defaults of
// RenderDeviceSettings.
bool RenderDevice::CreateOffscreen(int width, int height, int samples, std::string* failure) {
  RenderDeviceSettings settings;
  settings.width = width;
  settings.height = height;
  settings.samples = samples;
  return CreateContext(settings, true, failure);
}

bool RenderDevice::CreateOffscreen(const RenderDeviceSettings& settings, std::string* failure) {
  return CreateContext(settings, true, failure);
}

bool RenderDevice::CreateContext(const RenderDeviceSettings& settings, bool offscreen, std::string* failure) {
  // The earlier context goes before the new settings are checked, so a refused request also leaves
  // the device without one.
  Shutdown();
  const char* what = offscreen ? "RenderDevice: offscreen target" : "RenderDevice: window";
  // The reason goes to the caller's string or to the log, not both. It is built before Shutdown
  // runs, so it can quote SDL_GetError and the sizes in d before they are replaced or reset.
  const auto fail = [&](const std::string& reason) {
    if (failure != nullptr) {
      *failure = reason;
    } else {
      Log(std::string(what) + ": " + reason + "; drawing is off");
    }
    Shutdown();
    return false;
  };
  if (settings.width <= 0 || settings.height <= 0 || settings.width > 16384 || settings.height > 16384) {
    return fail("size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + " is not usable");
  }
  if (!GraphicsApiBuiltIn(settings.api)) {
    return fail(std::string(GraphicsApiName(settings.api)) + " is not built into this game (it draws with " +
                GraphicsApiName(DefaultGraphicsApi()) + ")");
  }
  Impl& d = *m_impl;
  if (!StartVideo(offscreen)) return fail(std::string("no video driver (") + SDL_GetError() + ")");
  // Set before the next possible failure, so that Shutdown stops the subsystem again.
  d.videoStarted = true;
  if (!offscreen && InvisibleDriver()) {
    return fail(std::string("no display (SDL fell back to its ") + SDL_GetCurrentVideoDriver() + " driver)");
  }
  // Offscreen drawing goes to our own framebuffer, so the window's own buffer
  // needs no multisampling and only a token size.
  const int windowSamples = offscreen ? 1 : std::max(1, settings.samples);
  Uint32 flags = SDL_WINDOW_OPENGL;
  // With high DPI allowed, the drawable can have more pixels than the window's size: 1280x720 at
  // scale 2 is 2560x1440. Width and Height therefore ask SDL instead of returning the settings.
  flags |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_ALLOW_HIGHDPI;
  if (!offscreen && settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const int w = offscreen ? 16 : settings.width;
  const int h = offscreen ? 16 : settings.height;
  RequestContext(settings.api, windowSamples);
  d.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (d.window == nullptr && windowSamples > 1) {
    RequestContext(settings.api, 1);  // some drivers refuse multisampled windows
    d.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  }
  // Without a window the context stays null, so the one check below covers both failures.
  if (d.window != nullptr) d.context = SDL_GL_CreateContext(d.window);
  if (d.context == nullptr) {
    return fail(std::string("no ") + GraphicsApiName(settings.api) + " context (" + SDL_GetError() + ")");
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  d.api = settings.api;
  d.offscreen = offscreen;
  d.width = settings.width;
  d.height = settings.height;
  d.samples = std::max(1, settings.samples);
  // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
  // Offscreen frames are not swapped and need none.
  if (!offscreen) SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  if (offscreen) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4, and the result is at least 1.
    d.samples = std::min(d.samples, std::max(1, static_cast<int>(maxSamples)));
    glGenFramebuffers(1, &d.drawFbo);
    glGenRenderbuffers(1, &d.colorRb);
    glGenRenderbuffers(1, &d.depthRb);
    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, d.colorRb);
    // Zero samples gives plain single-sampled storage. Colour and depth must use the same count,
    // or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples > 1 ? d.samples : 0, GL_RGBA8, d.width, d.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, d.depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples > 1 ? d.samples : 0, GL_DEPTH24_STENCIL8, d.width,
                                     d.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.depthRb);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Equal names mean there is nothing to resolve, and ReadPixels and Shutdown compare them to
    // find out. The multisampled branch replaces this one with a new name.
    d.resolveFbo = d.drawFbo;
    if (complete && d.samples > 1) {
      glGenFramebuffers(1, &d.resolveFbo);
      glGenRenderbuffers(1, &d.resolveRb);
      glBindFramebuffer(GL_FRAMEBUFFER, d.resolveFbo);
      glBindRenderbuffer(GL_RENDERBUFFER, d.resolveRb);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, d.width, d.height);
      // Only colour is ever resolved, so this framebuffer gets no depth or stencil.
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.resolveRb);
      complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete) {
      return fail("framebuffer of " + std::to_string(d.width) + "x" + std::to_string(d.height) + " is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo);
  }
  return true;
}

// Releases in reverse order of creation: GL objects while their context is current, then the
// context, its window and the video subsystem. A repeated call finds the handles already cleared
// and releases nothing more.
void RenderDevice::Shutdown() {
  Impl& d = *m_impl;
  if (d.context != nullptr) {
    SDL_GL_MakeCurrent(d.window, d.context);
    d.cache.ReleaseAll();
    // Single-sampled, both names are one framebuffer, which the next line deletes.
    if (d.resolveFbo != 0 && d.resolveFbo != d.drawFbo) glDeleteFramebuffers(1, &d.resolveFbo);
    if (d.drawFbo != 0) glDeleteFramebuffers(1, &d.drawFbo);
    const GLuint renderbuffers[3] = {d.colorRb, d.depthRb, d.resolveRb};
    // GL ignores names of 0, so a partly built target can pass all three.
    glDeleteRenderbuffers(3, renderbuffers);
    SDL_GL_DeleteContext(d.context);
  }
  if (d.window != nullptr) SDL_DestroyWindow(d.window);
  if (d.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  d.Reset();
}

bool RenderDevice::IsReady() const { return m_impl->context != nullptr; }
bool RenderDevice::IsOffscreen() const { return m_impl->offscreen; }
// Without a context this is OpenGL33Core, the value Reset restores, whatever API was used last.
GraphicsApi RenderDevice::Api() const { return m_impl->api; }

// The size is in pixels and is asked for anew on each call, so it follows a window being resized.
int RenderDevice::Width() const {
  if (m_impl->context == nullptr) return 0;
  if (m_impl->offscreen) return m_impl->width;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  return w;
}

int RenderDevice::Height() const {
  if (m_impl->context == nullptr) return 0;
  if (m_impl->offscreen) return m_impl->height;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  return h;
}

std::string RenderDevice::Description() const {
  if (!IsReady()) return "no OpenGL context";
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, from which a std::string must not be built.
  return std::string(version != nullptr ? version : "?") + ", " + (renderer != nullptr ? renderer : "?");
}

void RenderDevice::MakeCurrent() {
  if (IsReady()) SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
}

void RenderDevice::BeginFrame(const Color& clear) {
  if (!IsReady()) return;
  Impl& d = *m_impl;
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, d.offscreen ? d.drawFbo : 0);
  // Set each frame because the drawable may have changed size since the last one.
  glViewport(0, 0, Width(), Height());
  // glClear obeys the scissor test and the write masks, so state left by earlier drawing would
  // otherwise keep parts of the old frame.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // The depth clear value stays GL's default of 1 (glClearDepth is not in ES).
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderDevice::EndFrame() {
  if (!IsReady()) return;
  Impl& d = *m_impl;
  if (d.offscreen) {
    // Nothing presents an offscreen frame, so nothing would hand its work to
    // the driver either: Mesa keeps queueing every frame's commands and the
    // run grows without bound. Waiting for each frame keeps it flat (and,
    // with llvmpipe, is no slower than a bare flush, which still lets
    // several frames pile up).
    glFinish();
  } else {
    SDL_GL_SwapWindow(d.window);
  }
  d.cache.EndFrame();
}

void RenderDevice::Finish() {
  if (IsReady()) glFinish();
}

// For a window, call this before EndFrame: it reads the back buffer, whose contents are undefined
// after a swap. The image is empty when there is no context or the drawable has no area.
Image RenderDevice::ReadPixels() {
  if (!IsReady()) return {};
  MakeCurrent();
  Impl& d = *m_impl;
  const int w = Width();
  const int h = Height();
  if (w <= 0 || h <= 0) return {};
  // glReadPixels cannot read a multisampled framebuffer, so its colour is first resolved into the
  // single-sampled one.
  if (d.offscreen && d.resolveFbo != d.drawFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo);
  }
  Image image(w, h);
  std::vector<std::uint8_t> rows(image.Pixels().size());
  const WindowResolve resolve = d.offscreen ? WindowResolve{} : ResolveWindow(d.api, w, h);
  // ResolveWindow leaves the window bound, so its copy has to be bound for reading here; fbo 0
  // means reading the window itself.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.offscreen ? d.resolveFbo : resolve.fbo);
  if (!d.offscreen && resolve.fbo == 0) glReadBuffer(GL_BACK);
  // Alignment 1 asks for rows without padding, matching the w * 4 bytes per row used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // Reading goes back to the framebuffer that is drawn to, before the temporary copy is deleted.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.offscreen ? d.drawFbo : 0);
  if (resolve.fbo != 0) {
    glDeleteFramebuffers(1, &resolve.fbo);
    glDeleteRenderbuffers(1, &resolve.rb);
  }
  // GL hands back the bottom row first; images keep the top row first.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  auto& out = image.MutablePixels();
  for (int y = 0; y < h; ++y) {
    // With h = 3, y = 0 takes GL row 2, y = 1 takes row 1 and y = 2 takes row 0.
    std::copy(rows.data() + static_cast<std::size_t>(h - 1 - y) * row, rows.data() + static_cast<std::size_t>(h - y) * row,
              out.data() + static_cast<std::size_t>(y) * row);
  }
  return image;
}

// The hidden 16x16 window behind an offscreen target is not handed out, so callers get null there
// as they do without a window.
SDL_Window* RenderDevice::Window() const { return m_impl->offscreen ? nullptr : m_impl->window; }

// Shutdown releases the cache's contents but not the object, so the reference holds when the
// context is created again.
GpuCache& RenderDevice::Cache() { return m_impl->cache; }

}  // namespace engine
