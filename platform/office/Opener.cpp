// Starts the desktop's application for a file's type, or LibreOffice, detached from this process,
// with our environment less its secrets (passwords).
#include "office/Opener.h"

#include <gio/gio.h>

#include <filesystem>
#include <memory>

#include "rtl/Exceptions.h"
#include "rtl/Secrets.h"
#include "rtl/SysUtils.h"

namespace korva::office {

namespace {

// Hands a file to another program, either the desktop's default application for its type or
// LibreOffice, and returns what was started and with which path or URL. Both routes make the path
// absolute, apply ChildEnvironmentChanges() to the child's environment and turn a GLib failure
// into an exception whose text comes from Falha. GLib objects and strings are mostly held in
// unique_ptr with the deleters here, so they are released when an exception is thrown.
template <class T>
struct GFree {
  void operator()(T* p) const { g_free(p); }
};
using GString = std::unique_ptr<gchar, GFree<gchar>>;

struct GUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};

// Resolves "." and ".." by text alone, without following links, so the file need not exist. If the
// current directory cannot be read, the path is returned unchanged.
std::string Absoluto(const std::string& path) {
  std::error_code ec;
  const auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// The environment a program we start gets: ours without its secrets.
void SemSegredos(GAppLaunchContext* context) {
  for (const auto& change : ChildEnvironmentChanges()) {
    if (change.removed) g_app_launch_context_unsetenv(context, change.name.c_str());
    else g_app_launch_context_setenv(context, change.name.c_str(), change.value.c_str());
  }
}

// Works on a copy of the environment, so this process keeps its own. The GLib calls may reallocate
// the array, hence the assignment back to env at each step. The caller frees the result with
// g_strfreev.
gchar** AmbienteSemSegredos() {
  gchar** env = g_get_environ();
  for (const auto& change : ChildEnvironmentChanges())
    env = change.removed ? g_environ_unsetenv(env, change.name.c_str())
                         : g_environ_setenv(env, change.name.c_str(), change.value.c_str(), TRUE);
  return env;
}

// Takes over the error and frees it, so it must be called once per error and the pointer not used
// afterwards.
std::string Falha(GError* error) {
  std::string s = error && error->message ? error->message : "motivo desconhecido";
  if (error) g_error_free(error);
  return s;
}

}  // namespace

// Judges by the name alone, since no file content is passed to GLib. The .xlsx type is fixed here,
// so it does not depend on the MIME database installed.
std::string TipoDoArquivo(const std::string& path) {
  const std::string ext = LowerCase(ExtractFileExt(path));
  if (ext == ".xlsx") return kXlsxMimeType;
  gboolean uncertain = FALSE;
  GString type(g_content_type_guess(path.c_str(), nullptr, 0, &uncertain));
  if (!type) return "application/octet-stream";
  GString mime(g_content_type_get_mime_type(type.get()));
  return mime ? mime.get() : type.get();
}

TAplicativo AbrirComAplicativoPadrao(const std::string& path) {
  const std::string tipo = TipoDoArquivo(path);
  std::unique_ptr<GAppInfo, GUnref> app(g_app_info_get_default_for_type(tipo.c_str(), FALSE));
  if (!app) throw EInvalidOperation("A área de trabalho não registra um aplicativo para arquivos " + tipo);
  const std::string arquivo = Absoluto(path);
  std::unique_ptr<GFile, GUnref> file(g_file_new_for_path(arquivo.c_str()));
  // A one-element list on the stack; it borrows the file, which the unique_ptr still owns.
  GList files = {file.get(), nullptr, nullptr};
  GError* error = nullptr;
  std::unique_ptr<GAppLaunchContext, GUnref> context(g_app_launch_context_new());
  SemSegredos(context.get());
  if (!g_app_info_launch(app.get(), &files, context.get(), &error))
    throw EInvalidOperation("Não foi possível iniciar " + std::string(g_app_info_get_name(app.get())) + ": " +
                            Falha(error));
  // GLib may have no id for an application, in which case its name is reported.
  const char* id = g_app_info_get_id(app.get());
  return {id ? id : g_app_info_get_name(app.get()), arquivo};
}

std::string ProgramaLibreOffice() {
  // Tries soffice first and falls back to libreoffice; an empty result means neither is on the
  // PATH.
  for (const char* nome : {"soffice", "libreoffice"}) {
    GString p(g_find_program_in_path(nome));
    if (p) return p.get();
  }
  return {};
}

TAplicativo AbrirComLibreOffice(const std::string& path) {
  const std::string programa = ProgramaLibreOffice();
  if (programa.empty()) throw EInvalidOperation("O LibreOffice não está instalado");
  const std::string url = UrlDoArquivo(path);
  // The arguments go to the program directly, without a shell, so they need no quoting. The array
  // borrows from programa and url, which must outlive the spawn call.
  gchar* argv[] = {const_cast<gchar*>(programa.c_str()), const_cast<gchar*>(url.c_str()), nullptr};
  GError* error = nullptr;
  // Not waited for: GLib starts it through a second child, so it leaves no
  // zombie behind and lives on after us.
  gchar** env = AmbienteSemSegredos();
  const bool started = g_spawn_async(nullptr, argv, env,
                                     static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                     nullptr, nullptr, nullptr, &error);
  // Freed before the result is tested, so the throw below does not leak it.
  g_strfreev(env);
  if (!started) throw EInvalidOperation("Não foi possível iniciar o LibreOffice: " + Falha(error));
  return {programa, url};
}

std::string UrlDoArquivo(const std::string& path) {
  const std::string arquivo = Absoluto(path);
  GError* error = nullptr;
  GString uri(g_filename_to_uri(arquivo.c_str(), nullptr, &error));
  if (!uri) throw EConvertError("O caminho " + path + " não se converte em URL: " + Falha(error));
  return uri.get();
}

}  // namespace korva::office
