// The run-time bodies of the SQL function library (SQLite's function
// signature). The built-in rows (Builtins*.cpp) name the ones their calls
// reach; the operators' and conversions' list in Functions.cpp names the
// rest. All of them registered on a connection by RegisterOracleFunctions.
#pragma once

struct sqlite3_context;
struct sqlite3_value;

namespace korva::dbe::oracle::fn {

// Text (FunctionsText.cpp).
void LikeFn(sqlite3_context*, int, sqlite3_value**);
void UpperFn(sqlite3_context*, int, sqlite3_value**);
void LowerFn(sqlite3_context*, int, sqlite3_value**);
void InitcapFn(sqlite3_context*, int, sqlite3_value**);
void SubstrFn(sqlite3_context*, int, sqlite3_value**);
void InstrFn(sqlite3_context*, int, sqlite3_value**);
void LengthFn(sqlite3_context*, int, sqlite3_value**);
void TrimFn(sqlite3_context*, int, sqlite3_value**);
void LtrimFn(sqlite3_context*, int, sqlite3_value**);
void RtrimFn(sqlite3_context*, int, sqlite3_value**);
void LpadFn(sqlite3_context*, int, sqlite3_value**);
void RpadFn(sqlite3_context*, int, sqlite3_value**);
void ReplaceFn(sqlite3_context*, int, sqlite3_value**);
void TranslateFn(sqlite3_context*, int, sqlite3_value**);
void AsciiFn(sqlite3_context*, int, sqlite3_value**);
void ChrFn(sqlite3_context*, int, sqlite3_value**);
void FitTextFn(sqlite3_context*, int, sqlite3_value**);
void SysGuidFn(sqlite3_context*, int, sqlite3_value**);

// Numbers and dates (FunctionsNumberDate.cpp).
void TruncNumFn(sqlite3_context*, int, sqlite3_value**);
void RoundNumFn(sqlite3_context*, int, sqlite3_value**);
void TruncDateFn(sqlite3_context*, int, sqlite3_value**);
void RoundDateFn(sqlite3_context*, int, sqlite3_value**);
void CharNumFn(sqlite3_context*, int, sqlite3_value**);
void CharDateFn(sqlite3_context*, int, sqlite3_value**);
void ToDateFn(sqlite3_context*, int, sqlite3_value**);
void ToNumberFn(sqlite3_context*, int, sqlite3_value**);
void FitNumFn(sqlite3_context*, int, sqlite3_value**);
void AbsFn(sqlite3_context*, int, sqlite3_value**);
void CeilFn(sqlite3_context*, int, sqlite3_value**);
void FloorFn(sqlite3_context*, int, sqlite3_value**);
void SignFn(sqlite3_context*, int, sqlite3_value**);
void SqrtFn(sqlite3_context*, int, sqlite3_value**);
void ModFn(sqlite3_context*, int, sqlite3_value**);
void PowerFn(sqlite3_context*, int, sqlite3_value**);
void AddMonthsFn(sqlite3_context*, int, sqlite3_value**);
void LastDayFn(sqlite3_context*, int, sqlite3_value**);
void MonthsBetweenFn(sqlite3_context*, int, sqlite3_value**);
void ExtractFn(sqlite3_context*, int, sqlite3_value**);

}  // namespace korva::dbe::oracle::fn
