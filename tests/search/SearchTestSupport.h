// The search dialogs against a demo database: the connection the host
// hands over, adopted as "Data_Base", plus a small table of names whose
// values the cases need exactly (mixed case, an apostrophe, an accent).
#pragma once
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../module/ModuleTestSupport.h"
#include "db/Database.h"
#include "dbe/Engine.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/DataView.h"
#include "ui/Dialogs.h"
#include "ui/Graphics.h"
#include "ui/Headless.h"
#include "ui/ScriptedUser.h"

namespace ven122::search_test {

class SearchDb : public ::testing::Test {
protected:
  void SetUp() override {
    conn_ = korva::dbe::Connection::Open(fixture::DemoDb::Get().Path(), {.create = false});
    if (conn_->QueryValue("select count(*) from korva.entidade where nome like 'TESTE%'").ToInt() == 0) {
      // Names a search must tell apart; ATIVO 0 for the inactive ones.
      struct { int id; const char* nome; int ativo; } rows[] = {
          {900001, "TESTE ABC", 1}, {900002, "TESTE Abc", 1},  {900003, "TESTE abc", 0},
          {900004, "TESTE D'AVILA", 1}, {900005, "TESTE ÁGUA", 1}, {900006, "TESTE ÚNICO", 0}};
      auto owner = fixture::DemoDb::Get().OwnerSession();  // a login may not add them
      for (const auto& r : rows)
        owner->Execute("insert into korva.entidade (id_entidade, nome, tipo_pessoa, ativo) values (:i, :n, 'F', :a)",
                       {{"i", r.id}, {"n", korva::Variant(r.nome)}, {"a", r.ativo}});
    }
    database_ = std::make_unique<korva::db::TDatabase>();
    database_->Name = "Database1";
    database_->SetDatabaseName("Data_Base");
    database_->SetHandle(conn_->Handle());
    korva::Headless()->ClearSteps();
    korva::ShownMessages().clear();
    korva::Application().Reports.clear();
  }
  void TearDown() override {
    korva::Headless()->ClearSteps();
    database_.reset();
    conn_.reset();
  }
  // A step the scripted user takes once the dialog waits for input.
  static void Then(std::function<void()> step) { korva::User().Queue(std::move(step)); }
  // The selected entry of a drop-down list.
  static std::string Text(const korva::TCustomComboBox* c) {
    return c->ItemIndex() >= 0 ? c->ItemText(c->ItemIndex()) : std::string();
  }

  std::unique_ptr<korva::dbe::Connection> conn_;
  std::unique_ptr<korva::db::TDatabase> database_;
};

// One search dialog of type Form, made for each case and freed after it.
template <typename Form>
class SearchDialog : public SearchDb {
protected:
  void SetUp() override {
    SearchDb::SetUp();
    f = korva::TCustomForm::Create<Form>(&korva::Application());
  }
  void TearDown() override {
    delete f;
    SearchDb::TearDown();
  }
  // The lines of the statement the dialog's query holds.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& l : f->Query->SQL()) out.push_back(l);
    return out;
  }
  // Values of one column of every row the grid shows.
  std::vector<std::string> Shown(int field) const { return ShownRows(f->DBGrid1->DataView(), field); }

  static std::vector<std::string> ShownRows(korva::TDataView* v, int field) {
    std::vector<std::string> out;
    for (int r = 0; v->Active() && v->HasRow(r); ++r) out.push_back(v->DisplayText(r, field));
    return out;
  }

  Form* f = nullptr;
};

// A window picture a case saved; empty (0 x 0) when it cannot be read.
inline korva::TBitmap LoadPicture(const std::string& png) {
  korva::TBitmap picture;
  std::ifstream in(png, std::ios::binary);
  picture.LoadFromBytes(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {}));
  return picture;
}

// How many pixels of the w x h area at (x0, y0) have a colour rgb accepts.
inline int CountPixels(const korva::TBitmap& b, int x0, int y0, int w, int h,
                       const std::function<bool(int r, int g, int b)>& rgb) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint32_t p = b.Pixel(x, y);
      n += rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
    }
  return n;
}

// The pixels of one control as its window paints it now (0xAARRGGBB, row by row).
inline std::vector<std::uint32_t> PaintedPixels(korva::TCustomForm* form, const korva::TControl* c) {
  korva::TBitmap b(form->Width(), form->Height());
  cairo_t* cr = cairo_create(b.Surface());
  {
    korva::TCanvas canvas(cr);
    form->PaintTo(canvas);
  }
  cairo_destroy(cr);
  cairo_surface_flush(b.Surface());
  const korva::TPoint o = c->FormOrigin();
  std::vector<std::uint32_t> out;
  for (int y = o.Y; y < o.Y + c->Height(); ++y)
    for (int x = o.X; x < o.X + c->Width(); ++x) out.push_back(b.Pixel(x, y));
  return out;
}

// The test names, for the statements of the cases.
inline constexpr const char* kNomesTeste =
    "SELECT id_entidade \"Código\", nome \"Nome\", ativo \"ATIVO\" FROM korva.entidade WHERE nome LIKE 'TESTE%' "
    "ORDER BY id_entidade";

}  // namespace ven122::search_test
