// The load assembly report drawn straight onto a cairo PDF surface: the
// bar the report engine is measured against. It runs the module's own
// statement (read from its window definition) in a session prepared as the
// host prepares one, and draws every row of the same layout with cairo's
// plain text calls - no layout engine, no display list: a page header with
// the logo, a group header per manifest on a page of its own, a detail line
// and address per row, the manifest's totals, a page footer; texts aligned
// by their extents and clipped where they overflow their boxes; the fonts
// embedded, an outline node per manifest and per page.
//   ven122_direct --db FILE --out PDF [--from DD/MM/YYYY] [--to DD/MM/YYYY]
#include <cairo-pdf.h>
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ReportStatement.h"
#include "dbe/Engine.h"
#include "routines/HostRoutines.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace {

using korva::Variant;

// Layout is in millimetres from the page's top left corner; this factor turns them into the points
// a PDF surface measures in, and font sizes back from points to millimetres.
constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kPageW = 297, kPageH = 210, kMargin = 6.35;
constexpr double kFullWidth = kPageW - 2 * kMargin;
constexpr double kLine = 0.75 / kPtPerMm;  // a 0.75 pt line, in mm
constexpr double kHeaderH = 37.306, kGroupH = 25.929, kDetailH = 11.377, kTotalsH = 11.113, kFooterH = 4.233;
// The footer's top edge and the limit for the body: 210 - 6.35 - 4.233 = 199.417 mm. Run checks
// each detail and totals band against it before drawing.
constexpr double kBodyBottom = kPageH - kMargin - kFooterH;

// The first four values index the font table in Drawing's constructor, so both must keep the same
// order; kFontCount sizes the arrays.
enum Font { kRegular, kBold, kItalic, kTitle, kFontCount };
enum Align { kLeft, kRight, kCenter };

// Checks only the shape: three integers joined by slashes, with any text after them ignored. Day
// comes first in the text, while EncodeDate takes the year first.
korva::TDateTime ParseDate(const char* text) {
  int d = 0, m = 0, y = 0;
  if (std::sscanf(text, "%d/%d/%d", &d, &m, &y) != 3) throw korva::Exception(std::string("bad date ") + text);
  return korva::EncodeDate(y, m, d);
}

// "1.234,56": grouped thousands, a decimal comma, `decimals` places.
std::string Number(double v, int decimals) {
  // Formats the absolute value and handles the sign apart, so that grouping counts digits only.
  // The search for '.' relies on the C numeric locale, which a program has unless it calls
  // setlocale.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  const char* dot = std::strchr(buf, '.');
  const std::size_t whole = dot ? static_cast<std::size_t>(dot - buf) : std::strlen(buf);
  // A negative value that rounds to zero loses its sign: -0.004 with 2 places gives "0,00". The
  // two strings cover 2 and 3 decimals, the counts used in this program; another count needs its
  // own zero here.
  std::string out = v < 0 && std::strcmp(buf, "0.00") && std::strcmp(buf, "0.000") ? "-" : "";
  for (std::size_t i = 0; i < whole; ++i) {
    // A point goes before each digit that has a multiple of three whole digits left. For -1234.5
    // with 2 places, buf is "1234.50" and whole is 4, so the point falls at i = 1 and the result
    // is "-1.234,50".
    if (i > 0 && (whole - i) % 3 == 0) out.push_back('.');
    out.push_back(buf[i]);
  }
  if (dot) out.append(",").append(dot + 1);
  return out;
}

// A value in its default text form: dates as dd/mm/yyyy (with the time when
// it is not midnight), numbers with up to 15 significant digits.
std::string Text(const Variant& v) {
  // Null and empty values become an empty string, which Drawing::Text skips. Run also compares
  // manifests by this text, so the same form serves as the group key and as part of the outline's
  // destination name.
  char buf[64];
  switch (v.Type()) {
    case korva::VarType::Null:
    case korva::VarType::Empty: return {};
    case korva::VarType::DateTime: {
      const korva::DateParts p = korva::DecodeDateTime(v.ToDateTime());
      if (p.Hour || p.Minute || p.Second)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.Day, p.Month, p.Year, p.Hour, p.Minute,
                      p.Second);
      else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.Day, p.Month, p.Year);
      return buf;
    }
    case korva::VarType::Integer:
    case korva::VarType::Float: {
      // Integers take this path too: 1234 stays "1234" without grouping and 12.5 becomes "12,5".
      // From 1e15 upwards %.15g switches to exponent form.
      std::snprintf(buf, sizeof buf, "%.15g", v.ToFloat());
      for (char* c = buf; *c; ++c)
        if (*c == '.') *c = ',';
      return buf;
    }
    default: return v.ToString();
  }
}

