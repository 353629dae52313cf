// The on-screen display's parts that the window and the page share, on their own: where the boxes
// go at each size, how messages fade, the words of the status line, the moment handed on, the
// slow motion of the time controls and the keys that change the view.
#include "host/moment.h"
#include "host/osd.h"
#include "host/osd_layout.h"
#include "host/run_status.h"
#include "host/time_controls.h"
#include "host/view_keys.h"
#include "mode13h.h"
#include "pc/dos_keyboard.h"

#include <gtest/gtest.h>

namespace {

// Edges may coincide: a rectangle equal to the outer one counts as inside, so a box that fills the
// picture to its last pixel still passes.
bool inside(const osd_rect &inner, const osd_rect &outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Right and bottom edges are exclusive, hence the strict comparisons: a box that ends at y 40 and
// another that starts at y 40 touch without overlapping.
bool overlap(const osd_rect &a, const osd_rect &b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(osd_layout, boxes_stay_on_the_picture_at_every_size) {
    // The expected scales match the smaller of width / 320 and height / 240, rounded down but at
    // least 1. For 1920x1080 that is min(6, 4) = 4, while 320x200 would come to 0 and gets 1. The
    // picture is centred in what is left over: 1280x1024 holds 1280x960, so (1024 - 960) / 2 = 32
    // rows stay free above it.
    const struct {
        int width, height, shown_height, scale;
        osd_rect picture;
    } cases[] = {
        {320, 200, 200, 1, {0, 0, 320, 200}},       // --scale 1 --no-aspect
        {640, 480, 240, 2, {0, 0, 640, 480}},       // --scale 2
        {960, 720, 240, 3, {0, 0, 960, 720}},       // the default window
        {1280, 1024, 240, 4, {0, 32, 1280, 960}},   // full screen on a 5:4 display
        {1920, 1080, 240, 4, {240, 0, 1440, 1080}}, // full screen, borders left and right
        {3840, 2160, 240, 9, {480, 0, 2880, 2160}}, // 4K
        {400, 1000, 240, 1, {0, 350, 400, 300}},    // tall and narrow: the width sets the scale
    };
    // Both status lines share one box, which is why the layout below has four boxes for two status
    // lines and three messages.
    const std::vector<std::string> status = {"flight, mode 3, frame 416, slow motion 1/4, paused",
                                             "160,150: terrain, t 1.255, height 63 / ray 18, "
                                             "mode 2, drawn in 200"};
    // The second message holds a path with no space to break at, so a small picture forces a cut
    // within a word. Its opacity differs from the others' so that its box can be told apart after
    // the layout.
    const std::vector<osd_message> messages = {
        {"saved vuelo-000416.png in ~/Pictures/vuelo", 1.0, false},
        {"cannot write '/media/a/very/long/path/of/folders/without/any/spaces/vuelo-000416.png':"
         " No space left on device",
         0.5, false},
        {"no se pudo leer el archivo de colores", 1.0, true}};
    for (const auto &c : cases) {
        const osd_rect picture = fit_picture(c.width, c.height, c.shown_height);
        EXPECT_EQ(picture.x, c.picture.x) << c.width << "x" << c.height;
        EXPECT_EQ(picture.y, c.picture.y) << c.width << "x" << c.height;
        EXPECT_EQ(picture.w, c.picture.w) << c.width << "x" << c.height;
        EXPECT_EQ(picture.h, c.picture.h) << c.width << "x" << c.height;
        // Stops the test on a mismatch, since the margins and the sizes of the ink runs below are
        // all worked out from this scale.
        ASSERT_EQ(osd_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
        const auto boxes = layout_osd(picture, c.scale, status, messages);
        // Must stop here when the count is wrong, because the lines below index the boxes
        // directly.
        ASSERT_EQ(boxes.size(), 4u);
        // The status at the top left; the messages in the middle, the newest lowest, each above
        // the one after it.
        EXPECT_EQ(boxes[0].back.x, picture.x + 3 * c.scale);
        // The margin is three font pixels, so it grows with the scale: at 1280x1024 the status
        // starts at 32 + 3 * 4 = 44, and the lowest message ends at 32 + 960 - 12 = 980.
        EXPECT_EQ(boxes[0].back.y, picture.y + 3 * c.scale);
        EXPECT_EQ(boxes[1].back.y + boxes[1].back.h, picture.y + picture.h - 3 * c.scale);
        // Messages are laid out from the bottom up, after the status box: index 1 is the lowest
        // one and index 2 the one above it, here the half-faded second message.
        EXPECT_DOUBLE_EQ(boxes[2].opacity, 0.5);
        for (std::size_t n = 0; n < boxes.size(); ++n) {
            const osd_box &box = boxes[n];
            EXPECT_TRUE(inside(box.back, picture)) << c.width << "x" << c.height << " box " << n;
            // Box 0 is the status at the left margin, so only the message boxes are held to the
            // centre. The tolerance of one pixel allows for halving an odd remainder.
            if (n > 0) {
                EXPECT_NEAR(box.back.x + box.back.w / 2.0, picture.x + picture.w / 2.0, 1.0);
            }
            for (std::size_t m = n + 1; m < boxes.size(); ++m)
                EXPECT_FALSE(overlap(box.back, boxes[m].back)) << n << " and " << m;
            ASSERT_FALSE(box.ink.empty());
            // A run is a horizontal stretch of one font row: one font pixel high and a whole
            // number of them wide. At scale 4, three lit pixels side by side give a run of 12 by
            // 4.
            for (const osd_rect &run : box.ink) {
                EXPECT_TRUE(inside(run, box.back)) << c.width << "x" << c.height << " box " << n;
                EXPECT_EQ(run.h, c.scale);
                EXPECT_EQ(run.w % c.scale, 0);
            }
        }
    }
}

// With no status line the first message box moves to index 0, so callers cannot take the first box
// to be the status. Its bottom margin is unchanged: 3 * 3 = 9 pixels above 720.
TEST(osd_layout, no_status_and_no_messages_draw_nothing) {
    EXPECT_TRUE(layout_osd({0, 0, 960, 720}, 3, {}, {}).empty());
    const auto boxes = layout_osd({0, 0, 960, 720}, 3, {}, {{"look: crt", 1.0, false}});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].back.y + boxes[0].back.h, 720 - 9);
}

// A word too long for a line starts on a line of its own before it is cut: at 10 columns the 16
// characters of the file name do not fill up the line after "saved", but give 10 and then 6. Runs
// of spaces shrink to one and those at the ends go. Empty text still gives one empty line, not
// none.
TEST(osd_layout, wrap_keeps_words_whole_and_cuts_only_longer_ones) {
    const struct {
        const char *text;
        std::size_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"saved vuelo-000416.png", 40, {"saved vuelo-000416.png"}},
        {"saved vuelo-000416.png", 10, {"saved", "vuelo-0004", "16.png"}},
        {"a b c", 3, {"a b", "c"}},
        {"  two  spaces ", 20, {"two spaces"}},
        {"\u00b7\u00bf\u00b7 ab", 4, {"\u00b7\u00bf\u00b7", "ab"}}, // characters, not bytes
        {"", 5, {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wrap_text(c.text, c.columns), c.lines) << '"' << c.text << '"';
}

// The row one millisecond before the end expects 0.001 of the opacity, which is 1 / osd_fade_ms
// only while the fade lasts 1000 ms. Changing that constant means changing this row; the others
// follow the constants by themselves.
TEST(osd_messages, a_message_shows_whole_then_fades_then_goes) {
    osd_say("saved vuelo-000001.png", 1000);
    const struct {
        double at, opacity;
        std::size_t count;
    } times[] = {{1000, 1.0, 1},
                 {1000 + osd_message_ms, 1.0, 1},
                 {1000 + osd_message_ms + osd_fade_ms / 4, 0.75, 1},
                 {1000 + osd_message_ms + osd_fade_ms - 1, 0.001, 1},
                 {1000 + osd_message_ms + osd_fade_ms, 0.0, 0}};
    for (const auto &t : times) {
        // Gone, it still changes what was drawn last, until it is drawn without it.
        EXPECT_TRUE(osd_changing()) << t.at;
        // Asking for the messages counts as drawing them, so osd_changing() has to be asked both
        // before and after this call. In the last row it is still true before, as the message was
        // there the time before, and false after.
        const auto shown = osd_messages(t.at);
        ASSERT_EQ(shown.size(), t.count) << t.at;
        if (t.count) {
            EXPECT_NEAR(shown[0].opacity, t.opacity, 1e-9) << t.at;
        }
        EXPECT_EQ(osd_changing(), t.count > 0) << t.at;
    }
}

// The messages live in state shared by all tests of this program, so the held one stays until
// osd_answered() below takes it away.
TEST(osd_messages, the_console_message_stays_last_until_answered_and_only_a_few_others_show) {
    osd_hold("no se pudo leer el archivo de colores");
    for (int n = 1; n <= 5; ++n)
        osd_say("message " + std::to_string(n), 100.0 * n);
    auto shown = osd_messages(1e9); // long after every timed message went
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].asks_for_key);
    // A held message does not fade, so nothing on the picture needs drawing again while it alone
    // is shown.
    EXPECT_FALSE(osd_changing());
    for (int n = 1; n <= 5; ++n)
        osd_say("message " + std::to_string(n), 100.0 * n);
    // Of the five timed messages only the newest three remain, 3 to 5. The held one comes on top
    // of that limit and goes last, although it was there before them.
    shown = osd_messages(600);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "message 3");
    EXPECT_EQ(shown[2].text, "message 5");
    EXPECT_EQ(shown[3].text, "no se pudo leer el archivo de colores");
    osd_answered();
    shown = osd_messages(600);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown.back().asks_for_key);
}

