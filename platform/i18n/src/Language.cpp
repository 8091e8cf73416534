// The language dispatcher and the platform's translation tables.
#include "i18n/Language.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace korva::i18n {

// Holds the process's current language and turns message keys and control ids into the words
// shown. A language number minus one indexes both the dispatcher's names and the text list of a
// table item, so the two must keep the same order. Text() reads the active language from
// Dispatcher() at each call, so a change needs no reload, only listeners that fetch their texts
// again. Control texts go another way: a flat map with one text per id, which SetControlText and
// LoadLocalizerFile overwrite and the active language does not affect.
TLanguageDispatcher::TLanguageDispatcher() : names_{"Portuguese", "Spanish", "English"} {}

void TLanguageDispatcher::SetActiveLanguage(int language) {
  // With the constructor's three names, 0 becomes 1 and 9 becomes 3, so active_ - 1 stays a valid
  // index into names_.
  language = std::clamp(language, 1, NumOfLanguages());
  if (language == active_) return;
  // Stored before the listeners run, so a listener that calls Text() already gets the new
  // language.
  active_ = language;
  // A listener may subscribe or unsubscribe while it is being called, which could invalidate a
  // walk over listeners_ itself, so the round walks a copy. A listener added during the round is
  // not in that copy and waits for a later change.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) fn(active_);
}

// Handles count up from 1 and are not reused after Unsubscribe, so an old handle cannot remove a
// later listener. The map is ordered by handle, so listeners are called in the order they
// subscribed.
int TLanguageDispatcher::Subscribe(std::function<void(int)> listener) {
  listeners_[next_] = std::move(listener);
  return next_++;
}

// A handle that is unknown or already removed erases nothing.
void TLanguageDispatcher::Unsubscribe(int handle) { listeners_.erase(handle); }

// Never destroyed: windows still open when the process ends unsubscribe
// from it while static objects are being torn down.
TLanguageDispatcher& Dispatcher() {
  static auto* d = new TLanguageDispatcher();
  return *d;
}

// Adding an item again replaces its whole list of texts. The list may be shorter than the number
// of languages, since Get falls back for the missing ones.
void TTranslationTable::Add(const std::string& item, std::vector<std::string> texts) { items_[item] = std::move(texts); }

// The map's std::less<> comparator lets a string_view be looked up without building a std::string
// first.
bool TTranslationTable::Has(std::string_view item) const { return items_.find(item) != items_.end(); }

// An item that is absent or has no texts comes back as its own key, so a message without an entry
// still shows its English words.
std::string TTranslationTable::Get(std::string_view item, int language) const {
  auto it = items_.find(item);
  if (it == items_.end() || it->second.empty()) return std::string(item);
  // Language 2 gives index 1; zero or a negative number is raised to 1 first and gives index 0, so
  // the subtraction cannot wrap around.
  size_t i = static_cast<size_t>(std::max(1, language) - 1);
  // For example, language 3 on an item with two texts gives index 2, which is past the end and
  // becomes 0.
  if (i >= it->second.size()) i = 0;
  return it->second[i];
}

