// The error window: the server words every message, the raw text is kept
// for copying, the silent abort never arrives, and a failure while wording
// leaves the handler as the new error.
#include "ErrorsTestSupport.h"

#include <fstream>

#include "ui/Graphics.h"

#include "rtl/Exceptions.h"
#include "ui/Menus.h"
#include "ui/ScrollBar.h"

using namespace ven122;
using fixture::Raise;
using fixture::WhileShown;
using korva::EAbort;
using korva::EConvertError;
using korva::EDatabaseError;
using korva::Exception;

namespace {

class ErrorWindow : public fixture::ErrorHandling {};

struct Shown {
  bool modal = false;
  std::string memo;
  std::string tecnica;
  korva::TWinControl* focus = nullptr;
};

// Raises `e`, records what the window showed and closes it with OK.
template <class E>
Shown RaiseAndLook(E e) {
  Shown s;
  fixture::WhileShown([&] {
    s.modal = F_Erro->Modal();
    s.memo = F_Erro->Memo1->Text();
    s.tecnica = F_Erro->sMensagemTecnica;
    s.focus = F_Erro->ActiveControl();
    korva::User().Click("SpeedButton1");
  });
  fixture::Raise(e);
  return s;
}

TEST_F(ErrorWindow, TheServerWordsTheMessageAndTheRawTextIsKept) {
  struct Case {
    const char* raised;
    const char* shown;
  } cases[] = {
      // A code of the message table.
      {"ORA-00001: unique constraint (KORVA.PK_PEDIDO) violated",
       "Registro duplicado: já existe um registro com esta chave."},
      // A worded message of several lines becomes memo lines, CR LF apart.
      {"ORA-00060: deadlock detected while waiting for resource",
       "Conflito de bloqueio com outro usuário (deadlock).\r\nA operação foi desfeita; tente novamente."},
      // An application error: its own text, without the code and the stack
      // after the line break; the server needs the whole text to know that.
      {"ORA-20001: Pedido 123 bloqueado pelo financeiro\nORA-06512: at \"KORVA.PKG_PEDIDO\", line 10",
       "Pedido 123 bloqueado pelo financeiro"},
      // The marker only in lower case is an ordinary message.
      {"ORA-20100: ctb_online - recusada", "ctb_online - recusada"},
      // No code at all: the server keeps the first line.
      {"Valor inválido para o campo Romaneio\r\nsegunda linha", "Valor inválido para o campo Romaneio"},
      // A text that starts with line breaks: its first line with words.
      {"\r\n\nValor inválido para o campo Romaneio\nsegunda linha", "Valor inválido para o campo Romaneio"},
      // An empty text reaches the server as null; it still says something.
      {"", "Ocorreu um erro sem descrição."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised);
    const Shown s = RaiseAndLook(EDatabaseError(c.raised));
    EXPECT_TRUE(s.modal);
    EXPECT_EQ(s.memo, c.shown);
    EXPECT_EQ(s.tecnica, c.raised);
    EXPECT_EQ(s.focus, F_Erro->Memo1);
    EXPECT_EQ(F_Erro->ModalResult(), korva::mrOk);
    EXPECT_FALSE(F_Erro->Visible());
  }
  // Every class of the library's exceptions takes the same road.
  EXPECT_EQ(RaiseAndLook(EConvertError("'12a' is not a valid integer value")).memo,
            "'12a' is not a valid integer value");
  EXPECT_EQ(RaiseAndLook(Exception("ORA-01403: no data found")).memo, "Nenhum registro encontrado.");
  EXPECT_TRUE(korva::ShownMessages().empty());  // the platform's own display never ran
  EXPECT_TRUE(korva::Application().Reports.empty());
}

TEST_F(ErrorWindow, CopyPutsTheShownAndTheTechnicalMessageOnTheClipboard) {
  struct Case {
    const char* raised;
    const char* clipboard;
  } cases[] = {
      {"ORA-00060: deadlock detected\nORA-06512: at line 4",
       "****** Mensagem Exibida ******\r\n"
       "Conflito de bloqueio com outro usuário (deadlock).\r\nA operação foi desfeita; tente novamente.\r\n"
       "\r\n"
       "****** Mensagem Técnica ******\r\n"
       "ORA-00060: deadlock detected\nORA-06512: at line 4\r\n"},
      // An empty text: the server's words for it, and an empty technical line.
      {"",
       "****** Mensagem Exibida ******\r\n"
       "Ocorreu um erro sem descrição.\r\n"
       "\r\n"
       "****** Mensagem Técnica ******\r\n"
       "\r\n"},
      // Bytes that are no text (a Latin-1 letter, a cut sequence, a
      // surrogate) reach the clipboard as U+FFFD, one for each byte, as the
      // window shows them: the desktop's clipboard takes UTF-8 only.
      {"ORA-20001: Conta inv\xE1lida \xE2\x82 \xED\xA0\x80",
       "****** Mensagem Exibida ******\r\n"
       "Conta inv\uFFFDlida \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\r\n"
       "\r\n"
       "****** Mensagem Técnica ******\r\n"
       "ORA-20001: Conta inv\uFFFDlida \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised);
    headless().clipboard = "anterior";
    WhileShown([] {
      korva::User().Menu("Copiarinformaestcnicas1");
      korva::User().Click("SpeedButton1");
    });
    Raise(EDatabaseError(c.raised));
    EXPECT_EQ(headless().clipboard, c.clipboard);
  }
}

TEST_F(ErrorWindow, OnlyOkOrFecharCloseTheWindowEscDoesNothing) {
  struct Case {
    const char* name;
    std::function<void()> close;
  } cases[] = {
      {"OK button", [] { korva::User().Click("SpeedButton1"); }},
      {"Alt+O", [] { korva::User().PressKeys("", "Alt+O"); }},
      {"Enter (Fechar)", [] { korva::User().PressKeys("", "Enter"); }},
      {"Fechar in the popup menu", [] { korva::User().Menu("Fechar1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool stillShown = false;
    WhileShown([] { korva::User().PressKeys("", "Esc"); });
    WhileShown([&] {
      stillShown = F_Erro->Modal() && F_Erro->ModalResult() == korva::mrNone;
      c.close();
    });
    Raise(EDatabaseError("ORA-01722: invalid number"));
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(F_Erro->ModalResult(), korva::mrOk);
    EXPECT_TRUE(korva::Application().Reports.empty());  // closed by the step, not by running out of input
  }
}

TEST_F(ErrorWindow, TheNextErrorReplacesTheTextsOfThePreviousOne) {
  RaiseAndLook(EDatabaseError("ORA-00060: deadlock detected"));
  const Shown s = RaiseAndLook(EDatabaseError("ORA-01476: divisor is equal to zero"));
  EXPECT_EQ(s.memo, "Divisão por zero.");
  EXPECT_EQ(F_Erro->Memo1->Lines().Count(), 1);
  EXPECT_EQ(s.tecnica, "ORA-01476: divisor is equal to zero");
}

TEST_F(ErrorWindow, AnErrorWhileTheWindowIsShownComesAfterItAndLeavesItsTextsAlone) {
  std::vector<Shown> seen;
  auto look = [&] {
    seen.push_back({F_Erro->Modal(), F_Erro->Memo1->Text(), F_Erro->sMensagemTecnica, F_Erro->ActiveControl()});
  };
  std::string copied;
  WhileShown([&] {
    Raise(EDatabaseError("ORA-01476: divisor is equal to zero"));
    look();
    korva::User().Menu("Copiarinformaestcnicas1");
    copied = headless().clipboard;
    korva::User().Click("SpeedButton1");
  });
  WhileShown([&] {
    look();
    korva::User().Click("SpeedButton1");
  });
  Raise(EDatabaseError("ORA-01722: invalid number"));
  EXPECT_TRUE(korva::ShownMessages().empty());
  EXPECT_TRUE(korva::Application().Reports.empty());
  ASSERT_EQ(seen.size(), 2u);
  // The first error keeps its texts while it is shown...
  EXPECT_EQ(seen[0].memo, "Número inválido.");
  EXPECT_EQ(seen[0].tecnica, "ORA-01722: invalid number");
  EXPECT_NE(copied.find("Número inválido.\r\n"), std::string::npos) << copied;
  EXPECT_NE(copied.find("ORA-01722: invalid number\r\n"), std::string::npos) << copied;
  // ...and the second one is shown once it is closed.
  EXPECT_TRUE(seen[1].modal);
  EXPECT_EQ(seen[1].memo, "Divisão por zero.");
  EXPECT_EQ(seen[1].tecnica, "ORA-01476: divisor is equal to zero");
  EXPECT_EQ(seen[1].focus, F_Erro->Memo1);
  EXPECT_FALSE(F_Erro->Visible());
}

TEST_F(ErrorWindow, AVeryLongMessageLaysOutOnlyWhatTheWindowShows) {
  // An application error of 7,000 lines (about 100 KB): the server hands
  // back its own text whole.
  std::string message = "ORA-20001: Lote recusado:";
  for (int i = 0; i < 7000; ++i) message += "\nItem " + std::to_string(100000 + i) + ": ok";
  message += "\nORA-06512: at line 1";
  const std::string png = KORVA_BINARY_DIR "/errors_long_message.png";
  korva::TBitmap whole, head;
  std::uint64_t laidOut = 0;
  int memoLines = 0;
  WhileShown([&] {
    const std::uint64_t before = korva::TextLinesLaidOut();
    whole = fixture::Picture(*F_Erro, png);
    laidOut = korva::TextLinesLaidOut() - before;
    memoLines = F_Erro->Memo1->Lines().Count();
    // The window with only the message's first lines looks the same.
    std::size_t end = 0;
    for (int n = 0; n < 20; ++n) end = message.find('\n', end) + 1;
    F_Erro->Memo1->SetText(message.substr(11, end - 1 - 11));  // after "ORA-20001: "
    head = fixture::Picture(*F_Erro, png);
    korva::User().Click("SpeedButton1");
  });
  Raise(EDatabaseError(message));
  EXPECT_EQ(memoLines, 7001);
  // The memo shows seven lines; the button one.
  EXPECT_LT(laidOut, 40u);
  ASSERT_EQ(whole.Width(), head.Width());
  // Everything but the memo's scroll bar, whose thumb tells the lengths apart.
  int barLeft = F_Erro->Memo1->Left() + F_Erro->Memo1->Width() - korva::TScrollBarPart::kSize - 2;
  for (korva::TControl* p = F_Erro->Memo1->Parent(); p && p != F_Erro; p = p->Parent()) barLeft += p->Left();
  int differ = 0;
  for (int y = 0; y < whole.Height(); ++y)
    for (int x = 0; x < whole.Width(); ++x)
      if (x < barLeft) differ += whole.Pixel(x, y) != head.Pixel(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(ErrorWindow, TheSilentAbortShowsNothingAndReachesNoServerFunction) {
  RaiseAndLook(EDatabaseError("ORA-01722: invalid number"));
  // Without a connection any server call would fail and be shown.
  DataModule_Library->Database1.SetHandle(nullptr);
  bool shown = false;
  WhileShown([&] { shown = true; });
  Raise(EAbort());
  Raise(EAbort("Romaneio não cadastrado"));
  EXPECT_FALSE(shown);
  headless().ClearSteps();
  EXPECT_TRUE(korva::ShownMessages().empty());
  EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-01722: invalid number");
  EXPECT_EQ(F_Erro->Memo1->Text(), "Número inválido.");
}

TEST_F(ErrorWindow, AFailureWhileWordingBecomesTheErrorShownByThePlatform) {
  RaiseAndLook(EDatabaseError("ORA-01722: invalid number"));
  const int components = F_Erro->ComponentCount();
  DataModule_Library->Database1.SetHandle(nullptr);
  DataModule_Library->Database1.Params().Clear();
  std::string shown;
  WhileShown([&] {
    shown = korva::Application().ActiveForm()->Name();
    korva::User().Answer("OK");
  });
  Raise(EDatabaseError("ORA-00001: unique constraint violated"));
  EXPECT_EQ(shown, "MessageDialog");
  // The new failure, not the first error, reached the platform's display.
  ASSERT_EQ(korva::ShownMessages().size(), 1u);
  EXPECT_EQ(korva::ShownMessages()[0].Text.find("unique constraint"), std::string::npos);
  // The raw text was kept before the server was asked; the memo still holds
  // the previous translation; the temporary query is gone.
  EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-00001: unique constraint violated");
  EXPECT_EQ(F_Erro->Memo1->Text(), "Número inválido.");
  EXPECT_EQ(F_Erro->ComponentCount(), components);
}

TEST_F(ErrorWindow, AFreedWindowIsNoLongerTheHandler) {
  ASSERT_TRUE(korva::Application().OnException);
  delete F_Erro;
  F_Erro = nullptr;
  EXPECT_FALSE(korva::Application().OnException);
  WhileShown([] { korva::User().Answer("OK"); });
  Raise(EDatabaseError("ORA-01722: invalid number"));
  ASSERT_EQ(korva::ShownMessages().size(), 1u);
  EXPECT_TRUE(korva::ShownMessages()[0].Text.starts_with("ORA-01722: invalid number"));
}

// Tests that change the server's message table work on their own copy.
class ErrorWindowOwnDb : public ErrorWindow {
protected:
  bool OwnCopy() const override { return true; }
};

TEST_F(ErrorWindowOwnDb, ABlankTranslationShowsTheRawText) {
  conn_->Execute("update korva.mensagem_erro set mensagem = :m where codigo_erro = 1722",
                 {{"m", korva::Variant("\r\n  \n")}});
  struct Case {
    const char* raised;
    const char* shown;
  } cases[] = {
      {"ORA-01722: invalid number", "ORA-01722: invalid number"},
      // Without the blank lines around it.
      {"\n\nORA-01722: invalid number\nORA-06512: at line 1\n", "ORA-01722: invalid number\r\nORA-06512: at line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised);
    const Shown s = RaiseAndLook(EDatabaseError(c.raised));
    EXPECT_EQ(s.memo, c.shown);
    EXPECT_EQ(s.tecnica, c.raised);
  }
}

TEST_F(ErrorWindow, SnapshotOfTheWindow) {
  const std::string png = KORVA_BINARY_DIR "/errors_window.png";
  std::filesystem::remove(png);
  WhileShown([&] {
    F_Erro->SaveToPng(png);
    korva::User().Click("SpeedButton1");
  });
  Raise(EDatabaseError("ORA-20001: O romaneio 4711 já foi faturado e não pode ser alterado.\n"
                       "ORA-06512: at \"KORVA.PKG_ROMANEIO\", line 88"));
  ASSERT_TRUE(std::filesystem::exists(png));
  korva::TBitmap picture;
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_TRUE(picture.LoadFromBytes(bytes));
  EXPECT_EQ(picture.Width(), 479);
  EXPECT_EQ(picture.Height(), 208);
  EXPECT_EQ(picture.Pixel(80, 150) & 0xFFFFFF, 0x1F4E9Cu);  // the band of the background
  EXPECT_EQ(picture.Pixel(400, 20) & 0xFFFFFF, 0xFFFFFFu);  // the white field
}

}  // namespace
