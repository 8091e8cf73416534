#include "Desktop.h"

#include <gtk/gtk.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Installation.h"

namespace korva::host {

namespace {

constexpr const char* kWindowClass = "korva-ven122";
constexpr const char* kTitle = "Relatório de Montagem de Cargas";

// The icon theme folder holding the menu entry's icon: the installation's,
// else the copy beside the program (a run from the build tree).
std::filesystem::path IconFolder() {
  if (const auto fonts = InstalledDataFile("fonts.conf"); !fonts.empty())
    return fonts.parent_path().parent_path() / "icons" / "hicolor";
  return ExecutableFolder() / "icons" / "hicolor";
}

bool HasDisplay() {
  if (const char* backend = std::getenv("KORVA_UI_BACKEND"); backend && std::string(backend) == "headless")
    return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

void UseDesktopIdentity() {
  g_set_prgname(kWindowClass);
  // The toolkit names the class after the program ("Korva-ven122") when it
  // starts: the class is set once it has.
  if (!HasDisplay() || !gtk_init_check(nullptr, nullptr)) return;
  std::setlocale(LC_NUMERIC, "C");  // as the windows' toolkit keeps it
  gdk_set_program_class(kWindowClass);
  GList* icons = nullptr;
  for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128"}) {
    const std::filesystem::path file = IconFolder() / size / "apps" / (std::string(kWindowClass) + ".png");
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(file.c_str(), nullptr)) icons = g_list_append(icons, icon);
  }
  if (icons) gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

void ShowFailureWindow(const std::string& message) {
  if (!HasDisplay() || !gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), kTitle);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace korva::host