TTranslationTable& PlatformTexts() {
  // The lambda fills the table once, at the first call. Callers get a reference to this same
  // table, so entries they add or replace later are seen by Text().
  static TTranslationTable t = [] {
    TTranslationTable t;
    // Portuguese and English keep the platform's English words.
    auto add = [&](const char* en, const char* es) { t.Add(en, {en, es, en}); };
    // Stores Warning, Advertencia, Warning for languages 1, 2 and 3.
    add("Warning", "Advertencia");
    add("Error", "Error");
    add("Information", "Información");
    add("Confirm", "Confirmar");
    add("&Yes", "&Sí");
    add("&No", "No");
    add("OK", "OK");
    add("Cancel", "Cancelar");
    add("&Abort", "&Abortar");
    add("&Retry", "&Reintente");
    add("&Ignore", "&Pasar por alto");
    add("&All", "&Todo");
    add("N&o to All", "N&o a todo");
    add("Yes to &All", "Sí &a todo");
    add("&Help", "&Ayudar");
    // The file and printer dialogs' titles.
    t.Add("Save", {"Salvar", "Guardar", "Save"});
    t.Add("Print", {"Imprimir", "Imprimir", "Print"});
    // Their buttons.
    t.Add("&Save", {"&Salvar", "&Guardar", "&Save"});
    t.Add("&Print", {"&Imprimir", "&Imprimir", "&Print"});
    // The progress window of long work.
    t.Add("Please wait", {".:: Aguarde ::.", ".:: Espere ::.", ".:: Please wait ::."});
    // Keys are matched whole, ampersand included: this entry and "Cancel" above are separate, and
    // in Portuguese they give "&Cancelar" and "Cancel".
    t.Add("&Cancel", {"&Cancelar", "&Cancelar", "&Cancel"});
    t.Add("Cancelling ...", {"Cancelando ...", "Cancelando ...", "Cancelling ..."});
    t.Add("Generating page %1 of %2 ...", {"Gerando página %1 de %2 ...", "Generando página %1 de %2 ...",
                                           "Generating page %1 of %2 ..."});
    // The space before the dots is part of the key. The page viewer's entry below, without that
    // space, is a different one, so a caller must spell the key exactly.
    t.Add("Generating page %1 ...", {"Gerando página %1 ...", "Generando página %1 ...", "Generating page %1 ..."});
    t.Add("Printing page %1 of %2 ...", {"Imprimindo página %1 de %2 ...", "Imprimiendo página %1 de %2 ...",
                                         "Printing page %1 of %2 ..."});
    t.Add("Printing page %1 ...", {"Imprimindo página %1 ...", "Imprimiendo página %1 ...", "Printing page %1 ..."});
    t.Add("Exporting record %1 of %2 ...", {"Exportando registro %1 de %2 ...", "Exportando registro %1 de %2 ...",
                                            "Exporting record %1 of %2 ..."});
    t.Add("Exporting record %1 ...", {"Exportando registro %1 ...", "Exportando registro %1 ...",
                                      "Exporting record %1 ..."});
    t.Add("Querying the database ...", {"Consultando o banco de dados ...", "Consultando la base de datos ...",
                                        "Querying the database ..."});
    // The page viewer's status line.
    t.Add("Generating page %1...", {"Gerando página %1...", "Generando página %1...", "Generating page %1..."});
    t.Add("Page %1 of %2", {"Página %1 de %2", "Página %1 de %2", "Page %1 of %2"});
    t.Add("The report could not be generated",
          {"Falha ao gerar o relatório", "No se pudo generar el informe", "The report could not be generated"});
    t.Add("No report in the viewer", {"Nenhum relatório no visualizador", "Ningún informe en el visor", "No report in the viewer"});
    t.Add("The report is already being generated",
          {"O relatório já está sendo gerado", "El informe ya se está generando", "The report is already being generated"});
    t.Add("The report has not been generated yet",
          {"O relatório ainda não foi gerado", "El informe aún no se ha generado", "The report has not been generated yet"});
    // Report output: PDF, PostScript, images and printers.
    t.Add("No PDF file given", {"Arquivo PDF não informado", "Archivo PDF no informado", "No PDF file given"});
    t.Add("No PostScript file given",
          {"Arquivo PostScript não informado", "Archivo PostScript no informado", "No PostScript file given"});
    t.Add("No image file given", {"Arquivo de imagem não informado", "Archivo de imagen no informado", "No image file given"});
    t.Add("No print file given", {"Arquivo de impressão não informado", "Archivo de impresión no informado", "No print file given"});
    t.Add("Invalid resolution", {"Resolução inválida", "Resolución no válida", "Invalid resolution"});
    // Each translation has to carry the placeholders of its key. Text() fills them by number and
    // not by position, so a translation may put %2 before %1 if its grammar needs it.
    t.Add("Could not write %1: %2", {"Não foi possível gravar %1: %2", "No se pudo grabar %1: %2", "Could not write %1: %2"});
    t.Add("Writing %1 failed: %2", {"Falha ao gravar %1: %2", "Error al grabar %1: %2", "Writing %1 failed: %2"});
    t.Add("Invalid page range: %1 to %2",
          {"Intervalo de páginas inválido: %1 a %2", "Intervalo de páginas no válido: %1 a %2", "Invalid page range: %1 to %2"});
    t.Add("%1 already finished", {"%1 já finalizado", "%1 ya finalizado", "%1 already finished"});
    t.Add("%1 without pages", {"%1 sem páginas", "%1 sin páginas", "%1 without pages"});
    t.Add("Invalid number of copies: %1",
          {"Número de cópias inválido: %1", "Número de copias no válido: %1", "Invalid number of copies: %1"});
    t.Add("Printing to a file is not allowed", {"A impressão em arquivo não está permitida",
                                                "La impresión en archivo no está permitida", "Printing to a file is not allowed"});
    t.Add("Could not create the temporary print file",
          {"Não foi possível criar o arquivo temporário de impressão", "No se pudo crear el archivo temporal de impresión",
           "Could not create the temporary print file"});
    t.Add("No printer available", {"Nenhuma impressora disponível", "Ninguna impresora disponible", "No printer available"});
    t.Add("Printing on %1 failed: %2", {"Falha ao imprimir em %1: %2", "Error al imprimir en %1: %2", "Printing on %1 failed: %2"});
    t.Add("no print server answered at %1",
          {"nenhum servidor de impressão respondeu em %1", "ningún servidor de impresión respondió en %1",
           "no print server answered at %1"});
    t.Add("No viewer attached to the report",
          {"Nenhum visualizador associado ao relatório", "Ningún visor asociado al informe", "No viewer attached to the report"});
    t.Add("Unknown print device: %1",
          {"Dispositivo de impressão desconhecido: %1", "Dispositivo de impresión desconocido: %1", "Unknown print device: %1"});
    // Report definitions that cannot run.
    t.Add("The report's pipeline has no data source",
          {"O pipeline do relatório não tem fonte de dados associada", "El pipeline del informe no tiene fuente de datos asociada",
           "The report's pipeline has no data source"});
    t.Add("The report's data pipeline has no data set",
          {"O pipeline de dados do relatório não tem conjunto de dados",
           "El pipeline de datos del informe no tiene conjunto de datos", "The report's data pipeline has no data set"});
    t.Add("The band %1 is neither a group header nor a group footer",
          {"A banda %1 não é cabeçalho nem rodapé de grupo", "La banda %1 no es encabezado ni pie de grupo",
           "The band %1 is neither a group header nor a group footer"});
    // The database component's connection.
    t.Add("Cannot connect %1: no connection was adopted and the parameters give no SERVER NAME",
          {"Não foi possível conectar %1: nenhuma conexão foi adotada e os parâmetros não informam o SERVER NAME",
           "No se pudo conectar %1: no se adoptó ninguna conexión y los parámetros no informan el SERVER NAME",
           "Cannot connect %1: no connection was adopted and the parameters give no SERVER NAME"});
    t.Add("Invalid connection handle: it is not the handle of an open connection",
          {"Handle de conexão inválido: não é o handle de uma conexão aberta",
           "Handle de conexión no válido: no es el handle de una conexión abierta",
           "Invalid connection handle: it is not the handle of an open connection"});
    t.Add("The connection handle belongs to session '%1', not to '%2'",
          {"O handle de conexão pertence à sessão '%1', não à '%2'",
           "El handle de conexión pertenece a la sesión '%1', no a '%2'",
           "The connection handle belongs to session '%1', not to '%2'"});
    t.Add("Database %1 is not connected", {"O banco de dados %1 não está conectado",
                                           "La base de datos %1 no está conectada", "Database %1 is not connected"});
    t.Add("%1: the connection adopted is no longer open",
          {"%1: a conexão adotada não está mais aberta", "%1: la conexión adoptada ya no está abierta",
           "%1: the connection adopted is no longer open"});
    // Pictures.
    t.Add("Empty picture", {"Imagem vazia", "Imagen vacía", "Empty picture"});
    t.Add("Invalid picture: %1", {"Imagem inválida: %1", "Imagen no válida: %1", "Invalid picture: %1"});
    // In lower case in each language, so it reads well as the argument of "Invalid picture: %1".
    t.Add("unknown format", {"formato desconhecido", "formato desconocido", "unknown format"});
    t.Add("Could not open the picture %1",
          {"Não foi possível abrir a imagem %1", "No se pudo abrir la imagen %1", "Could not open the picture %1"});
    t.Add("Could not copy the picture", {"Não foi possível copiar a imagem", "No se pudo copiar la imagen", "Could not copy the picture"});
    return t;
  }();
  return t;
}

