// Data objects written as XML: which elements appear, their namespaces,
// array items, nil values, and refusal of what XML cannot carry.
#include <gtest/gtest.h>
#include "services/ServiceUnits.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WS_PamCard.h"
#include "soap/Catalogue.h"
#include "soap/XmlWriter.h"

namespace {

using namespace korva;
using namespace korva::soap;
using services::WSIntegracaoRavex::DestinatarioProgramacao;
using services::WSIntegracaoRavex::programacao;

// Compares the writer's output with complete literal XML, so element order, namespaces and
// escaping are checked together. Objects are filled through their typed setters and passed to
// WriteXml, which needs their class to be registered, hence the fixture that loads the units.
// Escaping is also tested directly on strings, and the nesting test registers a class of its own
// in separate registries. Refusals are expected as ESOAPError.
const std::string kNil = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>";

class LoadedXml : public ::testing::Test {
protected:
  void SetUp() override { services::InitializeServiceUnits(); }
  void TearDown() override { services::FinalizeServiceUnits(); }
  // Kept as a std::string so that expected texts can be joined to it with +.
  const std::string ravex{services::kRavexServiceAddress};
};

TEST_F(LoadedXml, ANewProgramacaoWritesItsFourRequiredElementsOnly) {
  programacao p;
  // kNil supplies everything after an element's name, including the closing "/>", so "<vlPeso" +
  // kNil is one complete element. Each nil element declares the xsi prefix itself, which is why
  // the declaration appears four times.
  EXPECT_EQ(WriteXml(p, "programacao"), "<programacao xmlns=\"" + ravex + "\"><vlPeso" + kNil + "<dtPrevIniCarreg" +
                                            kNil + "<dtPrevFimCarreg" + kNil + "<dtConfirmacao" + kNil +
                                            "</programacao>");
  p.nrProgramacao("");
  // The position found must equal the length of the opening tag, so the number comes first,
  // directly before vlPeso. An assigned empty text is written as an empty pair of tags, not as
  // nil.
  EXPECT_EQ(WriteXml(p, "programacao").find("<nrProgramacao></nrProgramacao><vlPeso"),
            ("<programacao xmlns=\"" + ravex + "\">").size());
}

TEST_F(LoadedXml, AFilledProgramacaoWritesValuesAndNamedRecipients) {
  programacao p;
  p.nrProgramacao("P-1");
  p.vlPeso(std::make_unique<TXmlDecimal>("12.50"));
  p.dtPrevIniCarreg(std::make_unique<TXmlDateTime>(std::string_view("2024-03-01T08:00:00")));
  p.dtPrevFimCarreg(std::make_unique<TXmlDateTime>(std::string_view("2024-03-01T18:30:00-03:00")));
  p.dtConfirmacao(std::make_unique<TXmlDateTime>(std::string_view("2024-02-28T09:15:00.500Z")));
  // Only two of the recipient's properties are set. Its other optional ones are left out, while
  // vlProdutoDestinatario is required and appears as nil in the expected text.
  auto d = std::make_unique<DestinatarioProgramacao>();
  d->cdCidDestino("São Paulo & <Cia>");
  d->dtPrevChegada(std::make_unique<TXmlDateTime>(std::string_view("2024-03-02T10:00:00")));
  std::vector<std::unique_ptr<DestinatarioProgramacao>> list;
  list.push_back(std::move(d));
  p.Setdestinatarios(std::move(list));
  EXPECT_EQ(WriteXml(p, "programacao"),
            "<programacao xmlns=\"" + ravex +
                "\"><nrProgramacao>P-1</nrProgramacao><vlPeso>12.50</vlPeso>"
                "<dtPrevIniCarreg>2024-03-01T08:00:00</dtPrevIniCarreg>"
                "<dtPrevFimCarreg>2024-03-01T18:30:00-03:00</dtPrevFimCarreg>"
                "<dtConfirmacao>2024-02-28T09:15:00.500Z</dtConfirmacao>"
                "<destinatarios><DestinatarioProgramacao>"
                "<cdCidDestino>São Paulo &amp; &lt;Cia&gt;</cdCidDestino>"
                "<dtPrevChegada>2024-03-02T10:00:00</dtPrevChegada>"
                "<vlProdutoDestinatario" + kNil +
                "</DestinatarioProgramacao></destinatarios></programacao>");
}

TEST_F(LoadedXml, UnqualifiedUnboundedFieldsRepeatInPlace) {
  services::WS_PamCard::requestTO r;
  r.context("viagem.adicionar");
  // std::pair turns the literals into const char*, so both pairs have one type despite their
  // different lengths, as the braced list requires.
  for (auto [k, v] : {std::pair{"viagem.id", "10"}, std::pair{"viagem.obs", "a\"b"}}) {
    auto f = std::make_unique<services::WS_PamCard::fieldTO>();
    f->key(k);
    f->value(v);
    r.AddItem("fields", std::move(f));
  }
  // The root sets a default namespace, so each unqualified child has to cancel it with xmlns="".
  // key and value inherit that and need no declaration of their own. The items repeat directly
  // under arg0, without the enclosing list element that destinatarios has.
  EXPECT_EQ(WriteXml(r, "arg0"), "<arg0 xmlns=\"" + std::string(services::kPamcardNamespace) +
                                     "\"><context xmlns=\"\">viagem.adicionar</context>"
                                     "<fields xmlns=\"\"><key>viagem.id</key><value>10</value></fields>"
                                     "<fields xmlns=\"\"><key>viagem.obs</key><value>a&quot;b</value></fields>"
                                     "</arg0>");
}

TEST_F(LoadedXml, WhatXmlCannotCarryIsRefused) {
  programacao p;
  EXPECT_THROW(WriteXml(p, "1programacao"), ESOAPError);
  EXPECT_THROW(WriteXml(p, "pro gramacao"), ESOAPError);
  // The literal is split because \x01B would be read as the single character 0x1B. The setter
  // accepts the control character; the refusal comes when writing.
  p.cdProduto(std::string("A\x01" "B"));
  EXPECT_THROW(WriteXml(p, "programacao"), ESOAPError);
  // 0xC3 opens a two-byte UTF-8 sequence, but "(" cannot continue it.
  p.cdProduto("\xC3(");
  EXPECT_THROW(WriteXml(p, "programacao"), ESOAPError);
  // Restores a valid text, so the next refusal can only come from the unloaded class.
  p.cdProduto("ok");
  services::FinalizeServiceUnits();
  EXPECT_THROW(WriteXml(p, "programacao"), ESOAPError);  // its class is no longer registered
  services::InitializeServiceUnits();
}

TEST(XmlEscaping, TextIsEscapedOrRefused) {
  struct Case {
    // A std::string rather than a pointer, because one case contains a zero byte and needs its
    // length of 5 given explicitly.
    std::string in;
    const char* out;  // null: refused
  } cases[] = {
      {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},
      {"linha1\r\nlinha2\ttab", "linha1&#13;\nlinha2\ttab"},
      {"Ação €𝄞", "Ação €𝄞"},
      {std::string("nul\0x", 5), nullptr},
      {"\x1F", nullptr},
      {"\xEF\xBF\xBE", nullptr},       // U+FFFE
      {"\xC0\xAF", nullptr},           // overlong
      {"\xED\xA0\x80", nullptr},       // a surrogate
      {"\xF4\x90\x80\x80", nullptr},   // past U+10FFFF
      {"\xE2\x82", nullptr},           // cut short
  };
  // A carriage return is written as &#13; because XML parsers turn a literal CR LF into a single
  // LF. Line feed, tab and apostrophe pass unchanged.
  for (const Case& c : cases) {
    if (c.out) {
      EXPECT_EQ(XmlEscape(c.in), c.out);
    } else {
      EXPECT_THROW(XmlEscape(c.in), ESOAPError) << c.in;
    }
  }
}

TEST(XmlNesting, OwnershipChainsDeeperThanTheLimitAreRefused) {
  TTypeRegistry types;
  TInterfaceRegistry interfaces;
  // Node owns another Node through filho, so a chain can be made as long as the test needs.
  TBindingCatalogue c("unit U\nclass Node urn:n\n  prop filho Node 1\n  prop nome text 0\n");
  c.Register(interfaces, types);
  // Adds depth nodes below the root, so build(64) has 65 nodes. tip only points at the newest one;
  // the chain hanging from root owns them all.
  auto build = [&](int depth) {
    auto root = c.Types().FindClass("Node")->Create();
    TRemotable* tip = root.get();
    for (int i = 0; i < depth; ++i) {
      tip->SetObject("filho", c.Types().FindClass("Node")->Create());
      tip = tip->GetObject("filho");
    }
    return root;
  };
  // The inner node's unset filho is omitted, while nome is required and, being text, is written
  // empty rather than nil.
  EXPECT_EQ(WriteXml(*build(1), "no", types), "<no xmlns=\"urn:n\"><filho><nome></nome></filho><nome></nome></no>");
  // 64 levels below the root is the deepest chain accepted; one more is refused.
  EXPECT_NO_THROW(WriteXml(*build(64), "no", types));
  EXPECT_THROW(WriteXml(*build(65), "no", types), ESOAPError);
}

}  // namespace
