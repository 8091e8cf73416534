// Basic value types of the window library: colours, keys, shift states,
// alignments, modal results, cursors. Values follow the classic desktop
// platform so that numbers written in window definitions mean what they say.
#pragma once
#include <cstdint>

namespace korva {

using Word = std::uint16_t;

// Colours: 0x00BBGGRR, or a system colour (high bit set, low byte = index).
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                 clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                 clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                 clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF, clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor clScrollBar = 0x80000000, clBackground = 0x80000001,
                 clActiveCaption = 0x80000002, clInactiveCaption = 0x80000003,
                 clMenu = 0x80000004, clWindow = 0x80000005, clWindowFrame = 0x80000006,
                 clMenuText = 0x80000007, clWindowText = 0x80000008,
                 clCaptionText = 0x80000009, clHighlight = 0x8000000D,
                 clHighlightText = 0x8000000E, clBtnFace = 0x8000000F,
                 clBtnShadow = 0x80000010, clGrayText = 0x80000011, clBtnText = 0x80000012,
                 clBtnHighlight = 0x80000014, cl3DDkShadow = 0x80000015,
                 cl3DLight = 0x80000016, clInfoText = 0x80000017, clInfoBk = 0x80000018;

struct RGBColor { double r, g, b; };
// The concrete colour of a TColor (system colours from the classic scheme).
RGBColor ColorToRGB(TColor c);

// Virtual key codes.
enum : Word {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
  VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
  VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
  VK_F1 = 112, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12
};

using TShiftState = unsigned;
enum : unsigned {
  ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
constexpr TShiftState kShiftKeys = ssShift | ssAlt | ssCtrl;

// Shortcuts: key code plus modifier bits.
using TShortCut = Word;
enum : Word { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0 };
constexpr TShortCut ShortCut(Word key, TShiftState shift) {
  return static_cast<TShortCut>(key | ((shift & ssShift) ? scShift : 0) |
                                ((shift & ssCtrl) ? scCtrl : 0) | ((shift & ssAlt) ? scAlt : 0));
}

// The icons a window's title bar offers.
using TBorderIcons = unsigned;
enum : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
// What the pointer did, as a window hands it to its controls.
enum class TMouseAction { maDown, maUp, maMove, maLeave };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

using TModalResult = int;
enum : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
  mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

using TCursor = int;
enum : int {
  crDefault = 0, crArrow = -2, crIBeam = -4, crHourGlass = -11, crSQLWait = -17,
  crHandPoint = -21
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }

struct TPoint {
  int X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

}  // namespace korva
