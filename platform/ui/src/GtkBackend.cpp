// The GTK 3 backend: one real window per shown form, with a drawing area
// that paints the form through cairo; keyboard (through an input method
// context, so composed and accented characters arrive) and mouse go into
// the same form dispatch the headless backend uses. Modal forms run in a
// nested loop of GTK iterations. Native file chooser, print dialog,
// clipboard, tooltips and popup menus.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>
#include <vector>
#include "i18n/Language.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Keys.h"
#include "ui/Menus.h"

// In its own source: the X headers' macros clash with the library's names.
unsigned long GdkWindowXid(GdkWindow* window);
// Its answer matters in two places here: a maximised form is sized to the work area by hand when
// no manager runs, and the draw handler then gives a bordered, unmaximised form a raised frame.
bool GdkWindowManagerRunning();

namespace korva {

namespace {

// One entry per form, held by value in windows_. Its address is the user data of the signal
// handlers, so it must stay put from Create until FormDestroyed erases it. FormDestroyed clears
// form before anything else, and the handlers test it before they dispatch.
struct Window {
  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;
  GtkIMContext* im = nullptr;
  TCustomForm* form = nullptr;
  TCustomForm* opener = nullptr;  // the window that was active when this one went modal
  GtkWidget* popup = nullptr;     // the form's drop-down, a window of its own
  GtkWidget* popupArea = nullptr;
  bool drawn = false;  // the window has painted itself since it was last shown
};

// The border style and icons as window-manager hints: a dialog or a fixed
// window offers no resizing, and only the icons the form names are offered.
void ApplyBorder(GtkWidget* window, const TCustomForm* f) {
  // The window must be realised already, since the hints belong to its GdkWindow; Create therefore
  // realises it first. Without one, or for a borderless form, nothing is set.
  GdkWindow* gw = gtk_widget_get_window(window);
  if (!gw || f->BorderStyle == TBorderStyle::bsNone) return;
  const bool sizeable = f->BorderStyle == TBorderStyle::bsSizeable || f->BorderStyle == TBorderStyle::bsSizeToolWin;
  // A bsDialog form with the system menu icon ends with move and close only: it is neither
  // sizeable nor plain, so its minimise and maximise icons are ignored even when named. The icons
  // also need biSystemMenu, as menu is part of both tests.
  const bool plain = f->BorderStyle != TBorderStyle::bsDialog && f->BorderStyle != TBorderStyle::bsToolWindow &&
                     f->BorderStyle != TBorderStyle::bsSizeToolWin;
  const bool menu = (f->BorderIcons & biSystemMenu) != 0;
  const bool minimise = menu && plain && (f->BorderIcons & biMinimize);
  // A fixed window can offer maximise only while the form is already Maximized.
  const bool maximise = menu && plain && (f->BorderIcons & biMaximize) && (sizeable || f->Maximized);
  unsigned fn = GDK_FUNC_MOVE, dec = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  if (sizeable) fn |= GDK_FUNC_RESIZE, dec |= GDK_DECOR_RESIZEH;
  if (menu) fn |= GDK_FUNC_CLOSE, dec |= GDK_DECOR_MENU;
  if (minimise) fn |= GDK_FUNC_MINIMIZE, dec |= GDK_DECOR_MINIMIZE;
  if (maximise) fn |= GDK_FUNC_MAXIMIZE, dec |= GDK_DECOR_MAXIMIZE;
  gdk_window_set_functions(gw, static_cast<GdkWMFunction>(fn));
  gdk_window_set_decorations(gw, static_cast<GdkWMDecoration>(dec));
}

// Sets an environment variable for a while and puts back what it was.
class TEnvironmentOverride {
public:
  // The name is kept as a bare pointer and must outlive the object; the callers here pass
  // literals. The old value is copied before setenv, which may invalidate the pointer getenv
  // returned.
  TEnvironmentOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value, 1);
  }
  // had_ tells a variable that was set but empty from one that was not set, so the first gets its
  // empty value back and the second is removed again.
  ~TEnvironmentOverride() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }

private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The print backends named in the toolkit's setting, less the one that
// prints to a file.
std::string WithoutFileBackend(const std::string& backends) {
  // For "file,cups" the first pass cuts "file" and drops it, start becomes 5, and the second cuts
  // "cups" and keeps it. A list holding nothing but "file" yields "cups", so the setting is not
  // left empty.
  std::string out;
  std::size_t start = 0;
  const std::string all = backends.empty() ? "file,cups" : backends;
  // The bound includes all.size() so that a trailing comma is handled as one more, empty, name,
  // which is skipped. On the last name find gives npos, min turns that into the size, and start
  // then passes the end and stops the loop.
  while (start <= all.size()) {
    const std::size_t comma = std::min(all.find(',', start), all.size());
    const std::string name = all.substr(start, comma - start);
    if (!name.empty() && name != "file") out += (out.empty() ? "" : ",") + name;
    start = comma + 1;
  }
  return out.empty() ? "cups" : out;
}