// Returns a new surface that the caller must destroy, or null when the column holds no bytes or no
// image comes out of them; Drawing::Image then draws nothing. The query asks the session for its
// company, so main runs SET_EMPRESA on the connection first.
cairo_surface_t* Logo(korva::dbe::Connection& c) {
  const Variant v = c.QueryValue("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA");
  if (v.Type() != korva::VarType::Bytes) return nullptr;
  const auto& bytes = v.AsBytes();
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
  gdk_pixbuf_loader_close(loader, nullptr);
  // The pixbuf belongs to the loader, so the loader is released only after the pixels have been
  // copied.
  GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader);
  cairo_surface_t* s = nullptr;
  if (pb) {
    const int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb), n = gdk_pixbuf_get_n_channels(pb);
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    for (int y = 0; y < h; ++y) {
      const guchar* src = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb);
      auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
      // RGB24 keeps each pixel in a 32-bit word with red in bits 16 to 23, so bytes 12 34 56 (hex)
      // become 0x123456. Stepping by n skips an alpha byte if there is one; both rows are found by
      // their own stride, which may include padding.
      for (int x = 0; x < w; ++x) dst[x] = (src[x * n] << 16) | (src[x * n + 1] << 8) | src[x * n + 2];
    }
    // Cairo must be told that the pixels were written behind its back, or it may use stale
    // contents.
    cairo_surface_mark_dirty(s);
    static const unsigned char id[] = "ven122-logo";
    // The logo is painted on every page; the unique id lets the PDF surface recognise it as one
    // image and embed it once. Cairo keeps the pointer without copying, hence the static array;
    // the length leaves out the terminating zero.
    cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_UNIQUE_ID, id, sizeof id - 1, nullptr, nullptr);
  }
  g_object_unref(loader);
  return s;
}

