/*
 * Turns palette-indexed pixels into what the window shows, and maps window points back to frame
 * pixels. Pixels first go through upload_frame into a texture, which draw_picture or
 * draw_hd_picture then copies to the output, lays the on-screen display over and presents. For
 * looks other than pixels, draw_picture goes through an intermediate texture held at file scope
 * and reused from frame to frame. The two functions that map points back draw nothing;
 * picture_pixel takes its rectangle from the same helper as draw_picture, so the two must keep
 * agreeing on shown_height.
 */
#include "host/window_picture.h"

#include "capture/crt_mask.h"
#include "mode13h.h"
#include "pc/dac_rgb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The frame at whole multiples of its size, at least the window's size in each direction, and
// for crt the scanlines and mask laid over it; both remade when the window's size changes.
SDL_Texture *whole_multiple, *crt_mask;
// The multiples and the look that whole_multiple was made for; they mean something only while it
// is not null.
int multiple_x, multiple_y;
picture_look multiple_look;

// The largest rectangle of the picture's proportions in the renderer's output, in its middle.
SDL_Rect picture_rect(SDL_Renderer *renderer, int shown_height) {
    int width, height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const osd_rect fitted = fit_picture(width, height, shown_height);
    return {fitted.x, fitted.y, fitted.w, fitted.h};
}

// The crt look's mask (capture/crt_mask.h), the video's too, laid on by multiplying.
SDL_Texture *make_crt_mask(SDL_Renderer *renderer, int width, int height, int row_height) {
    SDL_Texture *mask = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, width, height);
    if (!mask)
        return nullptr;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] = crt_mask_pixel(x, y, row_height);
    // The row pitch is in bytes: four for each ARGB8888 pixel, with no padding between rows.
    SDL_UpdateTexture(mask, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_MOD);
    return mask;
}

// Ready for a picture of `rect`'s size; false when the renderer cannot draw into a texture.
bool prepare_whole_multiple(SDL_Renderer *renderer, const SDL_Rect &rect, picture_look look) {
    // Rounds up, so the later copy to the window only ever shrinks: a rect 1000 wide gives (1000 +
    // 319) / 320 = 4, a texture 1280 wide. The minimum of 1 keeps an empty rect from asking for a
    // texture of no size.
    const int x = std::max(1, (rect.w + screen_width - 1) / screen_width);
    const int y =
        std::max(look == picture_look::crt ? 2 : 1, (rect.h + screen_height - 1) / screen_height);
    // The look is compared too, because two looks can share the same multiples while only crt has
    // a mask.
    if (whole_multiple && x == multiple_x && y == multiple_y && look == multiple_look)
        return true;
    if (whole_multiple)
        SDL_DestroyTexture(whole_multiple);
    if (crt_mask)
        SDL_DestroyTexture(crt_mask);
    // Cleared at once, since the new look may need no mask or the next creation may fail, and
    // draw_picture tests this pointer.
    crt_mask = nullptr;
    whole_multiple = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       screen_width * x, screen_height * y);
    // whole_multiple stays null here, so the next call tries again.
    if (!whole_multiple)
        return false;
    // Linear filtering applies when this texture is shrunk to the picture's rectangle; the
    // enlargement into it follows the frame texture's own scale mode.
    SDL_SetTextureScaleMode(whole_multiple, SDL_ScaleModeLinear);
    multiple_x = x;
    multiple_y = y;
    multiple_look = look;
    if (look == picture_look::crt)
        crt_mask = make_crt_mask(renderer, screen_width * x, screen_height * y, y);
    return true;
}

// The on-screen display's boxes over the picture: each backing dark and see-through, its text
// white, both as opaque as the box.
void draw_osd(SDL_Renderer *renderer, const SDL_Rect &picture, const osd_view &osd) {
    int width, height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const std::vector<osd_box> boxes =
        layout_osd({picture.x, picture.y, picture.w, picture.h}, osd_scale(width, height),
                   osd.status, osd.messages);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const osd_box &box : boxes) {
        // Scales a full-strength alpha by the box's opacity, rounding to nearest: at opacity 0.5
        // the backing gets 100 and the text 128.
        const auto alpha = [&](double most) {
            return static_cast<Uint8>(most * box.opacity + 0.5);
        };
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, alpha(200));
        const SDL_Rect back = {box.back.x, box.back.y, box.back.w, box.back.h};
        SDL_RenderFillRect(renderer, &back);
        std::vector<SDL_Rect> ink;
        for (const osd_rect &run : box.ink)
            ink.push_back({run.x, run.y, run.w, run.h});
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, alpha(255));
        SDL_RenderFillRects(renderer, ink.data(), static_cast<int>(ink.size()));
    }
}

} // namespace

