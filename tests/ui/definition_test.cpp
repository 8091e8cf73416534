// Window definitions: parsing, errors with file and line, inheritance,
// handler binding by name.
#include <gtest/gtest.h>
#include "../LocaleSupport.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Dfm.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/Reader.h"

using namespace korva;

// Follows a window definition from text to living window. The first tests turn text into a tree
// with ParseDfm and back with WriteDfm, and check the place reported for bad input. Later ones
// apply a tree to a form through TReader, where Apply must come before Finish, or let Create build
// the window from definitions registered at start-up. The window classes log their handler calls,
// which shows which handler was bound and when it ran. The last test leaves definitions aside and
// checks ownership between components directly.
TEST(DfmParser, ReadsEveryKindOfValue) {
  const char* text =
      "object F_Test: TF_Test\n"
      "  Caption = 'Pesquisa '#231#227'o' + ' fim'\n"
      "  Left = -12\n"
      "  Ratio = 1.5E2\n"
      "  Align = alTop\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Items.Strings = (\n"
      "    'Excel'\n"
      "    'PDF')\n"
      "  Columns = <\n"
      "    item\n"
      "      FieldName = 'A'\n"
      "      Width = 4\n"
      "    end\n"
      "    item\n"
      "    end>\n"
      "  Glyph.Data = {\n"
      "    0A0B\n"
      "    FF}\n"
      "  Color = $00FF00\n"
      "  object Child: TPanel\n"
      "  end\n"
      "end\n";
  DfmDocument d = ParseDfm(text, "t.dfm");
  const DfmObject& o = d.root;
  EXPECT_EQ(o.name, "F_Test");
  EXPECT_EQ(o.className, "TF_Test");
  ASSERT_EQ(o.properties.size(), 9u);
  // Quoted pieces, character codes and pieces joined by + make one string. Codes 231 and 227 are
  // stored as UTF-8, two bytes each.
  EXPECT_EQ(o.properties[0].value.s, "Pesquisa \xC3\xA7\xC3\xA3o fim");
  EXPECT_EQ(o.properties[1].value.i, -12);
  EXPECT_DOUBLE_EQ(o.properties[2].value.f, 150.0);
  EXPECT_EQ(o.properties[3].value.kind, DfmValue::Kind::Ident);
  EXPECT_EQ(o.properties[4].value.set, (std::vector<std::string>{"fsBold", "fsItalic"}));
  ASSERT_EQ(o.properties[5].value.list.size(), 2u);
  EXPECT_EQ(o.properties[5].value.list[1].s, "PDF");
  // The second item has no properties and still counts. In the first, index 1 is Width, the second
  // property written.
  ASSERT_EQ(o.properties[6].value.items.size(), 2u);
  EXPECT_EQ(o.properties[6].value.items[0][1].value.i, 4);
  // The hex digits run on over the line break: 0A0B and FF give three bytes.
  EXPECT_EQ(o.properties[7].value.bytes, (std::vector<std::uint8_t>{0x0A, 0x0B, 0xFF}));
  // The $ prefix marks hexadecimal, so $00FF00 is 65280.
  EXPECT_EQ(o.properties[8].value.i, 0xFF00);
  EXPECT_EQ(o.properties[8].line, 20);
  ASSERT_EQ(o.children.size(), 1u);
  EXPECT_EQ(o.children[0].line, 21);

  // Writing the tree and reading it back gives the same tree.
  DfmDocument again = ParseDfm(WriteDfm(o), "again.dfm");
  EXPECT_EQ(WriteDfm(again.root), WriteDfm(o));
}

// Definitions hold their numbers with a point (report positions in
// millimetres among them), whatever the process locale says.
class DfmNumbers : public korva::testing::UnderLocale {};
KORVA_UNDER_EVERY_LOCALE(DfmNumbers);