// The status line's visibility is shared state too: the test needs it shown at the start and, by
// toggling twice, leaves it so.
TEST(osd_messages, tab_hides_and_shows_the_status_line) {
    ASSERT_TRUE(osd_status_shown());
    osd_toggle_status();
    EXPECT_FALSE(osd_status_shown());
    osd_toggle_status();
    EXPECT_TRUE(osd_status_shown());
}

// A change of pace is said only while the status line, which shows it too, is hidden; keys that
// change no pace say nothing, and a key the controls do not take is left to the demo.
TEST(osd_messages, a_change_of_pace_is_said_with_the_status_line_hidden) {
    // Brings the shared controls to a known start: nothing held, not paused, the run's pace. Fast
    // forward needs its own key press, because the slowdown is 1 during it and the loop below
    // would not run. Slow motion goes 1, 2, 4 and back to 1, so the loop presses at most twice.
    osd_answered();
    time_controls_pause(false);
    if (time_controls_fast())
        time_controls_key(time_key::fast, false);
    while (time_controls_slowdown() != 1)
        time_controls_key(time_key::slow, false);
    // The steps build on each other. Slow motion pressed during fast forward goes straight to 1/2,
    // two more presses lead back to the run's pace, and the pairs of pause and fast presses cancel
    // out, so the controls end as they began. A repeated key is taken but changes nothing.
    const struct {
        bool status_shown;
        time_key key;
        bool repeat, taken;
        const char *said; // empty: nothing
    } steps[] = {
        {false, time_key::fast, false, true, "fast forward"},
        {false, time_key::fast, true, true, ""},
        {false, time_key::slow, false, true, "slow motion 1/2"},
        {false, time_key::slow, false, true, "slow motion 1/4"},
        {false, time_key::slow, false, true, "the run's pace"},
        {false, time_key::pause, false, true, ""},
        {false, time_key::pause, false, true, ""},
        {false, time_key::other, false, false, ""},
        {true, time_key::fast, false, true, ""},
        {true, time_key::fast, false, true, ""},
    };
    double now = 1e9; // each step long after the last one's message went
    for (const auto &step : steps) {
        now += 1e6;
        if (osd_status_shown() != step.status_shown)
            osd_toggle_status();
        // The same moment is used for the key and for reading the messages, so a message said by
        // this step is seen at its very start.
        EXPECT_EQ(osd_time_key(step.key, step.repeat, now), step.taken) << step.said;
        const auto shown = osd_messages(now);
        if (*step.said) {
            ASSERT_EQ(shown.size(), 1u) << step.said;
            EXPECT_EQ(shown[0].text, step.said);
        } else {
            EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].text);
        }
    }
}

