// Locale-dependent formatting settings. The process has one default set
// (pt-BR); conversions take an explicit set or use the default, which the
// module may change at run time (it fixes the short date format at load).
#pragma once
#include <array>
#include <string>

namespace korva {

struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string CurrencyString = "R$";
  int TwoDigitYearCenturyWindow = 50;
  std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                              "jul", "ago", "set", "out", "nov", "dez"};
  std::array<std::string, 12> LongMonthNames{"janeiro", "fevereiro", "março", "abril",
                                             "maio", "junho", "julho", "agosto",
                                             "setembro", "outubro", "novembro", "dezembro"};
  std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  std::array<std::string, 7> LongDayNames{"domingo", "segunda-feira", "terça-feira",
                                          "quarta-feira", "quinta-feira", "sexta-feira",
                                          "sábado"};
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";

  static TFormatSettings BrazilianDefaults() { return {}; }
};

// The process-wide default settings (the platform's global format variables).
TFormatSettings& FormatSettings();

}  // namespace korva
