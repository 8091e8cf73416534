// The numeric edit: text to value, the key filter with caret and selection,
// focus enter and exit with the range check, first click, display forms.
#include <gtest/gtest.h>
#include "NumEdit.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

using namespace korva;

namespace {

// Tests a numeric edit on a real form over the headless backend, with a plain second edit beside
// it so that focus has somewhere to go. Input arrives in two ways: as bare characters sent to the
// form, or as a scripted user's clicks and key combinations. Most tests set a state, act, and then
// compare text, caret or selection, and the beeps counted by the backend. That counter is shared,
// so a test sets it to zero right before the input it wants to judge.
class NumEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the edit exists, because the expected texts below are written with a decimal
    // comma and thousands points.
    FormatSettings() = TFormatSettings::BrazilianDefaults();
    form = new TForm(&Application());
    form->SetBounds(0, 0, 300, 100);
    num = new TNumEdit(form);
    num->SetName("num");
    num->SetParent(form);
    num->SetBounds(10, 10, 120, 21);
    other = new TEdit(form);
    other->SetName("other");
    other->SetParent(form);
    other->SetBounds(10, 40, 120, 21);
    form->Show();
    Headless()->beeps = 0;
  }
  // The edits were created with the form as their owner, so only the form is deleted here.
  void TearDown() override { delete form; }

  // Text, caret, selection set as a user would have left them.
  void Prepare(const std::string& text, int selStart, int selLength) {
    // Focus has to come first: entering the edit rewrites its text and selects all of it, which
    // would undo the state set on the next lines.
    if (!num->Focused()) num->SetFocus();
    num->SetText(text);
    num->SetSelStart(selStart);
    num->SetSelLength(selLength);
  }
  // The characters go to the form, which passes them to the focused control, so Prepare must have
  // run before. Control codes such as 8 and 3 travel the same way as digits.
  void Keys(const std::u32string& keys) {
    for (char32_t k : keys) form->DispatchChar(k);
  }

  TForm* form = nullptr;
  TNumEdit* num = nullptr;
  TEdit* other = nullptr;
};

}  // namespace

TEST_F(NumEditTest, TextToValue) {
  struct Case { const char* text; double value; };
  // Points and letters are skipped, and a minus counts only as the first character: "-12,5" is
  // negative, but "12-3" gives 123 and "x-5" gives 5. After the first comma further commas are
  // skipped while their digits still count, so "1,2,3" is 1.23. Text without digits is 0.
  const Case cases[] = {
      {"1234,50", 1234.5}, {"-12,5", -12.5}, {"1a2", 12}, {"1.234,56", 1234.56}, {"", 0},
      {"-", 0}, {"-0", 0}, {"12-3", 123}, {"1,2,3", 1.23}, {"x-5", 5}, {"num", 0}, {",5", 0.5}};
  for (const Case& c : cases) {
    num->SetText(c.text);
    EXPECT_DOUBLE_EQ(num->Value(), c.value) << c.text;
  }
}

TEST_F(NumEditTest, EditAndDisplayForms) {
  num->SetValue(1234.5);
  // With the focus, Text holds the edit form without thousands points; DisplayText builds the form
  // that has them.
  num->SetFocus();
  EXPECT_EQ(num->Text(), "1234,50");
  EXPECT_EQ(num->DisplayText(num->Value()), "1.234,50");
  num->SetShowSeparator(false);
  EXPECT_EQ(num->DisplayText(num->Value()), "1234,50");
  num->SetDecimals(0);
  EXPECT_EQ(num->Text(), "1235");      // rounded to the new count of places
  EXPECT_EQ(num->SelLength(), 4);      // focused: all selected
  // At two places -0.004 rounds to zero, and that zero must be written without a minus.
  num->SetValue(-0.004);
  num->SetDecimals(2);
  EXPECT_EQ(num->Text(), "0,00");
  num->SetValue(-9876543.219);
  EXPECT_EQ(num->Text(), "-9876543,22");
  num->SetShowSeparator(true);
  EXPECT_EQ(num->DisplayText(num->Value()), "-9.876.543,22");
}

