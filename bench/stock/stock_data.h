// The plant-sized store the stock benchmarks run on: 20 000 parts in
// warehouse 01, each with five lots in a cell of its own (100 000 stock
// rows), in the statements of either database.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "platform/testing.h"

#include <memory>
#include <string>

namespace stockdata {

constexpr int kItems = 20000;
constexpr int kLotsPerItem = 5;

// 20 000 parts in warehouse 01, each with five lots in cells of its own.
inline const char* kFillPg[] = {
    "INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('01','倉庫','2','0','1','0')",
    "INSERT INTO t_item (code,type,name,price,baseline,trackflag,stock_no,cellno,deleteflag) "
    "SELECT 'P' || lpad(g::text,6,'0'),'T','部品' || g,g % 90 + 10,5,'1','01','C' || g,'0' "
    "FROM generate_series(1,20000) g",
    "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum,updatedate,firstindate) "
    "SELECT '01','C' || (g / 5),'1','P' || lpad((g / 5)::text,6,'0'),'T','L' || (g % 5),g % 7 + 1,"
    "'2026-02-03 09:00:00','2026-01-01 08:00:00' FROM generate_series(5,100004) g",
};
inline const char* kFillLite[] = {
    "INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('01','倉庫','2','0','1','0')",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20000) "
    "INSERT INTO t_item (code,type,name,price,baseline,trackflag,stock_no,cellno,deleteflag) "
    "SELECT 'P' || printf('%06d',n),'T','部品' || n,n % 90 + 10,5,'1','01','C' || n,'0' FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 5 UNION ALL SELECT n + 1 FROM g WHERE n < 100004) "
    "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum,updatedate,firstindate) "
    "SELECT '01','C' || (n / 5),'1','P' || printf('%06d',n / 5),'T','L' || (n % 5),n % 7 + 1,"
    "'2026-02-03 09:00:00','2026-01-01 08:00:00' FROM g",
};

// The store in a fresh database of the dialect; null when there is no
// server for it.
inline std::unique_ptr<platform::testing::TestDatabase> filledStore(const platform::testing::TempRoot& root,
                                                                    platform::testing::Dialect d)
{
    using platform::testing::Dialect;
    using platform::testing::TestDatabase;
    std::string reason;
    auto db = d == Dialect::PostgreSQL ? TestDatabase::postgres(root, &reason) : TestDatabase::sqlite(root);
    if (!db) return nullptr;
    for (const char* s : d == Dialect::PostgreSQL ? kFillPg : kFillLite) db->exec(s);
    if (d == Dialect::PostgreSQL) db->exec("ANALYZE");
    return db;
}

}  // namespace stockdata