// Owns the PDF surface, the context and the font faces, but only borrows the logo, which must
// outlive it. Coordinates passed to Text, Line, Rect and Image are relative to the band origin set
// by At, so At has to come before a band's first drawing call.
class Drawing {
public:
  Drawing(const std::string& path, cairo_surface_t* logo) : logo_(logo) {
    surface_ = cairo_pdf_surface_create(path.c_str(), kPageW * kPtPerMm, kPageH * kPtPerMm);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, "VEN122 - Relatório de Montagem de Cargas");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Korva ERP");
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, kPtPerMm, kPtPerMm);  // millimetres from here on
    const struct { cairo_font_slant_t slant; cairo_font_weight_t weight; double size; } fonts[] = {
        {CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL, 8},
        {CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD, 8},
        {CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL, 8},
        {CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD, 14}};
    for (int i = 0; i < kFontCount; ++i) {
      faces_[i] = cairo_toy_font_face_create("Arial", fonts[i].slant, fonts[i].weight);
      // The context is scaled to millimetres, so point sizes are converted: 8 pt is about 2.82 mm
      // and 14 pt about 4.94 mm.
      sizes_[i] = fonts[i].size / kPtPerMm;
    }
  }
  ~Drawing() {
    cairo_destroy(cr_);
    // Finishing the surface writes out the rest of the PDF, so the file is complete only once the
    // Drawing is gone.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    for (auto* f : faces_) cairo_font_face_destroy(f);
  }

  void Text(double x, double y, double w, double h, Font f, Align a, const std::string& s) {
    if (s.empty()) return;
    // The face is set and measured only when the font changes. This happens before any cairo_save
    // below, so a restore can't bring back another font and leave font_ out of step with the
    // context.
    if (font_ != f) {
      cairo_set_font_face(cr_, faces_[f]);
      cairo_set_font_size(cr_, sizes_[f]);
      cairo_font_extents(cr_, &extents_[f]);
      font_ = f;
    }
    cairo_text_extents_t te;
    cairo_text_extents(cr_, s.c_str(), &te);
    double tx = x0_ + x;
    // Alignment uses the advance width, not the inked width. A text wider than its box gets a
    // negative offset: with an advance of 14 in a box of 10, right alignment starts 4 mm left of
    // the box and the clip then cuts off the beginning, not the end.
    if (a == kRight) tx += w - te.x_advance;
    else if (a == kCenter) tx += (w - te.x_advance) / 2;
    const bool clip = te.x_advance > w + 1e-3;
    if (clip) {
      cairo_save(cr_);
      // The clip is at least one font height tall, so a box lower than its font still loses only
      // what overflows sideways.
      cairo_rectangle(cr_, x0_ + x, y0_ + y, w, std::max(h, extents_[f].height));
      cairo_clip(cr_);
    }
    // Cairo places text by its baseline, so the ascent is added to make y the top of the box.
    cairo_move_to(cr_, tx, y0_ + y + extents_[f].ascent);
    cairo_show_text(cr_, s.c_str());
    if (clip) cairo_restore(cr_);
  }
  // A rule is a filled rectangle with y as its top edge, not a stroke centred on y.
  void Line(double y) { Rect(0, y, kFullWidth, kLine, 0); }
  void Rect(double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_rectangle(cr_, x0_ + x, y0_ + y, w, h);
    cairo_fill(cr_);
    // Text draws in the current source colour, so black is put back after every fill.
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  void Image(double x, double y, double w, double h) {
    if (!logo_) return;
    cairo_save(cr_);
    cairo_translate(cr_, x0_ + x, y0_ + y);
    // Maps the image's pixels onto the box, each axis by its own factor, so the box decides the
    // proportions. The restore below also brings back the black source.
    cairo_scale(cr_, w / cairo_image_surface_get_width(logo_), h / cairo_image_surface_get_height(logo_));
    cairo_set_source_surface(cr_, logo_, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }
  // The band drawn next starts `y` mm from the top of the page.
  void At(double y) { x0_ = kMargin, y0_ = y; }

  // Outline: a node per manifest and one per page under it.
  void Destination(const std::string& name, double y) {
    const std::string attrs = "name='" + name + "' x=0 y=" + std::to_string(y * kPtPerMm);
    cairo_tag_begin(cr_, CAIRO_TAG_DEST, attrs.c_str());
    cairo_tag_end(cr_, CAIRO_TAG_DEST);
  }
  // Returns the node's id, which can be the parent of later nodes. The link to the page is by
  // name: dest must match a name given to Destination.
  int Outline(int parent, const std::string& text, const std::string& dest) {
    return cairo_pdf_surface_add_outline(surface_, parent, text.c_str(), ("dest='" + dest + "'").c_str(),
                                         cairo_pdf_outline_flags_t(0));
  }
  void ShowPage() { cairo_show_page(cr_); }

private:
  cairo_surface_t* surface_;
  cairo_surface_t* logo_;
  cairo_t* cr_;
  cairo_font_face_t* faces_[kFontCount];
  double sizes_[kFontCount];
  cairo_font_extents_t extents_[kFontCount];
  int font_ = -1;
  double x0_ = 0, y0_ = 0;
};

// Report's constructor fills this by position, and all members are int, so a changed order here or
// there would compile and silently print the wrong columns.
struct Columns {
  int romaneio, motorista, placa, pedido, emissao, entrega, valor, cliente, fantasia, razao, frete, comissao, peso,
      embarque, setor, endereco, pEmpresa, pRomaneio, pMotorista, pPlaca, pPeriodo, usuario;
};

// nth is decremented only on a matching name, so it picks among columns of the same name, 0 being
// the first. A missing column throws while the Report is constructed, before any page is drawn.
int Index(const std::vector<korva::dbe::FieldDesc>& fields, const char* name, int nth = 0) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name && nth-- == 0) return static_cast<int>(i);
  throw korva::Exception(std::string("no column ") + name);
}

class Report {
public:
  Report(Drawing& d, korva::dbe::Cursor& cur, const std::string& printed) : d_(d), cur_(cur), printed_(printed) {
    const auto& f = cur.Fields();
    c_ = {Index(f, "SEQUENCIAL_ROMANEIO"), Index(f, "NOME_MOTORISTA"), Index(f, "PLACA_VEICULO"),
          Index(f, "NUMERO_PEDIDO"), Index(f, "DATA_EMISSAO"), Index(f, "DATA_ENTREGA"), Index(f, "VALOR_TOTAL"),
          Index(f, "CODIGO_CLIENTE"), Index(f, "NOME_FANTAZIA"), Index(f, "RAZAO_SOCIAL_CLIENTE"),
          Index(f, "VALOR_FRETE"), Index(f, "DESCRICAO_TIPO_COMISSAO"), Index(f, "PESO_BRUTO"),
          Index(f, "DATA_EMBARQUE"), Index(f, "SETOR_ENTREGA"), Index(f, "DESCRICAO_LOCAL_ENTREGA"),
          Index(f, "P_EMPRESA"), Index(f, "P_ROMANEIO"), Index(f, "P_MOTORISTA"), Index(f, "P_PLACA"),
          Index(f, "P_PERIODO"), Index(f, "USUARIO")};
  }

