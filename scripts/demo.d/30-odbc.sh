heading "ODBC driver: a SQLite data source, reached through unixODBC"
export ODBCINI=$PWD/odbc.ini
cat >odbc.ini <<INI
[staff]
Driver=SQLite3
Database=$PWD/staff.db
INI
staff() { show qxhost --driver ODBCDRV --database staff "$@"; }

staff databases
staff create emp name:text:20 pay:double hired:date
staff insert emp <<CSV
name,pay,hired
Renée,5200.5,1991-03-01
O'Hara,4100,2000-03-01
Šárka,,2003-11-17
CSV
staff update emp --set pay 4300 --where hired = 2000-03-01
staff select emp --where pay '>' 4200
staff sql 'SELECT COUNT(*) AS people, SUM(pay) AS payroll FROM emp'
