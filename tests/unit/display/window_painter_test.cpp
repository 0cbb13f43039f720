// The whole window drawn in memory from the embedded pictures, with no
// display: the panels and their borders, the canvas, where each label's text
// lands and in which colour, and that changes redraw only what they touch.
#include "display/window_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "display/arena_image.h"
#include "display/layout.h"
#include "engine/model.h"
#include "platform/pictures.h"
#include "platform/ttf_fonts.h"

namespace zorbicle::display {
namespace {

constexpr Argb kWhite = MakeArgb(255, 255, 255);
constexpr Argb kBlack = MakeArgb(0, 0, 0);
constexpr Argb kLineGrey = MakeArgb(192, 192, 192);

// Where the panels' inner areas start, in window pixels.
constexpr int kSideX = 481, kSideY = 1;  // Picture3
constexpr int kLogoX = 1, kLogoY = 301;  // Picture2

Image Decode(assets::Blob blob) { return platform::DecodeBmp(blob.data, blob.size); }

Argb Colour(Rgb c) { return MakeArgb(c.r, c.g, c.b); }

std::string Hex(Argb c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return text;
}

// The pixels inside area where frame differs from bare, the same window with
// no labels: the ink the labels put there.
struct Ink {
  Rect bounds;  // empty when there is none
  std::vector<Argb> pixels;
  std::vector<Argb> under;  // what each ink pixel covers
};

Ink InkIn(const Image& frame, const Image& bare, const Rect& area) {
  Ink ink;
  int left = area.Right(), top = area.Bottom(), right = area.x, bottom = area.y;
  for (int y = area.y; y < area.Bottom(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) {
      if (frame.At(x, y) == bare.At(x, y)) continue;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      ink.pixels.push_back(frame.At(x, y));
      ink.under.push_back(bare.At(x, y));
    }
  }
  if (!ink.pixels.empty()) ink.bounds = {left, top, right - left, bottom - top};
  return ink;
}

// Text drawn in colour over what was there: every ink pixel is the colour laid
// over the pixel under it at one coverage for all three channels, and the
// strokes are drawn clearly, some at least 60 % covered.
::testing::AssertionResult InkIsTextIn(const Ink& ink, Argb colour) {
  if (ink.pixels.empty()) return ::testing::AssertionFailure() << "no ink at all";
  using Channel = int (*)(Argb);
  const Channel channels[] = {RedOf, GreenOf, BlueOf};
  double strongest = 0;
  for (std::size_t i = 0; i < ink.pixels.size(); ++i) {
    const Argb p = ink.pixels[i], u = ink.under[i];
    Channel widest = RedOf;
    for (const Channel c : channels) {
      if (std::abs(c(colour) - c(u)) > std::abs(widest(colour) - widest(u))) widest = c;
    }
    if (widest(colour) == widest(u)) {
      return ::testing::AssertionFailure()
             << "ink " << Hex(p) << " where the colour is already there";
    }
    const double cover = double(widest(p) - widest(u)) / (widest(colour) - widest(u));
    for (const Channel c : channels) {
      if (cover < -0.01 || cover > 1.01 ||
          std::abs(c(p) - (c(u) + cover * (c(colour) - c(u)))) > 2.0) {
        return ::testing::AssertionFailure()
               << "ink " << Hex(p) << " over " << Hex(u) << " is not a shade of " << Hex(colour);
      }
    }
    strongest = std::max(strongest, cover);
  }
  if (strongest < 0.6) return ::testing::AssertionFailure() << "the text is faint: " << strongest;
  return ::testing::AssertionSuccess();
}

// Pixels where two frames differ, with the first of them for the message.
::testing::AssertionResult SameFrame(const Image& actual, const Image& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX
                                       << ", " << firstY << "): " << Hex(actual.At(firstX, firstY))
                                       << " instead of " << Hex(expected.At(firstX, firstY));
}

std::string PlayerLabel(const char* row, int n) {
  return std::string(row) + "(" + std::to_string(n) + ")";
}

// The player a side-panel label is coloured for, 0 for a white one.
int PlayerOfLabel(std::string_view name) {
  for (int n = 1; n <= kMaxPlayers; ++n) {
    for (const char* row : {"Player", "Score", "Label22"}) {
      if (name == PlayerLabel(row, n)) return n;
    }
  }
  return 0;
}

class WindowPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(background_.Width(), 500);
    ASSERT_EQ(background_.Height(), 300);
    ASSERT_EQ(sidePanel_.Width(), 182);
    ASSERT_EQ(sidePanel_.Height(), 360);
    ASSERT_EQ(logo_.Width(), 256);
    ASSERT_EQ(logo_.Height(), 47);
    painter_ = MakePainter();
    ASSERT_NE(painter_, nullptr);
    canvas_.TakeChanges();
  }

