// The SQL function library on a PostgreSQL server: the same names and
// meaning as the SQLite library the dialect prints calls to (ora_concat,
// ora_div, ora_dtext, ...), written in SQL and PL/pgSQL in the schema
// korva_sys, with the catalog tables the engine keeps there. The engine
// installs it under an advisory lock when the server's copy is older.
#include "PgDriver.h"

namespace korva::dbe {

// Raise this number with each change to the script below. The installer compares it with the
// version the server holds, so an edited script under the same number never reaches a server that
// already has version 6, and that server goes on running the old function bodies. Lowering it has
// the same effect, because the server's copy then does not count as older.
int PgLibraryVersion() { return 6; }

// Returns a string literal, so the caller must not free it. Run the whole script in one
// transaction: SET LOCAL lasts only until the transaction ends, and without it the unqualified
// names would be created in another schema. Turning check_function_bodies off lets ora_dtext name
// ora_to_char_ts before that function exists. The script also runs over an older copy: IF NOT
// EXISTS keeps the tables and their rows, so a new column needs its own ALTER TABLE, and CREATE OR
// REPLACE cannot change a function's result type or rename its parameters, which needs a DROP
// first.
const char* PgLibrarySql() {
  // The raw literal sends backslashes and SQL comments unchanged, and must not contain its own
  // closing mark. Text results pass through nullif so that empty becomes NULL. ora_fail takes a
  // typed NULL so a CASE branch that raises has the type of the others. Bodies that name sibling
  // functions without a schema need korva_sys on the caller's search_path. Dates keep the time as
  // a fraction: ora_add_months(32.5, 1), noon on 31/01/1900, is a month's last day, so it gives
  // 60.5, noon on 28/02/1900, and one month from 60 gives 91, 31/03/1900. ora_substr('ABCDE', -2)
  // starts at 5 - 2 + 1 = 4 and gives 'DE'.
  return R"sql(
CREATE SCHEMA IF NOT EXISTS korva_sys;
SET LOCAL search_path = korva_sys;
SET LOCAL check_function_bodies = off;

-- What the engine keeps about the tables and views it created (the server
-- keeps no Oracle types). Roles are the server's own.
CREATE TABLE IF NOT EXISTS "korva$tables"(
  schema_name text NOT NULL, table_name text NOT NULL, is_view boolean NOT NULL,
  PRIMARY KEY(schema_name, table_name));
CREATE TABLE IF NOT EXISTS "korva$columns"(
  schema_name text NOT NULL, table_name text NOT NULL, ordinal int NOT NULL,
  column_name text NOT NULL, oracle_type text, field_type int, size int,
  "precision" int, scale int, nullable boolean,
  PRIMARY KEY(schema_name, table_name, ordinal));
CREATE SEQUENCE IF NOT EXISTS "korva$catalog_version";
-- The server routines an installer wrote in PL/pgSQL: the dialect's view of
-- each (a function's result type, how many arguments it takes). The body is
-- the function "SCHEMA"."PACKAGE.NAME" (or "SCHEMA"."NAME").
CREATE TABLE IF NOT EXISTS "korva$routines"(
  schema_name text NOT NULL, package_name text NOT NULL DEFAULT '', routine_name text NOT NULL,
  is_function boolean NOT NULL, field_type int NOT NULL DEFAULT 0, min_args int NOT NULL, max_args int NOT NULL,
  PRIMARY KEY(schema_name, package_name, routine_name));
GRANT USAGE ON SCHEMA korva_sys TO PUBLIC;
GRANT SELECT ON "korva$tables", "korva$columns", "korva$routines" TO PUBLIC;
GRANT SELECT ON SEQUENCE "korva$catalog_version" TO PUBLIC;

-- A routine's arguments travel as text; each routine converts its own.
CREATE OR REPLACE FUNCTION ora_arg(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(v, '') $$;
CREATE OR REPLACE FUNCTION ora_arg(v numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION ora_arg(v float8) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION ora_arg(v bytea) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT encode(v, 'hex') $$;

-- Session settings travel as korva.* variables set by the engine.
CREATE OR REPLACE FUNCTION ora_setting(name text, dflt text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT coalesce(nullif(current_setting('korva.' || name, true), ''), dflt) $$;

CREATE OR REPLACE FUNCTION ora_fail(msg text, t anyelement) RETURNS anyelement LANGUAGE plpgsql
  AS $$ BEGIN RAISE EXCEPTION USING MESSAGE = msg, ERRCODE = 'KR001'; END $$;

CREATE OR REPLACE FUNCTION ora_error(code text, msg text) RETURNS text LANGUAGE sql
  AS $$ SELECT ora_fail(code || ': ' || msg, NULL::text) $$;

-- Dates are OLE day counts (days since 30/12/1899) in float8, as on SQLite.
CREATE OR REPLACE FUNCTION ora_ts(d float8) RETURNS timestamp LANGUAGE sql IMMUTABLE
  AS $$ SELECT timestamp '1899-12-30' + make_interval(secs => (round((d * 86400000)::numeric) / 1000)::float8) $$;
CREATE OR REPLACE FUNCTION ora_days(t timestamp) RETURNS float8 LANGUAGE sql IMMUTABLE
  AS $$ SELECT (extract(epoch FROM t - timestamp '1899-12-30') / 86400)::float8 $$;

-- An Oracle format model as PostgreSQL's to_char/to_timestamp read it.
-- Oracle's FM switches fill mode for the rest of the model; PostgreSQL's
-- applies to the element after it, so it is repeated before each one.
CREATE OR REPLACE FUNCTION ora_pgfmt(f text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN g ~* '^fm'
              THEN regexp_replace(substr(g, 3),
                     '(YYYY|YYY|YY|MONTH|Month|month|MON|Mon|mon|MM|DDD|DD|DAY|Day|day|DY|Dy|dy|HH24|HH12|HH|MI|SS|D|J|Q|WW|IW|W)',
                     'FM\1', 'g')
              ELSE g END
    FROM (SELECT regexp_replace(replace(replace(f, 'RRRR', 'YYYY'), 'RR', 'YY'), 'FF[1-9]?', 'US', 'g') AS g) x $$;
CREATE OR REPLACE FUNCTION ora_nls_date_format() RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_setting('nls_date_format', 'DD-MON-RR') $$;
CREATE OR REPLACE FUNCTION ora_decimal_char() RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT substr(ora_setting('nls_numeric_characters', '.,'), 1, 1) $$;

-- Conversions the rewriter spells out.
CREATE OR REPLACE FUNCTION ora_ntext(n numeric) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT translate(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '.', ora_decimal_char()) $$;
CREATE OR REPLACE FUNCTION ora_ntext(n float8) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_ntext(n::numeric) $$;
CREATE OR REPLACE FUNCTION ora_text(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(s, '') $$;
CREATE OR REPLACE FUNCTION ora_text(n numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT ora_ntext(n) $$;
CREATE OR REPLACE FUNCTION ora_dtext(d float8) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_to_char_ts(ora_ts(d), ora_nls_date_format()) $$;
CREATE OR REPLACE FUNCTION ora_dtext(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(s, '') $$;

CREATE OR REPLACE FUNCTION ora_num(s text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE t text := btrim(s);
BEGIN
  IF t IS NULL OR t = '' THEN RETURN NULL; END IF;
  IF ora_decimal_char() <> '.' THEN t := replace(t, ora_decimal_char(), '.'); END IF;
  IF t !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01722: invalid number', ERRCODE = 'KR001';
  END IF;
  RETURN t::numeric;
END $$;
CREATE OR REPLACE FUNCTION ora_num(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION ora_num(n float8) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT n::numeric $$;

-- NLS_DATE_LANGUAGE (or NLS_LANGUAGE): month and day names in Portuguese,
-- as literal text in the model, since the server's to_char speaks English.
CREATE OR REPLACE FUNCTION ora_date_pt() RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT upper(ora_setting('nls_date_language', ora_setting('nls_language', ''))) IN ('PORTUGUESE', 'BRAZILIAN PORTUGUESE') $$;
CREATE OR REPLACE FUNCTION ora_names_pt(f text, t timestamp) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  m int := extract(month FROM t); w int := extract(dow FROM t) + 1;
  hit text[]; name text; r text := ''; rest text := f;
BEGIN
  LOOP
    hit := regexp_match(rest, '^(.*?)(FM)?(MONTH|Month|month|MON|Mon|mon|DAY|Day|day|DY|Dy|dy)(.*)$');
    EXIT WHEN hit IS NULL;
    name := CASE upper(hit[3])
      WHEN 'MONTH' THEN (ARRAY['JANEIRO','FEVEREIRO','MARÇO','ABRIL','MAIO','JUNHO','JULHO','AGOSTO','SETEMBRO','OUTUBRO','NOVEMBRO','DEZEMBRO'])[m]
      WHEN 'MON' THEN (ARRAY['JAN','FEV','MAR','ABR','MAI','JUN','JUL','AGO','SET','OUT','NOV','DEZ'])[m]
      WHEN 'DAY' THEN (ARRAY['DOMINGO','SEGUNDA-FEIRA','TERÇA-FEIRA','QUARTA-FEIRA','QUINTA-FEIRA','SEXTA-FEIRA','SÁBADO'])[w]
      ELSE (ARRAY['DOM','SEG','TER','QUA','QUI','SEX','SÁB'])[w] END;
    IF hit[2] IS NULL AND upper(hit[3]) IN ('MONTH', 'DAY') THEN
      name := rpad(name, CASE upper(hit[3]) WHEN 'MONTH' THEN 9 ELSE 13 END);
    END IF;
    name := CASE WHEN hit[3] ~ '^[A-Z][A-Z]' THEN name WHEN hit[3] ~ '^[A-Z]' THEN left(name, 1) || lower(substr(name, 2))
                 ELSE lower(name) END;
    r := r || hit[1] || '"' || name || '"';
    rest := hit[4];
  END LOOP;
  RETURN r || rest;
END $$;
CREATE OR REPLACE FUNCTION ora_to_char_ts(t timestamp, f text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT nullif(to_char(t, CASE WHEN ora_date_pt() THEN ora_names_pt(ora_pgfmt(f), t) ELSE ora_pgfmt(f) END), '') $$;
-- Portuguese month names in a date's text, in English for to_timestamp.
CREATE OR REPLACE FUNCTION ora_months_en(s text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  pt text[] := ARRAY['JANEIRO','FEVEREIRO','MARÇO','ABRIL','MAIO','JUNHO','JULHO','AGOSTO','SETEMBRO','OUTUBRO','NOVEMBRO','DEZEMBRO',
                     'FEV','ABR','MAI','AGO','SET','OUT','DEZ'];
  en text[] := ARRAY['JANUARY','FEBRUARY','MARCH','APRIL','MAY','JUNE','JULY','AUGUST','SEPTEMBER','OCTOBER','NOVEMBER','DECEMBER',
                     'FEB','APR','MAY','AUG','SEP','OCT','DEC'];
  r text := upper(s);
BEGIN
  FOR i IN 1 .. array_length(pt, 1) LOOP r := replace(r, pt[i], en[i]); END LOOP;
  RETURN r;
END $$;

CREATE OR REPLACE FUNCTION ora_to_date(s text, f text) RETURNS float8 LANGUAGE plpgsql STABLE AS $$
DECLARE
  fmt text := coalesce(f, ora_nls_date_format());
  txt text := btrim(s);
  t timestamp; y int; y2 int; cur int;
BEGIN
  IF s IS NULL OR s = '' THEN RETURN NULL; END IF;
  IF ora_date_pt() AND fmt ~* 'MON' THEN txt := ora_months_en(txt); END IF;
  t := to_timestamp(txt, ora_pgfmt(fmt))::timestamp;
  -- A two-digit year: the server takes the one nearest 2020; Oracle's YY
  -- takes this century, RR the nearest century around this year.
  IF fmt ~* '(YY|RR)' AND fmt !~* '(YYY|RRRR)' THEN
    y := extract(year FROM t);
    IF y BETWEEN 1970 AND 2069 AND position(y::text IN txt) = 0 THEN
      y2 := y % 100;
      cur := extract(year FROM current_date);
      IF fmt ~* 'RR' THEN
        y := cur / 100 * 100 + y2;
        IF cur % 100 < 50 AND y2 >= 50 THEN y := y - 100; END IF;
        IF cur % 100 >= 50 AND y2 < 50 THEN y := y + 100; END IF;
      ELSE
        y := cur / 100 * 100 + y2;
      END IF;
      t := t + make_interval(years => y - extract(year FROM t)::int);
    END IF;
  END IF;
  RETURN ora_days(t);
EXCEPTION
  WHEN datetime_field_overflow THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01839: date not valid for month specified', ERRCODE = 'KR001';
  WHEN invalid_datetime_format THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01861: literal does not match format string', ERRCODE = 'KR001';
END $$;
CREATE OR REPLACE FUNCTION ora_to_date(s text) RETURNS float8 LANGUAGE sql STABLE
  AS $$ SELECT ora_to_date(s, NULL) $$;
CREATE OR REPLACE FUNCTION ora_to_date(s text, f text, nls text) RETURNS float8 LANGUAGE sql STABLE
  AS $$ SELECT ora_to_date(s, f) $$;
CREATE OR REPLACE FUNCTION ora_date(s text) RETURNS float8 LANGUAGE sql STABLE AS $$ SELECT ora_to_date(s, NULL) $$;
CREATE OR REPLACE FUNCTION ora_date(d float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;

-- || : NULL counts as empty, an empty result is NULL.
CREATE OR REPLACE FUNCTION ora_concat(VARIADIC a text[]) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT nullif(array_to_string(a, ''), '') $$;

-- Exact while the quotient has at most 15 significant digits, then rounded
-- there, as the embedded file's numbers are: both show the same text. The
-- server writes a float8 as a numeric with 15 significant digits, which is
-- that rounding at a fraction of the cost of numeric log().
CREATE OR REPLACE FUNCTION ora_div(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN b = 0 THEN korva_sys.ora_fail('ORA-01476: divisor is equal to zero', NULL::numeric)
                    WHEN a = 0 THEN 0::numeric
                    ELSE ((a / b)::float8)::numeric END $$;

-- SYSDATE: the statement's start to the second (one value per statement),
-- or the session's fixed date.
CREATE OR REPLACE FUNCTION ora_sysdate() RETURNS float8 LANGUAGE sql STABLE
  AS $$ SELECT coalesce(ora_setting('fixed_date', NULL)::float8,
                        ora_days(date_trunc('second', statement_timestamp()::timestamp))) $$;
-- USER is the login. Only an administrator's session may name another
-- user (tools and tests acting for one); anyone else is who logged in.
-- Views call it from any session, whatever its search_path: qualified.
CREATE OR REPLACE FUNCTION ora_user() RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT CASE WHEN current_setting('is_superuser') = 'on' THEN korva_sys.ora_setting('user', upper(session_user))
                    ELSE upper(session_user) END $$;
CREATE OR REPLACE FUNCTION ora_uid() RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT 0::numeric $$;

CREATE OR REPLACE FUNCTION ora_fit_text(s text, n numeric, col text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF char_length(s) > n THEN
    RAISE EXCEPTION USING ERRCODE = 'KR001', MESSAGE = 'ORA-12899: value too large for column ' || col ||
      ' (actual: ' || char_length(s) || ', maximum: ' || n || ')';
  END IF;
  RETURN s;
END $$;
CREATE OR REPLACE FUNCTION ora_fit_num(x numeric, p numeric, s numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE r numeric := round(x, s::int);
BEGIN
  IF abs(r) >= power(10::numeric, p - s) THEN
    RAISE EXCEPTION USING ERRCODE = 'KR001',
      MESSAGE = 'ORA-01438: value larger than specified precision allowed for this column';
  END IF;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION ora_fit_num(x float8, p numeric, s numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT ora_fit_num(x::numeric, p, s) $$;

CREATE OR REPLACE FUNCTION ora_sys_guid() RETURNS text LANGUAGE sql VOLATILE
  AS $$ SELECT upper(replace(gen_random_uuid()::text, '-', '')) $$;

-- GREATEST and LEAST: NULL when any argument is.
CREATE OR REPLACE FUNCTION ora_greatest(VARIADIC a anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN array_position(a, NULL) IS NULL THEN (SELECT max(x) FROM unnest(a) x) END $$;
CREATE OR REPLACE FUNCTION ora_least(VARIADIC a anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN array_position(a, NULL) IS NULL THEN (SELECT min(x) FROM unnest(a) x) END $$;

-- Numbers.
CREATE OR REPLACE FUNCTION ora_trunc(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(n) $$;
CREATE OR REPLACE FUNCTION ora_trunc(n numeric, p numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT trim_scale(trunc(n, trunc(p)::int)) $$;
CREATE OR REPLACE FUNCTION ora_round(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT round(n) $$;
CREATE OR REPLACE FUNCTION ora_round(n numeric, p numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT trim_scale(round(n, trunc(p)::int)) $$;
CREATE OR REPLACE FUNCTION ora_abs(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT abs(n) $$;
CREATE OR REPLACE FUNCTION ora_ceil(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT ceil(n) $$;
CREATE OR REPLACE FUNCTION ora_floor(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT floor(n) $$;
CREATE OR REPLACE FUNCTION ora_sign(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT sign(n) $$;
CREATE OR REPLACE FUNCTION ora_mod(m numeric, n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN n = 0 THEN m ELSE mod(m, n) END $$;
CREATE OR REPLACE FUNCTION ora_power(m numeric, n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT trim_scale(power(m, n)) $$;
CREATE OR REPLACE FUNCTION ora_sqrt(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN n < 0 THEN ora_fail('ORA-01428: argument ''' || ora_ntext(n) || ''' is out of range', NULL::numeric)
                    ELSE trim_scale(sqrt(n)) END $$;
CREATE OR REPLACE FUNCTION ora_to_number(s text) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT ora_num(s) $$;
CREATE OR REPLACE FUNCTION ora_to_number(s text, f text) RETURNS numeric LANGUAGE sql STABLE
  AS $$ SELECT to_number(s, f) $$;
CREATE OR REPLACE FUNCTION ora_to_number(s text, f text, nls text) RETURNS numeric LANGUAGE sql STABLE
  AS $$ SELECT to_number(s, f) $$;
-- A number too wide for its model is all #, one more than the model's digits.
CREATE OR REPLACE FUNCTION ora_char_num(n numeric, f text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN r ~ '^ *#+$' THEN repeat('#', char_length(regexp_replace(f, '^[Ff][Mm]', '')) + 1)
              ELSE nullif(r, '') END
    FROM (SELECT to_char(n, f) AS r) x $$;
CREATE OR REPLACE FUNCTION ora_char_num(n numeric, f text, nls text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_char_num(n, f) $$;
CREATE OR REPLACE FUNCTION ora_char_any(x text, f text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_char_num(ora_num(x), f) $$;
CREATE OR REPLACE FUNCTION ora_char_any(x text, f text, nls text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_char_num(ora_num(x), f) $$;

-- Dates.
CREATE OR REPLACE FUNCTION ora_char_date(d float8, f text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_to_char_ts(ora_ts(d), f) $$;
CREATE OR REPLACE FUNCTION ora_char_date(d float8, f text, nls text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT ora_char_date(d, f) $$;
CREATE OR REPLACE FUNCTION ora_date_field(f text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN upper(f) IN ('DD', 'DDD', 'J') THEN 'day'
              WHEN upper(f) IN ('MM', 'MON', 'MONTH', 'RM') THEN 'month'
              WHEN upper(f) IN ('YYYY', 'SYYYY', 'YYY', 'YY', 'Y', 'YEAR', 'SYEAR', 'RR', 'RRRR') THEN 'year'
              WHEN upper(f) = 'Q' THEN 'quarter'
              WHEN upper(f) IN ('HH', 'HH12', 'HH24') THEN 'hour'
              WHEN upper(f) = 'MI' THEN 'minute'
              WHEN upper(f) IN ('IW', 'IYYY') THEN 'week'
              ELSE ora_fail('ORA-01898: too many precision specifiers', NULL::text) END $$;
CREATE OR REPLACE FUNCTION ora_trunc_date(d float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT floor(d) $$;
CREATE OR REPLACE FUNCTION ora_trunc_date(d float8, f text) RETURNS float8 LANGUAGE sql IMMUTABLE
  AS $$ SELECT ora_days(date_trunc(ora_date_field(f), ora_ts(d))) $$;
CREATE OR REPLACE FUNCTION ora_round_date(d float8) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$ SELECT floor(d + 0.5) $$;
CREATE OR REPLACE FUNCTION ora_round_date(d float8, f text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE ora_date_field(f)
    WHEN 'day' THEN floor(d + 0.5)
    WHEN 'month' THEN ora_days(date_trunc('month', ora_ts(d))
                               + CASE WHEN extract(day FROM ora_ts(d)) >= 16 THEN interval '1 month' ELSE interval '0' END)
    WHEN 'year' THEN ora_days(date_trunc('year', ora_ts(d) + interval '6 months'))
    ELSE ora_trunc_date(d, f) END $$;
CREATE OR REPLACE FUNCTION ora_last_day(d float8) RETURNS float8 LANGUAGE sql IMMUTABLE
  AS $$ SELECT ora_days(date_trunc('month', ora_ts(d)) + interval '1 month' - interval '1 day') + (d - floor(d)) $$;
CREATE OR REPLACE FUNCTION ora_add_months(d float8, n numeric) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN floor(d) = floor(ora_last_day(d))
              THEN floor(ora_last_day(ora_days(ora_ts(floor(d)) + make_interval(months => trunc(n)::int)))) + (d - floor(d))
              ELSE ora_days(ora_ts(d) + make_interval(months => trunc(n)::int)) END $$;
CREATE OR REPLACE FUNCTION ora_months_between(a float8, b float8) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN extract(day FROM ora_ts(a)) = extract(day FROM ora_ts(b))
                OR (floor(a) = floor(ora_last_day(a)) AND floor(b) = floor(ora_last_day(b)))
              THEN ((extract(year FROM ora_ts(a)) - extract(year FROM ora_ts(b))) * 12
                    + extract(month FROM ora_ts(a)) - extract(month FROM ora_ts(b)))::numeric
              ELSE trim_scale(((extract(year FROM ora_ts(a)) - extract(year FROM ora_ts(b))) * 12
                    + extract(month FROM ora_ts(a)) - extract(month FROM ora_ts(b))
                    + ((extract(day FROM ora_ts(a)) - extract(day FROM ora_ts(b)))
                       + ((a - floor(a)) - (b - floor(b)))::numeric) / 31)::numeric) END $$;
CREATE OR REPLACE FUNCTION ora_extract(f text, d float8) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT trunc(date_part(lower(f), ora_ts(d)))::numeric $$;

-- Texts.
CREATE OR REPLACE FUNCTION ora_substr(s text, p numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(CASE WHEN trunc(p) >= 0 THEN substr(s, greatest(trunc(p), 1)::int)
                     WHEN -trunc(p) > char_length(s) THEN NULL
                     ELSE substr(s, (char_length(s) + trunc(p) + 1)::int) END, '') $$;
CREATE OR REPLACE FUNCTION ora_substr(s text, p numeric, l numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN trunc(l) < 1 THEN NULL
              ELSE nullif(substr(ora_substr(s, p), 1, least(trunc(l), 2147483647)::int), '') END $$;
CREATE OR REPLACE FUNCTION ora_instr(s text, t text, p numeric, occ numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE n int := char_length(s); m int := char_length(t); i int; k int := 0; step int;
BEGIN
  IF s IS NULL OR t IS NULL OR p IS NULL OR occ IS NULL THEN RETURN NULL; END IF;
  IF trunc(occ) < 1 THEN
    RAISE EXCEPTION USING ERRCODE = 'KR001', MESSAGE = 'ORA-01428: argument ''' || ora_ntext(occ) || ''' is out of range';
  END IF;
  IF trunc(p) = 0 THEN RETURN 0; END IF;
  IF p > 0 THEN i := trunc(p)::int; step := 1; ELSE i := n + trunc(p)::int + 1; step := -1; END IF;
  IF step = -1 AND i > n - m + 1 THEN i := n - m + 1; END IF;
  WHILE i >= 1 AND i <= n - m + 1 LOOP
    IF substr(s, i, m) = t THEN
      k := k + 1;
      IF k = trunc(occ) THEN RETURN i; END IF;
    END IF;
    i := i + step;
  END LOOP;
  RETURN 0;
END $$;
CREATE OR REPLACE FUNCTION ora_instr(s text, t text) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN s IS NULL OR t IS NULL THEN NULL ELSE strpos(s, t)::numeric END $$;
CREATE OR REPLACE FUNCTION ora_instr(s text, t text, p numeric) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT ora_instr(s, t, p, 1) $$;
CREATE OR REPLACE FUNCTION ora_length(s text) RETURNS numeric LANGUAGE sql IMMUTABLE
  AS $$ SELECT nullif(char_length(s), 0)::numeric $$;
CREATE OR REPLACE FUNCTION ora_initcap(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT initcap(s) $$;
CREATE OR REPLACE FUNCTION ora_trim(s text, mode text) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT ora_trim(s, mode, ' ') $$;
CREATE OR REPLACE FUNCTION ora_trim(s text, mode text, c text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN char_length(c) > 1 THEN ora_fail('ORA-30001: trim set should have only one character', NULL::text)
              WHEN mode = 'LEADING' THEN nullif(ltrim(s, c), '')
              WHEN mode = 'TRAILING' THEN nullif(rtrim(s, c), '')
              ELSE nullif(btrim(s, c), '') END $$;
CREATE OR REPLACE FUNCTION ora_ltrim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(ltrim(s, ' '), '') $$;
CREATE OR REPLACE FUNCTION ora_ltrim(s text, c text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(ltrim(s, c), '') $$;
CREATE OR REPLACE FUNCTION ora_rtrim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rtrim(s, ' '), '') $$;
CREATE OR REPLACE FUNCTION ora_rtrim(s text, c text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(rtrim(s, c), '') $$;
CREATE OR REPLACE FUNCTION ora_lpad(s text, n numeric, pad text) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN trunc(n) < 1 THEN NULL ELSE nullif(lpad(s, least(trunc(n), 32767)::int, pad), '') END $$;
CREATE OR REPLACE FUNCTION ora_lpad(s text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ora_lpad(s, n, ' ') $$;
CREATE OR REPLACE FUNCTION ora_rpad(s text, n numeric, pad text) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN trunc(n) < 1 THEN NULL ELSE nullif(rpad(s, least(trunc(n), 32767)::int, pad), '') END $$;
CREATE OR REPLACE FUNCTION ora_rpad(s text, n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ora_rpad(s, n, ' ') $$;
CREATE OR REPLACE FUNCTION ora_replace(s text, a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN a IS NULL OR a = '' THEN s ELSE nullif(replace(s, a, coalesce(b, '')), '') END $$;
CREATE OR REPLACE FUNCTION ora_replace(s text, a text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ora_replace(s, a, NULL) $$;
CREATE OR REPLACE FUNCTION ora_translate(s text, f text, t text) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT nullif(translate(s, f, t), '') $$;
CREATE OR REPLACE FUNCTION ora_chr(n numeric) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT CASE WHEN trunc(n) = 0 THEN NULL ELSE chr(trunc(n)::int) END $$;
CREATE OR REPLACE FUNCTION ora_ascii(s text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT (SELECT trim_scale(sum(get_byte(b, i) * power(256::numeric, length(b) - 1 - i)))
            FROM (SELECT convert_to(left(s, 1), 'UTF8') AS b) x, generate_series(0, length(b) - 1) i) $$;

)sql";
}

}  // namespace korva::dbe