// Empty fields leave their option out, while the frame is given even when it is 1. The data
// directory appears only in the command, not in the link. A path with a space, an apostrophe or
// shell characters is put in single quotes; an apostrophe inside closes the quotes, follows
// escaped and opens them again.
TEST(moment, command_and_link_name_only_what_the_run_has) {
    const struct {
        moment at;
        const char *command, *link;
    } cases[] = {
        {{"", 1, "", "", ""}, "vuelo --pause-at 1", "?pause-at=1"},
        {{"0x26@30,0x1B@500", 416, "", "", "/usr/share/vuelo/data"},
         "vuelo --data /usr/share/vuelo/data --keys 0x26@30,0x1B@500 --pause-at 416",
         "?keys=0x26@30,0x1B@500&pause-at=416"},
        {{"0xFA@0", 70, "12", "crt", ""},
         "vuelo --seed 12 --keys 0xFA@0 --pause-at 70 --look crt",
         "?seed=12&keys=0xFA@0&pause-at=70&look=crt"},
        {{"", 9, "", "", "/home/ana/my sets/it's here"},
         "vuelo --data '/home/ana/my sets/it'\\''s here' --pause-at 9",
         "?pause-at=9"},
        {{"", 9, "", "", "/tmp/$HOME;rm"},
         "vuelo --data '/tmp/$HOME;rm' --pause-at 9",
         "?pause-at=9"},
        {{"", 300, "7", "pixels", "", true},
         "vuelo --seed 7 --pause-at 300 --look pixels --view hd",
         "?seed=7&pause-at=300&look=pixels&view=hd"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(moment_command(c.at), c.command);
        EXPECT_EQ(moment_link(c.at), c.link);
    }
}

// The expected texts name no pace, so the shared time controls must be unpaused and at the run's
// pace here. Mode 0 and scene 0 are left out of the text, and 70 * 12 recorded frames at 70 a
// second read 0:12.
TEST(run_status, the_scene_its_mode_and_how_time_goes) {
    time_controls_frame(416);
    EXPECT_EQ(run_status(1, 3), "flight, mode 3, frame 416");
    EXPECT_EQ(run_status(1, 0), "flight, frame 416");
    EXPECT_EQ(run_status(2, 3), "wave, frame 416"); // the wave has no modes
    EXPECT_EQ(run_status(0, 0), "frame 416");
    EXPECT_EQ(run_status(1, 2, -1, true), "flight, mode 2, frame 416, hd view");
    EXPECT_EQ(run_status(2, 0, 70 * 12, true), "wave, frame 416, recording 0:12, hd view");
    EXPECT_EQ(run_title("flight, frame 1"), "vuelo \u2013 flight, frame 1");
    EXPECT_EQ(run_title("flight, frame 1", "1,2: sky"),
              "vuelo \u2013 flight, frame 1 \u2013 1,2: sky");
}

// A recording's length is its frames in demo time, whole seconds shown, at the refresh's rate.
TEST(run_status, a_recording_says_its_length) {
    time_controls_frame(416);
    // A count of -1 means no recording, whereas 0 is one that has just begun. Seconds are rounded
    // down: 12 * 70 + 69 = 909 frames are still 0:12. From 3600 seconds on, hours come first and
    // minutes get two digits, so 36061 seconds read 10:01:01.
    const struct {
        long frames;
        const char *status;
    } cases[] = {
        {-1, "flight, mode 3, frame 416"},
        {0, "flight, mode 3, frame 416, recording 0:00"},
        {69, "flight, mode 3, frame 416, recording 0:00"},
        {70, "flight, mode 3, frame 416, recording 0:01"},
        {12 * 70 + 69, "flight, mode 3, frame 416, recording 0:12"},
        {(59 * 60 + 59) * 70, "flight, mode 3, frame 416, recording 59:59"},
        {3600 * 70, "flight, mode 3, frame 416, recording 1:00:00"},
        {(10 * 3600 + 61) * 70, "flight, mode 3, frame 416, recording 10:01:01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run_status(1, 3, c.frames), c.status) << c.frames;
}

// F7 goes 1/2, 1/4 and back; F8 and F7 each leave the other's pace; repeats change nothing.
TEST(time_controls, slow_motion_and_fast_forward_take_turns) {
    time_controls_frame(7);
    // Each row starts from the state the row before left, so their order matters. Slow motion
    // after fast forward starts again at 1/2 whatever it was before, and pausing keeps the pace
    // for when the run goes on.
    const struct {
        time_key key;
        bool repeat;
        int slowdown;
        bool fast;
        const char *status;
    } steps[] = {
        {time_key::slow, false, 2, false, "frame 7, slow motion 1/2"},
        {time_key::slow, true, 2, false, "frame 7, slow motion 1/2"},
        {time_key::slow, false, 4, false, "frame 7, slow motion 1/4"},
        {time_key::slow, false, 1, false, "frame 7"},
        {time_key::slow, false, 2, false, "frame 7, slow motion 1/2"},
        {time_key::fast, false, 1, true, "frame 7, fast forward"},
        {time_key::slow, false, 2, false, "frame 7, slow motion 1/2"},
        {time_key::pause, false, 2, false, "frame 7, slow motion 1/2, paused"},
        {time_key::pause, false, 2, false, "frame 7, slow motion 1/2"},
        {time_key::fast, false, 1, true, "frame 7, fast forward"},
        {time_key::fast, false, 1, false, "frame 7"},
    };
    for (const auto &step : steps) {
        // Repeats are reported as taken as well, even though they change nothing.
        EXPECT_TRUE(time_controls_key(step.key, step.repeat));
        EXPECT_EQ(time_controls_slowdown(), step.slowdown) << step.status;
        EXPECT_EQ(time_controls_fast(), step.fast) << step.status;
        EXPECT_EQ(time_controls_status(), step.status);
    }
}

// F5 and F7 belong to the time controls, so here they must come out as other.
TEST(view_keys, each_is_found_from_its_code_name_and_its_scancode) {
    const struct {
        int usage;
        const char *code;
        view_key expected;
    } cases[] = {
        {0x2B, "Tab", view_key::status},  {0x42, "F9", view_key::look},
        {0x3F, "F6", view_key::moment},   {0x40, "F7", view_key::other},
        {0x43, "F10", view_key::record},  {0x3D, "F4", view_key::hd},
        {0x3E, "F5", view_key::other},    {0x44, "F11", view_key::other},
        {0x28, "Enter", view_key::other},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(view_key_named(c.code), c.expected) << c.code;
        // Goes from the scancode through the keyboard table's name, so that table and the view
        // keys have to spell a key alike.
        EXPECT_EQ(view_key_named(key_code_name(c.usage)), c.expected) << c.code;
    }
}

} // namespace
