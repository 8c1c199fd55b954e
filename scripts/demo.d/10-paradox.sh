# A Paradox table from its creation to its end, through qxhost and PDXDRV.

# Shows a command that must be refused.
refused() {
  local status=0
  show "$@" 2>&1 || status=$?
  ((status == 1))
}

heading "Paradox: a table is created, filled and read back in key order"
show qxhost create CUST ID:double:key NAME:text:20 QTY:short BORN:date
cat >customers.csv <<'CSV'
ID,NAME,QTY,BORN
3,café,0,1991-03-01
1,widget,,
4,"Smith, Jane",12,1985-11-30
2,it's,7,2000-02-29
CSV
show cat customers.csv
show qxhost insert CUST <customers.csv
show qxhost tables
show qxhost columns CUST
show qxhost select CUST
diff <(qxhost select CUST | sort) <(sort customers.csv)

heading "Paradox: conditions, updates and deletes"
show qxhost select CUST --columns NAME,BORN --where QTY '>' 5 --where BORN '<' 1990-01-01
show qxhost update CUST --set QTY 9 --where NAME like 'w%'
show qxhost delete CUST --where QTY = 0
show qxhost select CUST

heading "Paradox: what would harm the data is refused"
printf 'ID,NAME\n1,again\n' | refused qxhost insert CUST
refused qxhost update CUST --set NAME 'a name that is far too long'
refused qxhost update CUST --set NAME '5 €'

heading "Paradox: a password"
show env QXHOST_PASSWORD=secret qxhost command PROTECT=CUST
refused qxhost select CUST
show env QXHOST_PASSWORD=secret qxhost select CUST --columns ID,NAME
show qxhost drop CUST
