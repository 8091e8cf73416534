// The report layer speaks the session's language: the page viewer's status
// line and the errors of its output devices.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "i18n/Language.h"
#include "report/Devices.h"
#include "report/Viewer.h"
#include "rtl/Exceptions.h"

using namespace korva::report;
namespace i18n = korva::i18n;

namespace {

// Sets the language for one scope. The destructor puts Portuguese back, not whatever was active
// before, so a nested Session would leave its outer one in Portuguese.
struct Session {
  explicit Session(int language) { i18n::Dispatcher().SetActiveLanguage(language); }
  ~Session() { i18n::Dispatcher().SetActiveLanguage(i18n::Portuguese); }
};

// Gives the message of a thrown korva::Exception; any other exception type passes through to the
// test runner. The "no error" result makes a missing throw show up as a readable mismatch.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const korva::Exception& e) {
    return e.Message;
  }
  return "no error";
}

}  // namespace

TEST(ReportLanguage, StatusLineAndDeviceErrorsFollowTheSession) {
  struct Case { int language; const char* generating; const char* firstPageOf; const char* noPdf; const char* device; };
  const Case cases[] = {
      {i18n::Portuguese, "Gerando página 2...", "Página 1 de ", "Arquivo PDF não informado",
       "Dispositivo de impressão desconhecido: Fax"},
      {i18n::Spanish, "Generando página 2...", "Página 1 de ", "Archivo PDF no informado",
       "Dispositivo de impresión desconocido: Fax"},
      {i18n::English, "Generating page 2...", "Page 1 of ", "No PDF file given", "Unknown print device: Fax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Session session(c.language);
    fixture::OrdersReport f(fixture::SampleOrders());
    // A new page per group gives the report more than one page, which the "page 2" status below
    // depends on.
    f.group->NewPage = true;
    TPageViewer viewer;
    viewer.SetClientSize(800, 600);
    // The viewer must be attached before printing, because the "Screen" device refuses a report
    // that has none.
    viewer.SetReport(&f.report);
    f.report.DeviceType = "Screen";
    f.report.PrintToDevices();
    // PrintToDevices returns while page 2 is still to come, so the status names that page. Only
    // after FinishGeneration does it show the position and the final page count.
    EXPECT_EQ(viewer.Status(), c.generating);
    viewer.FinishGeneration();
    ASSERT_GE(viewer.PageCount(), 2);
    EXPECT_EQ(viewer.Status(), c.firstPageOf + std::to_string(viewer.PageCount()));

    f.report.DeviceType = "PDFFile";
    f.report.TextFileName = "";
    EXPECT_EQ(ErrorOf([&] { f.report.PrintToDevices(); }), c.noPdf);
    f.report.DeviceType = "Fax";
    EXPECT_EQ(ErrorOf([&] { f.report.PrintToDevices(); }), c.device);
  }
}

TEST(ReportLanguage, PlatformTextsFillTheirPlaces) {
  Session session(i18n::English);
  EXPECT_EQ(i18n::Text("Page %1 of %2", {"3", "12"}), "Page 3 of 12");
  // An argument is taken as it is, even when it looks like a place.
  EXPECT_EQ(i18n::Text("Could not write %1: %2", {"/tmp/a%2b.pdf", "disk full"}), "Could not write /tmp/a%2b.pdf: disk full");
  EXPECT_EQ(i18n::Text("Page %1 of %2", {"3"}), "Page 3 of %2");  // a missing argument leaves its place
  EXPECT_EQ(i18n::Text("Not in the table %1", {"x"}), "Not in the table x");
}
