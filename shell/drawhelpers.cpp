// Drawing and text helpers shared by the screens.
#include "shell/drawhelpers.h"

#include <algorithm>
#include <cmath>
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/video/video.h"

using namespace platform;

float clampf(float v, float low, float high) {
  if (!(v >= low)) v = low;
  if (!(v <= high)) v = high;
  return v;
}

ImageRef PlainBackdrop(int width, int height, int flags) {
  ImageRef plain = CreateImage(width, height, 1, flags);
  ClearPixels(LockImage(plain), 0xFF000000u);
  UnlockImage(plain);
  return plain;
}

ImageRef LoadBackdrop(const std::string& url, int flags, int width, int height) {
  if (ImageRef picture = LoadImage(url, flags)) return picture;
  return PlainBackdrop(width, height, flags);
}

int DrawImageArea(const ImageRef& image, float x, float y, float sx, float sy, float sw, float sh,
                  int frame) {
  if (!image) {
    DebugLog("error on DrawImageArea - null image passed as parameter!");
    return 0;
  }
  const float iw = static_cast<float>(ImageWidth(image));
  const float ih = static_cast<float>(ImageHeight(image));
  // Cut the source rectangle to the frame. What is cut on the left or top moves the drawn quad
  // right or down by the same amount, so the visible part stays where it would have been.
  float cutLeft = 0, cutTop = 0;
  if (sx < 0) { cutLeft = -sx; sw -= cutLeft; sx = 0; }
  if (sy < 0) { cutTop = -sy; sh -= cutTop; sy = 0; }
  if (sx + sw > iw) sw = iw - sx;
  if (sy + sh > ih) sh = ih - sy;
  if (sw <= 0 || sh <= 0) return 0;
  if (cutLeft == 0 && cutTop == 0) {
    DrawImagePart(image, x, y, sx, sy, sw, sh, sw, sh, frame);
    return 0;
  }
  // The quad starts at minus the handle; shifting the handle for this one draw moves it in the
  // image's own axes, so scale and rotation about (x, y) still apply exactly.
  const float hx = image->handleX, hy = image->handleY;
  image->handleX = hx - cutLeft;
  image->handleY = hy - cutTop;
  DrawImagePart(image, x, y, sx, sy, sw, sh, sw, sh, frame);
  image->handleX = hx;
  image->handleY = hy;
  return 0;
}

int DrawImageStretch(const ImageRef& image, float x1, float y1, float /*x2*/, float /*y2*/, float x3,
                     float y3, float /*x4*/, float /*y4*/, int frame) {
  if (!image) return 0;
  const float w = static_cast<float>(ImageWidth(image));
  const float h = static_cast<float>(ImageHeight(image));
  DrawImagePart(image, x1, y1, 0, 0, w, h, x3 - x1, y3 - y1, frame);
  return 0;
}

ImageRef DrawTextOnPixmap_SFX1(const std::string& text, const FontRef& font, int mode, int r1, int g1,
                               int b1, int r2, int g2, int b2) {
  if (!font) return nullptr;
  // The line as DrawText lays it out at scale 1; the image spans the pen's travel and every glyph's
  // ink, so letters that lean past their advance keep their tips.
  const TextLayout line = LayOutText(font, text, 0, 0, 1, 1);
  const int H = font->lineHeight + 10;
  int left = 0, right = static_cast<int>(std::ceil(line.width));
  for (const PlacedGlyph& p : line.glyphs) {
    left = std::min(left, p.x);
    right = std::max(right, p.x + ImageWidth(p.glyph->image));
  }
  const int W = right - left;

  ImageRef img = CreateImage(W, H, 1, DYNAMICIMAGE);
  if (!img) return nullptr;
  PixmapRef dst = LockImage(img, 0, false, true);
  if (!dst) return img;
  ClearPixels(dst, 0);

  for (const PlacedGlyph& p : line.glyphs) {
    PixmapRef src = LockImage(p.glyph->image, 0, true, false);
    if (!src) continue;
    const int gw = src->width, gh = src->height, gx = p.x - left, gy = p.y;
    for (int col = 0; col < gw; ++col) {
      for (int r = 0; r < gh; ++r) {
        const uint32_t a = ReadPixelARGB(src, col, r) >> 24;
        if (a == 0) continue;
        int red, green, blue;
        if (mode != 0) {
          const int span = gh - 1;
          if (span <= 0) {
            red = r1; green = g1; blue = b1;
          } else {
            red = r1 + (r2 - r1) * r / span;
            green = g1 + (g2 - g1) * r / span;
            blue = b1 + (b2 - b1) * r / span;
          }
        } else {
          red = r1 + (r2 - r1) * (r + gy) / H;
          green = g1 + (g2 - g1) * (r + gy) / H;
          blue = b1 + (b2 - b1) * (r + gy) / H;
        }
        // Where leaning letters overlap, the stronger coverage stays.
        if ((ReadPixelARGB(dst, gx + col, gy + r) >> 24) >= a) continue;
        const uint32_t argb = (a << 24) | (static_cast<uint32_t>(red & 255) << 16) |
                              (static_cast<uint32_t>(green & 255) << 8) |
                              static_cast<uint32_t>(blue & 255);
        WritePixel(dst, gx + col, gy + r, argb);
      }
    }
    UnlockImage(p.glyph->image, 0);
  }
  UnlockImage(img, 0);
  return img;
}

