// The effect editor driven by the player's buttons: rows, values and their
// limits, the bank switch, the clipboard and the two previews.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "field/effect_editor.h"
#include "engine/scene_pictures.h"
#include "tests/engine/capturing_device.h"
#include "tests/engine/font_draw_rig.h"
#include "tests/field/effects_fixture.h"

namespace {

// Each test starts from a fresh input state, editor and banks, and TearDown clears the same
// globals again so no button, row or clipboard carries over into the next test.
class EffectEditor : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // Input is cleared before the editor so that the first press of a test is seen as a new
        // press and not as a button still held.
        resetInputState();
        loadEffectBanksFresh();
    }
    void TearDown() override {
        resetInputState();
        resetEffectEditor();
        EffectsFixture::TearDown();
    }
    // The editor as the start-up leaves it: bank 0, definition 0, set 0.
    static void loadEffectBanksFresh() {
        // The key test also calls this before each of its cases, so every case starts at row 0 of
        // definition 0 in bank 0, with the banks' reset contents.
        resetEffectEditor();
        resetEffectBanks();
    }
};

// One press in a KeyCase and the value its read function must give right after it.
struct KeyStep {
    uint16_t buttons;
    double want;   // the value read after the press
};

struct KeyCase {
    const char* name;
    std::function<void()> prepare;   // reaches the row by pressing, and sets the value under test
    // Returns a double so that integer rows and float fields can all be checked by the one
    // EXPECT_FLOAT_EQ in the loop.
    std::function<double()> read;
    std::vector<KeyStep> steps;
};

// Editor numbers are absolute across the banks, as the cases show: bank 1 holds definitions 100 to
// 199, and 399 is the last of four banks.
EffectDefinition& currentDefinition() { return gEffectBanks.definitions[gEffectEditor.definition]; }
EffectSet& currentSet() { return gEffectBanks.sets[gEffectEditor.set]; }

// One press: a tick with the buttons held, then a tick with them let go.
void pressOnce(uint16_t buttons) {
    // The tick with the buttons down gives a press edge. The following release tick is needed so
    // that the next call is again a fresh press and not a held button.
    gInputState[0].raw = buttons;
    deriveInputEdges(gInputState[0]);
    updateEffectEditor();
    gInputState[0].raw = 0;
    deriveInputEdges(gInputState[0]);
    updateEffectEditor();
}
// Each press here is a full down-and-release pair, so the count of presses is the count of steps.
void pressTimes(uint16_t buttons, int32_t times) {
    for (int32_t i = 0; i < times; i++) pressOnce(buttons);
}
// Down to a definition row from row 0.
void toDefinitionRow(int32_t row) { pressTimes(BUTTON_DOWN, row); }
// Into the set editor, then down to a set row.
void toSetRow(int32_t row) {
    // Cancel switches between the definition and set editors, so this enters the set editor only
    // when called from the definition editor. The row count then starts from set row 0.
    pressOnce(BUTTON_CANCEL);
    pressTimes(BUTTON_DOWN, row);
}