bool upload_frame(SDL_Texture *frame, const std::uint8_t *pixels, int width, int height, int pitch,
                  const std::uint8_t dac[256][3]) {
    std::uint32_t colours[256];
    const auto shown = dac_rgb(dac);
    // Packs each entry as opaque ARGB, so red 255, green 128, blue 0 becomes 0xFFFF8000. The
    // texture passed in must use that 32-bit layout.
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | shown[i].red << 16 | shown[i].green << 8 | shown[i].blue;
    void *texels;
    int row_bytes;
    if (SDL_LockTexture(frame, nullptr, &texels, &row_bytes) != 0)
        return false;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the pitch the lock returned, which may be more than width * 4.
        auto *row = reinterpret_cast<std::uint32_t *>(static_cast<char *>(texels) +
                                                      std::size_t(y) * row_bytes);
        const std::uint8_t *from = pixels + std::size_t(y) * pitch;
        for (int x = 0; x < width; ++x)
            row[x] = colours[from[x]];
    }
    SDL_UnlockTexture(frame);
    return true;
}

void draw_picture(SDL_Renderer *renderer, SDL_Texture *frame, int shown_height, picture_look look,
                  const osd_view &osd) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect rect = picture_rect(renderer, shown_height);
    // The order matters: the texture must be ready before it can become the target, and a failure
    // of either step falls to the direct copy below.
    if (look != picture_look::pixels && prepare_whole_multiple(renderer, rect, look) &&
        SDL_SetRenderTarget(renderer, whole_multiple) == 0) {
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        if (crt_mask)
            SDL_RenderCopy(renderer, crt_mask, nullptr, nullptr);
        // Back to the window before the copy, as a texture cannot be read while it is the render
        // target.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, whole_multiple, nullptr, &rect);
    } else {
        SDL_RenderCopy(renderer, frame, nullptr, &rect);
    }
    draw_osd(renderer, rect, osd);
    SDL_RenderPresent(renderer);
}

bool picture_pixel(SDL_Window *window, SDL_Renderer *renderer, int shown_height, int window_x,
                   int window_y, int &x, int &y) {
    // The renderer's output may have more pixels than the window has points (high density).
    int points_w, points_h, output_w, output_h;
    SDL_GetWindowSize(window, &points_w, &points_h);
    SDL_GetRendererOutputSize(renderer, &output_w, &output_h);
    if (points_w <= 0 || points_h <= 0)
        return false;
    // Scales points to output pixels: with 640 points across 1280 pixels, window_x 100 becomes
    // 200.
    const long out_x = long(window_x) * output_w / points_w;
    const long out_y = long(window_y) * output_h / points_h;
    const SDL_Rect rect = picture_rect(renderer, shown_height);
    // The right and bottom edges are exclusive. An empty rect fails here for every point, so the
    // divisions below never see zero.
    if (out_x < rect.x || out_y < rect.y || out_x >= rect.x + rect.w || out_y >= rect.y + rect.h)
        return false;
    // With rect.w 960, an offset of 480 gives column 160, and the last offset, 959, gives 319.
    x = static_cast<int>((out_x - rect.x) * screen_width / rect.w);
    y = static_cast<int>((out_y - rect.y) * screen_height / rect.h);
    return true;
}

void draw_hd_picture(SDL_Renderer *renderer, SDL_Texture *picture, const osd_view &osd) {
    SDL_SetRenderTarget(renderer, nullptr);
    int width, height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // The picture is stretched over the whole output, leaving no border to clear first.
    const SDL_Rect rect = {0, 0, width, height};
    SDL_RenderCopy(renderer, picture, nullptr, &rect);
    draw_osd(renderer, rect, osd);
    SDL_RenderPresent(renderer);
}

bool hd_picture_pixel(SDL_Window *window, const hd_view &view, int window_x, int window_y, int &x,
                      int &y) {
    int points_w, points_h;
    SDL_GetWindowSize(window, &points_w, &points_h);
    if (points_w <= 0 || points_h <= 0)
        return false;
    // The centre of the output pixel under the point, in the original's columns and rows.
    const double out_x = (long(window_x) * view.width / points_w) + 0.5;
    const double out_y = (long(window_y) * view.height / points_h) + 0.5;
    // Floored before the range check because a cast truncates toward zero: -0.3 would pass as
    // column 0, whereas its floor, -1, is rejected.
    const double column = std::floor(hd_column(view, out_x)), row = std::floor(hd_row(view, out_y));
    if (column < 0 || column >= screen_width || row < 0 || row >= screen_height)
        return false;
    x = static_cast<int>(column);
    y = static_cast<int>(row);
    return true;
}
