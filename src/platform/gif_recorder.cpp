#include "gif_recorder.h"

#include "machine.h"
#include "output_file.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long long shortest_delay_us = 20000;

output_file file;
GifFileType *gif;

// The kept frame waits until the next one is kept, since its delay is the time between them.
bool pending;
long long pending_time_us;
std::uint8_t pending_pixels[video_memory_size];
std::uint8_t pending_dac[256][3];
int last_delay_cs = 2;

// Also called on the way out, from finish, where exit() must not be called again.
[[noreturn]] void gif_failed(int error) {
    std::fprintf(stderr, "vuelo: cannot write GIF '%s': %s\n", file.path.c_str(),
                 GifErrorString(error));
    std::remove(file.temporary.c_str());
    std::_Exit(2);
}

void check(int result) {
    if (result != GIF_OK)
        gif_failed(gif->Error);
}

int write_to_file(GifFileType *, const GifByteType *bytes, int size) {
    return static_cast<int>(std::fwrite(bytes, 1, size, file.stream));
}

// The application extension that makes browsers loop the animation for ever.
void put_loop_forever() {
    const GifByteType loop[3] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
    check(EGifPutExtensionBlock(gif, 3, loop));
    check(EGifPutExtensionTrailer(gif));
}

void put_pending(int delay_cs) {
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension));

    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {dac_to_8bit(pending_dac[i][0]), dac_to_8bit(pending_dac[i][1]),
                      dac_to_8bit(pending_dac[i][2])};
    ColorMapObject *map = GifMakeMapObject(256, colours);
    check(EGifPutImageDesc(gif, 0, 0, screen_width, screen_height, false, map));
    GifFreeMapObject(map);
    check(EGifPutLine(gif, pending_pixels, video_memory_size));
    last_delay_cs = delay_cs;
}

long long centiseconds(long long time_us) {
    return (time_us + 5000) / 10000;
}

// The last frame has no successor to time it, so it is shown as long as the one before it. A
// run that ended before its first frame leaves no file, as a GIF needs at least one image.
void finish() {
    if (pending)
        put_pending(last_delay_cs);
    int error = 0;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        gif_failed(error);
    if (pending) {
        close_output_file(file);
    } else {
        std::fclose(file.stream);
        std::remove(file.temporary.c_str());
        std::fprintf(stderr, "vuelo: no frame was shown, so '%s' was not written\n",
                     file.path.c_str());
    }
}

} // namespace

void gif_start(const std::string &path) {
    file = open_output_file(path);
    int error = 0;
    gif = EGifOpen(nullptr, write_to_file, &error);
    if (!gif)
        gif_failed(error);
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, nullptr));
    put_loop_forever();
    std::atexit(finish);
}

void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    if (pending) {
        if (time_us - pending_time_us < shortest_delay_us)
            return;
        put_pending(static_cast<int>(centiseconds(time_us) - centiseconds(pending_time_us)));
    }
    pending = true;
    pending_time_us = time_us;
    std::memcpy(pending_pixels, pixels, sizeof pending_pixels);
    std::memcpy(pending_dac, dac, sizeof pending_dac);
}
