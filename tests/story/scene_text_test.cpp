// Every shipped scene's lines inside their speech balloon: each scene script
// of the sample data compiled as the game compiles it, every message it
// shows measured with the game's font at the scale the balloon draws it,
// and each line found to end inside the balloon's body, the message's lines
// above its bottom and the balloon on the screen, across as well as down:
// placed by its speaker where the speaker stands when the text shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/text.h"
#include "story/event.h"
#include "story/event_cells.h"
#include "story/event_drawing.h"
#include "story/event_script.h"
#include "tests/engine/font_draw_rig.h"

namespace {

// The height of a line of text at scale 1: 42 cell units.
float lineHeight() { return 42.0f * textScale(1.0f); }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}   // namespace

TEST(SceneText, EveryShippedScenesLinesLieInsideTheirBalloon) {
    FontDrawRig rig;
    rig.open(false);
    ASSERT_NE(rig.device, nullptr);
    const float textRight = EVENT_BALLOON_BODY.right - 4.0f;   // inside the gold border
    const float textBottom = EVENT_BALLOON_BODY.bottom - 3.0f;
    int32_t scenes = 0, messages = 0;
    std::string outside;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TOLLI_SOURCE_DIR) + "/sampledata/iv")) {
        if (entry.path().extension() != ".ivt") continue;
        std::string name = entry.path().filename().string();
        std::string text = readFile(entry.path());
        compileEventScriptText(text.data(), (int32_t)text.size(), name.c_str());
        ++scenes;
        int32_t windowY = 0, style = 0, speaker = 0;
        struct Figure { int32_t picture = -1, x = 0, facing = 0, center = 0; } figures[EVENT_SPRITE_MAX];
        for (int32_t i = 0; i < gEventScriptCounts.steps && i < EVENT_COMMAND_MAX; ++i) {
            const EventCommand& c = gEventCommands[i];
            Figure* f = c.a >= 0 && c.a < EVENT_SPRITE_MAX ? &figures[c.a] : nullptr;
            if (c.handler == eventCmdWindowPos) windowY = c.a, style = c.b;
            if (c.handler == eventCmdSpeaker) speaker = c.a;
            if (f && c.handler == eventCmdChrImage) f->picture = c.b;
            if (f && (c.handler == eventCmdChrMoveX || c.handler == eventCmdChrMoveToX)) f->x = c.b;
            if (f && c.handler == eventCmdChrDir) f->facing = c.b;
            if (f && c.handler == eventCmdChrCenter) f->center = c.b;
            if (c.handler != eventCmdShowMessage) continue;
            ++messages;
            const Figure& s = figures[speaker >= 0 && speaker < EVENT_SPRITE_MAX ? speaker : 0];
            if (style != 2 && s.picture >= 0 && s.picture < EVENT_PICTURE_MAX) {
                float left = balloonLeft(
                    speakerAnchorX(gEventResources.pictures[s.picture].width, (float)s.x, s.facing, (float)s.center), style);
                if (left + EVENT_BALLOON_BODY.left < 0.0f || left + EVENT_BALLOON_BODY.right > 640.0f)
                    outside += "\n  " + name + ": the balloon of sprite " + std::to_string(speaker) + " spans " +
                               std::to_string((int32_t)left) + ".." + std::to_string((int32_t)(left + EVENT_BALLOON_BODY.right));
            }
            const float top = EVENT_TEXT_TOP + (float)(EVENT_LINE_SPACING * (c.b - 1)) + lineHeight();
            if (top > textBottom)
                outside += "\n  " + name + ": " + std::to_string(c.b) + " lines run below the balloon";
            if (windowY < 0 || (float)windowY + EVENT_BALLOON_BODY.bottom > 480.0f)
                outside += "\n  " + name + ": the balloon at y " + std::to_string(windowY) + " leaves the screen";
            for (int32_t line = c.a; line < c.a + c.b && line < EVENT_MESSAGE_LINE_MAX; ++line) {
                float right = EVENT_TEXT_LEFT + getTextWidth(gEventMessageLines[line], 1.0f);
                if (right > textRight)
                    outside += "\n  " + name + ": \"" + gEventMessageLines[line] + "\" ends at " +
                               std::to_string((int32_t)right) + " of " + std::to_string((int32_t)textRight);
            }
        }
    }
    rig.close();
    EXPECT_GT(scenes, 50);
    EXPECT_GT(messages, 100);
    EXPECT_EQ(outside, "") << "lines outside their balloon";
}