// Runs once for each locale. Under one with a decimal comma, locale-dependent conversion would
// stop at the point when reading 12.5 or write 12,5.
TEST_P(DfmNumbers, FloatsReadAndWriteWithAPoint) {
  const DfmDocument d = ParseDfm("object A: TB\n  mmLeft = 12.5\n  Zoom = 0.125E1\n  Width = 3\nend\n", "n.dfm");
  ASSERT_EQ(d.root.properties.size(), 3u);
  EXPECT_DOUBLE_EQ(d.root.properties[0].value.f, 12.5);
  EXPECT_DOUBLE_EQ(d.root.properties[1].value.f, 1.25);
  EXPECT_EQ(d.root.properties[2].value.i, 3);
  // The exponent form is not kept: 0.125E1 comes back as 1.25. Width was read as an integer and is
  // written without a point.
  EXPECT_EQ(WriteDfm(d.root), "object A: TB\n  mmLeft = 12.5\n  Zoom = 1.25\n  Width = 3\nend\n");
}

TEST(DfmParser, BadFilesNameFileAndLine) {
  struct Case { const char* text; int line; const char* fragment; };
  const Case cases[] = {
      {"", 1, "empty definition"},
      {"object A: TB\n  X = 'open\nend\n", 2, "unterminated string"},
      {"object A: TB\n  X = 1\n", 3, "'end' expected"},
      {"object A: TB\n  X = )\nend\n", 2, "value expected"},
      {"object A: TB\n  X = [a b]\nend\n", 2, "',' or ']' expected"},
      {"object A: TB\n  X = {0A1}\nend\n", 2, "odd number"},
      {"object A: TB\n  X = #1114112\nend\n", 2, "character code out of range"},
      {"object A: TB\nend\nextra\n", 3, "text after the final"},
      {"object A: TB\n  X = 99999999999999999999\nend\n", 2, "out of range"},
      {"thing A: TB\nend\n", 1, "'object' or 'inherited' expected"},
      {"object A: TB\n  X = 'a' +\nend\n", 3, "string expected after '+'"},
      {"object A: TB\n  X = <item Y = 1>\nend\n", 2, "property name expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseDfm(c.text, "bad.dfm");
      // Reached only when nothing was thrown. It records the failure without ending the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EDefinitionError& e) {
      EXPECT_EQ(e.File, "bad.dfm");
      EXPECT_EQ(e.Line, c.line) << e.Message;
      EXPECT_NE(e.Message.find(c.fragment), std::string::npos) << e.Message;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test,
      // for example for "bad.dfm:2: ".
      EXPECT_EQ(e.Message.rfind("bad.dfm:" + std::to_string(c.line) + ": ", 0), 0u) << e.Message;
    }
  }
}

// Both inputs have balanced delimiters, so the parser needs a depth limit to refuse them: below
// 200 for objects and below 500 for lists. Without one, recursion would be bounded only by the
// stack.
TEST(DfmParser, DeepNestingIsAnErrorNotACrash) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "object A" + std::to_string(i) + ": TPanel\n";
  for (int i = 0; i < 200; ++i) text += "end\n";
  EXPECT_THROW(ParseDfm(text, "deep.dfm"), EDefinitionError);
  std::string lists = "object A: TB\n  X = " + std::string(500, '(') + std::string(500, ')') + "\nend\n";
  EXPECT_THROW(ParseDfm(lists, "deep.dfm"), EDefinitionError);
}

// A small window class with a base definition and a derived one.
class TF_Base : public TForm {
  KORVA_CLASS(TF_Base)
public:
  using TForm::TForm;
  TPanel* Panel1 = nullptr;
  TButton* Button1 = nullptr;
  std::vector<std::string> calls;
  void Button1Click(TObject*) { calls.push_back("base click"); }
  void FormCreate(TObject*) { calls.push_back("create"); }
  // Static, because the count is read after the window itself is gone.
  static inline int destroyed = 0;
  void FormDestroy(TObject*) { ++destroyed; }
};

class TF_Derived : public TF_Base {
  KORVA_CLASS(TF_Derived)
public:
  using TF_Base::TF_Base;
  TEdit* Edit1 = nullptr;
  // Hides the base handler and does not override it, as neither is virtual. Which one runs depends
  // on the method registered under this name for the window's class.
  void Button1Click(TObject*) { calls.push_back("derived click"); }
  void Edit1Change(TObject*) { calls.push_back("change"); }
};