  // A painter loaded as the main window loads it: the credits out of sight
  // beyond the strip's right end and the player rows in their colours.
  std::unique_ptr<WindowPainter> MakePainter() {
    std::string error;
    auto painter =
        WindowPainter::Create({sidePanel_, logo_}, canvas_, 1, platform::OpenSystemFont, error);
    EXPECT_NE(painter, nullptr) << error;
    if (painter == nullptr) return nullptr;
    painter->SetLeft(FindControl("Label7"), FindPanel(PanelId::Picture4).outer.w);
    for (int n = 1; n <= kMaxPlayers; ++n) {
      for (const char* row : {"Player", "Score", "Label22"}) {
        painter->SetColour(FindControl(PlayerLabel(row, n)),
                           kPlayerColours[static_cast<std::size_t>(n - 1)]);
      }
    }
    const std::vector<Rect> drawn = painter->Redraw();
    EXPECT_FALSE(drawn.empty());
    return painter;
  }

  // The window as loaded, over the canvas as it is now, with every label hidden.
  Image BareFrame() {
    auto bare = MakePainter();
    const auto controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].kind == ControlKind::kLabel) bare->SetVisible(i, false);
    }
    bare->Redraw();
    return bare->Frame();
  }

  // The ink of one label alone: every other label hidden.
  Ink InkOfLabelAlone(std::size_t label, const Rect& area) {
    const Image bare = BareFrame();
    auto alone = MakePainter();
    const auto controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].kind == ControlKind::kLabel) alone->SetVisible(i, i == label);
    }
    alone->SetText(label, painter_->Text(label));
    alone->Redraw();
    return InkIn(alone->Frame(), bare, area);
  }

  const Image& Frame() const { return painter_->Frame(); }

  Image background_ = Decode(assets::ArenaBackground());
  Image sidePanel_ = Decode(assets::SidePanelTexture());
  Image logo_ = Decode(assets::Logo());
  ArenaImage canvas_{[this] { return background_; }};
  std::unique_ptr<WindowPainter> painter_;
};

const Rect kSidePanelInner{kSideX, kSideY, 179, 347};
const Rect kArena{0, 0, 480, 300};

TEST_F(WindowPainterTest, PanelsHaveOnePixelBordersAndTheDialogColourShowsWhereNoneCovers) {
  const Image& frame = Frame();
  ASSERT_EQ(frame.Width(), 662);
  ASSERT_EQ(frame.Height(), 371);
  const Argb border = frame.At(0, 300);
  EXPECT_NE(border, kDialogColour);
  EXPECT_NE(border, kWhite);
  EXPECT_NE(border, kBlack);

  struct Outline {
    const char* panel;
    Rect outer;
  };
  const Outline outlines[] = {
      {"Picture2", {0, 300, 481, 49}},
      {"Picture3", {480, 0, 181, 349}},
      {"Picture4", {0, 350, 662, 21}},
  };
  for (const Outline& o : outlines) {
    SCOPED_TRACE(o.panel);
    for (int x = o.outer.x; x < o.outer.Right(); ++x) {
      ASSERT_EQ(frame.At(x, o.outer.y), border) << "top edge at x " << x;
      ASSERT_EQ(frame.At(x, o.outer.Bottom() - 1), border) << "bottom edge at x " << x;
    }
    for (int y = o.outer.y; y < o.outer.Bottom(); ++y) {
      ASSERT_EQ(frame.At(o.outer.x, y), border) << "left edge at y " << y;
      ASSERT_EQ(frame.At(o.outer.Right() - 1, y), border) << "right edge at y " << y;
    }
    // The border is one pixel: just inside it is the panel's own background.
    EXPECT_NE(frame.At(o.outer.x + 1, o.outer.y + 1), border);
    EXPECT_NE(frame.At(o.outer.Right() - 2, o.outer.Bottom() - 2), border);
  }

  for (int y = 0; y < 350; ++y)
    ASSERT_EQ(frame.At(661, y), kDialogColour) << "column 661 at y " << y;
  for (int x = 0; x < 662; ++x) ASSERT_EQ(frame.At(x, 349), kDialogColour) << "row 349 at x " << x;
}

