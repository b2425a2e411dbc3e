#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

class GpuCache;

// Which OpenGL the device asks for. Both draw the same pictures with the same
// shaders; a build with SWAYSTACK_GLES_ONLY (every phone build) has only ES.
enum class GraphicsApi { OpenGL33Core, OpenGLES30 };

// The build's choice when none is made: ES 3.0 where it is the only one,
// otherwise OpenGL 3.3 core.
GraphicsApi DefaultGraphicsApi();
// Whether this build can draw with `api`.
bool GraphicsApiBuiltIn(GraphicsApi api);
// "OpenGL 3.3 core" / "OpenGL ES 3.0", for logs and test names.
const char* GraphicsApiName(GraphicsApi api);

struct RenderDeviceSettings {
  int width = 540;  // window size in screen points (portrait), or offscreen pixels
  int height = 960;
  int samples = 4;  // multisampling; 1 turns it off
  bool resizable = true;
  bool vsync = true;
  std::string title = "Swaystack";
  GraphicsApi api = DefaultGraphicsApi();
};

// An OpenGL 3.3 core or OpenGL ES 3.0 context and the target it draws into: an SDL window
// (high-DPI aware; its drawable size in pixels is what Width()/Height() give)
// or an offscreen framebuffer of a fixed pixel size. The host owns the event
// loop; the device only draws and presents.
//
// Creation returns false and logs one line when no GL context can be had
// (a headless machine without Mesa, SDL_VIDEODRIVER=dummy, a bad size, an
// API this build left out); the device then stays unusable and every call is
// a harmless no-op.
//
// Renderers built on a device must be destroyed before it. A frame:
//   BeginFrame(clear) -> 3D and 2D passes -> [ReadPixels()] -> EndFrame().
class RenderDevice {
 public:
  RenderDevice();
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Needs a display; with none (SDL falling back to its invisible drivers on
  // its own) it fails with one line, so the host can run headless instead.
  bool CreateWindow(const RenderDeviceSettings& settings = {});
  // Works with SDL_VIDEODRIVER=offscreen (EGL) and with a display alike; when
  // no driver was chosen and the default one fails, offscreen is tried.
  // With `failure` the reason goes there instead of into the log, for a
  // caller that reports it in its own words.
  bool CreateOffscreen(int width, int height, int samples = 1, std::string* failure = nullptr);
  // The same with every setting given (the size is in pixels; `resizable`,
  // `vsync` and `title` do not apply).
  bool CreateOffscreen(const RenderDeviceSettings& settings, std::string* failure = nullptr);
  void Shutdown();

  bool IsReady() const;
  bool IsOffscreen() const;
  // The API of the context (the one asked for; meaningful once ready).
  GraphicsApi Api() const;
  // The drawing target in pixels (a window's drawable size, re-read each frame).
  int Width() const;
  int Height() const;
  Vector2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  // GL version and renderer, for the log ("4.5 (Core Profile) Mesa ..., llvmpipe",
  // "OpenGL ES 3.2 Mesa ..., llvmpipe").
  std::string Description() const;

  // Makes this device's context the current one (BeginFrame does it; the
  // renderers do it when they make or free GPU objects). Needed only when
  // several devices live at once.
  void MakeCurrent();
  // Binds the target, sets the viewport and clears colour, depth and stencil.
  void BeginFrame(const Color& clear);
  // Presents a window (waits for an offscreen frame) and retires GPU copies
  // unused for a while.
  void EndFrame();
  // Waits until the GPU has done everything asked of it.
  void Finish();
  // The pixels drawn so far this frame (call before EndFrame for a window).
  Image ReadPixels();

  // The SDL window for the host's event loop (nullptr offscreen or not ready).
  SDL_Window* Window() const;
  GpuCache& Cache();

 private:
  struct Impl;
  bool CreateContext(const RenderDeviceSettings& settings, bool offscreen, std::string* failure);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