// Keypad and main keys fold onto one code, and both letter cases onto the capital: 'b' gives 'A' +
// 1 = 'B', keypad 5 gives '5'. A result of 0 means the key has no code here, as with accented
// letters and punctuation; such a key skips the form's key-down and arrives as text through the
// input method.
Word ToVk(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return VK_RETURN;
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: case GDK_KEY_KP_Tab: return VK_TAB;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return VK_DELETE;
    case GDK_KEY_Insert: case GDK_KEY_KP_Insert: return VK_INSERT;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return VK_HOME;
    case GDK_KEY_End: case GDK_KEY_KP_End: return VK_END;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return VK_NEXT;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: return VK_LEFT;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: return VK_RIGHT;
    case GDK_KEY_Up: case GDK_KEY_KP_Up: return VK_UP;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: return VK_DOWN;
    case GDK_KEY_space: return VK_SPACE;
    case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: return VK_SHIFT;
    case GDK_KEY_Control_L: case GDK_KEY_Control_R: return VK_CONTROL;
    case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: return VK_MENU;
    default: break;
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return static_cast<Word>(VK_F1 + (keyval - GDK_KEY_F1));
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<Word>('A' + (keyval - GDK_KEY_a));
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<Word>('A' + (keyval - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<Word>('0' + (keyval - GDK_KEY_0));
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return static_cast<Word>('0' + (keyval - GDK_KEY_KP_0));
  return 0;
}

// The key of a shortcut as the toolkit names it (0 when it has no name).
guint FromVk(Word vk) {
  switch (vk) {
    case VK_RETURN: return GDK_KEY_Return;
    case VK_ESCAPE: return GDK_KEY_Escape;
    case VK_TAB: return GDK_KEY_Tab;
    case VK_BACK: return GDK_KEY_BackSpace;
    case VK_DELETE: return GDK_KEY_Delete;
    case VK_INSERT: return GDK_KEY_Insert;
    case VK_HOME: return GDK_KEY_Home;
    case VK_END: return GDK_KEY_End;
    case VK_PRIOR: return GDK_KEY_Page_Up;
    case VK_NEXT: return GDK_KEY_Page_Down;
    case VK_SPACE: return GDK_KEY_space;
    default: break;
  }
  // F5 is VK_F1 + 4 and becomes GDK_KEY_F1 + 4. Letters go to the lower-case key values, so 'S'
  // gives GDK_KEY_s; Shift is carried apart, in the modifiers. With 0, BuildMenu shows no shortcut
  // beside the item.
  if (vk >= VK_F1 && vk < VK_F1 + 12) return GDK_KEY_F1 + (vk - VK_F1);
  if (vk >= 'A' && vk <= 'Z') return GDK_KEY_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return GDK_KEY_0 + (vk - '0');
  return 0;
}

// The toolkit reports the buttons as they were just before the event, so a press does not yet
// include its own button; the press handlers add it themselves. The middle button is not
// translated here.
TShiftState ToShift(guint state) {
  TShiftState s = 0;
  if (state & GDK_SHIFT_MASK) s |= ssShift;
  if (state & GDK_CONTROL_MASK) s |= ssCtrl;
  if (state & GDK_MOD1_MASK) s |= ssAlt;
  if (state & GDK_BUTTON1_MASK) s |= ssLeft;
  if (state & GDK_BUTTON3_MASK) s |= ssRight;
  return s;
}

// Ties each form to its Window entry. ShowForm and SetModal create the entry on demand, HideForm
// only hides it, and FormDestroyed removes it. Input and paint signals go from the toolkit to the
// form through the handlers Create connects, while FormChanged, Invalidate and OverlayChanged
// carry the form's changes the other way. A method that needs the entry looks it up with Find and
// has to cope with a form that has none.
class TGtkBackend : public TBackend {
public:
  ~TGtkBackend() override = default;
  const char* Name() const override { return "gtk"; }

  Window* Find(TCustomForm* f) {
    auto it = windows_.find(f);
    return it == windows_.end() ? nullptr : &it->second;
  }

  void ShowForm(TCustomForm* f) override {
    Window* w = Find(f);
    if (!w) w = Create(f);
    // Read before show_all, which would make it true. A window already visible is only raised and
    // focused, with no wait for painting.
    const bool appearing = !gtk_widget_get_visible(w->window);
    gtk_window_set_title(GTK_WINDOW(w->window), f->Caption().c_str());
    if (appearing) w->drawn = false;
    gtk_widget_show_all(w->window);
    gtk_window_present(GTK_WINDOW(w->window));
    gtk_widget_grab_focus(w->area);
    if (appearing) WaitUntilDrawn(f);
  }

  // Work often starts right after a window is shown (a preview generating
  // its first page, a progress window's task): the window is on the screen
  // and painted first, rather than mapped blank (or, under a window
  // manager, not at all) until the work lets the loop run.
  void WaitUntilDrawn(TCustomForm* f) {
    // The wait has an end because a window may get no draw at all, for instance while its screen
    // is not visible.
    const gint64 until = g_get_monotonic_time() + kShowWaitUs;
    // The entry is looked up again on each turn: the events run here may destroy the form, and the
    // old pointer would then dangle. With nothing pending the loop sleeps one millisecond rather
    // than spin.
    for (Window* w = Find(f); w && !w->drawn && g_get_monotonic_time() < until; w = Find(f)) {
      if (gtk_events_pending()) gtk_main_iteration_do(FALSE);
      else g_usleep(1000);
    }
  }
  // In microseconds, so half a second at most for each showing.
  static constexpr gint64 kShowWaitUs = 500000;

  // The entry and its widgets stay, so the next ShowForm reuses them. The opener is dropped at the
  // end, since a later modal showing records its own.
  void HideForm(TCustomForm* f) override {
    Window* w = Find(f);
    if (!w) return;
    if (w->popup) gtk_widget_hide(w->popup);
    gtk_widget_hide(w->window);
    // Without a window manager nobody hands the keyboard back: the window
    // that opened a dialog takes it again.
    if (Window* o = w->opener ? Find(w->opener) : nullptr) Focus(o);
    w->opener = nullptr;
  }

  void FormDestroyed(TCustomForm* f) override {
    Window* w = Find(f);
    if (!w) return;
    // Cleared first, because the teardown below can still raise signals, and FormOf then gives the
    // handlers null instead of a form that is going away.
    w->form = nullptr;
    // The handlers are matched by their data pointer, which is this entry; they must be gone
    // before the entry is erased.
    if (w->popup) {
      g_signal_handlers_disconnect_matched(w->popupArea, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, w);
      gtk_widget_destroy(w->popup);
      w->popup = w->popupArea = nullptr;
    }
    // Another form's dialog may still name this one as its opener; left in place, the pointer
    // would be looked up by HideForm after the form is gone.
    for (auto& [other, ow] : windows_)
      if (ow.opener == f) ow.opener = nullptr;
    // The window goes first (its last focus-out still reaches a live input
    // method), then the input method, detached from it.
    g_signal_handlers_disconnect_matched(w->area, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, w);
    g_signal_handlers_disconnect_matched(w->window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, w);
    gtk_im_context_focus_out(w->im);
    gtk_im_context_set_client_window(w->im, nullptr);
    gtk_widget_destroy(w->window);
    g_signal_handlers_disconnect_matched(w->im, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, w);
    g_object_unref(w->im);
    // Last, as w points into the map and is invalid from here on.
    windows_.erase(f);
  }

  void Invalidate(TCustomForm* f) override {
    Window* w = Find(f);
    if (!w) return;
    // This only asks for a draw; the painting happens when the loop next runs. The drop-down is a
    // separate window and needs its own request.
    gtk_widget_queue_draw(w->area);
    if (w->popup && gtk_widget_get_visible(w->popup)) gtk_widget_queue_draw(w->popupArea);
  }

  void OverlayChanged(TCustomForm* f) override {
    Window* w = Find(f);
    if (!w) return;
    TControl* o = f->Overlay();
    // The drop-down is hidden when the form has no overlay, when the area has no GdkWindow yet, or
    // when the form's window is not visible: there would be no place on the screen to put it.
    GdkWindow* gw = gtk_widget_get_window(w->area);
    if (!o || !gw || !gtk_widget_get_visible(w->window)) {
      if (w->popup) gtk_widget_hide(w->popup);
      f->OverlayDetached = false;
      return;
    }
    if (!w->popup) CreatePopup(w);
    // The area's origin on the screen plus the overlay's place in the form gives the popup's
    // place. With the origin at 300,200 and an overlay at 40,60 it opens at 340,260.
    int x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    gtk_window_set_transient_for(GTK_WINDOW(w->popup), GTK_WINDOW(w->window));
    // A modal window holds the toolkit's grab, which sends every click
    // outside it to it: the drop-down, a window of its own, would never
    // see its clicks. In a group of its own no grab applies to it.
    if (!gtk_window_has_group(GTK_WINDOW(w->popup))) {
      // The window keeps its own reference to the group, so ours is given up at once and the group
      // goes with the window. The test above makes this happen once per popup.
      GtkWindowGroup* group = gtk_window_group_new();
      gtk_window_group_add_window(group, GTK_WINDOW(w->popup));
      g_object_unref(group);
    }
    gtk_widget_set_size_request(w->popupArea, o->Width(), o->Height());
    gtk_window_resize(GTK_WINDOW(w->popup), o->Width(), o->Height());
    gtk_window_move(GTK_WINDOW(w->popup), x + o->Left(), y + o->Top());
    // True from here while the overlay has a window of its own; the branch above sets it back to
    // false when the popup is hidden.
    f->OverlayDetached = true;
    gtk_widget_show_all(w->popup);
    gtk_widget_queue_draw(w->popupArea);
  }

  TRect WorkArea() override {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* m = gdk_display_get_primary_monitor(display);
    // A display may have no primary monitor; the first one serves then, and a fixed 1024 by 768
    // when there is none at all.
    if (!m) m = gdk_display_get_monitor(display, 0);
    if (!m) return Rect(0, 0, 1024, 768);
    GdkRectangle area;
    gdk_monitor_get_workarea(m, &area);
    return Rect(area.x, area.y, area.x + area.width, area.y + area.height);
  }

  // The work area of the monitor the form is on, in the form's own coordinates, so its left and
  // top can be negative. With the area's origin at 300,200 on a 1920 by 1080 work area the result
  // runs from -300,-200 to 1620,880. A form without a realised window falls back to the base
  // class.
  TRect OverlayRoom(TCustomForm* f) override {
    Window* w = Find(f);
    GdkWindow* gw = w ? gtk_widget_get_window(w->area) : nullptr;
    if (!gw) return TBackend::OverlayRoom(f);
    int x = 0, y = 0;
    gdk_window_get_origin(gw, &x, &y);
    GdkRectangle area;
    gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_display_get_default(), gw), &area);
    return Rect(area.x - x, area.y - y, area.x + area.width - x, area.y + area.height - y);
  }

  void FormChanged(TCustomForm* f) override {
    Window* w = Find(f);
    if (!w) return;
    gtk_window_set_title(GTK_WINDOW(w->window), f->Caption().c_str());
    // A size set by the program: the window follows (a size the user gave
    // arrives through size-allocate and is already the form's).
    GtkAllocation a;
    // What the toolkit has given the area is compared with what the form wants. When they agree
    // nothing is asked, which keeps size-allocate and this method from answering each other. A
    // fixed window ignores a resize, so there the area's size request is changed instead.
    gtk_widget_get_allocation(w->area, &a);
    if (FillsWorkArea(f)) return;  // its size is the work area's
    if (gtk_widget_get_realized(w->area) && (a.width != f->Width() || a.height != f->Height())) {
      if (gtk_window_get_resizable(GTK_WINDOW(w->window))) gtk_window_resize(GTK_WINDOW(w->window), f->Width(), f->Height());
      else gtk_widget_set_size_request(w->area, f->Width(), f->Height());
    }
  }

  // The opener is whatever form is active at this call, so it has to come before the modal form
  // itself becomes active. With no active form, or with f already the active one, no opener is
  // recorded and HideForm has nobody to hand the keyboard to.
  void SetModal(TCustomForm* f, bool modal) override {
    Window* w = Find(f);
    if (!w) w = Create(f);
    gtk_window_set_modal(GTK_WINDOW(w->window), modal);
    if (modal)
      if (TCustomForm* owner = Application().ActiveForm(); owner && owner != f)
        if (Window* ow = Find(owner)) {
          gtk_window_set_transient_for(GTK_WINDOW(w->window), GTK_WINDOW(ow->window));
          w->opener = owner;
        }
  }

  // Presenting is a request a window manager answers; the direct gdk_window_focus covers a session
  // without one. The area takes the focus inside the window because the key handlers are connected
  // to it.
  void Focus(Window* w) {
    gtk_window_present(GTK_WINDOW(w->window));
    if (GdkWindow* gw = gtk_widget_get_window(w->window)) gdk_window_focus(gw, GDK_CURRENT_TIME);
    gtk_widget_grab_focus(w->area);
  }

  // After one of the toolkit's own dialogs: the keyboard goes back.
  void Refocus(GtkWindow* parent) {
    // The parent is only compared, not used, so null or a window that went away during the dialog
    // simply matches no entry.
    for (auto& [f, w] : windows_)
      if (GTK_WINDOW(w.window) == parent) Focus(&w);
  }

  bool WaitAndDispatch() override {
    // Blocks until there is something to handle. Wake ends the wait without an event by waking the
    // same default main context, so it can be called from another thread.
    gtk_main_iteration_do(TRUE);
    return true;
  }

  void DispatchPending() override {
    // At most 1000 events per call, so a steady stream of them cannot keep the caller here for
    // good.
    int guard = 1000;
    while (gtk_events_pending() && guard-- > 0) gtk_main_iteration_do(FALSE);
  }

  void Wake() override { g_main_context_wakeup(nullptr); }

  unsigned long NativeWindowId(TCustomForm* f) override {
    if (Window* w = Find(f)) return GdkWindowXid(gtk_widget_get_window(w->window));
    return 0;
  }

  bool SaveScreenshot(TCustomForm* f, const std::string& path) override {
    Window* w = Find(f);
    if (!w) return false;
    // The picture covers the drawing area only: the title bar and an open drop-down belong to
    // other windows. It is read from the window itself and so shows what is there now, without a
    // repaint.
    GdkWindow* gw = gtk_widget_get_window(w->area);
    if (!gw) return false;
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(gw, 0, 0, gdk_window_get_width(gw), gdk_window_get_height(gw));
    if (!pb) return false;
    bool ok = gdk_pixbuf_save(pb, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pb);
    return ok;
  }

  void Beep() override { gdk_display_beep(gdk_display_get_default()); }

  void SetCursor(TCursor c) override {
    GdkDisplay* d = gdk_display_get_default();
    // For the other cursors cur stays null, which makes each window fall back to its default
    // pointer.
    GdkCursor* cur = c == crHourGlass || c == crSQLWait ? gdk_cursor_new_from_name(d, "wait")
                   : c == crHandPoint ? gdk_cursor_new_from_name(d, "pointer") : nullptr;
    for (auto& [f, w] : windows_)
      if (GdkWindow* gw = gtk_widget_get_window(w.window)) gdk_window_set_cursor(gw, cur);
    // The windows hold their own references. The flush sends the change out at once, so the
    // hourglass appears even if the caller goes straight into work that does not run the loop.
    if (cur) g_object_unref(cur);
    gdk_display_flush(d);
  }

  std::string ClipboardText() override {
    // The toolkit runs the main loop while it waits for the clipboard's owner, so other events can
    // be handled during this call. Null, meaning no text, becomes an empty string.
    gchar* t = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string s = t ? t : "";
    g_free(t);
    return s;
  }

  void SetClipboardText(const std::string& text) override {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<gint>(text.size()));
  }

  void ShowHint(TControl* c, const std::string& text) override {
    // The controls are painted, not widgets, so the tooltip goes on the whole drawing area.
    // HideHint clears it on every window, as it is not told which one had it.
    if (TCustomForm* f = c->Form())
      if (Window* w = Find(f)) gtk_widget_set_tooltip_text(w->area, text.c_str());
  }

  void HideHint() override {
    for (auto& [f, w] : windows_) gtk_widget_set_tooltip_text(w.area, nullptr);
  }

  void PopupMenu(TPopupMenu* menu, TCustomForm* form, int, int) override {
    // The given position is not used; the menu opens at the pointer. The call returns at once and
    // a choice arrives later through the item's "activate", so the menu's items must still exist
    // then.
    GtkWidget* m = BuildMenu(menu->Items());
    gtk_menu_popup_at_pointer(GTK_MENU(m), nullptr);
  }

  bool ExecuteSaveDialog(TSaveDialog& d) override {
    TEnvironmentOverride language("LANGUAGE", ToolkitLanguages());
    // The buttons' words come from the session's table: the toolkit's own
    // would follow the system's language, or none.
    GtkFileChooserNative* dlg =
        gtk_file_chooser_native_new(d.DisplayTitle().c_str(), ActiveWindow(), GTK_FILE_CHOOSER_ACTION_SAVE,
                                    Mnemonic(i18n::Text("&Save")).c_str(), Mnemonic(i18n::Text("&Cancel")).c_str());
    // The toolkit does not ask before an existing name is accepted, so true from here does not
    // mean the file is new.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dlg), FALSE);
    // The chooser takes a bare name here, so any directory in FileName is cut off; the starting
    // folder comes from InitialDir alone.
    if (!d.FileName.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dlg), ExtractFileName(d.FileName).c_str());
    if (!d.InitialDir.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dlg), d.InitialDir.c_str());
    // Taken before the dialog runs, so that Refocus returns to the form that was active when it
    // opened.
    GtkWindow* parent = ActiveWindow();
    bool ok = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT;
    // When the user cancels, d is left as it was.
    if (ok) {
      gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dlg));
      d.FileName = name ? name : "";
      g_free(name);
    }
    g_object_unref(dlg);
    Refocus(parent);
    return ok;
  }

  bool ExecutePrintDialog(TPrintDialog& d) override {
    // The toolkit's own words follow the session's language where the
    // system has that language's translations.
    TEnvironmentOverride language("LANGUAGE", ToolkitLanguages());
    // Printing to a file is offered only where it is allowed: the backend
    // that offers it is left out otherwise.
    GtkSettings* settings = gtk_settings_get_default();
    // The property comes back as a copy that must be freed; it is kept in saved so the setting can
    // be restored.
    gchar* backends = nullptr;
    g_object_get(settings, "gtk-print-backends", &backends, nullptr);
    const std::string saved = backends ? backends : "";
    g_free(backends);
    g_object_set(settings, "gtk-print-backends", d.AllowPrintToFile ? saved.c_str() : WithoutFileBackend(saved).c_str(), nullptr);
    GtkWindow* parent = ActiveWindow();
    GtkWidget* dlg = gtk_print_unix_dialog_new(d.DisplayTitle().c_str(), parent);
    // The backends are read while the dialog is built, so the setting is narrowed only around that
    // call. It is global to the application and must not stay narrowed for a later dialog that
    // allows printing to a file.
    g_object_set(settings, "gtk-print-backends", saved.c_str(), nullptr);
    GtkPrintCapabilities caps = static_cast<GtkPrintCapabilities>(
        GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_GENERATE_PS |
        (d.PageNumbers ? GTK_PRINT_CAPABILITY_PAGE_SET : 0));
    gtk_print_unix_dialog_set_manual_capabilities(GTK_PRINT_UNIX_DIALOG(dlg), caps);
    // The page on the screen is offered as "the current page".
    if (d.CurrentPage > 0) gtk_print_unix_dialog_set_current_page(GTK_PRINT_UNIX_DIALOG(dlg), d.CurrentPage - 1);
    // Pages count from 0 in the toolkit and from 1 in d, hence the minus one above. The copy of
    // lastPrint_ lets the offer be adjusted without changing what is remembered. Once a dialog has
    // been accepted, the remembered settings win over the copies, ranges, printer and file name in
    // d.
    GtkPrintSettings* offered = lastPrint_ ? gtk_print_settings_copy(lastPrint_) : gtk_print_settings_new();
    if (lastPrint_) {
      // The session's last choices (printer, copies, pages, file) come back;
      // what no longer applies here is left out.
      if (d.CurrentPage <= 0 && gtk_print_settings_get_print_pages(offered) == GTK_PRINT_PAGES_CURRENT)
        gtk_print_settings_set_print_pages(offered, GTK_PRINT_PAGES_ALL);
      // The remembered printer was the one that prints to a file, and its backend is left out this
      // time, so no printer is named.
      if (!d.AllowPrintToFile && lastPrintToFile_) gtk_print_settings_set_printer(offered, nullptr);
    } else {
      gtk_print_settings_set_n_copies(offered, std::max(1, d.Copies));
      if (!d.Ranges.empty()) {
        std::vector<GtkPageRange> ranges;
        // From 1-based to 0-based at both ends: 2 to 5 becomes 1 to 4. The read-back below adds
        // the one again.
        for (const auto& [from, to] : d.Ranges) ranges.push_back({from - 1, to - 1});
        gtk_print_settings_set_print_pages(offered, GTK_PRINT_PAGES_RANGES);
        gtk_print_settings_set_page_ranges(offered, ranges.data(), static_cast<gint>(ranges.size()));
      }
      // The settings choose a printer by its name, and the toolkit names its file printer in its
      // own translated words; the name is therefore looked up in the toolkit's text domain.
      if (d.PrintToFile && d.AllowPrintToFile)
        gtk_print_settings_set_printer(offered, g_dgettext("gtk30", "Print to File"));
      else if (!d.PrinterName.empty()) gtk_print_settings_set_printer(offered, d.PrinterName.c_str());
      if (!d.FileName.empty() && d.AllowPrintToFile) {
        // The file offered when the user prints to a file.
        if (gchar* uri = g_filename_to_uri(d.FileName.c_str(), nullptr, nullptr)) {
          gtk_print_settings_set(offered, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
          gtk_print_settings_set(offered, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, d.PostScript ? "ps" : "pdf");
          g_free(uri);
        }
      }
    }
    // The dialog takes over the values, so our reference can go right after.
    gtk_print_unix_dialog_set_settings(GTK_PRINT_UNIX_DIALOG(dlg), offered);
    g_object_unref(offered);
    LabelButton(dlg, GTK_RESPONSE_OK, i18n::Text("&Print"));
    LabelButton(dlg, GTK_RESPONSE_CANCEL, i18n::Text("&Cancel"));
    bool ok = gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_OK;
    if (ok) {
      // The printer belongs to the dialog and its name is copied before the dialog is destroyed.
      // The settings are a new reference of ours, which ends up in lastPrint_.
      GtkPrinter* p = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dlg));
      GtkPrintSettings* s = gtk_print_unix_dialog_get_settings(GTK_PRINT_UNIX_DIALOG(dlg));
      d.PrinterName = p ? gtk_printer_get_name(p) : "";
      d.Copies = gtk_print_settings_get_n_copies(s);
      // A virtual printer is one that does not stand for a device, which is how the choice of
      // printing to a file is recognised.
      d.PrintToFile = p && gtk_printer_is_virtual(p);
      const gchar* uri = gtk_print_settings_get(s, GTK_PRINT_SETTINGS_OUTPUT_URI);
      if (d.PrintToFile && uri) {
        gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
        d.FileName = path ? path : "";
        g_free(path);
      }
      const gchar* format = gtk_print_settings_get(s, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
      d.PostScript = d.PrintToFile && format && std::string(format) == "ps";
      // Zero in both with no ranges stands for all pages, and this is what remains when the user
      // chose neither the current page nor ranges.
      d.FromPage = d.ToPage = 0;
      d.Ranges.clear();
      if (gtk_print_settings_get_print_pages(s) == GTK_PRINT_PAGES_CURRENT && d.CurrentPage > 0) {
        d.Ranges = {{d.CurrentPage, d.CurrentPage}};
        d.FromPage = d.ToPage = d.CurrentPage;
      } else if (gtk_print_settings_get_print_pages(s) == GTK_PRINT_PAGES_RANGES) {
        gint n = 0;
        GtkPageRange* r = gtk_print_settings_get_page_ranges(s, &n);
        for (gint i = 0; i < n; ++i) d.Ranges.emplace_back(r[i].start + 1, r[i].end + 1);
        g_free(r);
        if (!d.Ranges.empty()) {
          d.FromPage = d.Ranges.front().first;
          d.ToPage = d.Ranges.front().second;
          // FromPage and ToPage span all the ranges, gaps included: 2 to 3 and 7 to 9 give 2 and
          // 9, while Ranges keeps the two apart.
          for (const auto& [from, to] : d.Ranges) {
            d.FromPage = std::min(d.FromPage, from);
            d.ToPage = std::max(d.ToPage, to);
          }
        }
      }
      // Kept for the next dialog of the session, with the printer chosen.
      gtk_print_settings_set_printer(s, d.PrinterName.c_str());
      // The old settings are released and s moves in without an extra reference, so it must not be
      // unreferenced here. A cancelled dialog leaves the remembered choices alone.
      if (lastPrint_) g_object_unref(lastPrint_);
      lastPrint_ = s;
      lastPrintToFile_ = d.PrintToFile;
    }
    gtk_widget_destroy(dlg);
    Refocus(parent);
    return ok;
  }

  // For the handlers, whose data is the Window entry. Null means the form is being destroyed and
  // there is nobody to dispatch to.
  static TCustomForm* FormOf(gpointer data) { return static_cast<Window*>(data)->form; }

