#include "data/U_KORVA.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "db/Query.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Graphics.h"

namespace ven122 {

using korva::Variant;
using korva::db::TQuery;

std::string ParametrosSessao() {
  TQuery q;
  q.SetDatabaseName("data_base");
  q.SQL().SetText("select * from korva.korva_session where name like '*BDE*%' order by n_value");
  q.Open();
  korva::TStringList list;
  while (!q.Eof()) {
    const std::string name = korva::StringReplaceAll(q.FieldByName("name").AsString(), "*BDE*", "");
    list.Add(name + "=" + q.FieldByName("c_value").AsString());
    q.Next();
  }
  q.Close();
  q.SQL().SetText("delete korva.korva_session where name like '*BDE*%'");
  q.ExecSQL();
  return list.Text();
}

std::string NomeEmpresa(double Codigo) {
  if (Codigo <= 0) return "<Todas>";
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
  q.ParamByName("empresa").SetAsFloat(Codigo);
  q.Open();
  const std::string nome = q.FieldByName("NOME").AsString();
  q.Close();
  return korva::AnsiUpperCase(nome);
}

namespace {

// Decodes a Windows bitmap file with gdk-pixbuf into a 32-bit bitmap.
std::unique_ptr<korva::TBitmap> DecodeBitmap(const korva::Variant::Bytes& bytes) {
  if (bytes.empty()) return nullptr;
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("bmp", &error);
  if (!loader) {
    if (error) g_error_free(error);
    return nullptr;
  }
  const bool written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error) &&
                       gdk_pixbuf_loader_close(loader, &error);
  if (error) g_error_free(error);
  GdkPixbuf* pixbuf = written ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  std::unique_ptr<korva::TBitmap> result;
  if (pixbuf) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    if (w > 0 && h > 0 && src && channels >= 3) {
      result = std::make_unique<korva::TBitmap>(w, h);
      cairo_surface_t* s = result->Surface();
      cairo_surface_flush(s);
      unsigned char* dst = cairo_image_surface_get_data(s);
      const int dstStride = cairo_image_surface_get_stride(s);
      for (int y = 0; y < h; ++y) {
        const guchar* sp = src + static_cast<std::ptrdiff_t>(y) * srcStride;
        auto* dp = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
        for (int x = 0; x < w; ++x, sp += channels) {
          const std::uint32_t a = alpha ? sp[3] : 255;
          const std::uint32_t r = sp[0] * a / 255, g = sp[1] * a / 255, b = sp[2] * a / 255;
          dp[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
      }
      cairo_surface_mark_dirty(s);
    }
  }
  g_object_unref(loader);
  return result;
}

}  // namespace

std::unique_ptr<korva::TBitmap> LogotipoEmpresa() {
  try {
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA");
    q.SQL().Add(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA");
    q.Open();
    if (q.IsEmpty()) return nullptr;
    korva::db::TField& f = q.FieldByName("LOGOTIPO");
    if (f.IsNull()) return nullptr;
    return DecodeBitmap(f.AsBytes());
  } catch (...) {
    return nullptr;
  }
}

Variant BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                   const std::string& Condicao, const Variant& Valor) {
  TQuery q;
  q.SetDatabaseName("data_base");
  q.SQL().Clear();
  q.SQL().Add("SELECT " + Campo + " FROM " + Tabela + " WHERE " + Chave + " = :1");
  if (!Condicao.empty()) q.SQL().Add("AND (" + Condicao + ")");
  q.ParamByName("1").SetAsString(Valor.ToString());
  q.Open();
  if (q.IsEmpty()) return Variant::Null();
  return q.Fields(0).AsVariant();
}

Variant EmpresaAtual() {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
  q.Open();
  return Variant(q.FieldByName("EMPRESA").AsInteger());
}

korva::TDateTime DataHoraServidor() {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
  q.Open();
  const korva::TDateTime d = q.FieldByName("Data").AsDateTime();
  q.Close();
  return d;
}

}  // namespace ven122
