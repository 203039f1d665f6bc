// SDL gives a window one icon picture; on X11 the window manager reads them all from _NET_WM_ICON,
// set here through the libX11 the display library loaded (asked for by name, never loaded again).
// Kept in a file of its own: the X11 headers define names the rest of platform/ uses.
#include "platform/windowicon.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>

namespace platform::detail {

std::vector<uint32_t> IconCardinals(const std::vector<PixmapRef>& pictures) {
  std::vector<uint32_t> out;
  for (const PixmapRef& p : pictures) {
    if (!p || p->width <= 0 || p->height <= 0) continue;
    out.push_back(uint32_t(p->width));
    out.push_back(uint32_t(p->height));
    for (int y = 0; y < p->height; ++y) {
      const uint8_t* q = p->row(y);
      for (int x = 0; x < p->width; ++x, q += 4)
        out.push_back(uint32_t(q[3]) << 24 | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]);
    }
  }
  return out;
}

bool SetX11WindowIcons(SDL_Window* window, const std::vector<PixmapRef>& pictures) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || std::strcmp(driver, "x11") != 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  const std::vector<uint32_t> cardinals = IconCardinals(pictures);
  const std::vector<long> data(cardinals.begin(), cardinals.end());   // Xlib takes 32-bit items as longs
  if (data.empty()) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return false;
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
  auto changeProperty = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(x11, "XChangeProperty"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(x11, "XFlush"));
  bool set = false;
  if (internAtom && changeProperty && flush) {
    ::Display* display = info.info.x11.display;
    const Atom icon = internAtom(display, "_NET_WM_ICON", False);
    changeProperty(display, info.info.x11.window, icon, XA_CARDINAL, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    flush(display);
    set = true;
  }
  dlclose(x11);
  return set;
}

}  // namespace platform::detail