std::vector<std::string> WrapTextArea(const std::string& text,
                                      const std::function<bool(const std::string&)>& fits) {
  std::vector<std::string> lines;
  std::string pending;
  std::string rest = text;
  for (;;) {
    const size_t bar = rest.find('|');
    const size_t blank = rest.find(' ');
    if (bar != std::string::npos && (blank == std::string::npos || bar < blank)) {
      // Forced break: the pending words and the text before the bar make one line.
      lines.push_back(pending + rest.substr(0, bar));
      pending.clear();
      rest = rest.substr(bar + 1);
      continue;
    }
    if (blank == std::string::npos) {
      // The last word.
      if (!pending.empty() && !fits(pending + rest)) {
        lines.push_back(pending);
        pending.clear();
        continue;
      }
      lines.push_back(pending + rest);
      return lines;
    }
    const std::string word = rest.substr(0, blank + 1);
    if (!fits(pending + word)) {
      lines.push_back(pending);
      pending = word;
    } else {
      pending += word;
    }
    rest = rest.substr(blank + 1);
  }
}

int DrawTextArea(const std::string& text, float x, float y, float width, float /*areaHeight*/,
                 float step) {
  SetScale(1, 1);
  const auto fits = [width](const std::string& s) {
    return static_cast<float>(TextWidth(fixString(s))) <= width;
  };
  float lineY = y;
  for (const std::string& line : WrapTextArea(text, fits)) {
    if (!line.empty()) DrawText(line, x, lineY);
    lineY += step;
  }
  SetScale(bv::video::display.XScale, bv::video::display.YScale);
  return 0;
}

std::string fixString(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    switch (static_cast<unsigned char>(ch)) {
      case 0xE3: case 0xE0: case 0xE2: ch = 'a'; break;   // ã à â
      case 0xE9: case 0xEB: ch = 'e'; break;              // é ë
      case 0xED: ch = 'i'; break;                         // í
      case 0xF3: case 0xF5: case 0xF4: case 0xF6: ch = 'o'; break;  // ó õ ô ö
      case 0xFA: case 0xFC: ch = 'u'; break;              // ú ü
      case 0xE7: ch = 'c'; break;                         // ç
      case 0xF1: ch = 'n'; break;                         // ñ
      case 0xC1: ch = 'A'; break;                         // Á
      case 0xC9: ch = 'E'; break;                         // É
      case 0xD4: case 0xD3: ch = 'O'; break;              // Ô Ó
      case 0xC7: ch = 'C'; break;                         // Ç
      case 0xD1: ch = 'N'; break;                         // Ñ
      default: break;
    }
  }
  return Trim(out);
}

std::string CutToWidth(const std::string& text, float maxWidth, float scale) {
  auto width = [&](const std::string& s) { return scale * static_cast<float>(TextWidth(s)); };
  if (width(text) <= maxWidth) return text;
  std::string head = text;
  while (!head.empty()) {
    head.pop_back();
    while (!head.empty() && head.back() == ' ') head.pop_back();
    if (width(head + "...") <= maxWidth) return head + "...";
  }
  return "...";
}

FittedText FitText(const std::string& text, float maxWidth, float minScale) {
  const float w = static_cast<float>(TextWidth(text));
  if (w <= maxWidth || w <= 0.0f) return {text, 1.0f};
  const float scale = std::max(minScale, maxWidth / w);
  return {CutToWidth(text, maxWidth, scale), scale};
}
