// The host's server routines in PL/pgSQL (see ServerRoutines.h). Arguments
// arrive as text (the engine's calling convention on a server); the
// session's company and NLS format are custom settings set for the session
// (set_config(..., false)), so each session keeps its own.
#include "routines/ServerRoutines.h"

#include <string>

#include "dbe/Engine.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::host {

namespace {

// Puts the host's routines on a PostgreSQL server as one SQL script, and makes the logins that may
// use them. The script creates the functions, registers them in korva_sys for the dialect, turns
// on row security and gives rights to the group korva_erp. Its order counts: ARG$NUMBER precedes
// the SQL-language function that names it, because PostgreSQL normally checks such a body on
// creation, and the group is made before the grants. CreateErpLogin grants that group, so
// InstallServerRoutines has to run first. Error wording and the accounting refusal follow the same
// rules as HostRoutines.cpp; change both together.
const char* kRoutinesSql = R"sql(
-- Conversions of the text arguments, with the errors a PL/SQL routine gives.
CREATE OR REPLACE FUNCTION "KORVA"."ARG$NUMBER"(v text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF v IS NULL OR btrim(v) = '' THEN RETURN NULL; END IF;
  RETURN btrim(v)::numeric;
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION USING ERRCODE = 'KR001',
    MESSAGE = 'ORA-06502: PL/SQL: numeric or value error: character to number conversion error';
END $$;
CREATE OR REPLACE FUNCTION "KORVA"."ARG$DATE"(v text) RETURNS float8 LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF v IS NULL OR btrim(v) = '' THEN RETURN NULL; END IF;
  IF btrim(v) ~ '^-?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?$' THEN RETURN btrim(v)::float8; END IF;
  RETURN korva_sys.ora_to_date(v, NULL);
END $$;

-- KORVA.PKG_KORVA: the session's current company.
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.SET_EMPRESA"(empresa text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('korva.pkg_korva_empresa', coalesce("KORVA"."ARG$NUMBER"(empresa)::text, ''), false);
END $$;
CREATE OR REPLACE FUNCTION "KORVA"."PKG_KORVA.GET_EMPRESA"() RETURNS numeric LANGUAGE sql STABLE
  AS $$ SELECT nullif(current_setting('korva.pkg_korva_empresa', true), '')::numeric $$;

-- KORVA.SET_NLS_PARAMETERS: Brazilian dates for the session.
CREATE OR REPLACE FUNCTION "KORVA"."SET_NLS_PARAMETERS"() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('korva.nls_date_format', 'DD/MM/RR', false);
END $$;

-- KORVA.PERMISSAO_EMPRESA: 1 when the session's user may see the company.
CREATE OR REPLACE FUNCTION "KORVA"."PERMISSAO_EMPRESA"(codigo text) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM "KORVA"."EMPRESAS_PERMITIDAS"
                            WHERE "CODIGO_EMPRESA" = "KORVA"."ARG$NUMBER"(codigo)) THEN 1 ELSE 0 END::numeric $$;

-- KORVA.PKG_ERRO.MENSAGEM_ERRO: the text a user reads. The ORA codes in
-- order: an application error (ORA-20000 to ORA-20999) gives its own text
-- up to the next line that starts with a code; a code of the message table
-- its text; others are passed over. Else the first line with words.
CREATE OR REPLACE FUNCTION "KORVA"."PKG_ERRO.MENSAGEM_ERRO"(texto text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  rest text := coalesce(texto, '');
  hit text[]; code int; own text; found text; seen int[] := '{}'; line text;
BEGIN
  LOOP
    hit := regexp_match(rest, 'ORA-([0-9]{5})(?![0-9])(.*)$');
    EXIT WHEN hit IS NULL;
    code := hit[1]::int;
    rest := hit[2];
    IF code BETWEEN 20000 AND 20999 THEN
      own := ltrim(regexp_replace(rest, '^:', ''), E' \t');
      own := regexp_replace(own, E'\n[ \t]*ORA-[0-9]{5}(?![0-9]).*$', '');
      own := rtrim(own, E' \t\r\n');
      IF own <> '' THEN RETURN own; END IF;
    ELSIF NOT code = ANY(seen) THEN
      seen := seen || code;
      SELECT "MENSAGEM" INTO found FROM "KORVA"."MENSAGEM_ERRO" WHERE "CODIGO_ERRO" = code;
      IF found IS NOT NULL THEN RETURN found; END IF;
    END IF;
  END LOOP;
  FOR line IN SELECT regexp_split_to_table(coalesce(texto, ''), E'[\r\n]') LOOP
    IF line ~ E'[^ \t\r\n]' THEN RETURN line; END IF;
  END LOOP;
  RETURN 'Ocorreu um erro sem descrição.';
END $$;

-- KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the session user's pending
-- inconsistencies and the listing's work rows.
-- The routines that write run as their owner (SECURITY DEFINER, a fixed
-- search_path) and write only the rows of the login that calls them: a
-- login may not write those tables itself. Whose rows they are is the
-- session's login; only an administrator's session may name another user
-- (the korva.user setting), as USER does.
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = korva_sys, pg_temp AS $$
DECLARE u text := CASE WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
                       THEN ora_setting('user', upper(session_user)) ELSE upper(session_user) END;
BEGIN
  DELETE FROM "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO" w
   WHERE w."USUARIO" = u AND NOT EXISTS (SELECT 1 FROM "KORVA_FIS"."INCONSISTENCIA_PENDENTE" p
                                          WHERE p."USUARIO" = u AND p."ID_INCONSISTENCIA" = w."ID_INCONSISTENCIA");
  INSERT INTO "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO"
         ("USUARIO", "ID_INCONSISTENCIA", "CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO")
  SELECT u, p."ID_INCONSISTENCIA", p."CODIGO_EMPRESA", p."DATA", p."CHAVE", p."ESPECIE", p."DOCUMENTO", p."DESCRICAO_ERRO"
    FROM "KORVA_FIS"."INCONSISTENCIA_PENDENTE" p
   WHERE p."USUARIO" = u AND NOT EXISTS (SELECT 1 FROM "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO" w
                                          WHERE w."USUARIO" = u AND w."ID_INCONSISTENCIA" = p."ID_INCONSISTENCIA")
   ORDER BY p."ID_INCONSISTENCIA";
END $$;
-- Only the pending rows a listing took: another session of the same user may
-- have recorded new ones since.
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"() RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = korva_sys, pg_temp AS $$
  DELETE FROM "KORVA_FIS"."INCONSISTENCIA_PENDENTE" p
   WHERE p."USUARIO" = CASE WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
                            THEN ora_setting('user', upper(session_user)) ELSE upper(session_user) END
     AND EXISTS (SELECT 1 FROM "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO" w
                  WHERE w."USUARIO" = p."USUARIO" AND w."ID_INCONSISTENCIA" = p."ID_INCONSISTENCIA") $$;
-- The number is the next one of every user's: it is drawn under a lock, so
-- two sessions never draw the same.
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA"(
    empresa text, data text, chave text, especie text, documento text, descricao text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = korva_sys, pg_temp AS $$
DECLARE u text := CASE WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
                       THEN ora_setting('user', upper(session_user)) ELSE upper(session_user) END;
BEGIN
  PERFORM pg_advisory_xact_lock(7152002);
  INSERT INTO "KORVA_FIS"."INCONSISTENCIA_PENDENTE"
         ("ID_INCONSISTENCIA", "USUARIO", "CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO")
  VALUES ((SELECT coalesce(max("ID_INCONSISTENCIA"), 0) + 1 FROM "KORVA_FIS"."INCONSISTENCIA_PENDENTE"),
          u, "KORVA"."ARG$NUMBER"(empresa), "KORVA"."ARG$DATE"(data), "KORVA"."ARG$NUMBER"(chave),
          nullif(especie, ''), nullif(documento, ''), nullif(descricao, ''));
END $$;
CREATE OR REPLACE FUNCTION "KORVA_FIS"."PKG_INCONSISTENCIA_CONTABIL.VALIDA_CONTABILIZACAO"() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE n bigint;
BEGIN
  SELECT count(*) INTO n FROM "KORVA_FIS"."INCONSISTENCIA_PENDENTE" WHERE "USUARIO" = korva_sys.ora_user();
  IF n > 0 THEN
    RAISE EXCEPTION USING ERRCODE = 'KR001', MESSAGE = 'ORA-20100: CTB_ONLINE - Contabilização on-line recusada: ' || n ||
      CASE WHEN n = 1 THEN ' inconsistência contábil encontrada.' ELSE ' inconsistências contábeis encontradas.' END ||
      E'\nORA-06512: em "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL", line 212';
  END IF;
END $$;

-- What the dialect knows of them.
INSERT INTO korva_sys."korva$routines" AS r
       (schema_name, package_name, routine_name, is_function, field_type, min_args, max_args) VALUES
  ('KORVA', 'PKG_KORVA', 'SET_EMPRESA', false, 0, 1, 1),
  ('KORVA', 'PKG_KORVA', 'GET_EMPRESA', true, 2, 0, 0),
  ('KORVA', '', 'SET_NLS_PARAMETERS', false, 0, 0, 0),
  ('KORVA', '', 'PERMISSAO_EMPRESA', true, 2, 1, 1),
  ('KORVA', 'PKG_ERRO', 'MENSAGEM_ERRO', true, 3, 1, 1),
  ('KORVA_FIS', 'PKG_INCONSISTENCIA_CONTABIL', 'GRAVA_INCONSISTENCIA', false, 0, 0, 0),
  ('KORVA_FIS', 'PKG_INCONSISTENCIA_CONTABIL', 'ZERA_INCONSISTENCIA', false, 0, 0, 0),
  ('KORVA_FIS', 'PKG_INCONSISTENCIA_CONTABIL', 'REGISTRA_INCONSISTENCIA', false, 0, 6, 6),
  ('KORVA_FIS', 'PKG_INCONSISTENCIA_CONTABIL', 'VALIDA_CONTABILIZACAO', false, 0, 0, 0)
ON CONFLICT (schema_name, package_name, routine_name) DO UPDATE
  SET is_function = excluded.is_function, field_type = excluded.field_type,
      min_args = excluded.min_args, max_args = excluded.max_args;
SELECT nextval('korva_sys."korva$catalog_version"');

-- The hand-over rows belong to the session that left them (the host leaves
-- them on the connection the module adopts): thirty users starting the
-- module at once never read or delete each other's.
ALTER TABLE "KORVA"."KORVA_SESSION" ADD COLUMN IF NOT EXISTS backend_pid int NOT NULL DEFAULT pg_backend_pid();
ALTER TABLE "KORVA"."KORVA_SESSION" ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS own_session ON "KORVA"."KORVA_SESSION";
CREATE POLICY own_session ON "KORVA"."KORVA_SESSION" USING (backend_pid = pg_backend_pid())
  WITH CHECK (backend_pid = pg_backend_pid());
-- Pending inconsistencies and the listing's rows belong to the login.
ALTER TABLE "KORVA_FIS"."INCONSISTENCIA_PENDENTE" ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS own_rows ON "KORVA_FIS"."INCONSISTENCIA_PENDENTE";
CREATE POLICY own_rows ON "KORVA_FIS"."INCONSISTENCIA_PENDENTE" USING ("USUARIO" = upper(session_user));
ALTER TABLE "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO" ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS own_rows ON "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO";
CREATE POLICY own_rows ON "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO" USING ("USUARIO" = upper(session_user));

-- Rights. The administrator who installs this owns the ERP's tables and
-- keeps its data: permissions, companies, messages. An ERP login (a member
-- of korva_erp) reads every table the module reads and writes only rows of
-- its own: its session's hand-over rows (insert, delete) and its listing's
-- work rows (delete); pending inconsistencies and work rows are written by
-- the routines above. Row security keeps each to its own rows. The
-- KORVA_USER role gives no rights on a server (the server has no roles that
-- ask for a password: any member could SET ROLE without it).
DO $$
DECLARE s text; f text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_erp') THEN
    CREATE ROLE korva_erp NOLOGIN NOINHERIT;
  END IF;
  FOR s IN SELECT DISTINCT schema_name FROM korva_sys."korva$tables" LOOP
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', s);
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM PUBLIC, korva_erp', s);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM PUBLIC, korva_erp', s);
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO korva_erp', s);
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO korva_erp', s);
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user') THEN
      EXECUTE format('REVOKE ALL ON SCHEMA %I FROM korva_user', s);
      EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM korva_user', s);
    END IF;
  END LOOP;
  GRANT INSERT, DELETE ON "KORVA"."KORVA_SESSION" TO korva_erp;
  GRANT DELETE ON "KORVA_FIS"."INCONSISTENCIA_CONTABILIZACAO" TO korva_erp;
  FOR f IN SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
             WHERE p.prosecdef AND n.nspname IN (SELECT schema_name FROM korva_sys."korva$tables") LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO korva_erp', f);
  END LOOP;
  IF EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid JOIN pg_roles g ON g.oid = m.member
              WHERE r.rolname = 'korva_user' AND g.rolname = 'korva_erp') THEN
    REVOKE korva_user FROM korva_erp;
  END IF;