  // Returns the number of pages. The first row is fetched before the first page starts because the
  // page header prints columns of the current row. Groups are runs of consecutive rows with the
  // same manifest, so the statement must deliver a manifest's rows together; one that came back
  // later would open a second group under the same destination name.
  int Run() {
    bool row = cur_.Next();
    StartPage();
    while (row) {
      const std::string manifest = Text(cur_.Value(c_.romaneio));
      // Beyond bodyTop_ means something already stands on this page, so the manifest moves to a
      // new one. The first manifest finds y_ equal to bodyTop_ and stays. The small tolerance
      // absorbs rounding in the summed heights.
      if (y_ > bodyTop_ + 1e-4) {
        EndPage();
        StartPage();
      }
      // The node must exist and open_ be set before GroupHeader runs, because its PageNode call
      // hangs the page's node under group_.
      group_ = d_.Outline(CAIRO_PDF_OUTLINE_ROOT, manifest, "g" + manifest);
      d_.Destination("g" + manifest, y_);
      open_ = true;
      valor_ = frete_ = peso_ = 0;
      GroupHeader();
      do {
        // After both headers the rows start at 6.35 + 37.306 + 25.929 = 69.585 mm, and 11 details
        // end at 194.732; a twelfth would reach 206.109, past 199.417, and goes to a new page.
        if (y_ + kDetailH > kBodyBottom + 1e-4) {
          EndPage();
          StartPage();
        }
        Detail();
        row = cur_.Next();
      } while (row && Text(cur_.Value(c_.romaneio)) == manifest);
      if (y_ + kTotalsH > kBodyBottom + 1e-4) {
        EndPage();
        StartPage();
      }
      Totals();
      // Cleared before the next StartPage, so that page leaves the group header to the loop, which
      // first creates the new manifest's outline node.
      open_ = false;
    }
    EndPage();
    return page_;
  }

private:
  std::string Field(int i) { return Text(cur_.Value(i)); }

  void StartPage() {
    ++page_;
    // The page's outline node is only noted as due here: when a new manifest begins the page, its
    // parent node doesn't exist yet.
    pageNode_ = true;
    y_ = kMargin;
    d_.At(y_);
    d_.Image(1.588, 0.529, 35.454, 14.817);
    d_.Text(197.380, 9.525, 83.079, 5.821, kTitle, kRight, "Relatório de Montagem de Cargas");
    d_.Line(15.875);
    // Every label box ends at 27.521 mm (15.350 + 12.171 for the first), so the right-aligned
    // labels share an edge just before the values at 29.118.
    const struct { const char* label; double lx, ly, lw, lh, vy; int field; } rows[] = {
        {"Empresa:", 15.350, 16.669, 12.171, 3.175, 16.669, c_.pEmpresa},
        {"Romaneio:", 13.890, 20.638, 13.631, 3.302, 20.638, c_.pRomaneio},
        {"Motorista:", 14.556, 24.342, 12.965, 3.704, 24.606, c_.pMotorista},
        {"Placa:", 19.319, 28.045, 8.202, 3.705, 28.313, c_.pPlaca},
        {"Período:", 16.938, 32.026, 10.583, 3.175, 32.026, c_.pPeriodo}};
    for (const auto& r : rows) {
      d_.Text(r.lx, r.ly, r.lw, r.lh, kItalic, kRight, r.label);
      d_.Text(29.118, r.vy, 81.756, 3.175, kItalic, kLeft, Field(r.field));
    }
    // The grey box is painted before its text, which it would otherwise cover.
    d_.Rect(269.877, 31.486, 14.817, 5.556, 223 / 255.0);
    d_.Text(272.787, 32.545, 10.319, 3.704, kBold, kRight, "VEN122");
    d_.Line(37.041);
    y_ += kHeaderH;
    if (open_) GroupHeader();
    // Taken after any repeated group header, so that bands alone don't count as body content in
    // Run's test for a used page.
    bodyTop_ = y_;
  }