std::string Text(std::string_view english) {
  return PlatformTexts().Get(english, Dispatcher().ActiveLanguage());
}

// Translates first and fills in afterwards, in one pass over the pattern. Text taken from an
// argument is not scanned again, so a file name containing "%2" is shown as it is. In Spanish,
// "Page %1 of %2" with "3" and "10" gives "Página 3 de 10".
std::string Text(std::string_view english, std::initializer_list<std::string> args) {
  const std::string pattern = Text(english);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A percent sign at the very end is paired with a null character, which fails the digit test
    // and leaves the sign in the output.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const std::size_t n = static_cast<std::size_t>(next - '1');
    // Only a single digit counts, so "%10" is the first argument followed by "0". A placeholder
    // with no matching argument stays visible: with one argument, "%2" has n = 1 and is copied
    // unchanged. The digit range test also rejects characters below '1', for which n has wrapped
    // to a huge value.
    if (pattern[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
      out += *(args.begin() + n);
      // Skips the digit; the loop's own increment has only passed the percent sign.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

namespace {
// Created with its defaults at the first use and then changed in place. DateMonths and DateDays
// are single comma-separated strings, so a replacement has to keep the separators and the number
// of names.
std::map<std::string, std::string, std::less<>>& controlTexts() {
  static std::map<std::string, std::string, std::less<>> m = {
      {"GridTotal", "Total:"},
      {"GridNoData", "<Nenhum registro>"},
      {"DateToday", "Hoje"},
      {"DateClear", "Limpar"},
      {"DateInvalid", "Data inválida"},
      {"DateMonths", "janeiro,fevereiro,março,abril,maio,junho,julho,agosto,setembro,outubro,novembro,dezembro"},
      {"DateDays", "D,S,T,Q,Q,S,S"},
  };
  return m;
}

// Text made only of blanks gives an empty string. For " a b " the first and last kept positions
// are 1 and 3, so three characters are taken and the inner space survives.
std::string TrimSpaces(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}
}  // namespace

// An unknown id comes back as the id itself, which makes a missing text visible on screen.
std::string ControlText(std::string_view id) {
  auto it = controlTexts().find(id);
  return it == controlTexts().end() ? std::string(id) : it->second;
}

void SetControlText(const std::string& id, const std::string& text) { controlTexts()[id] = text; }

// Reads the whole file into sections first and applies them afterwards, because the choice of
// language depends on how many sections there are and the custom section may stand anywhere in the
// file.
bool LoadLocalizerFile(const std::string& path, int languageIndex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so this also removes the carriage return of Windows line
    // ends.
    line = TrimSpaces(line);
    if (line.empty() || line[0] == ';') continue;
    // The two brackets are different characters, so a matching line has at least two of them and
    // size() - 2 cannot go below zero.
    if (line.front() == '[' && line.back() == ']') {
      sections.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    auto eq = line.find('=');
    // Lines without an equals sign, and entries before the first section heading, are ignored.
    if (eq == std::string::npos || sections.empty()) continue;
    // Splits at the first equals sign, so a value may contain others: "A=b=c" gives the id "A" and
    // the text "b=c".
    sections.back().second.push_back({TrimSpaces(line.substr(0, eq)), TrimSpaces(line.substr(eq + 1))});
  }
  std::vector<size_t> languages;
  // Points into sections, which no longer grows from here on, so the pointer stays valid. If the
  // custom section occurs twice, the last one is used.
  const std::vector<std::pair<std::string, std::string>>* custom = nullptr;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].first == "Custom Resource Strings") custom = &sections[i].second;
    else languages.push_back(i);
  }
  if (!languages.empty()) {
    // Languages are counted in file order without the custom section. With three of them, index 5
    // picks the last and -1 the first. The emptiness test above is needed because an upper bound
    // of -1 would break clamp's precondition.
    size_t pick = static_cast<size_t>(std::clamp(languageIndex, 0, static_cast<int>(languages.size()) - 1));
    // Ids the section does not mention keep their present text, be it the default or one from an
    // earlier load.
    for (auto& [k, v] : sections[languages[pick]].second) controlTexts()[k] = v;
  }
  if (custom)
    for (auto& [k, v] : *custom) controlTexts()[k] = v;
  // A readable file without any section also counts as success and changes nothing.
  return true;
}

}  // namespace korva::i18n
