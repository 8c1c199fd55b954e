heading "Informix driver: a logged database, through the client library's stand-in"
export QUARRIX_ESQL_DIR=$PWD
touch stores.db stores.log
stores() { show qxhost --driver IFXDRV --database stores "$@"; }

stores databases
stores create orders customer:text:20 total:double placed:date
stores insert orders <<CSV
customer,total,placed
Renée,120.5,1999-12-31
O'Hara,80,2000-01-01
CSV
stores select orders --where placed '>' 1999-12-31
stores sql 'SELECT COUNT(*) AS orders, SUM(total) AS turnover FROM orders'