  // Adds the node at most once per page, when the first band that needs it is drawn: under the
  // open manifest, or at the root when none is open. EndPage calls it as well, for a page that got
  // no group header.
  void PageNode() {
    if (!pageNode_) return;
    pageNode_ = false;
    const std::string name = "p" + std::to_string(page_);
    d_.Outline(open_ ? group_ : CAIRO_PDF_OUTLINE_ROOT, "Página " + std::to_string(page_), name);
    d_.Destination(name, 0);
  }

  // The footer has a fixed place, whatever height the body reached.
  void EndPage() {
    PageNode();
    d_.At(kBodyBottom);
    d_.Line(0);
    d_.Text(1.588, 0.529, 27.516, 3.704, kRegular, kLeft, "ZENTROVA Software");
    // Uses the name kept by Detail, since the cursor may already stand on the next manifest's row
    // or past the last one.
    d_.Text(80.963, 1.058, 44.715, 3.175, kRegular, kCenter, usuario_);
    d_.Text(226.484, 0, 40, 3.704, kRegular, kLeft, printed_);
    d_.Text(270.934, 0, 20, 3.704, kRegular, kLeft, "Página " + std::to_string(page_));
    d_.ShowPage();
  }

  void GroupHeader() {
    PageNode();
    d_.At(y_);
    d_.Text(12.175, 2.117, 15.346, 3.704, kBold, kRight, "Romaneio:");
    d_.Text(29.104, 1.853, 58.473, 3.968, kRegular, kLeft, Field(c_.romaneio));
    d_.Text(12.700, 6.615, 14.817, 3.704, kBold, kRight, "Motorista:");
    d_.Text(29.104, 6.615, 58.473, 3.969, kRegular, kLeft, Field(c_.motorista));
    d_.Text(19.319, 11.113, 8.202, 3.704, kBold, kRight, "Placa:");
    d_.Text(29.104, 11.113, 58.473, 3.969, kRegular, kLeft, Field(c_.placa));
    d_.Line(15.880);
    // The headings share edges with Detail's cells and must move with them: "Pedido" ends at 6.879
    // + 10.054 = 16.933, as its cell does at 2.910 + 14.023.
    const struct { const char* text; double x, w; Align a; } heads[] = {
        {"Pedido", 6.879, 10.054, kRight},           {"Emissão", 18.786, 12.435, kLeft},
        {"Entrega", 34.924, 11.907, kLeft},          {"Valor", 58.471, 7.673, kRight},
        {"Cliente", 72.231, 10.319, kRight},         {"Nome Fantasia", 84.667, 21.167, kLeft},
        {"Razão Social", 124.351, 17.727, kLeft},    {"Frete", 169.334, 7.673, kRight},
        {"Tipo de Comissão", 179.387, 26.458, kLeft}, {"Peso Bruto", 212.710, 16.140, kRight},
        {"Prev.Embarque", 230.451, 22.225, kLeft},   {"Setor de Entrega", 255.319, 27.522, kLeft}};
    for (const auto& h : heads) d_.Text(h.x, 16.933, h.w, 3.705, kBold, h.a, h.text);
    d_.Text(22.225, 21.165, 30.163, 3.704, kBold, kLeft, "Endereço de Entrega");
    d_.Line(20.638);
    y_ += kGroupH;
  }