private:
  // Create and FormChanged must agree on this: the first sizes such a window to the work area, and
  // the second then leaves that size alone.
  static bool FillsWorkArea(const TCustomForm* f) { return f->Maximized && !GdkWindowManagerRunning(); }

  // The session's language for the toolkit's own words, where the system
  // has their translations.
  static const char* ToolkitLanguages() {
    // The value goes into LANGUAGE, a list tried in order with colons between: Brazilian
    // Portuguese first, then plain Portuguese. Any language other than Spanish and English takes
    // that last choice.
    const int lang = i18n::Dispatcher().ActiveLanguage();
    return lang == i18n::Spanish ? "es" : lang == i18n::English ? "en" : "pt_BR:pt";
  }

  // "&Salvar" as the toolkit marks the underlined letter ("_Salvar").
  static std::string Mnemonic(const std::string& caption) {
    // "&Save" becomes "_Save". A doubled "&&" stands for one plain ampersand, the i++ stepping
    // over its second half, and an underscore is doubled so the toolkit does not take it for a
    // mark: "R&&D_1" becomes "R&D__1".
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') out += caption[i++];
      else if (caption[i] == '&') out += '_';
      else if (caption[i] == '_') out += "__";
      else out += caption[i];
    }
    return out;
  }

  // Replaces the toolkit's own word on a standard button. If the dialog has no button for that
  // response, nothing happens.
  static void LabelButton(GtkWidget* dialog, int response, const std::string& caption) {
    if (GtkWidget* b = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response); b && GTK_IS_BUTTON(b)) {
      gtk_button_set_label(GTK_BUTTON(b), Mnemonic(caption).c_str());
      gtk_button_set_use_underline(GTK_BUTTON(b), TRUE);
    }
  }

  // Null when no form is active or the active one has no window yet; the dialogs then open without
  // a parent.
  GtkWindow* ActiveWindow() {
    if (TCustomForm* f = Application().ActiveForm())
      if (Window* w = Find(f)) return GTK_WINDOW(w->window);
    return nullptr;
  }

  // Calls itself for an item with children, which gets a submenu instead of a click handler; only
  // items without children run Click.
  GtkWidget* BuildMenu(TMenuItem* items) {
    GtkWidget* m = gtk_menu_new();
    for (int i = 0; i < items->Count(); ++i) {
      TMenuItem* it = items->Items(i);
      if (!it->Visible) continue;
      GtkWidget* w;
      if (it->IsLine()) w = gtk_separator_menu_item_new();
      else {
        std::string label = StringReplaceAll(it->Caption, "&", "_");
        w = gtk_menu_item_new_with_mnemonic(label.c_str());
        gtk_widget_set_sensitive(w, it->Enabled);
        // The item's shortcut shows at its right, as the form handles it.
        if (guint key = FromVk(static_cast<Word>(it->ShortCut & 0xFF)); it->ShortCut && key)
          if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(w)); child && GTK_IS_ACCEL_LABEL(child)) {
            // The low byte of ShortCut is the key and the flags above it the modifiers, so scCtrl
            // with 'S' shows Ctrl+S. The label only displays it: no accelerator is registered, and
            // the key press itself goes through the form's key dispatch.
            unsigned mods = 0;
            if (it->ShortCut & scCtrl) mods |= GDK_CONTROL_MASK;
            if (it->ShortCut & scShift) mods |= GDK_SHIFT_MASK;
            if (it->ShortCut & scAlt) mods |= GDK_MOD1_MASK;
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(child), key, static_cast<GdkModifierType>(mods));
          }
        if (it->Count() > 0) gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), BuildMenu(it));
        else
          g_signal_connect(w, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer p) {
            auto* item = static_cast<TMenuItem*>(p);
            GuardedCall(item, [&] { item->Click(); });
          }), it);
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(m), w);
    }
    gtk_widget_show_all(m);
    return m;
  }

  // The drop-down's window: it paints the form's overlay control and hands
  // the mouse to the form in the form's coordinates.
  void CreatePopup(Window* w) {
    // Built on first use and then kept, hidden between uses, until the form is destroyed. A popup
    // window is not handled by the window manager, so OverlayChanged has to place it itself.
    w->popup = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(w->popup), GDK_WINDOW_TYPE_HINT_DROPDOWN_MENU);
    w->popupArea = gtk_drawing_area_new();
    gtk_widget_add_events(w->popupArea, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                            GDK_SCROLL_MASK);
    gtk_container_add(GTK_CONTAINER(w->popup), w->popupArea);
    g_signal_connect(w->popupArea, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer p) -> gboolean {
      TCustomForm* form = FormOf(p);
      TControl* o = form ? form->Overlay() : nullptr;
      if (!o) return TRUE;
      TCanvas canvas(cr);
      // The overlay paints at its place in the form; shifting by its left and top brings that
      // corner to 0,0 of the popup.
      canvas.Translate(-o->Left(), -o->Top());
      GuardedCall(form, [&] { PaintControl(canvas, o); });
      return TRUE;
    }), w);
    auto mouse = +[](GtkWidget*, GdkEvent* e, gpointer p) -> gboolean {
      TCustomForm* form = FormOf(p);
      TControl* o = form ? form->Overlay() : nullptr;
      if (!o) return TRUE;
      double ex = 0, ey = 0;
      gdk_event_get_coords(e, &ex, &ey);
      // The reverse of the shift used in painting: with the overlay at 40,60 a click at 5,7 in the
      // popup reaches the form as 45,67.
      const int x = static_cast<int>(ex) + o->Left(), y = static_cast<int>(ey) + o->Top();
      if (e->type == GDK_SCROLL) {
        const GdkScrollDirection d = e->scroll.direction;
        // Up counts as 1 and down as -1; the other directions give 0 and are not passed on.
        const int steps = d == GDK_SCROLL_UP ? 1 : d == GDK_SCROLL_DOWN ? -1 : 0;
        if (steps) form->DispatchMouseWheel(steps, ToShift(e->scroll.state), x, y);
        return TRUE;
      }
      if (e->type == GDK_MOTION_NOTIFY) {
        form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ToShift(e->motion.state), x, y);
        return TRUE;
      }
      if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
      const TMouseButton b = e->button.button == 3 ? TMouseButton::mbRight : TMouseButton::mbLeft;
      if (e->type == GDK_BUTTON_PRESS)
        form->DispatchMouse(TMouseAction::maDown, b, ToShift(e->button.state) | ssLeft, x, y);
      else
        form->DispatchMouse(TMouseAction::maUp, b, ToShift(e->button.state), x, y);
      return TRUE;
    };
    for (const char* signal : {"button-press-event", "button-release-event", "motion-notify-event", "scroll-event"})
      g_signal_connect(w->popupArea, signal, G_CALLBACK(mouse), w);
    // Gives the popup its GdkWindow before it is first shown.
    gtk_widget_realize(w->popup);
  }

  Window* Create(TCustomForm* f) {
    // Inserts the entry, and the reference stays valid while other forms come and go. The steps
    // below run in a fixed order: widgets and size, then signals, then realising the window, and
    // only then what needs a GdkWindow.
    Window& w = windows_[f];
    w.form = f;
    w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    w.area = gtk_drawing_area_new();
    // A drawing area takes neither the focus nor key and mouse events on its own; without this and
    // the event mask the handlers below would not be called.
    gtk_widget_set_can_focus(w.area, TRUE);
    gtk_widget_add_events(w.area, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_BUTTON_PRESS_MASK |
                                      GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                                      GDK_FOCUS_CHANGE_MASK | GDK_SCROLL_MASK);
    gtk_container_add(GTK_CONTAINER(w.window), w.area);
    bool sizeable = f->BorderStyle == TBorderStyle::bsSizeable || f->BorderStyle == TBorderStyle::bsSizeToolWin;
    // A resizable window gets a default size, which the user can still reduce. A fixed one takes
    // its size from its content, so there the form's size becomes the area's size request.
    gtk_window_set_resizable(GTK_WINDOW(w.window), sizeable);
    if (sizeable) gtk_window_set_default_size(GTK_WINDOW(w.window), f->Width(), f->Height());
    else gtk_widget_set_size_request(w.area, f->Width(), f->Height());
    gtk_window_set_decorated(GTK_WINDOW(w.window), f->BorderStyle != TBorderStyle::bsNone);
    if (FillsWorkArea(f)) {
      // Without a window manager nobody maximises: the window takes the
      // work area itself.
      const TRect area = WorkArea();
      gtk_window_move(GTK_WINDOW(w.window), area.Left, area.Top);
      if (sizeable) gtk_window_set_default_size(GTK_WINDOW(w.window), area.Width(), area.Height());
      else gtk_widget_set_size_request(w.area, area.Width(), area.Height());
    } else if (f->Position != TPosition::poDesigned) {
      // Left and Top are used only for poDesigned; every other position is centred.
      gtk_window_set_position(GTK_WINDOW(w.window), GTK_WIN_POS_CENTER);
    } else {
      gtk_window_move(GTK_WINDOW(w.window), f->Left(), f->Top());
    }
    // This asks the window manager to maximise. Without one it has no effect, which is why that
    // case was sized by hand above.
    if (f->Maximized) gtk_window_maximize(GTK_WINDOW(w.window));
    w.im = gtk_im_multicontext_new();
    Window* self = &w;  // std::map nodes do not move
    g_signal_connect(w.im, "commit", G_CALLBACK(+[](GtkIMContext*, gchar* text, gpointer p) {
      // The input method hands over finished text in UTF-8, possibly several characters at once;
      // the form gets them one by one.
      if (TCustomForm* form = FormOf(p))
        for (char32_t ch : Utf8ToUtf32(text)) form->DispatchChar(ch);
    }), self);
    g_signal_connect(
        w.area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer p) -> gboolean {
          // Set even before painting and whether or not there is still a form, since
          // WaitUntilDrawn only needs to know that the draw came.
          static_cast<Window*>(p)->drawn = true;
          if (TCustomForm* form = FormOf(p)) {
            TCanvas canvas(cr);
            GuardedCall(form, [&] { form->PaintTo(canvas); });
            // With nobody to decorate it, a window gets a raised frame of its
            // own, so a dialog does not melt into the window beneath.
            if (form->BorderStyle != TBorderStyle::bsNone && !form->Maximized && !GdkWindowManagerRunning())
              canvas.Raised(Rect(0, 0, form->Width(), form->Height()));
          }
          return TRUE;
        }),
        self);
    // The toolkit's size becomes the form's, as when the user drags the border. Position is passed
    // through unchanged, and an equal size is skipped so the form is not laid out again for
    // nothing.
    g_signal_connect(w.area, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* a, gpointer p) {
      if (TCustomForm* form = FormOf(p))
        if (a->width != form->Width() || a->height != form->Height())
          GuardedCall(form, [&] { form->SetBounds(form->Left(), form->Top(), a->width, a->height); });
    }), self);
    g_signal_connect(w.area, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer p) -> gboolean {
      auto* win = static_cast<Window*>(p);
      TCustomForm* form = win->form;
      if (!form) return FALSE;
      // The order matters. The form sees the key first and may consume it; then a key that stands
      // for a control character is sent as one; what is left with Ctrl or Alt held is dropped, so
      // it cannot arrive as text; the rest goes to the input method, whose "commit" brings the
      // characters. The handler returns TRUE in each of these cases, which keeps the toolkit from
      // moving the focus with Tab or the arrows.
      Word vk = ToVk(e->keyval);
      TShiftState sh = ToShift(e->state);
      if (vk && form->DispatchKeyDown(vk, sh)) return TRUE;
      if (char32_t ch = ControlCharForKey(vk, sh)) {
        if (win->form) win->form->DispatchChar(ch);
        return TRUE;
      }
      if (sh & (ssCtrl | ssAlt)) return TRUE;
      if (gtk_im_context_filter_keypress(win->im, e)) return TRUE;
      return TRUE;
    }), self);
    g_signal_connect(w.area, "key-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer p) -> gboolean {
      auto* win = static_cast<Window*>(p);
      // The input method needs the releases as well as the presses to follow its own state.
      gtk_im_context_filter_keypress(win->im, e);
      if (win->form)
        if (Word vk = ToVk(e->keyval)) win->form->DispatchKeyUp(vk, ToShift(e->state));
      return TRUE;
    }), self);
    g_signal_connect(w.area, "button-press-event", G_CALLBACK(+[](GtkWidget* widget, GdkEventButton* e, gpointer p) -> gboolean {
      gtk_widget_grab_focus(widget);
      TCustomForm* form = FormOf(p);
      // For a double click the toolkit first sends the second press as an ordinary one and then
      // the 2BUTTON event, so the form gets that press twice, the last time with ssDouble. The
      // triple-click event adds nothing and is dropped.
      if (!form || e->type == GDK_3BUTTON_PRESS) return TRUE;
      TMouseButton b = e->button == 3 ? TMouseButton::mbRight : e->button == 2 ? TMouseButton::mbMiddle : TMouseButton::mbLeft;
      // The event's state does not include the button just pressed, so it is added here.
      TShiftState s = ToShift(e->state) | (b == TMouseButton::mbLeft ? ssLeft : b == TMouseButton::mbRight ? ssRight : ssMiddle);
      if (e->type == GDK_2BUTTON_PRESS) s |= ssDouble;
      form->DispatchMouse(TMouseAction::maDown, b, s, static_cast<int>(e->x), static_cast<int>(e->y));
      return TRUE;
    }), self);
    g_signal_connect(w.area, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer p) -> gboolean {
      TCustomForm* form = FormOf(p);
      if (!form) return TRUE;
      TMouseButton b = e->button == 3 ? TMouseButton::mbRight : e->button == 2 ? TMouseButton::mbMiddle : TMouseButton::mbLeft;
      form->DispatchMouse(TMouseAction::maUp, b, ToShift(e->state), static_cast<int>(e->x), static_cast<int>(e->y));
      return TRUE;
    }), self);
    g_signal_connect(w.area, "motion-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventMotion* e, gpointer p) -> gboolean {
      if (TCustomForm* form = FormOf(p))
        form->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, ToShift(e->state), static_cast<int>(e->x), static_cast<int>(e->y));
      return TRUE;
    }), self);
    g_signal_connect(w.area, "scroll-event", G_CALLBACK(+[](GtkWidget*, GdkEventScroll* e, gpointer p) -> gboolean {
      TCustomForm* form = FormOf(p);
      if (!form) return TRUE;
      int steps = e->direction == GDK_SCROLL_UP ? 1 : e->direction == GDK_SCROLL_DOWN ? -1 : 0;
      TShiftState shift = ToShift(e->state);
      // A sideways wheel (or tilt) is the wheel with Shift held.
      if (e->direction == GDK_SCROLL_LEFT || e->direction == GDK_SCROLL_RIGHT) {
        // Left counts as up and right as down.
        steps = e->direction == GDK_SCROLL_LEFT ? 1 : -1;
        shift |= ssShift;
      }
      // A smooth event carries an amount instead of a direction; only its sign is used, so each
      // event is one step whatever its size.
      if (e->direction == GDK_SCROLL_SMOOTH) steps = e->delta_y < 0 ? 1 : e->delta_y > 0 ? -1 : 0;
      if (steps) form->DispatchMouseWheel(steps, shift, static_cast<int>(e->x), static_cast<int>(e->y));
      return TRUE;
    }), self);
    g_signal_connect(w.area, "leave-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventCrossing*, gpointer p) -> gboolean {
      // Leaving has no position of interest, so 0,0 is passed; the action is what tells it from a
      // move.
      if (TCustomForm* form = FormOf(p)) form->DispatchMouse(TMouseAction::maLeave, TMouseButton::mbLeft, 0, 0, 0);
      return TRUE;
    }), self);
    g_signal_connect(w.area, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) -> gboolean {
      // The input method must know which window has the keyboard. FALSE lets the toolkit's own
      // focus handling run too.
      gtk_im_context_focus_in(static_cast<Window*>(p)->im);
      return FALSE;
    }), self);
    g_signal_connect(w.area, "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) -> gboolean {
      auto* win = static_cast<Window*>(p);
      gtk_im_context_focus_out(win->im);
      // Another window took the keyboard: an open drop-down closes.
      if (win->form && win->form->Overlay()) GuardedCall(win->form, [&] { win->form->CloseOverlay(); });
      return FALSE;
    }), self);
    // A moved window takes its drop-down along.
    auto moved = +[](GtkWidget*, GdkEvent*, gpointer p) -> gboolean {
      auto* win = static_cast<Window*>(p);
      // The popup is placed in screen coordinates and does not follow by itself, so its place is
      // worked out again as in OverlayChanged.
      if (win->form && win->form->Overlay() && win->popup && gtk_widget_get_visible(win->popup)) {
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(win->area), &x, &y);
        TControl* o = win->form->Overlay();
        gtk_window_move(GTK_WINDOW(win->popup), x + o->Left(), y + o->Top());
      }
      return FALSE;
    };
    g_signal_connect(w.window, "configure-event", G_CALLBACK(moved), self);
    // TRUE stops the toolkit from destroying the window itself; the form's Close decides, and the
    // window goes only through HideForm or FormDestroyed.
    g_signal_connect(w.window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) -> gboolean {
      // The window manager's close button is the form's ordinary close.
      if (TCustomForm* form = FormOf(p)) GuardedCall(form, [&] { form->Close(); });
      return TRUE;
    }), self);
    if (f->BorderStyle == TBorderStyle::bsDialog)
      gtk_window_set_type_hint(GTK_WINDOW(w.window), GDK_WINDOW_TYPE_HINT_DIALOG);
    // Creates the GdkWindow before the window is shown. ApplyBorder and the input method's client
    // window both need it, so they must come after.
    gtk_widget_realize(w.window);
    ApplyBorder(w.window, f);
    gtk_im_context_set_client_window(w.im, gtk_widget_get_window(w.area));
    return &w;
  }

  // Handlers hold pointers to the values, so the container must be one whose elements stay in
  // place when others are added or removed.
  std::map<TCustomForm*, Window> windows_;
  // Null until a print dialog has been accepted; from then on it holds one reference, replaced at
  // each acceptance.
  GtkPrintSettings* lastPrint_ = nullptr;  // the last accepted print dialog's choices
  // Remembered apart from the settings, because the printer's name alone does not tell that it was
  // the one printing to a file.
  bool lastPrintToFile_ = false;
};

}  // namespace

// Gives null when the toolkit cannot start, for instance with no display to connect to, so the
// caller must test the result.
std::unique_ptr<TBackend> CreateGtkBackend() {
  // The initialisation runs once for the process and its outcome is kept: after a failure, later
  // calls return null without trying again.
  static bool ok = [] {
    const bool opened = gtk_init_check(nullptr, nullptr);
    // The toolkit takes the session's locale for the whole process; numbers
    // written and read by the C library (SQL text, PDF attributes, settings)
    // keep the point, whatever the desktop's decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    return opened;
  }();
  if (!ok) return nullptr;
  return std::make_unique<TGtkBackend>();
}


}  // namespace korva
