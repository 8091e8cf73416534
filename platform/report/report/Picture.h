// A bitmap for report images: decoded once into a cairo image surface that
// carries a unique id, so a PDF stores it once however many pages draw it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace korva::report {

class TPicture {
public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Decodes PNG, JPEG, BMP, GIF or any format the image loader knows; data
  // that is no image raises korva::Exception with the loader's reason.
  static std::shared_ptr<TPicture> FromBytes(const std::vector<std::uint8_t>& data);
  static std::shared_ptr<TPicture> FromFile(const std::string& path);
  // A copy of an image surface (a window bitmap, say); null or an empty
  // surface gives none.
  static std::shared_ptr<TPicture> FromSurface(cairo_surface_t* surface);
  // A solid picture of the given size in pixels (used by tests and tools).
  static std::shared_ptr<TPicture> Solid(int width, int height, std::uint32_t rgb);

  int Width() const;   // pixels
  int Height() const;
  cairo_surface_t* Surface() const { return surface_; }
  const std::string& UniqueId() const { return uniqueId_; }

private:
  void Adopt(cairo_surface_t* surface);
  cairo_surface_t* surface_ = nullptr;
  std::string uniqueId_;
};

}  // namespace korva::report