  void Detail() {
    PageNode();
    usuario_ = Field(c_.usuario);
    // A null amount counts as 0 in the totals but leaves its cell blank below, whereas a real zero
    // prints as "0,00".
    const double valor = cur_.Value(c_.valor).IsNull() ? 0 : cur_.Value(c_.valor).ToFloat();
    const double frete = cur_.Value(c_.frete).IsNull() ? 0 : cur_.Value(c_.frete).ToFloat();
    const double peso = cur_.Value(c_.peso).IsNull() ? 0 : cur_.Value(c_.peso).ToFloat();
    valor_ += valor, frete_ += frete, peso_ += peso;
    d_.At(y_);
    const double h = 4.498;
    d_.Text(2.910, 0.263, 14.023, h, kRegular, kRight, Field(c_.pedido));
    d_.Text(18.783, 0.265, 14.023, h, kRegular, kLeft, Field(c_.emissao));
    d_.Text(34.924, 0.265, 14.818, h, kRegular, kLeft, Field(c_.entrega));
    d_.Text(52.121, 0.265, 14.023, h, kRegular, kRight, cur_.Value(c_.valor).IsNull() ? "" : Number(valor, 2));
    d_.Text(68.527, 0.265, 14.023, h, kRegular, kRight, Field(c_.cliente));
    d_.Text(84.667, 0.265, 38.629, h, kRegular, kLeft, Field(c_.fantasia));
    d_.Text(124.351, 0.265, 38.629, h, kRegular, kLeft, Field(c_.razao));
    d_.Text(162.984, 0.265, 14.023, h, kRegular, kRight, cur_.Value(c_.frete).IsNull() ? "" : Number(frete, 2));
    d_.Text(179.388, 0.265, 31.221, h, kRegular, kLeft, Field(c_.comissao));
    d_.Text(211.666, 0.265, 17.198, h, kRegular, kRight, cur_.Value(c_.peso).IsNull() ? "" : Number(peso, 3));
    d_.Text(230.451, 0.265, 25.929, h, kRegular, kLeft, Field(c_.embarque));
    d_.Text(255.319, 0.265, 29.109, h, kRegular, kLeft, Field(c_.setor));
    d_.Text(22.225, 5.815, 149.225, h, kRegular, kLeft, Field(c_.endereco));
    y_ += kDetailH;
  }

  // Draws the sums gathered by Detail since Run last reset them. The boxes are wider than the
  // detail cells to hold larger numbers, but keep their right edges to within a few thousandths of
  // a millimetre.
  void Totals() {
    d_.At(y_);
    d_.Line(1.058);
    d_.Text(6.879, 2.646, 9.790, 3.704, kBold, kLeft, "TOTAL");
    d_.Text(33.338, 2.380, 32.808, 4.498, kBold, kRight, Number(valor_, 2));
    d_.Text(151.342, 2.380, 25.665, 4.498, kBold, kRight, Number(frete_, 2));
    d_.Text(203.185, 2.380, 25.665, 4.498, kBold, kRight, Number(peso_, 3));
    d_.Line(7.415);
    y_ += kTotalsH;
  }

  // Drawing and cursor are borrowed and must outlive the report.
  Drawing& d_;
  korva::dbe::Cursor& cur_;
  std::string printed_, usuario_;
  Columns c_{};
  int page_ = 0, group_ = 0;
  // open_ holds from a manifest's outline node until its totals are drawn; pageNode_ says that the
  // current page still lacks its own node.
  bool open_ = false, pageNode_ = false;
  double y_ = 0, bodyTop_ = 0;
  double valor_ = 0, frete_ = 0, peso_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string db, out;
  korva::TDateTime from = korva::EncodeDate(2000, 1, 1), to = korva::EncodeDate(2030, 12, 31);
  // Options are read in pairs: an unknown name is skipped with its value, and a last option
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--db")) db = argv[i + 1];
    else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--from")) from = ParseDate(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--to")) to = ParseDate(argv[i + 1]);
  }
  if (db.empty() || out.empty()) {
    std::fprintf(stderr, "usage: %s --db FILE --out PDF [--from DD/MM/YYYY] [--to DD/MM/YYYY]\n", argv[0]);
    return 2;
  }
  try {
    korva::host::InstallHostRoutines();
    auto c = korva::dbe::Connection::Open(db, {.create = false});
    c->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    c->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
    auto st = c->Prepare(ven122bench::ReportStatement());
    ven122bench::BindEverything(*st, from, to);
    auto cur = st->Open();
    cairo_surface_t* logo = Logo(*c);
    // The time is taken once, so every footer carries the same one.
    const korva::DateParts n = korva::DecodeDateTime(korva::Now());
    char printed[32];
    std::snprintf(printed, sizeof printed, "%02d/%02d/%04d %02d:%02d:%02d", n.Day, n.Month, n.Year, n.Hour, n.Minute,
                  n.Second);
    int pages = 0;
    {
      // The inner scope ends the Drawing, and so completes the PDF, before the logo it borrows is
      // destroyed and the page count is printed.
      Drawing d(out, logo);
      Report r(d, *cur, printed);
      pages = r.Run();
    }
    if (logo) cairo_surface_destroy(logo);
    std::printf("%d pages\n", pages);
    return 0;
  } catch (const korva::Exception& e) {
    std::fprintf(stderr, "ven122_direct: %s\n", e.Message.c_str());
  }
  return 1;
}
