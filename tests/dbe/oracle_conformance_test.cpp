// Oracle meaning of SQL run through the dialect layer on raw SQLite.
#include <gtest/gtest.h>

#include "oracle_harness.h"

using namespace korva;
using namespace korva::dbe::oracle::testing;

TEST(OracleSmoke, CreateInsertSelect) {
  Bench b;
  b.Run("CREATE TABLE korva_fis.empresa (codigo_empresa NUMBER(4) NOT NULL, razao_social VARCHAR2(60))");
  b.Run("INSERT INTO korva_fis.empresa VALUES (1, 'Alfa')");
  b.Run("insert into KORVA_FIS.EMPRESA (codigo_empresa, razao_social) values (2, '')");
  const Rows rows = b.Run("select codigo_empresa, razao_social || '!' x, 7/2 from korva_fis.empresa order by 2 desc");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{"1", "Alfa!", "3.5"}));
  EXPECT_EQ(rows[1], (Row{"2", "!", "3.5"}));
  EXPECT_EQ(b.last.columns[0].name, "CODIGO_EMPRESA");
  EXPECT_EQ(b.last.columns[1].name, "X");
  EXPECT_EQ(b.last.columns[2].name, "7/2");
}