TEST_F(NumEditTest, KeySequences) {
  struct Case {
    const char* name;
    int decimals;
    const char* text;
    int selStart, selLength;
    std::u32string keys;
    const char* expectText;
    int expectCaret;
    int expectBeeps;
  };
  // A separator turns the digits behind the caret into decimals: "12345" with the caret at 1
  // becomes "1,23", and "45" is dropped. In a full decimal part a digit pushes the last one out,
  // so 7 typed at caret 3 of "12,50" gives "12,75", while at caret 5 there is nothing to push and
  // it beeps. A minus works from any caret position and shifts the caret with the text.
  const Case cases[] = {
      {"digits", 2, "", 0, 0, U"12", "12", 2, 0},
      {"full stop enters the separator", 2, "12", 2, 0, U".5", "12,5", 4, 0},
      {"comma enters the separator", 2, "12", 2, 0, U",5", "12,5", 4, 0},
      {"second separator jumps behind the first", 2, "12,50", 1, 0, U",", "12,50", 3, 0},
      {"separator refused without decimals", 0, "12", 2, 0, U",", "12", 2, 1},
      {"separator cuts to the decimal places", 2, "12345", 1, 0, U",", "1,23", 2, 0},
      {"minus in the middle", 2, "12,50", 1, 0, U"-", "-12,50", 2, 0},
      {"second minus removes it", 2, "-12,50", 2, 0, U"-", "12,50", 1, 0},
      {"minus on zero changes nothing", 2, "0,00", 2, 0, U"-", "0,00", 2, 0},
      {"minus replaces a whole selection", 2, "12,50", 0, 5, U"-", "-", 1, 0},
      {"nothing before the minus", 2, "-12,50", 0, 0, U"5", "-12,50", 0, 1},
      {"digit inside a full decimal part", 2, "12,50", 3, 0, U"7", "12,75", 4, 0},
      {"digit at the end of a full decimal part", 2, "12,50", 5, 0, U"7", "12,50", 5, 1},
      {"backspace in a full decimal part", 2, "12,50", 4, 0, U"\b", "12,0", 3, 0},
      {"letters and spaces", 2, "12", 2, 0, U"a ?", "12", 2, 3},
      {"digit over a selection", 2, "12,50", 0, 2, U"9", "9,50", 1, 0},
      {"clipboard keys pass the accept test", 2, "12", 2, 0, U"\x03", "12", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The decimals go first because SetDecimals writes the text anew, which would replace the text
    // of the case.
    num->SetDecimals(static_cast<std::uint8_t>(c.decimals));
    Prepare(c.text, c.selStart, c.selLength);
    Headless()->beeps = 0;
    std::u32string keys = c.keys;
    for (auto& k : keys) if (k == U'\b') k = 8;
    Keys(keys);
    EXPECT_EQ(num->Text(), c.expectText);
    EXPECT_EQ(num->CaretPos(), c.expectCaret);
    EXPECT_EQ(Headless()->beeps, c.expectBeeps);
  }
}

TEST_F(NumEditTest, FocusEnterNormalisesAndSelectsAll) {
  other->SetFocus();
  num->SetText("1a2");
  int enters = 0;
  num->OnEnter = [&](TObject*) { ++enters; };
  // Shift+Tab goes back from the second edit to the numeric one, so the edit is entered as a user
  // would do it.
  User().Press("", VK_TAB, ssShift);
  ASSERT_TRUE(num->Focused());
  // The letter is dropped and the two decimals are filled in, which makes five characters, all
  // selected.
  EXPECT_EQ(num->Text(), "12,00");
  EXPECT_EQ(num->SelStart(), 0);
  EXPECT_EQ(num->SelLength(), 5);
  EXPECT_EQ(enters, 1);
}

TEST_F(NumEditTest, RangeCheckOnExit) {
  struct Case { double min, max, value; bool passes; };
  // Two zero limits mean no check, so -5 passes. The limits themselves are allowed, as 10 in 1 to
  // 10 shows. One limit other than zero switches the check on for both: with 1 and 0 nothing fits,
  // not even 5.
  const Case cases[] = {
      {0, 0, -5, true}, {1, 10, 5, true}, {1, 10, 10, true}, {1, 10, 11, false},
      {1, 0, 0, false}, {1, 0, 5, false}, {-5, 0, -3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    num->MinValue = c.min;
    num->MaxValue = c.max;
    num->SetFocus();
    num->SetValue(c.value);
    // Moves the selection away from its state after SetValue, so that the full selection expected
    // after a refusal comes from the refusal.
    num->SetSelStart(0);
    int exits = 0, outOfRange = 0;
    num->OnExit = [&](TObject*) { ++exits; };
    num->OnOutOfRange = [&](TObject*) { ++outOfRange; };
    other->SetFocus();
    EXPECT_EQ(other->Focused(), c.passes);
    EXPECT_EQ(exits, c.passes ? 1 : 0);
    EXPECT_EQ(outOfRange, c.passes ? 0 : 1);
    if (!c.passes) {
      EXPECT_EQ(num->SelLength(), num->TextLength());
    }
    // The handlers refer to counters that end with this pass. Without OnExit and with both limits
    // at zero, neither is called before the next pass sets its own.
    num->OnExit = nullptr;
    num->MinValue = num->MaxValue = 0;
  }
  // Without a handler the refusal beeps.
  num->MinValue = 1;
  num->SetFocus();
  // The minimum is 1 and the maximum still 0, so 0 is refused.
  num->SetValue(0);
  // The loop left its last handler in place, and the beep comes only without one.
  num->OnOutOfRange = nullptr;
  Headless()->beeps = 0;
  other->SetFocus();
  EXPECT_TRUE(num->Focused());
  EXPECT_EQ(Headless()->beeps, 1);
}

TEST_F(NumEditTest, FirstClickSelectsAllSecondPlacesTheCaret) {
  // The first click must be the one that brings the focus, since only then does it select all.
  other->SetFocus();
  num->SetValue(1234.5);
  User().Click("num");
  EXPECT_TRUE(num->Focused());
  EXPECT_EQ(num->SelLength(), num->TextLength());
  User().Click("num");
  EXPECT_EQ(num->SelLength(), 0);
}

TEST_F(NumEditTest, TextCannotOutgrowTheVisibleWidth) {
  num->SetBounds(10, 10, 40, 21);
  num->SetDecimals(0);
  Prepare("", 0, 0);
  Keys(U"12345678901234567890");
  // How many digits fit depends on the font, so the test fixes only the relation: each of the 20
  // digits is either taken or answered by one beep. If 5 fit, there are 15 beeps.
  int fitted = num->TextLength();
  EXPECT_GT(fitted, 0);
  EXPECT_LT(fitted, 20);
  EXPECT_EQ(Headless()->beeps, 20 - fitted);
}

TEST_F(NumEditTest, AlignmentWriterKeepsTheValueAndSelection) {
  num->SetFocus();
  num->SetValue(5);
  num->SetSelStart(1);
  num->SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(num->GetAlignment(), TAlignment::taCenter);
  EXPECT_EQ(num->Text(), "5,00");
  // All four characters of "5,00" are selected after the change, although the selection start was
  // moved to 1 before it.
  EXPECT_EQ(num->SelLength(), 4);
}

// Copying never changes the value, and a cut takes only what is selected,
// also inside a full decimal part where a typed digit would push one out.
TEST_F(NumEditTest, ClipboardKeysInAFullDecimalPart) {
  struct Case {
    const char* name;
    const char* text;
    int selStart, selLength;
    const char* keys;
    const char* expectText;
    const char* expectClipboard;
  };
  // "kept" is on the clipboard beforehand, so finding it again shows that a copy or cut without a
  // selection left the clipboard alone. Cutting both decimals leaves "12,": the edit does not fill
  // them in again while the user is still in it.
  const Case cases[] = {
      {"copy inside, nothing selected", "12,50", 3, 0, "Ctrl+C", "12,50", "kept"},
      {"copy at the end, nothing selected", "12,50", 5, 0, "Ctrl+C", "12,50", "kept"},
      {"cut inside, nothing selected", "12,50", 3, 0, "Ctrl+X", "12,50", "kept"},
      {"cut at the end, nothing selected", "12,50", 5, 0, "Ctrl+X", "12,50", "kept"},
      {"copy of the decimals", "12,50", 3, 2, "Ctrl+C", "12,50", "50"},
      {"cut of the decimals", "12,50", 3, 2, "Ctrl+X", "12,", "50"},
      {"copy by Ctrl+Insert", "12,50", 4, 0, "Ctrl+Insert", "12,50", "kept"},
      {"copy in front of the minus", "-12,50", 0, 0, "Ctrl+C", "-12,50", "kept"},
      {"cut in front of the minus", "-12,50", 0, 0, "Ctrl+X", "-12,50", "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.text, c.selStart, c.selLength);
    Backend().SetClipboardText("kept");
    Headless()->beeps = 0;
    User().PressKeys("num", c.keys);
    EXPECT_EQ(num->Text(), c.expectText);
    EXPECT_EQ(Backend().ClipboardText(), c.expectClipboard);
    EXPECT_EQ(Headless()->beeps, 0);
  }
}

// A read-only edit takes no change from the user, whatever the key; the
// program may still set its value, and copying still works.
TEST_F(NumEditTest, ReadOnlyRefusesEveryChange) {
  struct Case {
    const char* name;
    const char* text;
    int selStart, selLength;
    const char* keys;  // a key combination, or typed text when it starts with '='
  };
  const Case cases[] = {
      {"digit inside a full decimal part", "12,50", 3, 0, "=7"},
      {"digit at the end of the integer part", "12,50", 2, 0, "=7"},
      {"digit over a selection", "12,50", 0, 5, "=9"},
      {"minus toggles nothing", "12,50", 1, 0, "=-"},
      {"minus over the whole text", "12,50", 0, 5, "=-"},
      {"separator cuts nothing", "12345", 1, 0, "=,"},
      {"paste", "12,50", 3, 0, "Ctrl+V"},
      {"paste by Shift+Insert", "12,50", 1, 0, "Shift+Insert"},
      {"cut", "12,50", 0, 2, "Ctrl+X"},
      {"cut by Shift+Delete", "12,50", 0, 2, "Shift+Delete"},
      {"delete", "12,50", 0, 0, "Delete"},
      {"delete a selection", "12,50", 0, 5, "Delete"},
      {"backspace", "12,50", 5, 0, "Backspace"},
  };
  num->ReadOnly = true;
  int changes = 0;
  // Counts change events as well as comparing the text, so a change that is made and then undone
  // would also show up.
  num->OnChange = [&](TObject*) { ++changes; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.text, c.selStart, c.selLength);
    // Differs from what the cases hold, so a paste that got through would alter the text.
    Backend().SetClipboardText("9");
    // Prepare sets the text by program and may raise the event itself; only changes made by the
    // keys count.
    changes = 0;
    if (c.keys[0] == '=') User().Type("num", c.keys + 1);
    else User().PressKeys("num", c.keys);
    EXPECT_EQ(num->Text(), c.text);
    EXPECT_EQ(changes, 0);
  }
  Prepare("12,50", 0, 2);
  User().PressKeys("num", "Ctrl+C");
  EXPECT_EQ(Backend().ClipboardText(), "12");
  num->SetValue(7);
  EXPECT_EQ(num->Text(), "7,00");
}

// Up to 18 significant digits survive the round trip through the text:
// typed, left, entered again, and set by program.
TEST_F(NumEditTest, EighteenSignificantDigitsSurvive) {
  // The edit refuses digits that do not fit its width, so it is widened for the longest number.
  num->SetBounds(10, 10, 280, 21);
  struct Case {
    int decimals;
    const char* typed;
    const char* editForm;
    const char* displayForm;
  };
  // The minus typed at the end of the second case changes the sign of the whole number. That case
  // has 16 integer digits and 2 decimals, exactly 18.
  const Case cases[] = {
      {2, "99999999999999,99", "99999999999999,99", "99.999.999.999.999,99"},
      {2, "9999999999999999,99-", "-9999999999999999,99", "-9.999.999.999.999.999,99"},
      {0, "123456789012345678", "123456789012345678", "123.456.789.012.345.678"},
      {4, "12345678901234,5678", "12345678901234,5678", "12.345.678.901.234,5678"},
      {2, "0,01", "0,01", "0,01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    num->SetDecimals(static_cast<std::uint8_t>(c.decimals));
    Prepare("", 0, 0);
    User().Type("num", c.typed);
    other->SetFocus();
    EXPECT_EQ(num->DisplayText(num->Value()), c.displayForm);
    num->SetFocus();
    EXPECT_EQ(num->Text(), c.editForm);
    // A double carries only 15 to 17 significant decimal digits, too few for these cases.
    const long double v = num->Value();
    // Passing through zero forces the text to be built again from the value, so an unchanged old
    // text cannot satisfy the check.
    num->SetValue(0);
    num->SetValue(v);
    EXPECT_EQ(num->Text(), c.editForm);
  }
  // Beyond 18 significant digits the value is rounded there, half away from zero.
  num->SetDecimals(2);
  // Seventeen integer digits leave room for one decimal: ,891 rounds to ,9 and is written as
  // ",90".
  num->SetValue(12345678901234567.891L);
  EXPECT_EQ(num->Text(), "12345678901234567,90");
  // 0.125 is exact in binary and so a true tie. Rounding half to even would give 0,12.
  num->SetValue(0.125L);
  EXPECT_EQ(num->Text(), "0,13");
  num->SetValue(-0.125L);
  EXPECT_EQ(num->Text(), "-0,13");
}
