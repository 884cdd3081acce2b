/*
 * Checks the pure look and size functions behind the kit's button. btnColors turns a ButtonLook
 * (kind, state flags and background) into fill, border, text, icon and gradient colors under theme
 * 10. btnWidth gives the natural width, and btnContent places the icon and label inside a given
 * box. Before each test the fixture applies theme 10 and sets the global dpi to 96, and it puts
 * dpi back afterwards, so a test that raises dpi cannot leak the change. Tests build their looks
 * through the look helper from one named state.
 */
#include <gtest/gtest.h>

#include "kit/controls.h"
#include "kit/gfx.h"

namespace kel {
namespace {

// Theme 10, at 96 DPI unless a test says otherwise.
class ButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    applyTheme(10);
    dpi = 96;
  }
  void TearDown() override { dpi = 96; }
};

// Each combined state is named for the flags look() raises: disabledHoverDown raises hover, down
// and disabled at once, and onHoverDown raises On together with hover and down.
enum St { plain, hover, down, hoverDown, disabled, disabledHoverDown, on, onHoverDown, onDisabled };

// Builds a ButtonLook with the given kind and background (white unless given) and derives its four
// flags from st, so the same state name always produces the same flag set.
ButtonLook look(int kind, St st, uint32_t bg = 0xFFFFFF) {
  ButtonLook b;
  b.Kind = kind;
  b.Bg = bg;
  b.hover = st == hover || st == hoverDown || st == disabledHoverDown || st == onHoverDown;
  b.down = st == down || st == hoverDown || st == disabledHoverDown || st == onHoverDown;
  b.disabled = st == disabled || st == disabledHoverDown || st == onDisabled;
  b.On = st == on || st == onHoverDown || st == onDisabled;
  return b;
}

TEST_F(ButtonTest, ColorsByKindAndState) {
  const uint32_t line = 0xDEE2E8, ink = 0x1F2937, muted = 0x6B7280, accent = 0xE86A16, danger = 0xDC2626;
  const uint32_t soft = 0xFCEADE, faint = 0xFDF5EF, dark = 0xA74C10;
  const uint32_t hoverBorder = 0xF4B58B;    // mix(E86A16, FFFFFF, 0.5)
  const uint32_t pressedPrimary = 0x8E410E; // mix(A74C10, 000000, 0.15)
  const uint32_t toggleBorder = 0xF2AD7F;   // mix(E86A16, FFFFFF, 0.45)
  const uint32_t disPrimary = 0xF5BC96;     // mix(E86A16, FFFFFF, 0.55)
  const uint32_t disFill = 0xF7F7F7;        // mix(FFFFFF, 808080, 0.06)
  const uint32_t disBorder = 0xE8EBEF;      // mix(DEE2E8, FFFFFF, 0.3)
  struct Case {
    int kind;
    St st;
    uint32_t fill, border, text, icon;
  } cases[] = {
      {kindSecondary, plain, 0xFFFFFF, line, ink, accent},
      {kindSecondary, hover, faint, hoverBorder, ink, accent},
      {kindSecondary, down, soft, line, ink, accent},
      {kindSecondary, hoverDown, soft, hoverBorder, ink, accent},
      {kindSecondary, disabledHoverDown, disFill, disBorder, muted, muted},
      {7, hover, faint, hoverBorder, ink, accent},  // an unknown kind looks secondary
      {kindPrimary, plain, accent, accent, 0xFFFFFF, 0xFFFFFF},
      {kindPrimary, hover, dark, dark, 0xFFFFFF, 0xFFFFFF},
      {kindPrimary, hoverDown, pressedPrimary, pressedPrimary, 0xFFFFFF, 0xFFFFFF},
      {kindPrimary, disabledHoverDown, disPrimary, disPrimary, 0xFFFFFF, 0xFFFFFF},
      {kindDanger, plain, 0xFFFFFF, 0xFCA5A5, danger, danger},
      {kindDanger, hover, 0xFEE2E2, 0xFCA5A5, danger, danger},
      {kindDanger, hoverDown, 0xFECACA, 0xFCA5A5, danger, danger},
      {kindDanger, disabled, disFill, disBorder, muted, muted},
      {kindGhost, plain, 0xFFFFFF, 0xFFFFFF, ink, accent},
      {kindGhost, hover, faint, faint, ink, accent},
      {kindGhost, hoverDown, soft, soft, ink, accent},
      {kindToggle, plain, 0xFFFFFF, line, muted, muted},
      {kindToggle, hover, faint, line, ink, muted},
      {kindToggle, down, 0xFFFFFF, line, muted, muted},  // ignores down
      {kindToggle, on, soft, toggleBorder, dark, accent},
      {kindToggle, onHoverDown, soft, toggleBorder, dark, accent},
      {kindToggle, onDisabled, disFill, disBorder, muted, muted},
  };
  // Each row pairs a kind and state with all four expected colors, and the trace names the row
  // when any of the four checks fails.
  for (const Case& c : cases) {
    BtnColors got = btnColors(look(c.kind, c.st));
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " state " << c.st);
    EXPECT_EQ(got.fill, c.fill);
    EXPECT_EQ(got.border, c.border);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.icon, c.icon);
  }
}

