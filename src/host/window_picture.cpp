#include "host/window_picture.h"

#include "mode13h.h"
#include "text/bitmap_font.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The frame at whole multiples of its size, at least the window's size in each direction, and
// for crt the scanlines and mask laid over it; both remade when the window's size changes.
SDL_Texture *whole_multiple, *crt_mask;
int multiple_x, multiple_y;

// The largest rectangle of the picture's proportions in the renderer's output, in its middle.
SDL_Rect picture_rect(SDL_Renderer *renderer, int shown_height) {
    int width, height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (width * shown_height > height * screen_width) {
        const int fitted = height * screen_width / shown_height;
        return {(width - fitted) / 2, 0, fitted, height};
    }
    const int fitted = width * shown_height / screen_width;
    return {0, (height - fitted) / 2, width, fitted};
}

// Each mode 13h row's last screen row darker, as between a CRT's scanlines, and the columns in
// turn redder, greener and bluer, as its shadow mask; laid on by multiplying.
SDL_Texture *make_crt_mask(SDL_Renderer *renderer, int width, int height, int row_height) {
    SDL_Texture *mask = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, width, height);
    if (!mask)
        return nullptr;
    static const std::uint32_t triad[3] = {0xFFFFD0D0u, 0xFFD0FFD0u, 0xFFD0D0FFu};
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const bool gap = row_height > 1 && y % row_height == row_height - 1;
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] = gap ? 0xFF606060u : triad[x % 3];
    }
    SDL_UpdateTexture(mask, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_MOD);
    return mask;
}

// Ready for a picture of `rect`'s size; false when the renderer cannot draw into a texture.
bool prepare_whole_multiple(SDL_Renderer *renderer, const SDL_Rect &rect, picture_look look) {
    const int x = std::max(1, (rect.w + screen_width - 1) / screen_width);
    const int y =
        std::max(look == picture_look::crt ? 2 : 1, (rect.h + screen_height - 1) / screen_height);
    if (whole_multiple && x == multiple_x && y == multiple_y)
        return true;
    if (whole_multiple)
        SDL_DestroyTexture(whole_multiple);
    if (crt_mask)
        SDL_DestroyTexture(crt_mask);
    crt_mask = nullptr;
    whole_multiple = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       screen_width * x, screen_height * y);
    if (!whole_multiple)
        return false;
    SDL_SetTextureScaleMode(whole_multiple, SDL_ScaleModeLinear);
    multiple_x = x;
    multiple_y = y;
    if (look == picture_look::crt)
        crt_mask = make_crt_mask(renderer, screen_width * x, screen_height * y, y);
    return true;
}

// Whole words of `text` in lines of at most `columns` characters.
std::vector<std::string> wrap(const std::string &text, std::size_t columns) {
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > columns)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

// White capitals on a dark band across the bottom of the picture, as large as fit, and a line
// asking for a key.
void draw_message(SDL_Renderer *renderer, const SDL_Rect &picture, const std::string &message) {
    const int scale = std::max(1, picture.w / screen_width);
    const int advance = (glyph_width + 1) * scale, line_height = (glyph_height + 3) * scale;
    const std::size_t columns = std::max(1, (picture.w - 4 * advance) / advance);
    std::vector<std::string> lines = wrap(message, columns);
    lines.push_back("press a key");
    const int band = static_cast<int>(lines.size()) * line_height + 2 * line_height;
    const SDL_Rect back = {picture.x, picture.y + picture.h - band, picture.w, band};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 200);
    SDL_RenderFillRect(renderer, &back);
    std::vector<SDL_Rect> dots;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int left = picture.x + (picture.w - text_width(lines[n], scale)) / 2;
        const int top = back.y + line_height + static_cast<int>(n) * line_height;
        draw_text(lines[n], left, top, scale, [&](int x, int y) { dots.push_back({x, y, 1, 1}); });
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer, dots.data(), static_cast<int>(dots.size()));
}

} // namespace

void draw_picture(SDL_Renderer *renderer, SDL_Texture *frame, int shown_height, picture_look look,
                  const std::string &message) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect rect = picture_rect(renderer, shown_height);
    if (look != picture_look::pixels && prepare_whole_multiple(renderer, rect, look) &&
        SDL_SetRenderTarget(renderer, whole_multiple) == 0) {
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        if (crt_mask)
            SDL_RenderCopy(renderer, crt_mask, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, whole_multiple, nullptr, &rect);
    } else {
        SDL_RenderCopy(renderer, frame, nullptr, &rect);
    }
    if (!message.empty())
        draw_message(renderer, rect, message);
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
    const long out_x = long(window_x) * output_w / points_w;
    const long out_y = long(window_y) * output_h / points_h;
    const SDL_Rect rect = picture_rect(renderer, shown_height);
    if (out_x < rect.x || out_y < rect.y || out_x >= rect.x + rect.w || out_y >= rect.y + rect.h)
        return false;
    x = static_cast<int>((out_x - rect.x) * screen_width / rect.w);
    y = static_cast<int>((out_y - rect.y) * screen_height / rect.h);
    return true;
}