// The strings are the names a definition uses, and they tie its text to the C++ members. The
// derived class registers only what it adds or replaces; Panel1 and Button1 reach it through the
// base.
KORVA_REGISTER_CLASS(TF_Base, TForm, [](auto& c) {
  c.Method("Button1Click", &TF_Base::Button1Click);
  c.Method("FormCreate", &TF_Base::FormCreate);
  c.Method("FormDestroy", &TF_Base::FormDestroy);
  c.Field("Panel1", &TF_Base::Panel1);
  c.Field("Button1", &TF_Base::Button1);
})
KORVA_REGISTER_CLASS(TF_Derived, TF_Base, [](auto& c) {
  c.Method("Button1Click", &TF_Derived::Button1Click);
  c.Method("Edit1Change", &TF_Derived::Edit1Change);
  c.Field("Edit1", &TF_Derived::Edit1);
})

namespace {
const char kBase[] =
    "object F_Base: TF_Base\n"
    "  Caption = 'Base'\n"
    "  ClientWidth = 200\n"
    "  ClientHeight = 100\n"
    "  OnCreate = FormCreate\n"
    "  OnDestroy = FormDestroy\n"
    "  object Panel1: TPanel\n"
    "    Align = alTop\n"
    "    Height = 30\n"
    "    Color = clWhite\n"
    "    object Button1: TButton\n"
    "      Left = 4\n"
    "      Caption = '&Ok'\n"
    "      OnClick = Button1Click\n"
    "    end\n"
    "  end\n"
    "end\n";
// An inherited entry changes a component the base definition has already made, while an object
// entry adds a new one. Panel1 therefore keeps its alignment and its button and only becomes 40
// high.
const char kDerived[] =
    "inherited F_Derived: TF_Derived\n"
    "  Caption = 'Derived'\n"
    "  inherited Panel1: TPanel\n"
    "    Height = 40\n"
    "  end\n"
    "  object Edit1: TEdit\n"
    "    Left = 8\n"
    "    Top = 50\n"
    "    Text = 'x'\n"
    "    OnChange = Edit1Change\n"
    "  end\n"
    "end\n";
// Both definitions are registered during initialisation; the comma expression only serves to give
// the constant a value.
[[maybe_unused]] const bool registered = (RegisterDefinition("T_Base.dfm", kBase, sizeof kBase - 1),
                                          RegisterDefinition("T_Derived.dfm", kDerived, sizeof kDerived - 1), true);
}  // namespace

TEST(Definitions, DerivedDefinitionChangesOnlyWhatItNames) {
  auto* f = TCustomForm::Create<TF_Derived>(nullptr);
  std::unique_ptr<TF_Derived> guard(f);
  EXPECT_EQ(f->Name(), "F_Derived");
  EXPECT_EQ(f->Caption(), "Derived");
  EXPECT_EQ(f->Width(), 200);            // from the base
  ASSERT_NE(f->Panel1, nullptr);
  EXPECT_EQ(f->Panel1->Height(), 40);    // changed by the derived one
  // No width is stored for the panel. Top alignment stretches it to the client width of 200 that
  // the base sets.
  EXPECT_EQ(f->Panel1->Width(), 200);    // aligned to the top
  ASSERT_NE(f->Edit1, nullptr);
  EXPECT_EQ(f->Edit1->Text(), "x");
  EXPECT_EQ(f->Edit1->Parent(), f);
  EXPECT_EQ(f->Button1->Parent(), f->Panel1);
  // Handlers bind on the window's own class: the derived click replaces the base one.
  EXPECT_EQ(f->calls, (std::vector<std::string>{"create"}));
  f->Button1->Click();
  // Setting the text from code fires OnChange. Loading the stored 'x' did not, as the log held
  // only "create" until now.
  f->Edit1->SetText("y");
  EXPECT_EQ(f->calls, (std::vector<std::string>{"create", "derived click", "change"}));
  // Component names are found regardless of case.
  EXPECT_EQ(f->FindComponent("edit1"), f->Edit1);

  // The application creates windows into their module-wide references.
  TF_Derived* F_Derived = nullptr;
  // The window pointer is passed by reference and filled in; the application becomes the owner.
  Application().CreateForm(F_Derived);
  ASSERT_NE(F_Derived, nullptr);
  EXPECT_EQ(F_Derived->Owner(), &Application());
  EXPECT_EQ(F_Derived->calls, (std::vector<std::string>{"create"}));
  F_Derived->Free();
}

