#include "display/layout.h"

#include <stdexcept>
#include <string>

namespace zorbicle::display {

namespace {

constexpr Argb kWhite = MakeArgb(255, 255, 255);
constexpr Argb kBlack = MakeArgb(0, 0, 0);
constexpr Argb kLightGrey = MakeArgb(192, 192, 192);

constexpr Control MakeLabel(std::string_view name, PanelId panel, Rect box, FontId font,
                            std::string_view text, Align align = Align::Left,
                            Sizing sizing = Sizing::ToText, Argb colour = kWhite) {
  return {name, ControlKind::Label, panel, box, font, colour, align, sizing, text, true};
}

constexpr Control SideLabel(std::string_view name, int left, int top, int width, FontId font,
                            std::string_view text, Align align = Align::Left) {
  return MakeLabel(name, PanelId::Picture3, {left, top, width, 13}, font, text, align);
}

constexpr Control SideLine(std::string_view name, int x1, int y, int x2) {
  return {name, ControlKind::Line, PanelId::Picture3, {x1, y, x2 - x1, 0}, FontId::Regular,
          kLightGrey, Align::Left, Sizing::Fixed, {}, true};
}

constexpr FontId B = FontId::Bold;
constexpr FontId R = FontId::Regular;
constexpr FontId D = FontId::Default;
constexpr FontId W = FontId::Arrows;

constexpr auto kControls = std::to_array<Control>({
    // The round result, over the arena.
    {"Label2", ControlKind::Label, PanelId::Picture1, {0, 136, 481, 25}, FontId::Result, kWhite,
     Align::Centre, Sizing::Fixed, "", false},
    // The logo panel.
    {"Image1", ControlKind::Picture, PanelId::Picture2, {0, 0, 256, 47}},
    MakeLabel("Label14", PanelId::Picture2, {304, 8, 168, 26}, R,
              "Ideas and bug reports are always welcome. Have fun!", Align::Right,
              Sizing::WrapFixed, kBlack),
    // The credits line, moved by the marquee.
    MakeLabel("Label7", PanelId::Picture4, {84, 0, 573, 13}, R, kCreditsText),
    // The side panel: command keys.
    SideLabel("Label3", 8, 4, 158, B, "F2 - New 2-Player Game"),
    SideLabel("Label10", 8, 20, 158, B, "F3 - New 3-Player Game"),
    SideLabel("Label11", 8, 36, 158, B, "F4 - New 4-Player Game"),
    SideLabel("Label13", 8, 52, 141, B, "[SPACE] - Next Round"),
    SideLabel("Label1", 8, 68, 69, B, "P   - Pause"),
    SideLabel("Label12", 8, 84, 122, B, "F12 - Reset Scores"),
    SideLine("Line1", 4, 104, 176),
    // The score table.
    SideLabel("Label5", 8, 112, 41, B, "Score:"),
    SideLabel("Player(1)", 8, 128, 52, R, "Player 1:"),
    MakeLabel("Score(1)", PanelId::Picture3, {124, 128, 46, 17}, D, "0", Align::Right, Sizing::Fixed),
    SideLabel("Player(2)", 8, 144, 52, R, "Player 2:"),
    SideLabel("Score(2)", 124, 144, 46, D, "0", Align::Right),
    SideLabel("Player(3)", 8, 160, 52, R, "Player 3:"),
    SideLabel("Score(3)", 124, 160, 46, D, "0", Align::Right),
    SideLabel("Player(4)", 8, 176, 52, R, "Player 4:"),
    SideLabel("Score(4)", 124, 176, 46, D, "0", Align::Right),
    SideLine("Line4", 0, 196, 172),
    // The steering legend.
    SideLabel("Label4", 8, 204, 58, B, "Controls:"),
    MakeLabel("Label8", PanelId::Picture3, {115, 204, 10, 12}, W, "\u2191", Align::Centre),
    MakeLabel("Label9", PanelId::Picture3, {131, 208, 10, 12}, W, "\u2193", Align::Centre),
    MakeLabel("Label15", PanelId::Picture3, {145, 207, 12, 12}, W, "\u2190", Align::Centre),
    MakeLabel("Label16", PanelId::Picture3, {163, 207, 12, 12}, W, "\u2192", Align::Centre),
    SideLabel("Label22(1)", 8, 220, 52, R, "Player 1:"),
    SideLabel("Label19(0)", 115, 220, 11, R, "W", Align::Centre),
    SideLabel("Label19(1)", 132, 220, 8, R, "S", Align::Centre),
    SideLabel("Label19(2)", 148, 220, 8, R, "A", Align::Centre),
    SideLabel("Label19(3)", 164, 220, 9, R, "D", Align::Centre),
    SideLabel("Label22(2)", 8, 236, 52, R, "Player 2:"),
    SideLabel("Label19(4)", 118, 236, 5, R, "I"),
    SideLabel("Label19(5)", 132, 236, 8, R, "K"),
    SideLabel("Label19(6)", 148, 236, 5, R, "J"),
    SideLabel("Label19(7)", 164, 236, 6, R, "L"),
    SideLabel("Label22(3)", 8, 252, 52, R, "Player 3:"),
    SideLabel("Label19(8)", 108, 252, 65, R, "Arrow keys", Align::Right),
    SideLabel("Label22(4)", 8, 268, 52, R, "Player 4:"),
    SideLabel("Label19(9)", 128, 268, 47, R, "NumPad", Align::Right),
    MakeLabel("Label20", PanelId::Picture3, {8, 288, 161, 13}, R, "(NUM LOCK must be on)",
              Align::Left, Sizing::WrapFixed),
    SideLine("Line2", 4, 308, 176),
});

}  // namespace

const Panel& FindPanel(PanelId id) {
  for (const Panel& panel : kPanels) {
    if (panel.id == id) return panel;
  }
  throw std::out_of_range("no such panel");
}

std::span<const Control> Controls() { return kControls; }

std::size_t FindControl(std::string_view name) {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].name == name) return i;
  }
  throw std::out_of_range("no control named " + std::string(name));
}

}  // namespace zorbicle::display