TEST_F(ButtonTest, ColorsGhostAndDisabledFollowTheBackground) {
  EXPECT_EQ(btnColors(look(kindGhost, plain, 0xF0E9E6)).fill, 0xF0E9E6u);
  // The disabled fill is mixed from the background toward grey, so on black each channel becomes
  // 0x80 × 0.06 = 7.68, rounded to 0x08.
  EXPECT_EQ(btnColors(look(kindGhost, disabled, 0x000000)).fill, 0x080808u);
}

TEST_F(ButtonTest, ColorsPrimaryGradient) {
  BtnColors c = btnColors(look(kindPrimary, plain));
  // The plain primary button blends from the accent to the theme's second color. Hover darkens
  // both ends by 12%, while down, disabled and the other kinds paint flat.
  EXPECT_TRUE(c.gradient);
  EXPECT_EQ(c.grad1, 0xE86A16u);
  EXPECT_EQ(c.grad2, 0xFFA53Au);
  c = btnColors(look(kindPrimary, hover));
  EXPECT_TRUE(c.gradient);
  EXPECT_EQ(c.grad1, 0xCC5D13u);  // mix(E86A16, 000000, 0.12)
  EXPECT_EQ(c.grad2, 0xE09133u);  // mix(FFA53A, 000000, 0.12)
  EXPECT_FALSE(btnColors(look(kindPrimary, down)).gradient);
  EXPECT_FALSE(btnColors(look(kindPrimary, disabled)).gradient);
  EXPECT_FALSE(btnColors(look(kindSecondary, plain)).gradient);
  // Only a theme with a second color gets a gradient. SetUp reapplies theme 10 before the next
  // test.
  applyTheme(0);  // no second color
  EXPECT_FALSE(btnColors(look(kindPrimary, plain)).gradient);
}

TEST_F(ButtonTest, NaturalWidth) {
  // At 96 DPI an icon-only button is 28 padding + 16 icon = 44, one with neither is 30, and text
  // only is 28 + 50 = 78. Having both adds a 7 px gap between icon and text.
  EXPECT_EQ(btnWidth(true, false, 0), 44);
  EXPECT_EQ(btnWidth(false, false, 0), 30);
  EXPECT_EQ(btnWidth(false, true, 50), 78);
  EXPECT_EQ(btnWidth(true, true, 50), 28 + 16 + 7 + 50);
  // Text only with a 1 px label would be 28 + 1 = 29, yet the result is 30, so the width does not
  // fall below 30 here.
  EXPECT_EQ(btnWidth(false, true, 1), 30);
  // At 120 DPI the figures scale by 1.25: 28 becomes 35, 16 becomes 20, the 7 px gap becomes 8
  // (8.75 rounded down), and the height becomes 37 (37.5 rounded down).
  dpi = 120;
  EXPECT_EQ(BtnH(), 37);
  EXPECT_EQ(btnWidth(true, false, 0), 35 + 20);
  EXPECT_EQ(btnWidth(true, true, 50), 35 + 20 + 8 + 50);
}

TEST_F(ButtonTest, ContentIsCentredAndKeepsItsLeftMargin) {
  // icon and text in a wide button: centred as one block
  BtnContent c = btnContent(200, 30, true, 60);
  // With a 200 px box and a 60 px label, the 16 + 7 + 60 = 83 px block starts at (200 − 83) / 2 =
  // 58. The icon sits (30 − 16) / 2 = 7 from the top, the text starts at 58 + 23 = 81, and textW
  // stops 4 px short of the right edge, giving 115.
  EXPECT_EQ(c.iconSize, 16);
  EXPECT_EQ(c.iconX, (200 - 16 - 7 - 60) / 2);
  EXPECT_EQ(c.iconY, 7);
  EXPECT_EQ(c.textX, c.iconX + 23);
  EXPECT_EQ(c.textW, 200 - 4 - c.textX);
  EXPECT_TRUE(c.label);
  // too wide a label: starts 6 from the left
  c = btnContent(60, 30, false, 120);
  // A 120 px label in a 60 px box cannot be centred, so it starts at 6 and gets 60 − 6 − 4 = 50.
  EXPECT_EQ(c.textX, 6);
  EXPECT_EQ(c.textW, 50);
  // icon alone: no gap, no label
  c = btnContent(44, 30, true, 0);
  // A lone icon in a 44 px box is centred at (44 − 16) / 2 = 14, and a label width of zero means
  // no label.
  EXPECT_EQ(c.iconX, 14);
  EXPECT_FALSE(c.label);
}

}  // namespace
}  // namespace kel