TEST_F(EffectEditor, KeyPressesMoveRowsAndStepValuesWithinTheirLimits) {
    // Set rows are row 0 for the set number and then nine rows per slot: effect, start frame, red,
    // green, blue, and position at offset 8. For example, slot 6's blue is 1 + 9 * 6 + 4 = 59, and
    // the last row is 1 + 9 * 6 + 8 = 63. Definition rows run from 0 to 19.
    const KeyCase cases[] = {
        {"set row 0 up wraps to 63 and back", [] { toSetRow(0); },
         [] { return (double)gEffectEditor.setRow; }, {{BUTTON_UP, 63}, {BUTTON_DOWN, 0}}},
        {"definition row 0 up wraps to 19 and back", [] {},
         [] { return (double)gEffectEditor.definitionRow; }, {{BUTTON_UP, 19}, {BUTTON_DOWN, 0}}},
        {"definition 199 right gives 100, left 199",
         [] {
             pressOnce(BUTTON_VIEW);   // bank 1: definition 100
             // From definition 100, Left wraps to 199 and stays within bank 1 instead of dropping
             // to 99.
             pressOnce(BUTTON_LEFT);
         },
         [] { return (double)gEffectEditor.definition; }, {{BUTTON_RIGHT, 100}, {BUTTON_LEFT, 199}}},
        {"set 100 left gives 199 within bank 1", [] {
             // View moves to bank 1 first, so the set editor opens on set 100.
             pressOnce(BUTTON_VIEW);
             toSetRow(0);
         },
         [] { return (double)gEffectEditor.set; }, {{BUTTON_LEFT, 199}, {BUTTON_RIGHT, 100}}},
        {"red 99 plus one becomes 0",
         [] {
             toSetRow(3);   // slot 0 red
             // Colour channels wrap between 0 and 99. Times, by contrast, stop at their limits.
             currentSet().colour[0][0] = 99;
         },
         [] { return (double)currentSet().colour[0][0]; }, {{BUTTON_RIGHT, 0}, {BUTTON_LEFT, 99}}},
        {"blue of slot 6 wraps down", [] { toSetRow(59); },   // 1 + 9 * 6 + 4
         [] { return (double)currentSet().colour[6][2]; }, {{BUTTON_LEFT, 99}, {BUTTON_RIGHT, 0}}},
        {"vanish time stops at -1",
         [] {
             toDefinitionRow(9);
             currentDefinition().vanishTime = 0;
         },
         [] { return (double)currentDefinition().vanishTime; }, {{BUTTON_LEFT, -1}, {BUTTON_LEFT, -1}, {BUTTON_RIGHT, 0}}},
        {"appear time stops at 0",
         [] {
             toDefinitionRow(8);
             // Starting at 0.1 shows the step is 0.1 in both directions. A second Left press
             // leaves the value clamped at 0.
             currentDefinition().appearTime = 0.1f;
         },
         [] { return (double)currentDefinition().appearTime; }, {{BUTTON_LEFT, 0}, {BUTTON_LEFT, 0}, {BUTTON_RIGHT, 0.1f}}},
        {"appear time stops at 100",
         [] {
             toDefinitionRow(8);
             currentDefinition().appearTime = 100.0f;
         },
         [] { return (double)currentDefinition().appearTime; }, {{BUTTON_RIGHT, 100}}},
        {"type wraps over 0 to 10", [] { toDefinitionRow(2); },
         [] { return (double)currentDefinition().type; }, {{BUTTON_LEFT, 10}, {BUTTON_RIGHT, 0}}},
        {"image wraps over the image rows",
         [] {
             // The image count is set before the presses because the image row wraps against it:
             // from 0, Left gives 3 - 1 = 2.
             gEffectImageCount = 3;
             toDefinitionRow(1);
         },
         [] { return (double)currentDefinition().image; }, {{BUTTON_LEFT, 2}, {BUTTON_RIGHT, 0}}},
        {"acceleration stops at 0",
         [] {
             toDefinitionRow(6);
             // A single Left press from 0.005 lands exactly on 0, so the value stops there and
             // does not go negative.
             currentDefinition().acceleration = 0.005f;
         },
         [] { return (double)currentDefinition().acceleration; }, {{BUTTON_LEFT, 0}}},
        {"speed y bias stops at 1", [] {
             toDefinitionRow(14);
             currentDefinition().speedYBias = 0.98f;
         },
         [] { return (double)currentDefinition().speedYBias; }, {{BUTTON_RIGHT, 1}, {BUTTON_RIGHT, 1}}},
        {"draw method stops at 4 and 0", [] {
             toDefinitionRow(19);
             // The draw method is clamped at both 0 and 4, while the type on row 2 wraps over the
             // range 0 to 10.
             currentDefinition().drawMethod = 3;
         },
         [] { return (double)currentDefinition().drawMethod; },
         {{BUTTON_RIGHT, 4}, {BUTTON_RIGHT, 4}, {BUTTON_LEFT, 3}, {BUTTON_LEFT, 2}, {BUTTON_LEFT, 1}, {BUTTON_LEFT, 0}, {BUTTON_LEFT, 0}}},
        {"appear mode stops at 2", [] {
             toDefinitionRow(18);
             currentDefinition().appearMode = 2;
         },
         [] { return (double)currentDefinition().appearMode; }, {{BUTTON_RIGHT, 2}, {BUTTON_LEFT, 1}}},
        {"an empty slot is -1 and stays there", [] { toSetRow(1); },
         [] { return (double)currentSet().effect[0]; }, {{BUTTON_LEFT, -1}, {BUTTON_RIGHT, 0}, {BUTTON_LEFT, -1}}},
        // Past the last definition a slot would name nothing, and loading turns it empty.
        {"a slot's effect stops at the last definition", [] {
             toSetRow(10);   // slot 1's effect
             // 399 is the highest definition number, so Right must leave the slot unchanged.
             currentSet().effect[1] = 399;
         },
         [] { return (double)currentSet().effect[1]; }, {{BUTTON_RIGHT, 399}}},
        {"start frame stops at 0", [] { toSetRow(2); },
         [] { return (double)currentSet().startFrame[0]; }, {{BUTTON_LEFT, 0}, {BUTTON_RIGHT, 1}}},
        {"slot z steps by 0.01", [] { toSetRow(63); },
         [] { return (double)currentSet().position[6][2]; }, {{BUTTON_RIGHT, 0.01f}, {BUTTON_LEFT, 0}}},
        {"a bank switch takes definition 105 to 205",
         [] {
             pressOnce(BUTTON_VIEW);
             // Five Right presses in bank 1 give definition 105. Each View press then adds 100,
             // and from 305 it wraps to 5, keeping the offset within the bank.
             pressTimes(BUTTON_RIGHT, 5);
         },
         [] { return (double)gEffectEditor.definition; }, {{BUTTON_VIEW, 205}, {BUTTON_VIEW, 305}, {BUTTON_VIEW, 5}}},
        {"a bank switch takes set 142 to 242",
         [] {
             pressOnce(BUTTON_VIEW);
             toSetRow(0);
             // Bank 1 in the set editor, plus 42 Right presses, gives set 142.
             pressTimes(BUTTON_RIGHT, 42);
         },
         [] { return (double)gEffectEditor.set; }, {{BUTTON_VIEW, 242}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetInputState();
        // The cases share the global banks and editor, so every case starts over here.
        loadEffectBanksFresh();
        c.prepare();
        for (size_t i = 0; i < c.steps.size(); i++) {
            pressOnce(c.steps[i].buttons);
            EXPECT_FLOAT_EQ((float)c.read(), (float)c.steps[i].want) << "press " << i;
        }
    }
}

// Sub copies the current definition into the clipboard. Pressing Sub again on another definition
// pastes over it, empties the clipboard and leaves the source untouched.
TEST_F(EffectEditor, PastingADefinitionCopiesItsNameToo) {
    strcpy(gEffectBanks.definitions[12].name, "sparks");
    gEffectBanks.definitions[12].count = 7;
    pressTimes(BUTTON_RIGHT, 12);
    pressOnce(BUTTON_SUB);
    EXPECT_EQ(gEffectEditor.clipboardHeld, 1);
    EXPECT_EQ(gEffectEditor.clipboardNumber, 12);
    // 12 + 28 = 40.
    pressTimes(BUTTON_RIGHT, 28);
    ASSERT_EQ(gEffectEditor.definition, 40);
    pressOnce(BUTTON_SUB);
    EXPECT_EQ(gEffectEditor.clipboardHeld, 0);
    EXPECT_STREQ(gEffectBanks.definitions[40].name, "sparks");
    EXPECT_EQ(gEffectBanks.definitions[40].count, 7);
    EXPECT_STREQ(gEffectBanks.definitions[12].name, "sparks");
}

TEST_F(EffectEditor, PastingASetOverwritesTheWholeSet) {
    strcpy(gEffectBanks.sets[3].name, "burst");
    gEffectBanks.sets[3].effect[6] = 17;
    pressOnce(BUTTON_CANCEL);
    pressTimes(BUTTON_RIGHT, 3);
    pressOnce(BUTTON_SUB);
    // The clipboard holds set 3. View switches to bank 1, which makes set 103 current, and the
    // paste lands there.
    pressOnce(BUTTON_VIEW);   // the clipboard crosses banks: set 103
    pressOnce(BUTTON_SUB);
    EXPECT_STREQ(gEffectBanks.sets[103].name, "burst");
    EXPECT_EQ(gEffectBanks.sets[103].effect[6], 17);
    // Only the set is overwritten. Definition 103 keeps the name the reset gave it.
    EXPECT_STREQ(gEffectBanks.definitions[103].name, "unknown");
}

// With the clipboard held, the first Cancel only empties it and the mode stays. Every Cancel after
// that toggles the mode.
TEST_F(EffectEditor, CancelEmptiesTheClipboardBeforeItSwitchesTheMode) {
    pressOnce(BUTTON_SUB);
    ASSERT_EQ(gEffectEditor.clipboardHeld, 1);
    pressOnce(BUTTON_CANCEL);
    EXPECT_EQ(gEffectEditor.clipboardHeld, 0);
    EXPECT_EQ(gEffectEditor.mode, EFFECT_EDITOR_DEFINITIONS);
    pressOnce(BUTTON_CANCEL);
    EXPECT_EQ(gEffectEditor.mode, EFFECT_EDITOR_SETS);
    pressOnce(BUTTON_CANCEL);
    EXPECT_EQ(gEffectEditor.mode, EFFECT_EDITOR_DEFINITIONS);
}

TEST_F(EffectEditor, ConfirmPreviewsTheDefinitionAndANewNumberClearsThePools) {
    gEffectBanks.definitions[0].count = 5;
    // Confirm spawns the definition's count of particles. Each particle takes the definition's
    // vanish time as its lifetime.
    pressOnce(BUTTON_CONFIRM);
    EXPECT_EQ(liveParticles(), 5);
    for (const Particle& p : gParticles) {
        if (p.definition == -1) continue;
        EXPECT_EQ(p.definition, 0);
        EXPECT_EQ(p.lifetime, gEffectBanks.definitions[0].vanishTime);
    }
    // Moving to another definition clears the live particles.
    pressOnce(BUTTON_RIGHT);
    EXPECT_EQ(liveParticles(), 0);
}

TEST_F(EffectEditor, TheSetPreviewFiresEachSlotAtItsFrameAndKeepsCounting) {
    EffectSet& s = gEffectBanks.sets[0];
    s.effect[2] = 4;
    s.startFrame[2] = 3;
    s.scale[2] = 2.0f;
    s.position[2][0] = 1.5f;
    gEffectBanks.definitions[4].count = 2;
    pressOnce(BUTTON_CANCEL);
    // The down and release ticks are written out here, so that the Confirm tick can be counted as
    // frame 0 of the preview.
    gInputState[0].raw = BUTTON_CONFIRM;
    deriveInputEdges(gInputState[0]);
    updateEffectEditor();   // frame 0
    gInputState[0].raw = 0;
    deriveInputEdges(gInputState[0]);
    updateEffectEditor();   // 1
    updateEffectEditor();   // 2
    EXPECT_EQ(liveParticles(), 0);
    updateEffectEditor();   // 3: the slot fires
    EXPECT_EQ(liveParticles(), 2);
    // 4 ticks since Confirm plus 400 more gives 404, which shows the counter keeps running after
    // its last slot fires. The live count staying at 2 shows that no slot fires a second time.
    for (int32_t i = 0; i < 400; i++) updateEffectEditor();
    EXPECT_EQ(gEffectEditor.setPreviewFrame, 404);
    EXPECT_EQ(liveParticles(), 2);
    // Confirm on an empty set plays nothing but still clears the pools.
    pressOnce(BUTTON_RIGHT);
    // Right and then Left return to set 0 through a number change, and that change clears the
    // pools.
    pressOnce(BUTTON_LEFT);
    gEffectBanks.sets[0] = defaultEffectSet();
    // pressOnce runs two ticks, so the restarted preview reads frame 2, and the empty set has
    // spawned nothing.
    pressOnce(BUTTON_CONFIRM);
    EXPECT_EQ(liveParticles(), 0);
    EXPECT_EQ(gEffectEditor.setPreviewFrame, 2);
}

}  // namespace

namespace {

// The editor's panels caught on their way to the recording device.
class EffectEditorMenu : public EffectsFixture {
protected:
    // Records the quads that the editor panels draw. The system texture and image sheet 0 are
    // swapped for sheets made by the rig, so their quads can be told apart from text, and TearDown
    // puts the originals back.
    void SetUp() override {
        EffectsFixture::SetUp();
        resetInputState();
        resetEffectEditor();
        rig.open(true);
        ASSERT_NE(rig.device, nullptr);
        savedSystem = gSystemTexture;
        savedSheet = gEffectImageTextures[0];
        system = rig.makeSheet(gSystemTexture, 128, 128);
        sheet = rig.makeSheet(gEffectImageTextures[0], 256, 256);
        // Image row 0: 32 x 32 cells from (0, 64), four frames of two ticks.
        gEffectImages[0] = EffectImage{0, 0.0f, 64.0f, 32.0f, 32.0f, 4, 2, 1};
    }
    void TearDown() override {
        rig.capture->releaseTexture(system);
        rig.capture->releaseTexture(sheet);
        gSystemTexture = savedSystem;
        gEffectImageTextures[0] = savedSheet;
        rig.close();
        resetInputState();
        resetEffectEditor();
        EffectsFixture::TearDown();
    }
    // The text quads of one colour whose tops lie within a line of y.
    int32_t glyphsNear(float y, uint32_t argb) const {
        // The window runs from 4 above y to 12 below it, so one text line is counted and the lines
        // next to it are not.
        int32_t n = 0;
        for (const DrawnQuad& q : rig.capture->quads)
            if (q.texture != system && q.texture != sheet && q.argb == argb && q.top >= y - 4.0f && q.top < y + 12.0f) n++;
        return n;
    }

    FontDrawRig rig;
    GfxTexture* system = nullptr;
    GfxTexture* sheet = nullptr;
    TextureSlot savedSystem{};
    TextureSlot savedSheet{};
};

// The colour the editor gives the current row, as these tests check it.
constexpr uint32_t YELLOW = 0xFFFFFF37;
constexpr uint32_t WHITE = 0xFFFFFFFF;

TEST_F(EffectEditorMenu, TheDefinitionPanelMarksTheCurrentRowAndShowsTheImageFrame) {
    pressTimes(BUTTON_DOWN, 3);   // row 3, the count
    // Seven ticks at two a frame: the image is on frame 3.
    gInputState[0].raw = 0;
    deriveInputEdges(gInputState[0]);
    // Three presses give six ticks, and this idle tick makes seven. At two ticks a frame, 7 / 2 =
    // 3, which is the last of the four frames.
    updateEffectEditor();
    ASSERT_EQ(gEffectEditor.animFrame, 3);
    drawEditorMenu();
    std::vector<DrawnQuad> panel = rig.quadsOn(system);
    // The definition panel is a single half-transparent white quad, 184 by 352, with its corner at
    // (448, 64).
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].argb, 0x80FFFFFFu);
    EXPECT_EQ(panel[0].left, 448.0f);
    EXPECT_EQ(panel[0].top, 64.0f);
    EXPECT_EQ(panel[0].right, 448.0f + 184.0f);
    EXPECT_EQ(panel[0].bottom, 64.0f + 352.0f);
    std::vector<DrawnQuad> image = rig.quadsOn(sheet);
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].left, 592.0f);
    EXPECT_EQ(image[0].top, 104.0f);
    EXPECT_EQ(image[0].right - image[0].left, 32.0f);
    // Frame 3 is the fourth cell along the sheet's row.
    EXPECT_NEAR(image[0].uLeft, 96.0f / 256.0f, 1.0f / 256.0f);
    EXPECT_NEAR(image[0].vTop, 64.0f / 256.0f, 1.0f / 256.0f);
    // Label and value of row 3 in yellow; nothing else.
    float row3 = 88.0f + 16.0f * 3;
    EXPECT_GT(glyphsNear(row3, YELLOW), 4);
    // Every yellow quad in the frame must lie on row 3.
    int32_t yellow = 0;
    for (const DrawnQuad& q : rig.capture->quads) yellow += q.argb == YELLOW;
    EXPECT_EQ(yellow, glyphsNear(row3, YELLOW));
    // The key menu with an empty clipboard has its fourth line (the bank).
    EXPECT_GT(glyphsNear(40.0f, WHITE), 0);
}

TEST_F(EffectEditorMenu, WithARecordCopiedTheMenuOffersCancelAndPaste) {
    pressOnce(BUTTON_CANCEL);   // the set editor
    pressOnce(BUTTON_SUB);
    drawEditorMenu();
    std::vector<DrawnQuad> panel = rig.quadsOn(system);
    ASSERT_EQ(panel.size(), 1u);
    // The set panel sits further left and is taller than the definition panel, 480 against 352.
    EXPECT_EQ(panel[0].left, 416.0f);
    EXPECT_EQ(panel[0].bottom, 64.0f + 480.0f);
    // Row 0 is current: the header is yellow.
    EXPECT_GT(glyphsNear(68.0f, YELLOW), 4);
    EXPECT_GT(glyphsNear(28.0f, WHITE), 0);
    // With a record copied, the key menu has a line at 28 and no line at 40, the reverse of the
    // empty-clipboard menu in the previous test.
    EXPECT_EQ(glyphsNear(40.0f, WHITE), 0);
}

}  // namespace
