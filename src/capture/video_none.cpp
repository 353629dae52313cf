// Video in a build made without it (VUELO_VIDEO=OFF): none, and the reason.
#include "capture/video_recorder.h"

const video_recorder *open_video_recorder(std::string &why) {
    why = "this build of vuelo has no video recording (it was built without FFmpeg); .gif still "
          "works";
    return nullptr;
}