TEST_F(WindowPainterTest, StatusStripIsBlackWhileTheCreditsWaitBeyondItsRightEnd) {
  for (int y = 351; y < 370; ++y) {
    for (int x = 1; x < 661; ++x)
      ASSERT_EQ(Frame().At(x, y), kBlack) << "at (" << x << ", " << y << ")";
  }
}

TEST_F(WindowPainterTest, CanvasShowsTheBackgroundPicturesTopLeftCorner) {
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 480; ++x) {
      ASSERT_EQ(Frame().At(x, y), background_.At(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(WindowPainterTest, LogoPanelShowsTheLogoAndBlackContactTextOnWhite) {
  const Rect contact{kLogoX + 304, kLogoY + 8, 168, 26};
  const Rect slack{contact.x - 2, contact.y - 2, contact.w + 4, contact.h + 4};
  for (int y = kLogoY; y < kLogoY + 47; ++y) {
    for (int x = kLogoX; x < kLogoX + 479; ++x) {
      if (x < kLogoX + 256) {
        ASSERT_EQ(Frame().At(x, y), logo_.At(x - kLogoX, y - kLogoY))
            << "logo at (" << x << ", " << y << ")";
      } else if (Intersect(slack, {x, y, 1, 1}).Empty()) {
        ASSERT_EQ(Frame().At(x, y), kWhite) << "at (" << x << ", " << y << ")";
      }
    }
  }
  const Ink ink = InkIn(Frame(), BareFrame(), {kLogoX + 256, kLogoY, 479 - 256, 47});
  EXPECT_TRUE(InkIsTextIn(ink, kBlack));
  EXPECT_EQ(Intersect(ink.bounds, slack), ink.bounds);
  // Right-aligned in its box.
  EXPECT_NEAR(ink.bounds.Right(), contact.Right(), 2);
}

TEST_F(WindowPainterTest, SidePanelShowsItsTextureAndThreeGreyLines) {
  struct Line {
    int x1, y, x2;  // in the panel, the last pixel not drawn
  };
  const Line lines[] = {{4, 104, 176}, {0, 196, 172}, {4, 308, 176}};
  const Image bare = BareFrame();
  for (int y = 0; y < kSidePanelInner.h; ++y) {
    for (int x = 0; x < kSidePanelInner.w; ++x) {
      const bool onLine = std::any_of(std::begin(lines), std::end(lines), [&](const Line& l) {
        return y == l.y && x >= l.x1 && x < l.x2;
      });
      const Argb expected = onLine ? kLineGrey : sidePanel_.At(x, y);
      ASSERT_EQ(bare.At(kSideX + x, kSideY + y), expected)
          << "at (" << x << ", " << y << ") in the panel";
    }
  }
}

// Every side-panel label on its own: its text starts at the label's left edge
// and stays in its box give or take 2 px, white, or for the player rows in
// the player's colour.
TEST_F(WindowPainterTest, SidePanelLabelsInkStaysInTheirBoxesInTheirColours) {
  const auto controls = Controls();
  int labels = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    if (c.panel != PanelId::Picture3 || c.kind != ControlKind::kLabel) continue;
    ++labels;
    SCOPED_TRACE(std::string(c.name));
    const Rect box{kSideX + c.box.x, kSideY + c.box.y, c.box.w, c.box.h};
    const Ink ink = InkOfLabelAlone(i, kSidePanelInner);
    const int player = PlayerOfLabel(c.name);
    const Argb colour =
        player == 0 ? kWhite : Colour(kPlayerColours[static_cast<std::size_t>(player - 1)]);
    EXPECT_TRUE(InkIsTextIn(ink, colour));
    if (ink.bounds.Empty()) continue;
    if (c.align == Align::kRight && c.sizing == Sizing::kFixed) {
      EXPECT_NEAR(ink.bounds.Right(), box.Right(), 2);
    } else {
      EXPECT_NEAR(ink.bounds.x, box.x, 2);
    }
    EXPECT_GE(ink.bounds.y, box.y - 2);
    EXPECT_LE(ink.bounds.Bottom(), box.y + std::max(box.h, 13) + 2);
    EXPECT_GE(ink.bounds.x, box.x - 2);
    EXPECT_LE(ink.bounds.Right(), box.Right() + 2);
    EXPECT_GE(ink.bounds.h, 4);
  }
  EXPECT_GT(labels, 0);
}

// The first row's score is right-aligned in a fixed box ending at x = 170,
// the other rows' start at x = 124, whatever the number.
TEST_F(WindowPainterTest, ScoreColumnLinesUpAsLaidOut) {
  for (const char* score : {"0", "10", "123450"}) {
    for (int n = 1; n <= kMaxPlayers; ++n) {
      SCOPED_TRACE(::testing::Message() << "Score(" << n << ") = " << score);
      const std::size_t label = FindControl(PlayerLabel("Score", n));
      painter_->SetText(label, score);
      const int top = kSideY + 128 + 16 * (n - 1);
      const Ink ink = InkOfLabelAlone(label, {kSideX + 100, top - 2, 79, 17});
      ASSERT_FALSE(ink.bounds.Empty());
      if (n == 1) {
        EXPECT_NEAR(ink.bounds.Right(), kSideX + 170, 2);
      } else {
        EXPECT_NEAR(ink.bounds.x, kSideX + 124, 2);
      }
    }
  }
}

TEST_F(WindowPainterTest, ResultLabelIsHiddenAtStartAndCentredOverTheArenaWhenShown) {
  const std::size_t label2 = FindControl("Label2");
  EXPECT_FALSE(painter_->Visible(label2));
  EXPECT_EQ(painter_->Text(label2), "");

  painter_->SetText(label2, "Player 1 wins!");
  painter_->Redraw();
  EXPECT_TRUE(InkIn(Frame(), BareFrame(), kArena).bounds.Empty()) << "hidden text drawn";

  painter_->SetVisible(label2, true);
  painter_->Redraw();
  const Ink ink = InkIn(Frame(), BareFrame(), kArena);
  EXPECT_TRUE(InkIsTextIn(ink, kWhite));
  EXPECT_GE(ink.bounds.y, 136);
  EXPECT_LE(ink.bounds.Bottom(), 161);
  EXPECT_NEAR(ink.bounds.x + ink.bounds.Right(), 481, 4) << "centre twice over";

  painter_->SetVisible(label2, false);
  painter_->Redraw();
  EXPECT_TRUE(InkIn(Frame(), BareFrame(), kArena).bounds.Empty()) << "the result left behind";
}

// A change redraws only around what it touches; everything else in the frame
// stays as it was, and a second redraw has nothing left to do.
TEST_F(WindowPainterTest, TextChangesRedrawOnlyTheChangedArea) {
  const std::size_t score2 = FindControl("Score(2)");
  const Image before = Frame();
  painter_->SetText(score2, "0");
  EXPECT_TRUE(painter_->Redraw().empty()) << "the same text again";

  painter_->SetText(score2, "1230");
  const std::vector<Rect> drawn = painter_->Redraw();
  ASSERT_FALSE(drawn.empty());
  int area = 0;
  for (const Rect& r : drawn) {
    EXPECT_EQ(Intersect(r, kSidePanelInner), r) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    area += r.w * r.h;
  }
  EXPECT_LE(area, 2 * 46 * 17);
  for (int y = 0; y < Frame().Height(); ++y) {
    for (int x = 0; x < Frame().Width(); ++x) {
      const bool redrawn = std::any_of(drawn.begin(), drawn.end(), [&](const Rect& r) {
        return !Intersect(r, {x, y, 1, 1}).Empty();
      });
      if (!redrawn) {
        ASSERT_EQ(Frame().At(x, y), before.At(x, y)) << "at (" << x << ", " << y << ")";
      }
    }
  }
  const Ink ink = InkIn(Frame(), before, kSidePanelInner);
  ASSERT_FALSE(ink.bounds.Empty());
  EXPECT_NEAR(ink.bounds.x, kSideX + 124, 2);
  EXPECT_TRUE(painter_->Redraw().empty());
}

// After any run of changes, what the painter drew piece by piece is what a
// painter drawing the same state from scratch shows: no stale text left by a
// shrinking score, a moved credits line or a hidden result.
TEST_F(WindowPainterTest, ChangesDrawnPieceByPieceMatchAWholeRedraw) {
  const std::size_t label2 = FindControl("Label2"), label7 = FindControl("Label7");
  const std::size_t score1 = FindControl("Score(1)"), score3 = FindControl("Score(3)");
  const auto finalState = [&](WindowPainter& p) {
    p.SetText(score1, "7");
    p.SetText(score3, "40");
    p.SetText(label2, "No-one wins!");
    p.SetVisible(label2, true);
    p.SetLeft(label7, 300);
    p.SetColour(FindControl("Label5"), {255, 0, 0});
  };

  painter_->SetText(score1, "1234567");
  painter_->SetText(score3, "99999");
  painter_->SetText(label2, "Player 4 wins!");
  painter_->SetVisible(label2, true);
  painter_->SetLeft(label7, 10);
  painter_->Redraw();
  canvas_.Box(234, 138, 245, 149, {255, 255, 0});  // under the result
  canvas_.Box(474, 294, 479, 299, {0, 255, 255});
  for (const Rect& changed : canvas_.TakeChanges()) painter_->InvalidateCanvas(changed);
  painter_->SetVisible(label2, false);
  painter_->Redraw();
  finalState(*painter_);
  painter_->Redraw();

  auto fresh = MakePainter();
  finalState(*fresh);
  fresh->Invalidate({0, 0, kFormWidth, kFormHeight});
  fresh->Redraw();
  EXPECT_TRUE(SameFrame(Frame(), fresh->Frame()));
}

TEST_F(WindowPainterTest, CanvasBoxShowsInTheFrameOnceInvalidated) {
  const Rgb green{0, 159, 0};
  canvas_.Box(12, 6, 17, 11, green);  // cell (3, 2)
  EXPECT_EQ(Frame().At(12, 6), background_.At(12, 6)) << "drawn before it was asked for";
  for (const Rect& changed : canvas_.TakeChanges()) painter_->InvalidateCanvas(changed);
  const std::vector<Rect> drawn = painter_->Redraw();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn.front(), (Rect{12, 6, 6, 6}));
  for (int y = 5; y <= 12; ++y) {
    for (int x = 11; x <= 18; ++x) {
      const bool inCell = x >= 12 && x <= 17 && y >= 6 && y <= 11;
      EXPECT_EQ(Frame().At(x, y), inCell ? Colour(green) : background_.At(x, y))
          << "at (" << x << ", " << y << ")";
    }
  }
}

// The credits move across the strip but never over its border.
TEST_F(WindowPainterTest, CreditsAreClippedToTheStatusStrip) {
  const std::size_t label7 = FindControl("Label7");
  const Argb border = Frame().At(0, 350);
  for (const int left : {600, -100}) {
    SCOPED_TRACE(left);
    painter_->SetLeft(label7, left);
    painter_->Redraw();
    const Ink ink = InkIn(Frame(), BareFrame(), {0, 350, 662, 21});
    EXPECT_TRUE(InkIsTextIn(ink, kWhite));
    EXPECT_EQ(Intersect(ink.bounds, {1, 351, 660, 19}), ink.bounds);
    if (left > 0) {
      EXPECT_NEAR(ink.bounds.x, 1 + left, 2);
    }
    for (int y = 350; y < 371; ++y) {
      EXPECT_EQ(Frame().At(0, y), border);
      EXPECT_EQ(Frame().At(661, y), border);
    }
  }
}

}  // namespace
}  // namespace zorbicle::display