TEST(Definitions, WindowsOfOneClassUnderOneOwnerTakeNumberedNames) {
  // Declared on the stack, so the windows still alive are freed with it when the test ends.
  TComponent owner(nullptr);
  auto* a = TCustomForm::Create<TF_Derived>(&owner);
  auto* b = TCustomForm::Create<TF_Derived>(&owner);
  auto* c = TCustomForm::Create<TF_Derived>(&owner);
  EXPECT_EQ(a->Name(), "F_Derived");
  EXPECT_EQ(b->Name(), "F_Derived_1");
  EXPECT_EQ(c->Name(), "F_Derived_2");
  EXPECT_EQ(owner.FindComponent("F_Derived_1"), b);
  b->Free();  // the freed name is the next one given
  // The lowest free number is taken: with F_Derived and F_Derived_2 still in use, the new window
  // becomes F_Derived_1 and not F_Derived_3.
  EXPECT_EQ(TCustomForm::Create<TF_Derived>(&owner)->Name(), "F_Derived_1");
  // Each window is whole: its components and handlers are its own.
  c->Button1->Click();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"create", "derived click"}));
  EXPECT_EQ(a->calls, (std::vector<std::string>{"create"}));
}

// Goes through the ways a window can end. Free and the owner's destructor each run the destroy
// handler at once, taking the count to 1 and then 2. Release only queues the window, so the count
// stays at 2 until messages are processed and then becomes 3.
TEST(Definitions, DestroyHandlersRunWhileTheWindowIsWhole) {
  TF_Base::destroyed = 0;
  TCustomForm::Create<TF_Derived>(nullptr)->Free();
  EXPECT_EQ(TF_Base::destroyed, 1);
  {
    TComponent owner(nullptr);
    TCustomForm::Create<TF_Derived>(&owner);
  }  // the owner frees it
  EXPECT_EQ(TF_Base::destroyed, 2);
  TCustomForm::Create<TF_Derived>(nullptr)->Release();
  EXPECT_EQ(TF_Base::destroyed, 2);
  Application().ProcessMessages();  // the deferred free
  EXPECT_EQ(TF_Base::destroyed, 3);
  // C++ destroys the derived parts first. By the time the form's own destructor runs, the object
  // that held FormDestroy no longer exists, so the handler is not called and the count stays at 3.
  delete TCustomForm::Create<TF_Derived>(nullptr);  // too late for the class's own handler, and no crash
  EXPECT_EQ(TF_Base::destroyed, 3);
}

