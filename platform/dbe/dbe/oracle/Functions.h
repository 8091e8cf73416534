// The SQL function library that translated statements call: Oracle's meaning
// of division, concatenation, DECODE comparisons, TRUNC, TO_CHAR, TO_DATE,
// SUBSTR/INSTR/LENGTH, Unicode UPPER/LOWER, case-sensitive LIKE, dates shown
// with the session's NLS_DATE_FORMAT, numbers shown as Oracle shows them.
// Run-time failures carry ORA- texts ("ORA-01476: divisor is equal to zero").
#pragma once

struct sqlite3;

namespace korva::dbe {
struct SessionState;
}

namespace korva::dbe::oracle {

// Registers every function on the connection; `session` (not owned, must
// outlive the connection) gives the NLS settings and the user. Replaces the
// built-in upper, lower and like; never run PRAGMA case_sensitive_like
// afterwards (it puts the built-in like back).
void RegisterOracleFunctions(sqlite3* db, korva::dbe::SessionState* session);

}  // namespace korva::dbe::oracle