END $$;
)sql";

}  // namespace

// Makes a delimited PostgreSQL identifier, which keeps its case and may hold characters a bare
// name may not: VENDAS stays upper case here, where an unquoted VENDAS would be folded to vendas.
// The caller must therefore pass the name in the exact case the server stores. An empty name gives
// "", which PostgreSQL rejects as a zero-length identifier. The result is for names only; a string
// value needs single quotes, as CreateErpLogin builds them.
std::string QuotedServerName(std::string_view v) {
  std::string s = "\"";
  for (char c : v) {
    // Inside a delimited identifier a double quote is written twice, so a"b becomes "a""b".
    // Without the doubling the name would end at its first quote and the rest would be read as
    // SQL.
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

// The script can run again over an earlier install: functions are replaced, registry rows updated
// on conflict, and policies dropped before they are created. Three rules follow. PostgreSQL
// identifies a function by its argument types too, so a changed parameter list leaves the old
// function beside the new one unless the script drops it. Rights on the listed schemas' tables are
// revoked from korva_erp and granted afresh, so a grant made by hand is lost. SELECT is granted on
// the tables present at that moment, so tables created later need another run.
void InstallServerRoutines(dbe::Connection& server) { server.ExecuteServerSql(kRoutinesSql); }

// Makes sure the server has a login role for the user and that it belongs to korva_erp, whose
// table and function rights it gets through that membership. An existing role is kept as it is and
// only gains the membership, so a repeated call does no more than the first. No password is set
// here. The connection needs the right to create roles and to grant korva_erp, and that group must
// already exist, or the final GRANT fails.
void CreateErpLogin(dbe::Connection& server, std::string_view user) {
  std::string name;
  // Role names are kept in lower case while the ERP's rows hold users in upper case: VENDAS
  // becomes the role vendas, and the script's upper(session_user) turns it back into VENDAS to
  // match USUARIO. A role created with capitals would still match there, but this function's
  // lookup in pg_roles compares exactly and would not find it. Only A to Z are changed; digits,
  // '_' and the bytes of accented letters pass through untouched.
  for (char c : user) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // Refused before any SQL is built, since an empty name could yield neither a role nor a
  // membership.
  if (name.empty()) throw EDatabaseError(dbe::ora::Message(dbe::ora::k01935));
  // The name is needed in two forms: as a string value to compare with pg_roles.rolname, built
  // here, and as an identifier for CREATE ROLE and GRANT, built by QuotedServerName. The two are
  // not interchangeable, because each kind of quote has its own doubling rule.
  std::string literal = "'";
  for (char c : name) {
    // A single quote within an SQL string is written twice: o'x becomes 'o''x'.
    if (c == '\'') literal += '\'';
    literal += c;
  }
  literal += "'";
  // PostgreSQL has no CREATE ROLE IF NOT EXISTS, so a DO block looks in pg_roles first; a plain
  // CREATE ROLE would raise an error for a user who already has a role. The GRANT stands outside
  // the block so that it reaches an existing role as well as a new one, and granting a membership
  // already held brings only a notice. For VENDAS the text tests rolname = 'vendas', creates
  // "vendas" with LOGIN if it is absent, then grants korva_erp to "vendas".
  server.ExecuteServerSql("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = " + literal +
                          ") THEN CREATE ROLE " + QuotedServerName(name) +
                          " LOGIN; END IF; END $$; GRANT korva_erp TO " + QuotedServerName(name));
}

}  // namespace korva::host
