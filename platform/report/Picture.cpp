// Picture decoding through the image loader, converted to cairo's
// premultiplied ARGB layout.
#include "report/Picture.h"

#include <atomic>
#include <cairo.h>
#include <cstring>
#include <fstream>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <iterator>

#include "i18n/Language.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeGuard.h"

namespace korva::report {

namespace {

// Turns encoded picture data, plain colours or existing cairo surfaces into shared pictures, each
// owning one cairo image surface. Every factory builds a finished surface first and then hands it
// to Adopt, which takes ownership and tags it with a process-wide serial. Decoding goes from file
// to bytes to pixbuf to surface, and the pixbuf is needed only until its pixels are copied.
std::atomic<unsigned long> g_pictureSerial{0};

cairo_surface_t* SurfaceFromPixbuf(GdkPixbuf* pb) {
  const int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
  const int channels = gdk_pixbuf_get_n_channels(pb);
  const bool alpha = gdk_pixbuf_get_has_alpha(pb);
  const int srcStride = gdk_pixbuf_get_rowstride(pb);
  const guchar* src = gdk_pixbuf_read_pixels(pb);
  cairo_surface_t* s = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
  // On failure cairo returns an error surface, not null, so the status must be checked before the
  // pixel data is used.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw Exception("Imagem grande demais (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  }
  cairo_surface_flush(s);
  unsigned char* dst = cairo_image_surface_get_data(s);
  const int dstStride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // Rows may be padded in both buffers, so each row start comes from its own stride and not from
    // the width.
    const guchar* p = src + static_cast<std::size_t>(y) * srcStride;
    auto* q = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, p += channels) {
      std::uint32_t a = alpha ? p[3] : 255;
      // cairo wants colour already multiplied by alpha: red 200 at alpha 128 is stored as 200 *
      // 128 / 255 = 100. Opaque pixels keep their values.
      std::uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
      // Writing whole 32-bit words matches cairo's native-endian layout on any machine; RGB24
      // ignores the top byte.
      q[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Pairs with the flush above: cairo must be told that its pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() {
  if (surface_) cairo_surface_destroy(surface_);
}

// Takes over the caller's reference, which the destructor releases. An earlier surface is not
// released here, so call this once per picture.
void TPicture::Adopt(cairo_surface_t* surface) {
  surface_ = surface;
  // The atomic increment gives each picture its own number, even across threads. cairo's PDF
  // output recognises repeated images by this id, so two pictures must not share one.
  uniqueId_ = "korva-picture-" + std::to_string(++g_pictureSerial);
  // cairo keeps its own copy of the mime data.
  cairo_surface_set_mime_data(surface_, CAIRO_MIME_TYPE_UNIQUE_ID,
                              reinterpret_cast<const unsigned char*>(uniqueId_.data()),
                              uniqueId_.size(), nullptr, nullptr);
}

std::shared_ptr<TPicture> TPicture::FromBytes(const std::vector<std::uint8_t>& data) {
  if (data.empty()) throw Exception(i18n::Text("Empty picture"));
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  ScopeGuard freeLoader([loader] { g_object_unref(loader); });  // the loader owns the decoded picture
  GError* err = nullptr;
  bool ok = gdk_pixbuf_loader_write(loader, data.data(), data.size(), &err);
  if (ok) ok = gdk_pixbuf_loader_close(loader, &err);
  else gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (!pb) {
    std::string why = err ? err->message : i18n::Text("unknown format");
    if (err) g_error_free(err);
    throw Exception(i18n::Text("Invalid picture: %1", {why}));
  }
  if (err) g_error_free(err);
  auto pic = std::make_shared<TPicture>();
  // The pixels are copied while the loader, and so the pixbuf, is still alive; the guard frees it
  // on return or throw.
  pic->Adopt(SurfaceFromPixbuf(pb));
  return pic;
}

std::shared_ptr<TPicture> TPicture::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError(i18n::Text("Could not open the picture %1", {path}));
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(data);
}

std::shared_ptr<TPicture> TPicture::Solid(int width, int height, std::uint32_t rgb) {
  if (width <= 0 || height <= 0) throw Exception("Tamanho de imagem inválido");
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  // Reads rgb as 0xRRGGBB: 0xFF8000 gives red 1.0, green 128 / 255 and blue 0. Higher bits are
  // ignored.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto pic = std::make_shared<TPicture>();
  pic->Adopt(s);
  return pic;
}

// Copies the pixels, so the caller keeps its own reference to the source. An unusable source
// yields null, while a failed copy throws.
std::shared_ptr<TPicture> TPicture::FromSurface(cairo_surface_t* source) {
  if (!source || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
  if (w <= 0 || h <= 0) return nullptr;
  cairo_format_t format = cairo_image_surface_get_format(source);
  // RGB24 stays opaque; other formats are widened to ARGB32, which can hold their alpha.
  if (format != CAIRO_FORMAT_RGB24) format = CAIRO_FORMAT_ARGB32;
  cairo_surface_t* copy = cairo_image_surface_create(format, w, h);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    throw Exception(i18n::Text("Could not copy the picture"));
  }
  auto pic = std::make_shared<TPicture>();
  pic->Adopt(copy);
  return pic;
}

int TPicture::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int TPicture::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

}  // namespace korva::report
