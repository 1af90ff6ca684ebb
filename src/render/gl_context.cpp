/*
 * Makes a GL 3.3 core context in one of two ways, through EGL without a display or through an SDL
 * window, and hides the difference behind GlContext. A factory opens the platform, creates the
 * context and passes it to an object that owns it from then on and gives it back in its
 * destructor. Both leave the new context current on the calling thread. A step that fails returns
 * a reason instead of an object.
 */
#include "render/gl_context.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <vector>

namespace hearth::render {

namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

class HeadlessContext final : public GlContext {
 public:
  HeadlessContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
  ~HeadlessContext() override {
    // A context that is current is only marked for destruction, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: EGL displays are per process, and another renderer of this
    // process (tests make several) may still use it.
  }
  void MakeCurrent() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  // There is no back buffer to swap; the flush only hands the queued commands to the driver.
  void Present(unsigned, int, int) override { glFlush(); }

 private:
  EGLDisplay display_;
  EGLContext context_;
};

class WindowContext final : public GlContext {
 public:
  WindowContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  ~WindowContext() override {
    // Reverse order of creation: the context needs its window, and the window the video subsystem.
    // SDL counts the users of a subsystem, so video stays up while another window context lives.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem gone: SDL's own state too (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  void Present(unsigned framebuffer, int width, int height) override {
    int drawable_w = 0, drawable_h = 0;
    SDL_GL_GetDrawableSize(window_, &drawable_w, &drawable_h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit stretches the frame to the drawable: 1280x720 shown in 1920x1080 grows by 1.5 each
    // way.
    glBlitFramebuffer(0, 0, width, height, 0, 0, drawable_w, drawable_h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Later GL calls must not land in the window's own framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    SDL_GL_SwapWindow(window_);
  }
  SDL_Window* window() override { return window_; }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace

Result<std::unique_ptr<GlContext>> CreateHeadlessContext() {
  EGLDisplay display = EGL_NO_DISPLAY;
  // Asked without a display, since this is a client extension; when it is absent, display stays
  // empty and the next check reports it.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (display == EGL_NO_DISPLAY) {
    return Fail("no EGL surfaceless platform (install libegl-mesa0 and libgl1-mesa-dri)");
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    return Fail("eglInitialize failed (error 0x{:x})", eglGetError());
  }
  // EGL starts out with OpenGL ES as its API; without this the context would not be desktop GL.
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail("EGL has no desktop OpenGL");
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                      EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Surfaceless contexts need no surface; a config is still asked for, and none is fine too.
  eglChooseConfig(display, config_attributes, &config, 1, &count);
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                       3,
                                       EGL_CONTEXT_MINOR_VERSION,
                                       3,
                                       EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                       EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                       EGL_NONE};
  EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) {
    return Fail("cannot create a GL 3.3 core context (EGL error 0x{:x})", eglGetError());
  }
  // On failure the object that would own the context does not exist yet, so it is destroyed by
  // hand.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return Fail("cannot make the GL context current (EGL error 0x{:x})", eglGetError());
  }
  return std::unique_ptr<GlContext>(new HeadlessContext(display, context));
}

Result<std::unique_ptr<GlContext>> CreateWindowContext(const std::string& title, int width,
                                                       int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Fail("cannot open a window: {}", SDL_GetError());
  }
  // SDL reads these when it creates the window and context, so they have to be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    // Copied before the cleanup, whose SDL calls may replace the message.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Fail("cannot open a window: {}", why);
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Fail("cannot create a GL 3.3 core context: {}", why);
  }
  // The frame rate is the game's clock's, not the display's.
  SDL_GL_SetSwapInterval(0);
  return std::unique_ptr<GlContext>(new WindowContext(window, context));
}

}  // namespace hearth::render
