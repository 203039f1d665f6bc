// SDL gives a window one icon picture; on X11 the window manager reads them all from _NET_WM_ICON,
// set here through the libX11 the display library loaded (asked for by name).
// Kept in a file of its own: the X11 headers define names the rest of platform/ uses.
#include "platform/windowicon.h"

#include <SDL_syswm.h>

#include "platform/graphics_desktop_x11.h"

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

SDL_Surface* IconSurface(const PixmapRef& picture) {
  if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels.data(), picture->width, picture->height, 32,
                                            picture->pitch, SDL_PIXELFORMAT_RGBA32);
}

bool SetX11WindowIcons(SDL_Window* window, const std::vector<PixmapRef>& pictures) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || std::strcmp(driver, "x11") != 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  const std::vector<uint32_t> cardinals = IconCardinals(pictures);
  if (cardinals.empty() || !X().ok) return false;
  SetIconProperty(info.info.x11.display, info.info.x11.window, cardinals);
  X().Flush(info.info.x11.display);
  return true;
}

}  // namespace platform::detail