TEST(Definitions, ReaderErrorsNameFileAndLine) {
  struct Case { const char* text; int line; const char* fragment; };
  const Case cases[] = {
      {"object F_Base: TF_Base\n  object X: TNoSuchThing\n  end\nend\n", 2, "unknown class TNoSuchThing"},
      {"object F_Base: TF_Base\n  OnCreate = NoSuchHandler\nend\n", 2, "handler NoSuchHandler is not published by TF_Base"},
      {"object F_Base: TF_Base\n  Colour = clRed\nend\n", 2, "unknown property Colour"},
      {"object F_Base: TF_Base\n  inherited Ghost: TPanel\n  end\nend\n", 2, "inherited component Ghost does not exist"},
      {"object F_Base: TF_Base\n  object P: TPanel\n    PopupMenu = Missing\n  end\nend\n", 3, "component Missing does not exist"},
      {"object F_Base: TF_Base\n  object P: TPanel\n    OnClick = FormCreate\n    OnKeyPress = Button1Click\n  end\nend\n", 4, "does not fit this event"},
      {"object F_Base: TF_Base\n  Left = 'ten'\nend\n", 2, "integer expected"},
      {"object F_Base: TF_Base\n  object P: TPanel\n  end\n  object P: TPanel\n  end\nend\n", 4, "already exists"},
      {"object F_Base: TF_Base\n  object G: TDBGrid\n    TitleFont.Colour = clRed\n  end\nend\n", 3, "unknown property TitleFont.Colour"},
      {"object F_Base: TF_Base\n  object G: TDBGrid\n    TitleFont.Style = [fsShadow]\n  end\nend\n", 3, "unknown font style fsShadow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TForm host(nullptr);
    // A new form for each case, since a definition that fails halfway may already have added
    // components.
    TF_Base form(nullptr);
    TReader reader(&form);
    try {
      reader.Apply(ParseDfm(c.text, "x.dfm"));
      // Finish stays inside the try because an error may surface from either call, and it must
      // carry the line of the property in both cases.
      reader.Finish();
      ADD_FAILURE() << "no error";
    } catch (const EDefinitionError& e) {
      EXPECT_EQ(e.Line, c.line) << e.Message;
      EXPECT_NE(e.Message.find(c.fragment), std::string::npos) << e.Message;
    }
  }
}

// A grid's title font is read as any control's font: its size and every
// style count.
TEST(Definitions, GridTitleFontIsReadLikeAnyFont) {
  TF_Base form(nullptr);
  TReader reader(&form);
  reader.Apply(ParseDfm("object F_Base: TF_Base\n  object G: TDBGrid\n    TitleFont.Charset = DEFAULT_CHARSET\n"
                        "    TitleFont.Size = 12\n    TitleFont.Style = [fsBold, fsUnderline]\n  end\nend\n",
                        "x.dfm"));
  reader.Finish();
  // Gives null both when G is missing and when it is some other class, so the next check covers
  // both.
  auto* grid = dynamic_cast<TDBGrid*>(form.FindComponent("G"));
  ASSERT_NE(grid, nullptr);
  // The expected height comes from a font set to the same size, which avoids fixing a pixel value
  // in the test.
  TFont twelve;
  twelve.SetSize(12);
  EXPECT_EQ(grid->TitleFont.Height, twelve.Height);
  EXPECT_EQ(grid->TitleFont.Style, fsBold | fsUnderline);
}

// Registers a field that no definition supplies a component for, so creating the window has to
// fail instead of leaving a null pointer behind.
class TF_MissingField : public TForm {
  KORVA_CLASS(TF_MissingField)
public:
  using TForm::TForm;
  TButton* Absent = nullptr;
};
KORVA_REGISTER_CLASS(TF_MissingField, TForm, [](auto& c) { c.Field("Absent", &TF_MissingField::Absent); })

TEST(Definitions, AFieldWithoutItsComponentIsAnError) {
  try {
    // Create throws before the delete is reached; the delete only matters if the window is made
    // after all.
    delete TCustomForm::Create<TF_MissingField>(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message.find("Absent"), std::string::npos);
  }
}

TEST(Components, OwnerFreesOwnedAndReferencesAreCleared) {
  auto* form = new TForm(nullptr);
  auto* menu = new TPopupMenu(form);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  // The panel refers to the menu without owning it; the form owns both.
  panel->SetPopupMenu(menu);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  label->SetName("Label1");
  EXPECT_EQ(form->FindComponent("LABEL1"), label);
  // The clash is found although the case differs. The temporary label is destroyed as the
  // exception leaves, and it must also drop off the form's list, or the form would later free it
  // again.
  EXPECT_THROW(TLabel(form).SetName("label1"), EComponentError);
  // Deleting the menu has to clear the panel's reference, which would otherwise dangle.
  delete menu;
  EXPECT_EQ(panel->PopupMenu(), nullptr);
  // The label is owned by the form but sits on the panel, and the parent takes it along. The form
  // must forget it as well, so the lookup by name finds nothing.
  delete panel;  // its child control goes with it
  EXPECT_EQ(form->FindComponent("Label1"), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
  // Menu, panel and label have already left the form's list, so nothing is freed twice here.
  delete form;
}
