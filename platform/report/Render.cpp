// Drawing of display lists with cairo, and the PNG device.
#include <cairo.h>
#include <cmath>

#include "i18n/Language.h"
#include "report/Devices.h"
#include "report/TextEngine.h"
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"

namespace korva::report {

namespace {
// Draws the display list of a page with cairo, for any target surface, and writes a page as a PNG
// image. RenderPage is the common core: it works in points on the context it is given.
// RenderPageImage puts a white, scaled bitmap under it, and WritePagePng streams that bitmap
// through this callback into a replacement file. Here a failed write is reported to cairo, which
// then stops encoding.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<TFileReplacement*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                      : CAIRO_STATUS_WRITE_ERROR;
}

// Colours are held as 0xRRGGBB and cairo wants parts from 0 to 1: 0xFF8000 becomes 1.0, 0.502 and
// 0.
void SetColor(cairo_t* cr, Color c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}
}  // namespace

void RenderPage(cairo_t* cr, const TPage& page, const TFontTable& fonts) {
  TTextEngine& engine = TTextEngine::Instance();
  std::vector<FontId> ids(fonts.Count());
  // Items refer to fonts by their index in the page's table; resolving the table once spares a
  // lookup for each text.
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = engine.Font(fonts[static_cast<std::uint16_t>(i)]);
  const FontId fallback = engine.Font(FontStyle());
  TTextPainter text(cr);
  for (const PageItem& it : page.Items()) {
    if (it.Kind == ItemKind::Text) {
      // An index beyond the table draws with the default font instead of reading past the end.
      text.Text(it.Font < ids.size() ? ids[it.Font] : fallback, page.TextOf(it), it.X, it.Y, it.W, it.H, it.Align,
                it.Shift);
      continue;
    }
    // Texts not drawn yet go first where they lie under what comes next.
    if (text.Overlaps(MmToPt(it.X), MmToPt(it.Y), MmToPt(it.W), MmToPt(it.H))) text.Flush();
    switch (it.Kind) {
      case ItemKind::Line:
      case ItemKind::Rect:
        SetColor(cr, it.A);
        // A line is a filled rectangle too, its thickness being the width or height of the item.
        cairo_rectangle(cr, MmToPt(it.X), MmToPt(it.Y), MmToPt(it.W), MmToPt(it.H));
        cairo_fill(cr);
        break;
      case ItemKind::Image: {
        const TPicture* pic = page.PictureOf(it);
        const int pw = pic->Width(), ph = pic->Height();
        // Empty sizes would divide by zero or give a scale of zero, which puts the cairo context
        // into an error state and stops all later drawing.
        if (pw <= 0 || ph <= 0 || it.W <= 0 || it.H <= 0) break;
        cairo_save(cr);
        cairo_translate(cr, MmToPt(it.X), MmToPt(it.Y));
        // One unit becomes one picture pixel: a picture 200 pixels wide in a 50 mm box (about
        // 141.7 pt) is scaled by about 0.71.
        cairo_scale(cr, MmToPt(it.W) / pw, MmToPt(it.H) / ph);
        cairo_set_source_surface(cr, pic->Surface(), 0, 0);
        cairo_rectangle(cr, 0, 0, pw, ph);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
      }
      case ItemKind::Text: break;
    }
  }
}

// The scale is in pixels per point. The caller owns the surface and must destroy it.
cairo_surface_t* RenderPageImage(const TPage& page, const TFontTable& fonts, double scale) {
  // Rounded up so that the page edge is not cut: 595.3 pt at scale 2 gives 1191 pixels.
  const int w = std::max(1, int(std::ceil(MmToPt(page.Width) * scale)));
  const int h = std::max(1, int(std::ceil(MmToPt(page.Height) * scale)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw Exception("Imagem da página grande demais");
  }
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  RenderPage(cr, page, fonts);
  cairo_destroy(cr);
  // Completes pending drawing so that the pixels can be read directly.
  cairo_surface_flush(s);
  return s;
}

void WritePagePng(const TPage& page, const TFontTable& fonts, const std::string& path, double dpi) {
  // Written as a negation so that a NaN is refused as well.
  if (!(dpi > 0 && dpi <= 1200)) throw EInvalidOperation(i18n::Text("Invalid resolution"));
  if (path.empty()) throw EInvalidOperation(i18n::Text("No image file given"));
  TFileReplacement file(path);
  cairo_surface_t* s = RenderPageImage(page, fonts, dpi / kPtPerInch);
  cairo_status_t st = cairo_surface_write_to_png_stream(s, WriteToFile, &file);
  cairo_surface_destroy(s);
  // A write error is the file's to report (it knows the cause).
  if (st != CAIRO_STATUS_SUCCESS && st != CAIRO_STATUS_WRITE_ERROR)
    throw EInOutError(i18n::Text("Could not write %1: %2", {path, cairo_status_to_string(st)}));
  file.Commit();
}

}  // namespace korva::report
